/*
 * Feeds the list channel: each piece read into list_block gets fresh marks, and its lines are then
 * either copied into line_buffer one at a time or passed over in place. Both ways advance the same
 * files.list.pos, so one takes over where the other stopped.
 */
#include "listing/list_channel.h"

#include "data_area/driftdet.h"
#include "listing/channel_errors.h"
#include "listing/file_close.h"
#include "listing/line_reader.h"
#include "listing/listing_file.h"
#include "listing/piece_lines.h"

namespace listing {

bool open_listing(data_area::Driftdet& dd) {
  const auto opened = dd.pc.dos.open(data_area::ListingName, 0);
  if (!opened) return false;
  dd.files.list.handle = opened.value;
  dd.files.list.open = true;
  dd.files.list.last_fill = false;
  // delete_listing later removes the file only while its info still equals this.
  const auto file = dd.pc.dos.file_info(opened.value);
  if (file) dd.files.listing_file = file.value;
  return true;
}

void fill_list_block(data_area::Driftdet& dd) {
  data_area::FileState& files = dd.files;
  files.list.pos = 0;
  files.list.end = 0;
  const auto got = dd.pc.dos.read(files.list.handle, dd.list_block.first(ListPieceBytes));
  if (!got) {
    close_scanned_file(dd);
    files.list.end = 0;
    read_error(dd);
  }
  files.list.end = got.value;
  dd.list_marks.mark(dd.list_block.first(files.list.end));
  // A piece shorter than asked for is the last. A file of exactly 65,000 bytes therefore takes a
  // second read, which gives 0 bytes and sets this.
  if (got.value < ListPieceBytes) files.list.last_fill = true;
}

bool read_scanned_line(data_area::Driftdet& dd, bool keep_cr) {
  data_area::FileState& files = dd.files;
  const detail::ChannelView channel{dd.list_block, dd.list_marks, files.list, files.line_length};
  return detail::read_channel_line(dd.line_buffer, keep_cr, channel,
                                   [&dd] { fill_list_block(dd); });
}

std::span<const std::uint8_t> scanned_piece_rest(const data_area::Driftdet& dd) {
  return std::span<const std::uint8_t>(dd.list_block)
      .subspan(dd.files.list.pos, static_cast<std::size_t>(dd.files.list.end - dd.files.list.pos));
}

std::uint32_t pass_scanned_lines(data_area::Driftdet& dd, std::size_t bytes) {
  data_area::FileState& files = dd.files;
  // This must not lie past files.list.end: the marks behind it belong to an earlier piece.
  const std::size_t end = files.list.pos + bytes;
  std::uint32_t entries = 0;
  for (std::size_t at = files.list.pos; at < end;) {
    const auto line = piece_line(dd.list_block, dd.list_marks, at, end);
    // With 100 bytes to pass and LFs at offsets 39 and 79, the position moves on by 80.
    if (!line) break;  // not a whole line: left to the reader
    if (line->kind == LineKind::FileEntry) ++entries;
    at = line->lf + 1;
    files.list.pos = static_cast<std::uint16_t>(at);
  }
  return entries;
}

}  // namespace listing
