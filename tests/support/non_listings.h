// Files that are no listing although they may hold a listing's text: for the tests of what
// refuses them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace test {

// What each is, and its bytes: `listing` as UTF-16 and with CR-only line ends, a README,
// random bytes, an empty file.
std::vector<std::pair<std::string, std::string>> non_listings(const std::string& listing);

}  // namespace test
