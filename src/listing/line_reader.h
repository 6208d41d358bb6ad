// The line assembly both input channels share: bytes from the channel's buffer go into
// LineBuffer up to an LF, refilling the buffer whenever it runs out.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "listing/line_format.h"

namespace listing::detail {

inline constexpr std::uint8_t Cr = 0x0D;
inline constexpr std::uint8_t Lf = 0x0A;

// Where the first CR or zero byte stands in the n bytes at p, or n. Lines are short and
// this runs for every line, so it looks at eight bytes at a time.
inline std::size_t find_cr_or_zero(const std::uint8_t* p, std::size_t n) {
  std::size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t Highs = 0x8080808080808080;
    for (; at + 8 <= n; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + at, sizeof word);
      const std::uint64_t crs = word ^ (Ones * Cr);
      // The lowest flagged byte is exact: only bytes above a real match can be flagged wrongly.
      const std::uint64_t hits = ((word - Ones) & ~word & Highs) | ((crs - Ones) & ~crs & Highs);
      if (hits != 0) return at + static_cast<std::size_t>(std::countr_zero(hits) / 8);
    }
  }
  for (; at < n; ++at) {
    if (p[at] == 0 || p[at] == Cr) return at;
  }
  return n;
}

// A channel's buffer and its position fields in FileState.
struct ChannelView {
  std::span<const std::uint8_t> buffer;
  std::uint16_t& pos;
  std::uint16_t& end;
  bool& last_fill;
  std::uint16_t& line_length;
};

// Reads one line into LineBuffer: its text (at most 298 bytes; the rest up to the LF is
// dropped), the end byte (CR with keep_cr, zero otherwise) and LF. A CR right before the LF
// belongs to the line end, so a line ended by LF alone reads like one ended by CR LF. Other
// CRs become zero bytes unless keep_cr. Returns false when the file has no more lines; a
// last line without LF is dropped. `refill` fills the buffer again (it does not return on
// a read error). The text's length up to its first end byte goes to line_length.
template <class Refill>
bool read_channel_line(LineBuffer line, bool keep_cr, ChannelView channel, Refill refill) {
  std::size_t stored = 0;
  for (;;) {
    if (channel.pos >= channel.end) {
      if (channel.last_fill) return false;
      refill();
      continue;
    }
    const std::uint8_t* from = channel.buffer.data() + channel.pos;
    const std::size_t available = channel.end - channel.pos;
    const auto* lf = static_cast<const std::uint8_t*>(std::memchr(from, Lf, available));
    const std::size_t text = lf != nullptr ? static_cast<std::size_t>(lf - from) : available;
    const std::size_t room = LineTextLimit - stored;
    const std::size_t take = text < room ? text : room;
    std::memcpy(line.data() + stored, from, take);
    stored += take;
    if (lf == nullptr) {
      channel.pos = channel.end;
      continue;
    }
    channel.pos = static_cast<std::uint16_t>(channel.pos + text + 1);
    if (stored > 0 && line[stored - 1] == Cr) --stored;
    std::uint8_t* const begin = line.data();
    const std::size_t length = find_cr_or_zero(begin, stored);  // up to the first end byte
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
