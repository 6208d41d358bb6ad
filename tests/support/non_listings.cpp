/*
 * Every sample is built in memory from the given text or from fixed bytes, so each run sees the
 * same input.
 */
#include "support/non_listings.h"

#include <algorithm>

namespace test {

std::vector<std::pair<std::string, std::string>> non_listings(const std::string& listing) {
  std::string utf16 = "\xFF\xFE";
  for (const char c : listing) utf16 += std::string{c, '\0'};
  std::string cr_only = listing;
  std::erase(cr_only, '\n');
  std::string random(5000, '\0');
  // 7919 leaves 138 modulo 251: bytes 0, 1 and 2 are 0, 138 and 25.
  for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>(i * 7919 % 251);
  return {
      {"UTF-16", utf16},
      {"CR-only line ends", cr_only},
      {"a README", "# DRIFTDET\n\nKnow what changed on a disk.\nDirectory of files: none.\n"},
      {"random bytes", random},
      {"empty", ""},
  };
}

}  // namespace test
