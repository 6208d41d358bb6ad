/*
 * Packs calendar fields into the two DOS words and unpacks them again, leaving the step between
 * host time and local calendar fields to the C library.
 */
#include "pc/dos_stamp.h"

#include <algorithm>

namespace pc {

DosStamp make_stamp(int year, int month, int day, int hour, int minute, int second) {
  year = std::clamp(year, 1980, 2107);
  return DosStamp{
      static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day),
      static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2)),
  };
}

DosStamp stamp_from_time(std::time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return make_stamp(1980, 1, 1, 0, 0, 0);
  const int year = local.tm_year + 1900;
  if (year < 1980) return make_stamp(1980, 1, 1, 0, 0, 0);
  if (year > 2107) return make_stamp(2107, 12, 31, 23, 59, 58);
  // A leap second arrives as 60, which would pack as 30 and unpack as second 60, so it is held at
  // 59. Odd seconds lose one: 59 is stored as 29 and reads back as 58.
  return make_stamp(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    std::min(local.tm_sec, 59));
}

std::time_t time_from_stamp(DosStamp stamp) {
  std::tm local{};
  local.tm_year = 80 + (stamp.date >> 9);
  local.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
  local.tm_mday = stamp.date & 0x1F;
  local.tm_hour = stamp.time >> 11;
  local.tm_min = (stamp.time >> 5) & 0x3F;
  local.tm_sec = (stamp.time & 0x1F) * 2;
  // Negative makes mktime work out for itself whether daylight saving time applies on that date.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

}  // namespace pc
