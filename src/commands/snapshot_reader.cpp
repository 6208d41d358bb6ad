#include "commands/snapshot_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "bytes/chunk.h"
#include "bytes/line_ends.h"
#include "listing/line_format.h"

namespace commands {
namespace {

using bytes::Cr;
using bytes::Lf;
using listing::LineTextLimit;

// The most of a line without LF that is carried into the next block: more than a reader takes
// of its text, so what is dropped of a longer line is never read.
constexpr std::size_t CarryBytes = 512;
// Behind the data: room for a chunk read past its end and for the bytes the line rules look at
// past a short line's end (listing::KindReach, the date and time columns).
constexpr std::size_t TailBytes = 64;
static_assert(CarryBytes > LineTextLimit);
static_assert(TailBytes >= listing::KindReach && TailBytes >= bytes::ChunkBytes);

// Where the first LF, CR or zero byte stands in the `available` bytes at `from`, or
// `available`. Bytes behind them are read but never taken.
std::size_t first_end(const std::uint8_t* from, std::size_t available) {
  for (std::size_t at = 0; at < available; at += bytes::ChunkBytes) {
    const bytes::Chunk chunk(from + at);
    // Text has no byte up to CR but for these three, nearly always: one test passes it over.
    if (chunk.at_most(Cr) == 0) continue;
    const bytes::ChunkMask ends = chunk.equal_either(Lf, Cr) | chunk.equal(0);
    if (ends != 0) {
      return std::min(available, at + static_cast<std::size_t>(std::countr_zero(ends)));
    }
  }
  return available;
}

}  // namespace

SnapshotReader::SnapshotReader(int fd, std::size_t block_bytes, ReadAhead read_ahead)
    : blocks_(fd, std::max<std::size_t>(block_bytes, 1), CarryBytes, TailBytes, read_ahead),
      base_(blocks_.start()) {}

void SnapshotReader::refill() {
  // The line begun goes in front of the next block, or as much of it as a reader takes.
  const std::size_t carry = std::min(end_ - pos_, CarryBytes);
  cut_ = cut_ || carry < end_ - pos_;
  std::size_t got = 0;
  base_ = blocks_.next({base_ + pos_, carry}, got);
  if (got == 0) ended_ = true;
  pos_ = 0;
  end_ = carry + got;
}

bool SnapshotReader::skip_same_after_refill(std::span<const std::uint8_t> line) {
  // A line as read is never longer than a carry, so nothing of what stands is cut here.
  while (end_ - pos_ < line.size()) {
    if (ended_) return false;
    refill();
  }
  return skip_same(line);
}

SnapshotReader::Item SnapshotReader::next() {
  for (;;) {
    const std::uint8_t* line = base_ + pos_;
    const std::size_t available = end_ - pos_;
    const std::size_t first = first_end(line, available);
    std::size_t lf = first;
    if (first < available && line[first] != Lf) {
      // A CR (or zero byte) ends the text; the line goes on to its LF, most often the next byte.
      if (first + 1 < available && line[first + 1] == Lf) {
        lf = first + 1;
      } else {
        const void* found = std::memchr(line + first + 1, Lf, available - first - 1);
        lf = found != nullptr
                 ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - line)
                 : available;
      }
    }
    if (lf == available) {
      if (ended_) {  // a last line without LF is no line
        text_ = {};
        return Item::End;
      }
      refill();
      continue;
    }
    pos_ += lf + 1;
    as_read_ = cut_ || lf >= CarryBytes ? std::span<const std::uint8_t>()
                                        : std::span<const std::uint8_t>(line, lf + 1);
    cut_ = false;
    const std::size_t length = std::min(first, LineTextLimit);
    switch (listing::kind_of(line, length)) {
      case listing::LineKind::Skip:
        continue;
      case listing::LineKind::LocationHeader:
        text_ = length > listing::LocationColumn
                    ? std::span<const std::uint8_t>(line + listing::LocationColumn,
                                                    length - listing::LocationColumn)
                    : std::span<const std::uint8_t>();
        return Item::Location;
      case listing::LineKind::FileEntry:
        break;
    }
    // A reference's line is in its compacted form already.
    if (listing::detail::in_reference_form(line, length)) {
      text_ = std::span<const std::uint8_t>(line, length);
      return Item::File;
    }
    std::memcpy(compacted_.data(), line, length);
    text_ = std::span<const std::uint8_t>(compacted_)
                .first(listing::compact_entry(compacted_, length, false));
    return Item::File;
  }
}

}  // namespace commands
