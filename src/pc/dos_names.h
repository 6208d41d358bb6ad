// DOS file names: the 8.3 form and wildcard matching as find-first does it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// A name DOS itself could hold: 1-8 name characters, optionally "." and 1-3 extension
// characters, printable ASCII without the characters DOS forbids. Case is ignored.
bool is_valid_83_name(std::string_view name);

// The name in upper case (ASCII letters only).
std::string upper_case(std::string_view name);

// The 11-byte blank-padded name+extension form, with '*' expanded to '?'.
std::array<char, 11> fcb_form(std::string_view name);

// Whether a valid 8.3 name matches a pattern such as "DD*.REF" the way DOS matches it.
bool matches_pattern(std::string_view pattern, std::string_view name);

}  // namespace pc
