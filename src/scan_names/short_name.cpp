#include "scan_names/short_name.h"

#include <algorithm>
#include <string>

namespace scan_names {
namespace {

bool is_dos_name_char(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '-':
    case '@':
    case '^':
    case '_':
    case '`':
    case '{':
    case '}':
    case '~':
      return true;
    default:
      return false;
  }
}

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

ShortKey blank_key() {
  ShortKey key;
  key.fill(' ');
  return key;
}

// Writes up to `width` cleaned characters of `part` (DOS name characters only, upper case) at
// `out`; returns how many were written.
std::size_t put_cleaned(std::string_view part, char* out, std::size_t width) {
  std::size_t n = 0;
  for (char c : part) {
    if (n == width) break;
    if (is_dos_name_char(c)) out[n++] = upper(c);
  }
  return n;
}

// Puts the name part of an alias at the start of `key`: `stem` (the cleaned leading characters
// and the hash's hex digits), "~" and `number`.
void put_stem_and_number(std::string_view stem, std::uint32_t number, ShortKey& key) {
  if (number < 1) number = 1;
  if (number > MaxAliasNumber) number = MaxAliasNumber;
  // "~" and the number's digits, made without allocating: the keys of a large directory's
  // clashing names are made by the million.
  std::array<char, 8> tail_digits{};
  std::size_t tail_size = 0;
  for (std::uint32_t rest_of_number = number; rest_of_number > 0; rest_of_number /= 10) {
    tail_digits[tail_size++] = static_cast<char>('0' + rest_of_number % 10);
  }
  tail_digits[tail_size++] = '~';
  std::reverse(tail_digits.begin(), tail_digits.begin() + static_cast<std::ptrdiff_t>(tail_size));
  // The number wins over the stem when it needs more room: drop leading characters first.
  const std::size_t keep = std::min(stem.size(), 8 - tail_size);
  std::size_t k = 0;
  for (std::size_t i = stem.size() - keep; i < stem.size(); ++i) key[k++] = stem[i];
  for (std::size_t i = 0; i < tail_size; ++i) key[k++] = tail_digits[i];
}

}  // namespace

std::optional<ShortKey> dos_83_key(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  const auto dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return std::nullopt;
  if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3)) return std::nullopt;
  for (char c : base) {
    if (!is_dos_name_char(c)) return std::nullopt;
  }
  for (char c : ext) {
    if (!is_dos_name_char(c)) return std::nullopt;
  }
  ShortKey key = blank_key();
  for (std::size_t i = 0; i < base.size(); ++i) key[i] = upper(base[i]);
  for (std::size_t i = 0; i < ext.size(); ++i) key[9 + i] = upper(ext[i]);
  return key;
}

bool is_exact_83_form(std::string_view name, const ShortKey& key) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < 8 && key[k] != ' '; ++k, ++i) {
    if (i >= name.size() || name[i] != key[k]) return false;
  }
  if (key[9] != ' ') {
    if (i >= name.size() || name[i] != '.') return false;
    ++i;
    for (std::size_t k = 9; k < 12 && key[k] != ' '; ++k, ++i) {
      if (i >= name.size() || name[i] != key[k]) return false;
    }
  }
  return i == name.size();
}

std::string dotted_83_name(std::string_view key) {
  std::string name;
  for (std::size_t i = 0; i < 8 && i < key.size(); ++i) {
    if (key[i] != ' ') name.push_back(key[i]);
  }
  std::string extension;
  for (std::size_t i = 9; i < KeyWidth && i < key.size(); ++i) {
    if (key[i] != ' ') extension.push_back(key[i]);
  }
  if (!extension.empty()) name += "." + extension;
  return name;
}

std::uint16_t name_hash(std::string_view name) {
  // FNV-1a, folded to 16 bits.
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<std::uint16_t>((h >> 16) ^ (h & 0xFFFF));
}

ShortKey alias_key(std::string_view name, std::uint32_t number) {
  ShortKey key = blank_key();
  // Leading dots are not an extension separator (".profile" has no extension).
  std::string_view rest = name;
  while (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  const auto dot = rest.rfind('.');
  const std::string_view base = rest.substr(0, dot);
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);

  std::array<char, 6> stem{};
  std::size_t n = put_cleaned(base, stem.data(), 2);
  static constexpr char Hex[] = "0123456789ABCDEF";
  const std::uint16_t hash = name_hash(name);
  for (int shift = 12; shift >= 0; shift -= 4) stem[n++] = Hex[(hash >> shift) & 0xF];
  put_stem_and_number({stem.data(), n}, number, key);
  put_cleaned(ext, key.data() + 9, 3);
  return key;
}

ShortKey alias_in_row(const ShortKey& second, std::uint32_t number) {
  // The name part of `second` is the stem and "~2", without blanks.
  std::size_t end = 0;
  while (end < 8 && second[end] != ' ') ++end;
  ShortKey key = blank_key();
  put_stem_and_number({second.data(), end >= 2 ? end - 2 : 0}, number, key);
  std::copy(second.begin() + 9, second.end(), key.begin() + 9);
  return key;
}

}  // namespace scan_names
