#include "commands/snapshot_reader.h"

#include <unistd.h>

#include <cerrno>

#include "listing/line_format.h"
#include "listing/line_reader.h"
#include "listing/list_channel.h"

namespace commands {

// The pieces of the comparison's list channel: room is left behind a piece for the readers'
// whole-window copies.
using listing::ListPieceBytes;

SnapshotReader::SnapshotReader(int fd) : fd_(fd), buffers_(std::make_unique<Buffers>()) {}

void SnapshotReader::refill() {
  std::size_t got = 0;
  while (got < ListPieceBytes) {
    const ssize_t n = ::read(fd_, buffers_->piece.data() + got, ListPieceBytes - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ReadFailure{errno};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  channel_.pos = 0;
  channel_.end = static_cast<std::uint16_t>(got);
  buffers_->marks.mark(std::span<const std::uint8_t>(buffers_->piece).first(got));
  if (got < ListPieceBytes) channel_.last_fill = true;
}

SnapshotReader::Item SnapshotReader::next() {
  listing::LineBuffer line(buffers_->line);
  const listing::detail::ChannelView channel{buffers_->piece, buffers_->marks, channel_,
                                             line_length_};
  for (;;) {
    if (!listing::detail::read_channel_line(line, false, channel, [this] { refill(); })) {
      text_ = {};
      return Item::End;
    }
    std::uint16_t length = line_length_;
    switch (listing::classify_line(line, length, false)) {
      case listing::LineKind::Skip:
        continue;
      case listing::LineKind::LocationHeader:
        text_ = length > listing::LocationColumn
                    ? std::span<const std::uint8_t>(line).subspan(listing::LocationColumn,
                                                                  length - listing::LocationColumn)
                    : std::span<const std::uint8_t>();
        return Item::Location;
      case listing::LineKind::FileEntry:
        text_ = std::span<const std::uint8_t>(line).first(length);
        return Item::File;
    }
  }
}

}  // namespace commands
