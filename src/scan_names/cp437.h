// Names from the Linux file system written as code page 437 text for the listing, reversibly.
#pragma once

#include <string>
#include <string_view>

namespace scan_names {

// The byte written for a control character, which a line cannot hold.
inline constexpr char UnsafeByte = '?';

// Appends `name` (UTF-8, possibly invalid) to `out`: a character that code page 437 has among
// its bytes 20h..7Eh and 80h..FFh as that byte; any other as {U+XXXX} (four to six upper-case
// hex digits), a byte that is not part of valid UTF-8 as {U+DCxx}, and a literal "{U+" as
// "{U+007B}U+", so that the name can be decoded back. A backslash, which would split a
// Location, is {U+005C}; control characters are '?'. So a name can never end a line or split a
// path.
void append_cp437(std::string& out, std::string_view name);

// Appends a file's real name as a line writes it after the time: as append_cp437 does, and a
// name whose first word looks like one of the fields that may stand before it (a digest, the
// attributes, or "-" for no digest) with its first character as {U+XXXX}, so that no reader
// takes the name for a field.
void append_listed_name(std::string& out, std::string_view name);

// Cuts `line` (a line's text, a name at its end) to at most `length` bytes, and further to
// before a {U+XXXX} form that the cut would break.
void cut_line(std::string& line, std::size_t start, std::size_t length);

}  // namespace scan_names
