#include "compare/location_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using compare::LocationStanding;

std::vector<std::uint8_t> text(const std::string& s) {
  std::vector<std::uint8_t> bytes(s.begin(), s.end());
  bytes.push_back(0);
  bytes.resize(300, 'Z');  // stale bytes behind the zero take no part
  return bytes;
}

TEST(LocationOrder, Cases) {
  struct Case {
    std::string scanned, searched;
    LocationStanding standing;
  };
  const std::vector<Case> cases{
      {"C:\\DOS", "D:\\DOS", LocationStanding::Same},  // the drive takes no part
      {"C:\\DOS", "C:\\DOS", LocationStanding::Same},
      // A backslash sorts before every other character.
      {"C:\\A-B", "C:\\A\\B", LocationStanding::SearchedFirst},
      {"C:\\A B", "C:\\A\\B", LocationStanding::SearchedFirst},
      {"C:\\A\\B", "C:\\A-B", LocationStanding::ScannedAbsent},
      {"C:\\A\\B", "C:\\A B", LocationStanding::ScannedAbsent},
      // The shorter text first.
      {"C:\\A\\B", "C:\\A", LocationStanding::SearchedFirst},
      {"C:\\A", "C:\\A\\B", LocationStanding::ScannedAbsent},
      // Bytes are compared unsigned and without folding.
      {"C:\\b", "C:\\B", LocationStanding::SearchedFirst},
      {"C:\\\xE9", "C:\\z", LocationStanding::SearchedFirst},
      {"C:\\z", "C:\\\xE9", LocationStanding::ScannedAbsent},
      // An empty SearchedLocation (nothing loaded yet) and texts too short for a path.
      {"C:\\", "", LocationStanding::SearchedFirst},
      {"C:", "", LocationStanding::Same},
      {"C", "D:", LocationStanding::Same},
      {"", "C:\\", LocationStanding::ScannedAbsent},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare::location_order(text(c.scanned), text(c.searched)), c.standing)
        << c.scanned << " / " << c.searched;
  }
}

}  // namespace
