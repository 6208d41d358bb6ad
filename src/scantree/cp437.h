// Names from the Linux file system written as code page 437 text for the listing.
#pragma once

#include <string>
#include <string_view>

namespace scantree {

// The byte written for a character that must not or cannot appear in the listing.
inline constexpr char UnsafeByte = '?';

// Appends `name` (UTF-8, possibly invalid) to `out` in code page 437, one byte per character.
// Characters without a glyph there, invalid bytes, control characters, backslashes and the
// bytes that DRIFTDET's screen writer treats as controls (EAh..EDh, FCh..FFh) become '?', so a
// name can never end a line, split a path or steer the screen.
void append_cp437(std::string& out, std::string_view name);

// Appends a file's real name as a file line writes it after the time.
void append_listed_name(std::string& out, std::string_view name);

// Number of bytes append_cp437 would write for `name`.
std::size_t cp437_length(std::string_view name);

}  // namespace scantree
