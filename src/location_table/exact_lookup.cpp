#include "location_table/exact_lookup.h"

#include <cstring>

#include "bytes/find_bytes.h"

namespace compare {
namespace {

constexpr std::uint8_t Blank = ' ';

// The byte of a key to test beside its first: one that differs from line to line, so that few
// start positions get compared whole. A zero byte if there is one, else the end of the name,
// then the extension.
std::size_t key_probe(std::span<const std::uint8_t> key) {
  if (key[KeyBytes - 1] == 0) return KeyBytes - 1;  // a line of 12 characters: its zero byte
  for (const std::size_t at : {7, 6, 5, 4, 3, 2, 1, 11, 10, 9}) {
    if (key[at] != Blank && key[at] != key[0]) return at;
  }
  return KeyBytes - 1;
}

}  // namespace

std::size_t text_length(std::span<const std::uint8_t> text) {
  const void* zero = std::memchr(text.data(), 0, text.size());
  return zero == nullptr ? text.size() : static_cast<const std::uint8_t*>(zero) - text.data();
}

ExactAnswer exact_search(std::span<const std::uint8_t> table, std::uint32_t table_end,
                         std::span<const std::uint8_t> line, std::size_t length) {
  ExactAnswer exact;
  const std::span<const std::uint8_t> searched = table.first(table_end);
  // The whole line with its zero byte: only a line end can take the zero, so it is the
  // probe byte.
  const std::span<const std::uint8_t> whole = line.first(length + 1);
  const auto full_match_from = [&](std::size_t from) {
    const std::size_t at = bytes::find_bytes(searched.subspan(from), whole, length);
    if (at == bytes::NotFound) return;
    exact.answer.found = true;
    exact.match_end = static_cast<std::uint32_t>(from + at + length + 1);
  };
  // A comparison runs at most up to the line's zero byte. Only a line of 12 characters or
  // more gets 13 bytes compared, so only such a line can match by name; its 13th byte may be
  // its own zero. Both kinds of match end inside [0, table_end): the table ends with a zero.
  if (length + 1 < KeyBytes) {
    full_match_from(0);
    return exact;
  }
  const std::span<const std::uint8_t> key = line.first(KeyBytes);
  const std::size_t key_at = bytes::find_bytes(searched, key, key_probe(key));
  if (key_at == bytes::NotFound) return exact;
  exact.answer.name_matched = true;
  exact.answer.matched_line = static_cast<std::uint32_t>(key_at);
  // A full match agrees in its first 13 bytes, so none starts before the first key.
  full_match_from(key_at);
  return exact;
}

}  // namespace compare
