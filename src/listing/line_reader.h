// The line assembly both input channels share: bytes from the channel's buffer go into
// LineBuffer up to an LF, refilling the buffer whenever it runs out.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "bytes/byte_marks.h"
#include "bytes/chunk.h"
#include "data_area/file_state.h"
#include "listing/line_format.h"

namespace listing::detail {

// Where the first CR or zero byte stands in the n bytes at p, or n, eight bytes at a time.
inline std::size_t find_cr_or_zero(const std::uint8_t* p, std::size_t n) {
  constexpr std::uint64_t Crs = 0x0101010101010101ULL * Cr;
  std::size_t at = 0;
  for (; at + 8 <= n; at += 8) {
    const std::uint64_t word = bytes::load_word(p + at);
    const std::uint64_t hits = bytes::zero_bytes(word) | bytes::zero_bytes(word ^ Crs);
    if (hits != 0) return at + static_cast<std::size_t>(std::countr_zero(hits) / 8);
  }
  for (; at < n; ++at) {
    if (p[at] == 0 || p[at] == Cr) return at;
  }
  return n;
}

// A channel's buffer, the marks of its piece, and its position fields in FileState.
struct ChannelView {
  std::span<const std::uint8_t> buffer;
  const bytes::ByteMarks& marks;
  data_area::ReadChannel& file;
  std::uint16_t& line_length;
};

// The line at the channel's position when the piece holds it whole and its LF stands within the
// first 256 bytes: the common case, with no branch on the line's length but for each 64 bytes.
// Copies 64 bytes at a time, so the line's text and up to 63 bytes behind its LF land in
// LineBuffer, where nothing reads behind the LF. False when the line is not so: LineBuffer may then
// hold some of its bytes, and the general reading starts afresh.
inline bool read_marked_line(LineBuffer line, bool keep_cr, ChannelView channel) {
  constexpr std::size_t Window = 64;
  constexpr std::size_t Reach = 256;  // the bytes a line of LineBuffer can take this way
  const std::size_t pos = channel.file.pos;
  if (pos >= channel.file.end) return false;
  std::size_t at = 0;
  std::uint64_t lfs = 0;
  for (;;) {
    // Past the piece's end the marks are those of an earlier piece.
    if (at == Reach || pos + at >= channel.file.end || pos + at + Window > channel.buffer.size()) {
      return false;
    }
    for (std::size_t part = 0; part < Window; part += bytes::ChunkBytes) {
      bytes::Chunk(channel.buffer.data() + pos + at + part).store(line.data() + at + part);
    }
    lfs = channel.marks.lfs_from(pos + at);
    if (lfs != 0) break;
    at += Window;
  }
  const std::size_t lf = at + static_cast<std::size_t>(std::countr_zero(lfs));
  // A CR right before the LF belongs to the line end.
  const std::size_t stored = lf > 0 && line[lf - 1] == Cr ? lf - 1 : lf;
  std::size_t length = stored;
  for (std::size_t from = 0; from < stored; from += Window) {
    const std::size_t within = std::min(Window, stored - from);
    std::uint64_t ends = channel.marks.ends_from(pos + from);
    if (within < Window) ends &= (std::uint64_t{1} << within) - 1;
    if (ends == 0) continue;
    if (length == stored) length = from + static_cast<std::size_t>(std::countr_zero(ends));
    if (keep_cr) break;
    // CRs inside the text become zero bytes.
    for (; ends != 0; ends &= ends - 1) {
      const std::size_t byte = from + static_cast<std::size_t>(std::countr_zero(ends));
      if (line[byte] == Cr) line[byte] = 0;
    }
  }
  line[stored] = keep_cr ? Cr : 0;
  line[stored + 1] = Lf;
  channel.file.pos = static_cast<std::uint16_t>(pos + lf + 1);
  channel.line_length = static_cast<std::uint16_t>(length);
  return true;
}

// Reads one line into LineBuffer: its text (at most 298 bytes; the rest up to the LF is
// dropped), the end byte (CR with keep_cr, zero otherwise) and LF. A CR right before the LF
// belongs to the line end, so a line ended by LF alone reads like one ended by CR LF. Other
// CRs become zero bytes unless keep_cr. Returns false when the file has no more lines; a
// last line without LF is dropped. `refill` fills the buffer again (it does not return on
// a read error). The text's length up to its first end byte goes to line_length.
//
// A line that read_marked_line does not take (across the end of a piece, or a long one) is
// put together piece by piece.
template <class Refill>
bool read_channel_line(LineBuffer line, bool keep_cr, ChannelView channel, Refill refill) {
  if (read_marked_line(line, keep_cr, channel)) return true;
  std::size_t stored = 0;
  for (;;) {
    if (channel.file.pos >= channel.file.end) {
      if (channel.file.last_fill) return false;
      refill();
      continue;
    }
    const std::uint8_t* from = channel.buffer.data() + channel.file.pos;
    const std::size_t available = channel.file.end - channel.file.pos;
    const auto* lf = static_cast<const std::uint8_t*>(std::memchr(from, Lf, available));
    const std::size_t text = lf != nullptr ? static_cast<std::size_t>(lf - from) : available;
    const std::size_t room = LineTextLimit - stored;
    const std::size_t take = text < room ? text : room;
    std::memcpy(line.data() + stored, from, take);
    stored += take;
    if (lf == nullptr) {
      channel.file.pos = channel.file.end;
      continue;
    }
    channel.file.pos = static_cast<std::uint16_t>(channel.file.pos + text + 1);
    if (stored > 0 && line[stored - 1] == Cr) --stored;
    const std::size_t length = find_cr_or_zero(line.data(), stored);  // up to the first end byte
    if (!keep_cr) {
      for (std::size_t at = length; at < stored; ++at) {
        if (line[at] == Cr) line[at] = 0;
      }
    }
    line[stored] = keep_cr ? Cr : 0;
    line[stored + 1] = Lf;
    channel.line_length = static_cast<std::uint16_t>(length);
    return true;
  }
}

}  // namespace listing::detail
