/*
 * Builds the catalogue from two directory searches and sorts it in place. The block must be
 * cleared first, because no end record is written: the zeros behind the last added record serve as
 * one. The position of the next record is passed along by reference, so the listing, when found,
 * takes the first place until a sort.
 */
#include "picker/catalogue.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "data_area/driftdet.h"

namespace picker {
namespace {

constexpr std::string_view ReferencePattern = "DD*.REF";
constexpr std::uint8_t OrdinaryFiles = 0;
constexpr std::size_t NameBytes = 12;
// 4266 * 15 = 63,990: the position behind a full catalogue still fits 16 bits, and its zero end
// byte lies within the 64,000 cleared.
constexpr std::size_t FullCatalogue = CatalogueRecords * CandidateRecordBytes;

// The zero-terminated name of the file the last directory search found.
std::span<const std::uint8_t> found_name(data_area::Driftdet& dd) {
  // This is a view of the search result in place, so a name must be added before the next search
  // replaces it.
  return std::span<const std::uint8_t>(dd.pc.dos.program_prefix())
      .subspan(pc::dta::Start + pc::dta::Name, NameBytes + 1);
}

}  // namespace

void clear_catalogue(std::span<std::uint8_t> catalogue) {
  std::fill_n(catalogue.begin(), ClearedCatalogueBytes, std::uint8_t{0});
}

void add_candidate(std::span<std::uint8_t> catalogue, std::uint16_t& next_record,
                   std::span<const std::uint8_t> name) {
  if (next_record >= FullCatalogue) return;
  // The cut at 12 characters keeps the two line-end bytes and the zero inside the record: 12 + 2 =
  // 14, its last index.
  const auto length = static_cast<std::size_t>(
      std::find(name.begin(), name.begin() + std::min(name.size(), NameBytes), std::uint8_t{0}) -
      name.begin());
  const auto record = record_at(catalogue, next_record);
  std::memcpy(record.data(), name.data(), length);
  record[length] = NameEnd;
  record[length + 1] = bytes::Lf;
  record[length + 2] = 0;
  next_record = static_cast<std::uint16_t>(next_record + CandidateRecordBytes);
}

CatalogueResult build_catalogue(data_area::Driftdet& dd) {
  std::uint16_t next_record = 0;
  pc::Dos& dos = dd.pc.dos;
  if (dos.find_first(data_area::ListingName, OrdinaryFiles)) {
    add_candidate(dd.catalogue_block, next_record, found_name(dd));
  }
  if (!dos.find_first(ReferencePattern, OrdinaryFiles)) return CatalogueResult::NoReference;
  add_candidate(dd.catalogue_block, next_record, found_name(dd));
  if (!dos.find_next()) return CatalogueResult::OneReference;
  do {
    add_candidate(dd.catalogue_block, next_record, found_name(dd));
  } while (dos.find_next());
  return CatalogueResult::SeveralReferences;
}

void sort_catalogue(std::span<std::uint8_t> catalogue) {
  // Whole records compared byte by byte as unsigned values; the CR behind a name sorts it
  // before every longer name that begins with it. An insertion sort keeps the work in place.
  std::size_t count = 0;
  while (count < CatalogueRecords && !is_end_record(catalogue, count * CandidateRecordBytes)) {
    ++count;
  }
  std::array<std::uint8_t, CandidateRecordBytes> moving{};
  for (std::size_t i = 1; i < count; ++i) {
    std::uint8_t* base = catalogue.data();
    std::memcpy(moving.data(), base + i * CandidateRecordBytes, CandidateRecordBytes);
    std::size_t j = i;
    while (j > 0 && std::memcmp(base + (j - 1) * CandidateRecordBytes, moving.data(),
                                CandidateRecordBytes) > 0) {
      --j;
    }
    if (j == i) continue;
    // The ranges overlap, hence memmove. With B, C, A and i = 2, j falls to 0, B and C move up one
    // record, and A goes to the front.
    std::memmove(base + (j + 1) * CandidateRecordBytes, base + j * CandidateRecordBytes,
                 (i - j) * CandidateRecordBytes);
    std::memcpy(base + j * CandidateRecordBytes, moving.data(), CandidateRecordBytes);
  }
}

}  // namespace picker
