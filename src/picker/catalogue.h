// The candidate catalogue: DIR_FILS.LST, if present, and every DDx.REF of the current
// directory as 15-byte CandidateRecords in CatalogueBlock, one after the other.
//
// A record holds the name as DOS reports it (upper case, 1 to 12 characters), CR, LF and
// zero bytes up to its 15th byte. The first record whose first byte is zero ends the
// catalogue. The top bit of a record's first byte is the highlight mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "bytes/line_ends.h"

namespace data_area {
struct Driftdet;
}

namespace picker {

inline constexpr std::size_t CandidateRecordBytes = 15;
// Only this much of CatalogueBlock is cleared before a build; the zero end record must lie
// inside it, which leaves room for 4,266 records.
inline constexpr std::size_t ClearedCatalogueBytes = 64000;
inline constexpr std::size_t CatalogueRecords = 4266;
inline constexpr std::uint8_t HighlightMark = 0x80;
inline constexpr std::uint8_t NameEnd = bytes::Cr;  // CR LF behind the name

enum class CatalogueResult : std::uint8_t { NoReference, OneReference, SeveralReferences };

// Zeroes the first 64,000 bytes of CatalogueBlock.
void clear_catalogue(std::span<std::uint8_t> catalogue);

// Fills the cleared catalogue from the current directory, in the directory's order. Only
// reference files count in the result, not the listing.
CatalogueResult build_catalogue(data_area::Driftdet& dd);

// Appends the zero-terminated name as a record at next_record and moves next_record on.
// A full catalogue takes no more: further files are ignored.
void add_candidate(std::span<std::uint8_t> catalogue, std::uint16_t& next_record,
                   std::span<const std::uint8_t> name);

// Puts the records in ascending byte order, in place.
void sort_catalogue(std::span<std::uint8_t> catalogue);

// The record at a position, and whether it is the end record.
inline std::span<std::uint8_t, CandidateRecordBytes> record_at(std::span<std::uint8_t> catalogue,
                                                               std::size_t position) {
  return catalogue.subspan(position).first<CandidateRecordBytes>();
}
inline bool is_end_record(std::span<const std::uint8_t> catalogue, std::size_t position) {
  return catalogue[position] == 0;
}

}  // namespace picker
