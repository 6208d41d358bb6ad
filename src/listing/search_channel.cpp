/*
 * Hands out the searched file line by line: read_searched_line gives the channel reader a view of
 * the buffer, marks and file state, with fill_search_buffer as the callback that refills them.
 */
#include "listing/search_channel.h"

#include "data_area/driftdet.h"
#include "listing/channel_errors.h"
#include "listing/line_reader.h"

namespace listing {

void fill_search_buffer(data_area::Driftdet& dd) {
  data_area::FileState& files = dd.files;
  const auto got =
      dd.pc.dos.read(files.search.handle, std::span(dd.search_buffer).first(SearchPieceBytes));
  ++files.search.fills;
  files.search.pos = 0;
  files.search.end = got.value;
  if (!got) {
    files.search.end = 0;
    read_error(dd);
  }
  dd.search_marks.mark(std::span(dd.search_buffer).first(files.search.end));
  // A file of exactly 30,000 bytes fills the piece, so only the next read, of 0 bytes, sets this.
  if (got.value < SearchPieceBytes) files.search.last_fill = true;
}

bool read_searched_line(data_area::Driftdet& dd) {
  data_area::FileState& files = dd.files;
  const detail::ChannelView channel{dd.search_buffer, dd.search_marks, files.search,
                                    files.line_length};
  return detail::read_channel_line(dd.line_buffer, false, channel,
                                   [&dd] { fill_search_buffer(dd); });
}

}  // namespace listing
