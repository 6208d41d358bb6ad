#include "listing/list_channel.h"

#include <cstring>

#include "data_area/driftdet.h"
#include "listing/channel_errors.h"
#include "listing/file_close.h"
#include "listing/line_reader.h"
#include "listing/listing_file.h"

namespace listing {

bool open_listing(data_area::Driftdet& dd) {
  const auto opened = dd.pc.dos.open(ListingName, 0);
  if (!opened) return false;
  dd.files.list.handle = opened.value;
  dd.files.list.open = true;
  dd.files.list.last_fill = false;
  const auto file = dd.pc.dos.file_info(opened.value);
  if (file) dd.files.listing_file = file.value;
  return true;
}

void fill_list_block(data_area::Driftdet& dd) {
  FileState& files = dd.files;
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
  if (got.value < ListPieceBytes) files.list.last_fill = true;
}

bool read_scanned_line(data_area::Driftdet& dd, bool keep_cr) {
  FileState& files = dd.files;
  const detail::ChannelView channel{dd.list_block, dd.list_marks, files.list, files.line_length};
  return detail::read_channel_line(dd.line_buffer, keep_cr, channel,
                                   [&dd] { fill_list_block(dd); });
}

bool skip_scanned_bytes(data_area::Driftdet& dd, std::span<const std::uint8_t> bytes) {
  FileState& files = dd.files;
  if (static_cast<std::size_t>(files.list.end - files.list.pos) < bytes.size()) return false;
  if (std::memcmp(dd.list_block.data() + files.list.pos, bytes.data(), bytes.size()) != 0) {
    return false;
  }
  files.list.pos = static_cast<std::uint16_t>(files.list.pos + bytes.size());
  return true;
}

}  // namespace listing
