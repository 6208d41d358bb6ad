/*
 * Tests a name, ignoring the case of ASCII letters, against one fixed name and one
 * prefix-and-suffix form.
 */
#include "listing/snapshot_name.h"

#include <algorithm>

namespace listing {
namespace {

bool same_letters(std::string_view a, std::string_view b) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

bool is_snapshot_name(std::string_view name) {
  if (same_letters(name, "DIR_FILS.LST")) return true;
  // Six characters keep the two ends from overlapping: DD.REF passes with nothing between.
  return name.size() >= 6 && same_letters(name.substr(0, 2), "DD") &&
         same_letters(name.substr(name.size() - 4), ".REF");
}

}  // namespace listing
