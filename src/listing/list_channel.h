// The list channel: DIR_FILS.LST, or the ScannedFile of a comparison, read through ListBlock
// in pieces of 65,000 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace data_area {
struct Driftdet;
}

namespace listing {

inline constexpr std::size_t ListPieceBytes = 65000;

// Opens DIR_FILS.LST of the current directory as the list channel's file; false when it
// cannot be opened (the caller tells the user).
bool open_listing(data_area::Driftdet& dd);

// Reads the next piece into ListBlock. A read error closes the file and takes the
// read-error path (does not return).
void fill_list_block(data_area::Driftdet& dd);

// The next line into LineBuffer; false when the file has no more lines. With keep_cr the line
// ends with CR LF, otherwise with a zero byte and LF.
bool read_scanned_line(data_area::Driftdet& dd, bool keep_cr);

// The bytes of the piece in ListBlock from ListPos on.
std::span<const std::uint8_t> scanned_piece_rest(const data_area::Driftdet& dd);

// Moves the list channel past the whole lines in the next `bytes` bytes of its piece, as
// reading them would; gives how many of them are file lines.
std::uint32_t pass_scanned_lines(data_area::Driftdet& dd, std::size_t bytes);

}  // namespace listing
