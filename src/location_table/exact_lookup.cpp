#include "location_table/exact_lookup.h"

#include <cstring>

namespace compare {
namespace {

// The first position of needle in haystack, or -1.
long find_bytes(const std::uint8_t* haystack, std::size_t size, const std::uint8_t* needle,
                std::size_t needle_size) {
  const void* at = memmem(haystack, size, needle, needle_size);
  return at == nullptr ? -1 : static_cast<const std::uint8_t*>(at) - haystack;
}

}  // namespace

std::size_t text_length(std::span<const std::uint8_t> text) {
  const void* zero = std::memchr(text.data(), 0, text.size());
  return zero == nullptr ? text.size() : static_cast<const std::uint8_t*>(zero) - text.data();
}

LookupAnswer exact_lookup(std::span<const std::uint8_t> table, std::uint32_t table_end,
                          std::span<const std::uint8_t> line) {
  LookupAnswer answer;
  const std::size_t length = text_length(line);
  if (length == line.size()) return answer;  // no zero byte: nothing can agree with it
  const std::uint8_t* bytes = table.data();
  // A comparison runs at most up to the line's zero byte. Only a line of 12 characters or
  // more gets 13 bytes compared, so only such a line can match by name; its 13th byte may be
  // its own zero. Both kinds of match end inside [0, table_end): the table ends with a zero.
  if (length + 1 < KeyBytes) {
    answer.found = find_bytes(bytes, table_end, line.data(), length + 1) >= 0;
    return answer;
  }
  const long key_at = find_bytes(bytes, table_end, line.data(), KeyBytes);
  if (key_at < 0) return answer;
  answer.name_matched = true;
  answer.matched_line = static_cast<std::uint32_t>(key_at);
  answer.found = find_bytes(bytes + key_at, table_end - key_at, line.data(), length + 1) >= 0;
  return answer;
}

}  // namespace compare
