// The line assembly both input channels share: bytes from the channel's buffer go into
// LineBuffer up to an LF, refilling the buffer whenever it runs out.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "listing/line_format.h"

namespace listing::detail {

inline constexpr std::uint8_t Cr = 0x0D;
inline constexpr std::uint8_t Lf = 0x0A;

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
    std::size_t length = stored;  // up to the first end byte: CR or zero
    if (!keep_cr) {
      for (auto* cr = begin; (cr = static_cast<std::uint8_t*>(
                                  std::memchr(cr, Cr, stored - (cr - begin)))) != nullptr;) {
        *cr = 0;
      }
    } else if (const void* cr = std::memchr(begin, Cr, length)) {
      length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - begin);
    }
    if (const void* zero = std::memchr(begin, 0, length)) {
      length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - begin);
    }
    line[stored] = keep_cr ? Cr : 0;
    line[stored + 1] = Lf;
    channel.line_length = static_cast<std::uint16_t>(length);
    return true;
  }
}

}  // namespace listing::detail
