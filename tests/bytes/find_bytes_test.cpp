// find_bytes finds the first place of a needle, whichever byte is the probe, near the ends of
// the haystack as in its middle.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bytes/find_bytes.h"

namespace {

std::size_t plain_find(const std::vector<std::uint8_t>& haystack,
                       const std::vector<std::uint8_t>& needle) {
  for (std::size_t p = 0; p + needle.size() <= haystack.size(); ++p) {
    if (std::equal(needle.begin(), needle.end(), haystack.begin() + static_cast<long>(p))) {
      return p;
    }
  }
  return bytes::NotFound;
}

TEST(FindBytes, FindsTheFirstPlaceAsAPlainSearchDoes) {
  std::mt19937 random(1623);
  for (int round = 0; round < 20000; ++round) {
    // Two letters make needles that occur often and in overlapping places.
    std::vector<std::uint8_t> haystack(random() % 70);
    for (std::uint8_t& byte : haystack) byte = "ab"[random() % 2];
    std::vector<std::uint8_t> needle(1 + random() % 6);
    for (std::uint8_t& byte : needle) byte = "ab"[random() % 2];
    const std::size_t probe = random() % needle.size();
    ASSERT_EQ(bytes::find_bytes(haystack, needle, probe), plain_find(haystack, needle))
        << "round " << round;
  }
}

TEST(FindBytes, EdgeCases) {
  const std::vector<std::uint8_t> text{'x', 'y', 'z', 0, 'x', 'y', 0};
  struct Case {
    std::vector<std::uint8_t> needle;
    std::size_t probe;
    std::size_t at;
  };
  const std::vector<Case> cases{
      {{'x', 'y', 0}, 2, 4},                     // the zero probe passes the first x y
      {{'x', 'y', 0, 'q'}, 3, bytes::NotFound},  // would end past the haystack
      {{0}, 0, 3},
      {{'x', 'y', 'z', 0, 'x', 'y', 0}, 6, 0},  // the whole haystack
      {{'x', 'y', 'z', 0, 'x', 'y', 0, 0}, 7, bytes::NotFound},
  };
  for (const Case& c : cases) EXPECT_EQ(bytes::find_bytes(text, c.needle, c.probe), c.at);
  EXPECT_EQ(bytes::find_bytes({}, text, 0), bytes::NotFound);
}

}  // namespace
