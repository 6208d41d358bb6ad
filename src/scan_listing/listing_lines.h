// The lines of DIR_FILS.LST, each appended to an output buffer with its CR LF.
//
// Columns (from 0): a file line has its key in 0..12, the size right-aligned to end in 25, the
// date MM-DD-YY in 27..34 and the time right-aligned to end in 42, then (in a listing with
// digests) a blank and the content digest, then a blank and the long name where the key does
// not show the name exactly. DRIFTDET reads a line with 'i' in column 1
// as a directory heading, a '<' in columns 13..18 or a blank column 0 as a line to skip, an 'o'
// in column 1 as the grand-total heading, and every other line as a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scan_listing/local_time.h"
#include "scan_names/short_name.h"

namespace scan_listing {

// The longest line DRIFTDET can hold, without its CR LF.
inline constexpr std::size_t MaxLineLength = 298;
inline constexpr std::string_view HeadingPrefix = "Directory of ";
// The longest Location a heading can carry.
inline constexpr std::size_t MaxLocationLength = MaxLineLength - HeadingPrefix.size();

// The largest size the size field can hold (as plain digits).
inline constexpr std::uint64_t LargestListedSize = 9'999'999'999'999;

// The size field of columns 13..25: grouped when that fits, else plain digits. A size too large
// even for plain digits gets the largest value that fits; `fits` tells which happened.
std::string size_field(std::uint64_t size, bool* fits = nullptr);

void append_volume_lines(std::string& out, std::uint32_t serial);
void append_blank_line(std::string& out);
// `location` must be at most MaxLocationLength bytes.
void append_heading(std::string& out, std::string_view location);
// "." or "..".
void append_dot_line(std::string& out, std::string_view dots, const DosStamp& stamp);
// `long_name` is the real name; empty when the key shows the name exactly. It is written in
// code page 437 and cut to keep the line within MaxLineLength.
void append_directory_line(std::string& out, const scan_names::ShortKey& key, const DosStamp& stamp,
                           std::string_view long_name);
// `attributes`, where not empty, stands after the time: MODE,OWNER,GROUP.
void append_file_line(std::string& out, const scan_names::ShortKey& key, std::uint64_t size,
                      const DosStamp& stamp, std::string_view long_name,
                      std::string_view attributes = {});
// Where a file line's content digest starts, in a listing with digests.
inline constexpr std::size_t DigestColumn = 44;
// A file line with a blank and `digest` after the time: 16 hexadecimal digits, or "-" for a
// file without one. The long name after it is cut as though the digest had all 16 digits, so
// that the name in a line never depends on whether the file could be read.
// `attributes`, where not empty, stands after the digest.
void append_digested_file_line(std::string& out, const scan_names::ShortKey& key,
                               std::uint64_t size, const DosStamp& stamp, std::string_view digest,
                               std::string_view long_name, std::string_view attributes = {});
void append_totals_line(std::string& out, std::uint64_t files, std::uint64_t bytes);
void append_total_heading(std::string& out);
void append_free_line(std::string& out, std::uint64_t bytes_free);

}  // namespace scan_listing
