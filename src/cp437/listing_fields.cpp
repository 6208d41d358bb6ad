/*
 * Tells by form alone whether a token is a digest or an attributes field, keeping no state.
 */
#include "cp437/listing_fields.h"

#include <algorithm>

namespace cp437 {

bool is_digest_field(std::string_view token) {
  return token.size() == DigestDigits && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

bool is_attributes_field(std::string_view token) {
  // The shortest form is the mode plus ",o,g", 14 characters, so the indexing below stays in
  // range.
  if (token.size() < ModeBytes + 4) return false;
  if (std::string_view("-dlpscb").find(token[0]) == std::string_view::npos) return false;
  for (std::size_t i = 1; i < ModeBytes; ++i) {
    if (std::string_view("-rwxsStT").find(token[i]) == std::string_view::npos) return false;
  }
  const std::string_view names = token.substr(ModeBytes);
  if (names[0] != ',' || names.find(' ') != std::string_view::npos) return false;
  const std::size_t second = names.find(',', 1);
  // Owner and group must not be empty: ",ab,c" has second = 3 and size 5.
  return second != std::string_view::npos && second > 1 && second + 1 < names.size() &&
         names.find(',', second + 1) == std::string_view::npos;
}

}  // namespace cp437
