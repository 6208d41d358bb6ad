/*
 * Recognises two kinds of token by shape alone; each test answers yes or no and extracts no value.
 */
#include "scan_names/line_fields.h"

#include <algorithm>

namespace scan_names {

bool is_digest_field(std::string_view token) {
  return token.size() == DigestDigits && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool is_attributes_field(std::string_view token) {
  constexpr std::size_t ModeWidth = 10;
  // The shortest form after MODE is ",o,g", four characters, so names[0] below exists.
  if (token.size() < ModeWidth + 4) return false;
  if (std::string_view("-dlpscb").find(token[0]) == std::string_view::npos) return false;
  for (std::size_t i = 1; i < ModeWidth; ++i) {
    if (std::string_view("-rwxsStT").find(token[i]) == std::string_view::npos) return false;
  }
  const std::string_view names = token.substr(ModeWidth);
  if (names[0] != ',' || names.find(' ') != std::string_view::npos) return false;
  const std::size_t second = names.find(',', 1);
  // In ",root,wheel" `second` is 5: above 1 means OWNER has a character, and below the last index
  // means GROUP has one.
  return second != std::string_view::npos && second > 1 && second + 1 < names.size() &&
         names.find(',', second + 1) == std::string_view::npos;
}

}  // namespace scan_names
