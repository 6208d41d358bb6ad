// The line readers, classify_line and compact_entry over arbitrary bytes.
//
// Input: a byte giving the size of the pieces the file is read in (so that lines straddle
// fills anywhere), a flags byte (bit 0: keep CR, as the create-reference command reads; bit
// 1: compact for a reference file), then the file's bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "listing/line_format.h"
#include "listing/line_reader.h"

namespace {

using listing::LineBufferBytes;
using listing::LineKind;
constexpr std::uint8_t Cr = 0x0D;
constexpr std::uint8_t Lf = 0x0A;

std::size_t count_lfs(std::span<const std::uint8_t> bytes) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), Lf));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::size_t piece = 1 + in.byte() % 255;
  const std::uint8_t flags = in.byte();
  const bool keep_cr = (flags & 1) != 0;
  const bool creating_reference = (flags & 2) != 0;
  const std::uint8_t terminator = creating_reference ? Cr : 0;
  const auto file = in.rest();

  // The channel's buffer is filled a piece at a time; a short piece marks the last. The
  // buffer ends with the piece, or has room behind it, as the program's two channels have.
  std::array<std::uint8_t, 512> buffer{};
  const std::size_t buffer_size = (flags & 4) != 0 ? buffer.size() : piece;
  bytes::ByteMarks marks;
  data_area::ReadChannel file_state;
  std::uint16_t line_length = 0;
  std::size_t offset = 0;
  const auto refill = [&] {
    const std::size_t got = std::min(piece, file.size() - offset);
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), got, buffer.begin());
    offset += got;
    file_state.pos = 0;
    file_state.end = static_cast<std::uint16_t>(got);
    file_state.last_fill = got < piece;
    marks.mark(std::span(buffer).first(got));
  };
  refill();
  const listing::detail::ChannelView channel{std::span(buffer.data(), buffer_size), marks,
                                             file_state, line_length};

  std::array<std::uint8_t, LineBufferBytes> line{};
  std::size_t lines = 0;
  while (listing::detail::read_channel_line(line, keep_cr, channel, refill)) {
    ++lines;
    FUZZ_CHECK(lines <= count_lfs(file), "one line per LF at most");
    // text, end byte, LF: the text is at most 298 bytes and its length is where it first ends.
    const auto* lf = static_cast<const std::uint8_t*>(std::memchr(line.data(), Lf, line.size()));
    FUZZ_CHECK(lf != nullptr, "a line delivered has its LF");
    const auto stored = static_cast<std::size_t>(lf - line.data()) - 1;
    FUZZ_CHECK(stored <= listing::LineTextLimit, "a line's text fits LineBuffer");
    FUZZ_CHECK(line[stored] == (keep_cr ? Cr : 0), "the end byte stands before the LF");
    FUZZ_CHECK(line_length == listing::line_length(line), "the length recorded is the line's");
    FUZZ_CHECK(line_length <= stored, "the length recorded is within the text");

    // Both forms of classify_line agree, and a header or a skipped line is left alone.
    auto copy = line;
    const LineKind kind = listing::classify_line(line, line_length, creating_reference);
    const LineKind again = listing::classify_line(copy, creating_reference);
    FUZZ_CHECK(kind == again, "classify_line with and without the length agree");
    FUZZ_CHECK(line == copy, "both forms leave LineBuffer alike");
    if (kind != LineKind::FileEntry) continue;

    // The compacted entry: columns 0 to 26 kept, the terminator after it, at most one byte
    // longer than it was, and compacting it once more changes nothing.
    const std::size_t compacted = listing::line_length(line);
    FUZZ_CHECK(line[compacted] == terminator, "the compacted line ends with its terminator");
    FUZZ_CHECK(compacted <= std::size_t{line_length} + 1, "compaction adds one byte at most");
    auto twice = line;
    FUZZ_CHECK(listing::classify_line(twice, creating_reference) == LineKind::FileEntry,
               "a compacted entry is still a file entry");
    FUZZ_CHECK(std::equal(line.begin(), line.begin() + compacted + 1, twice.begin()),
               "compacting a compacted entry changes nothing");
  }
  FUZZ_CHECK(lines == count_lfs(file),
             "every LF ends a line, and a last line without one is "
             "dropped");
  return 0;
}
