// The column is written straight into screen memory, one 16-bit cell (character, attribute)
// at a time, without the screen writer.
#include "picker/candidate_column.h"

#include "data_area/driftdet.h"
#include "picker/catalogue.h"

namespace picker {
namespace {

constexpr int ColumnRows = 24;
constexpr int ColumnCells = 13;
constexpr std::uint8_t ColumnAttribute = 0x1B;     // light cyan on blue
constexpr std::uint8_t HighlightAttribute = 0x70;  // black on light grey

std::uint16_t record_below(std::uint16_t record, int rows) {
  return static_cast<std::uint16_t>(record + rows * CandidateRecordBytes);
}

// The size test comes first, so a record that would run past the block counts as the end and its
// first byte is not read.
bool is_end(const data_area::Driftdet& dd, std::size_t record) {
  return record + CandidateRecordBytes > dd.catalogue_block.size() ||
         is_end_record(dd.catalogue_block, record);
}

void set_mark(data_area::Driftdet& dd, std::size_t record) {
  dd.catalogue_block[record] |= HighlightMark;
}
void clear_mark(data_area::Driftdet& dd, std::size_t record) {
  dd.catalogue_block[record] &= static_cast<std::uint8_t>(~HighlightMark);
}

}  // namespace

void draw_candidate_column(data_area::Driftdet& dd) {
  data_area::PickerState& p = dd.command.picker;
  const std::uint16_t segment = dd.console.screen_segment();
  p.highlight_row = 0;
  for (int row = 0; row < ColumnRows; ++row) {
    const std::uint16_t record = record_below(p.top_record, row);
    // A row of 80 cells takes 160 bytes, so row 2, column 3 lies at 2 * 160 + 2 * 3 = 326.
    const auto cell = [&](int column) {
      return static_cast<std::uint16_t>(160 * row + 2 * column);
    };
    if (is_end(dd, record)) {
      for (int r = row; r < ColumnRows; ++r) {
        for (int column = 0; column < ColumnCells; ++column) {
          dd.pc.video.poke_cell(segment, static_cast<std::uint16_t>(160 * r + 2 * column), ' ',
                                ColumnAttribute);
        }
      }
      return;
    }
    std::uint8_t attribute = ColumnAttribute;
    bool name_ended = false;
    for (int column = 0; column < ColumnCells; ++column) {
      std::uint8_t byte = name_ended ? ' ' : dd.catalogue_block[record + column];
      // A 12-character name has its CR at column 12, so even then the last cell is drawn blank.
      if (byte == NameEnd) {
        name_ended = true;
        byte = ' ';
      } else if ((byte & HighlightMark) != 0) {
        byte &= static_cast<std::uint8_t>(~HighlightMark);
        // The mark sits in the first byte, so the attribute changes before the first cell is
        // written and holds for the whole row, blanks included.
        attribute = HighlightAttribute;
        p.highlight_row = static_cast<std::uint8_t>(row);
        p.highlight_record = record;
      }
      dd.pc.video.poke_cell(segment, cell(column), byte, attribute);
    }
  }
}

// Works from the highlight_row of the last draw and leaves it unchanged, so the column must be
// drawn again before the next move. On row 0 the top record steps back instead, and at the first
// record nothing happens.
void move_highlight_up(data_area::Driftdet& dd) {
  data_area::PickerState& p = dd.command.picker;
  if (p.highlight_row > 0) {
    const std::uint16_t record = record_below(p.top_record, p.highlight_row);
    clear_mark(dd, record);
    set_mark(dd, record - CandidateRecordBytes);
  } else if (p.top_record > 0) {
    clear_mark(dd, p.top_record);
    p.top_record = static_cast<std::uint16_t>(p.top_record - CandidateRecordBytes);
    set_mark(dd, p.top_record);
  }
}

void move_highlight_down(data_area::Driftdet& dd) {
  data_area::PickerState& p = dd.command.picker;
  const std::uint16_t next = record_below(p.top_record, p.highlight_row + 1);
  if (is_end(dd, next)) return;  // the last record is highlighted
  set_mark(dd, next);
  clear_mark(dd, next - CandidateRecordBytes);
  // With the highlight on row 23, top_record moves on by one record, so the newly marked record
  // stands on row 23 again at the next draw.
  if (p.highlight_row == ColumnRows - 1) {
    p.top_record = static_cast<std::uint16_t>(p.top_record + CandidateRecordBytes);
  }
}

void copy_record_name(data_area::Driftdet& dd, std::size_t record) {
  for (std::size_t i = 0; i < CandidateRecordBytes; ++i) {
    const std::uint8_t byte =
        dd.catalogue_block[record + i] & static_cast<std::uint8_t>(~HighlightMark);
    if (byte == NameEnd || byte == 0) {
      dd.name_scratch[i] = 0;
      return;
    }
    dd.name_scratch[i] = byte;
  }
  // Without a CR or zero in the 15 bytes the terminator goes to index 15, so name_scratch must
  // hold 16 bytes.
  dd.name_scratch[CandidateRecordBytes] = 0;
}

// Looks for the mark itself from top_record on, without relying on highlight_row; if no record
// before the end carries it, name_scratch keeps its old content.
void take_highlighted_name(data_area::Driftdet& dd) {
  for (std::size_t record = dd.command.picker.top_record; !is_end(dd, record);
       record += CandidateRecordBytes) {
    if ((dd.catalogue_block[record] & HighlightMark) != 0) {
      copy_record_name(dd, record);
      return;
    }
  }
}

}  // namespace picker
