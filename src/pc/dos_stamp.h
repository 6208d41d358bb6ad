// DOS packed file date and time words, to and from host time stamps.
#pragma once

#include <cstdint>
#include <ctime>

namespace pc {

struct DosStamp {
  std::uint16_t date = 0;  // day bits 0-4, month bits 5-8, years since 1980 bits 9-15
  std::uint16_t time = 0;  // two-second count bits 0-4, minutes bits 5-10, hours bits 11-15
  friend bool operator==(const DosStamp&, const DosStamp&) = default;
};

// Builds the words from calendar fields (year 1980..2107, second 0..59).
DosStamp make_stamp(int year, int month, int day, int hour, int minute, int second);
// The stamp of a host time in local time; years outside 1980..2107 are clamped.
DosStamp stamp_from_time(std::time_t when);
// The host time of a stamp, read as local time.
std::time_t time_from_stamp(DosStamp stamp);

}  // namespace pc
