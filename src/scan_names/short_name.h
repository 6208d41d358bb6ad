// DOS 8.3 keys for Linux names: the 13 columns (name, blank, extension, blank) that identify a
// file within its directory in the listing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scan_names {

inline constexpr std::size_t KeyWidth = 13;
using ShortKey = std::array<char, KeyWidth>;

// The key of a name that is a valid DOS 8.3 name (ignoring case), in upper case; none otherwise.
std::optional<ShortKey> dos_83_key(std::string_view name);

// True when `name` is written exactly as its key shows it (upper case, NAME or NAME.EXT), so
// the listing needs no long name after the time.
bool is_exact_83_form(std::string_view name, const ShortKey& key);

// 16-bit hash of the whole name; fixed for all time, since keys stored in reference files rely
// on it.
std::uint16_t name_hash(std::string_view name);

// The alias of a long name with alias number `number` (1 for the name's own alias, higher ones
// after a clash): up to two leading characters of the cleaned name, four hex digits of
// name_hash, "~" and the number, shortened from the left part when the number grows; the
// extension is the first three cleaned characters after the last dot. Depends on nothing but
// the name and the number.
ShortKey alias_key(std::string_view name, std::uint32_t number);

// The alias with `number` of the names whose alias with number 2 is `second`: what an alias is
// made of (stem and extension) shows whole in the alias with number 2, so that the further
// aliases of a crowded row are made without their name.
ShortKey alias_in_row(const ShortKey& second, std::uint32_t number);

// The key a name gets when nothing clashes with it.
inline ShortKey natural_key(std::string_view name) {
  if (auto key = dos_83_key(name)) return *key;
  return alias_key(name, 1);
}

// The name a key shows: NAME.EXT, or NAME without an extension; blanks left out.
std::string dotted_83_name(std::string_view key);

// The largest alias number that still fits in eight characters.
inline constexpr std::uint32_t MaxAliasNumber = 9'999'999;

}  // namespace scan_names
