#include "listing/search_channel.h"

#include "data_area/driftdet.h"
#include "listing/channel_errors.h"
#include "listing/line_reader.h"

namespace listing {

void fill_search_buffer(data_area::Driftdet& dd) {
  FileState& files = dd.files;
  const auto got =
      dd.pc.dos.read(files.searched_handle, std::span(dd.search_buffer).first(SearchPieceBytes));
  ++files.search_fills;
  files.search_count = got.value;
  files.search_pos = 0;
  files.search_end = files.search_count;
  if (!got) {
    files.search_count = 0;
    read_error(dd);
  }
  dd.search_marks.mark(std::span(dd.search_buffer).first(files.search_end));
  if (got.value < SearchPieceBytes) files.search_last_fill = true;
}

bool read_searched_line(data_area::Driftdet& dd) {
  FileState& files = dd.files;
  const detail::ChannelView channel{dd.search_buffer, dd.search_marks,        files.search_pos,
                                    files.search_end, files.search_last_fill, files.line_length};
  return detail::read_channel_line(dd.line_buffer, false, channel,
                                   [&dd] { fill_search_buffer(dd); });
}

}  // namespace listing
