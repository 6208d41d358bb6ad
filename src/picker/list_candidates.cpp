/*
 * Prints the catalogue byte by byte, from its first record to the zero end byte. The inner loop
 * fills one page, going on to another column when the cursor reaches the prompt row; the outer
 * loop clears the screen for the next page while list_record keeps the place. Esc at a full page
 * ends the listing early.
 */
#include "picker/list_candidates.h"

#include "data_area/driftdet.h"
#include "picker/catalogue.h"

namespace picker {
namespace {
using namespace console::literals;

constexpr std::uint8_t ColumnStep = 13;
constexpr std::uint8_t ColumnsEnd = 0x44;  // a column starting here would not fit
constexpr std::uint8_t PromptRow = 24;
constexpr std::uint8_t PagePromptColumn = 65;

}  // namespace

void list_candidates(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  const std::span<const std::uint8_t> catalogue = dd.catalogue_block;
  std::size_t list_record = 0;
  for (;;) {
    c.print_inline("{A17}{CLS}{KEEP}"_text);
    std::uint8_t list_column = 0;
    std::size_t in_record = 0;
    for (;;) {
      // pick_file marks the first record before this runs, so the mark is removed before printing.
      const auto byte =
          static_cast<std::uint8_t>(catalogue[list_record + in_record] & ~HighlightMark);
      if (byte == 0) {
        c.print_inline("{A0F} Press a Key "_text);
        c.read_menu_key();
        return;
      }
      c.put_char(byte);
      if (byte != NameEnd) {
        ++in_record;
        continue;
      }
      list_record += CandidateRecordBytes;
      in_record = 0;
      const std::uint8_t row = c.screen_cursor().row;
      if (row < PromptRow) {
        c.set_cursor(row, list_column);
        continue;
      }
      // 52 + 13 = 65 is below 68 and starts a sixth column; 65 + 13 = 78 ends the page.
      list_column = static_cast<std::uint8_t>(list_column + ColumnStep);
      if (list_column < ColumnsEnd) {
        c.set_cursor(0, list_column);
        continue;
      }
      break;  // the page is full
    }
    c.set_cursor(PromptRow, PagePromptColumn);
    c.print_inline("{A0F} Press a Key "_text);
    if (c.read_menu_key().outcome == console::KeyOutcome::EscKey) return;
  }
}

}  // namespace picker
