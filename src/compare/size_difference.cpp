#include "compare/size_difference.h"

#include <algorithm>

#include "bytes/grouped_number.h"
#include "compare/size_text.h"
#include "data_area/driftdet.h"

namespace compare {
namespace {
using namespace console::literals;
}

ChangedSizes changed_sizes(const data_area::Driftdet& dd) {
  const data_area::CompareRun& run = dd.command.run;
  const std::uint64_t scanned = parse_size(std::span(dd.line_buffer).subspan(SizeColumn));
  // The first 30 bytes at MatchedLine; a shorter last line brings bytes behind it along,
  // which the parser never reaches, as the size ends at the blank before the date. Where the
  // table holds all 30 they are read where they stand: a copy just made would be read back
  // across the stores that made it, which stalls.
  const std::span<const std::uint8_t> table = dd.location_table.bytes();
  const std::size_t from = std::min<std::size_t>(run.matched_line, table.size());
  if (table.size() - from >= LineCopyBytes) {
    return {scanned, parse_size(table.subspan(from + SizeColumn, LineCopyBytes - SizeColumn))};
  }
  std::array<std::uint8_t, LineCopyBytes> copy{};
  const std::size_t size = table.size() - from;
  std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(from), size, copy.begin());
  return {scanned, parse_size(std::span(copy).subspan(SizeColumn))};
}

bytes::GroupedNumber size_difference_text(const ChangedSizes& sizes) {
  const auto [newer, older] = sizes;
  return bytes::grouped_number(newer >= older ? newer - older : older - newer);
}

void print_size_difference(console::Console& c, std::span<const std::uint8_t> digits) {
  c.put_char(' ');  // still in the colour of the line
  c.set_text_attribute(0x07);
  c.print_glyphs(digits);
  c.print_inline(" bytes dif.{KEEP}"_text);
}

}  // namespace compare
