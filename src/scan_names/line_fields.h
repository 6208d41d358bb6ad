// The optional fields of a file line between the time and the long name: the content digest
// (16 lower-case hex digits) and the attributes (MODE,OWNER,GROUP). A token of either form is
// that field, so a long name never takes one of these forms.
#pragma once

#include <string_view>

namespace scan_names {

inline constexpr std::size_t DigestDigits = 16;

bool is_digest_field(std::string_view token);
// MODE ten characters as ls -l writes them ([-dlpscb][-rwxsStT]{9}), then OWNER and GROUP,
// each without a comma, after a comma each.
bool is_attributes_field(std::string_view token);

}  // namespace scan_names
