#include "scan_listing/local_time.h"

#include <ctime>

#include "bytes/two_digits.h"

namespace scan_listing {

DosStamp make_dos_stamp(std::int64_t seconds_since_epoch) {
  std::tm tm{};
  const auto t = static_cast<std::time_t>(seconds_since_epoch);
  if (localtime_r(&t, &tm) == nullptr) {
    // Out of the range the C library can express: show the epoch rather than garbage.
    const std::time_t zero = 0;
    localtime_r(&zero, &tm);
  }
  DosStamp s{};
  bytes::put_two_digits(&s.date[0], tm.tm_mon + 1);
  s.date[2] = '-';
  bytes::put_two_digits(&s.date[3], tm.tm_mday);
  s.date[5] = '-';
  int year = tm.tm_year % 100;  // tm_year counts from 1900 and may be negative
  if (year < 0) year += 100;
  bytes::put_two_digits(&s.date[6], year);

  s.time.fill(' ');
  int hour = tm.tm_hour % 12;
  if (hour == 0) hour = 12;
  if (hour >= 10) s.time[2] = static_cast<char>('0' + hour / 10);
  s.time[3] = static_cast<char>('0' + hour % 10);
  s.time[4] = ':';
  bytes::put_two_digits(&s.time[5], tm.tm_min);
  s.time[7] = tm.tm_hour < 12 ? 'a' : 'p';
  return s;
}

LocalTimeCache::LocalTimeCache() : slots_(Slots) {
  // Each slot starts with a second that belongs to the next slot, so it is never taken for a
  // second already converted.
  for (std::size_t i = 0; i < Slots; ++i) slots_[i] = {static_cast<std::int64_t>(i + 1), {}};
}

const DosStamp& LocalTimeCache::stamp(std::int64_t seconds_since_epoch) {
  Slot& slot = slots_[static_cast<std::uint64_t>(seconds_since_epoch) % Slots];
  if (slot.seconds != seconds_since_epoch) {
    slot.seconds = seconds_since_epoch;
    slot.stamp = make_dos_stamp(seconds_since_epoch);
  }
  return slot.stamp;
}

}  // namespace scan_listing
