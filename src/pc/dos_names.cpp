/*
 * Checks 8.3 names and compares them with wildcard patterns. Pattern and name both go through the
 * same blank-padded form of 11 characters, so matching is a plain comparison position by position,
 * with no backtracking. Nothing here reads the disk or keeps state.
 */
#include "pc/dos_names.h"

#include <algorithm>

namespace pc {
namespace {

bool is_name_character(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7F) return false;
  // The dot is in this list, so a second dot, as in "A.B.C", makes the extension invalid.
  constexpr std::string_view Forbidden = "\"*+,./:;<=>?[\\]|";
  return Forbidden.find(c) == std::string_view::npos;
}

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void fill_field(std::string_view part, char* field, std::size_t width) {
  std::size_t i = 0;
  for (char c : part) {
    // Characters past the width are dropped, so a long part never spills into the next field.
    if (i >= width) break;
    if (c == '*') {
      std::fill(field + i, field + width, '?');
      return;
    }
    field[i++] = upper(c);
  }
}

}  // namespace

bool is_valid_83_name(std::string_view name) {
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  return std::all_of(base.begin(), base.end(), is_name_character) &&
         std::all_of(extension.begin(), extension.end(), is_name_character);
}

std::string upper_case(std::string_view name) {
  std::string result(name);
  std::transform(result.begin(), result.end(), result.begin(), upper);
  return result;
}

std::array<char, 11> fcb_form(std::string_view name) {
  std::array<char, 11> form;
  form.fill(' ');
  const auto dot = name.find('.');
  fill_field(name.substr(0, dot), form.data(), 8);
  if (dot != std::string_view::npos) fill_field(name.substr(dot + 1), form.data() + 8, 3);
  return form;
}

bool matches_pattern(std::string_view pattern, std::string_view name) {
  const auto wanted = fcb_form(pattern);
  const auto have = fcb_form(name);
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i] != '?' && wanted[i] != have[i]) return false;
  }
  return true;
}

}  // namespace pc
