// The optional fields of a listing's file line between the time and the long name: the content
// digest (16 lower-case hex digits) and the attributes (MODE,OWNER,GROUP). A token of either
// form is that field, so a long name never takes one of these forms. scantree writes them and
// driftdet reads them by these same rules.
#pragma once

#include <cstddef>
#include <string_view>

namespace cp437 {

inline constexpr std::size_t DigestDigits = 16;
inline constexpr std::size_t ModeBytes = 10;

bool is_digest_field(std::string_view token);
// MODE ten characters as ls -l writes them ([-dlpscb][-rwxsStT]{9}), then OWNER and GROUP,
// each without a comma, after a comma each.
bool is_attributes_field(std::string_view token);

}  // namespace cp437
