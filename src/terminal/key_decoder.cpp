// The decoding rules: plain bytes, UTF-8 characters, Alt as an ESC prefix, and the CSI and
// SS3 sequences of cursor, editing, function and keypad keys with their modifiers.
#include "terminal/key_decoder.h"

#include <charconv>

#include "cp437/cp437.h"
#include "pc/keyboard.h"

namespace terminal {
namespace {

constexpr std::uint8_t Escape = 0x1B;
// Longer sequences are not keys; they are dropped.
constexpr std::size_t MaxSequence = 32;

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
Modifiers modifiers_of(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return {(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

// F1..F10 with Shift, Ctrl or Alt: the BIOS's own scan codes for each.
std::optional<pc::Key> function_key(int number, Modifiers modifiers) {
  if (number < 1 || number > 10) return std::nullopt;
  const auto scan = [number](int first) {
    return pc::Key{0x00, static_cast<std::uint8_t>(first + number - 1)};
  };
  if (modifiers.alt) return scan(0x68);
  if (modifiers.ctrl) return scan(0x5E);
  if (modifiers.shift) return scan(0x54);
  return pc::keys::function(number);
}

// Cursor and editing keys: Shift changes nothing; Ctrl has codes for some; the others, and
// Alt with any, are keys the keyboard service does not give.
std::optional<pc::Key> cursor_key(pc::Key base, Modifiers modifiers) {
  if (modifiers.alt) return std::nullopt;
  if (!modifiers.ctrl) return base;
  switch (base.scan) {
    case pc::scan::Left:
      return pc::Key{0x00, 0x73};
    case pc::scan::Right:
      return pc::Key{0x00, 0x74};
    case pc::scan::End:
      return pc::Key{0x00, 0x75};
    case pc::scan::PgDn:
      return pc::Key{0x00, 0x76};
    case pc::scan::Home:
      return pc::Key{0x00, 0x77};
    case pc::scan::PgUp:
      return pc::Key{0x00, 0x84};
    default:
      return std::nullopt;
  }
}

// A final byte shared by CSI and SS3: arrows, Home, End, F1..F4.
std::optional<pc::Key> lettered_key(std::uint8_t final_byte, Modifiers modifiers) {
  switch (final_byte) {
    case 'A':
      return cursor_key(pc::keys::Up, modifiers);
    case 'B':
      return cursor_key(pc::keys::Down, modifiers);
    case 'C':
      return cursor_key(pc::keys::Right, modifiers);
    case 'D':
      return cursor_key(pc::keys::Left, modifiers);
    case 'H':
      return cursor_key(pc::keys::Home, modifiers);
    case 'F':
      return cursor_key(pc::keys::End, modifiers);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return function_key(final_byte - 'P' + 1, modifiers);
    default:
      return std::nullopt;
  }
}

// "ESC [ n ~": the VT220 editing keys and function keys.
std::optional<pc::Key> numbered_key(int number, Modifiers modifiers) {
  switch (number) {
    case 1:
    case 7:
      return cursor_key(pc::keys::Home, modifiers);
    case 2:
      return cursor_key(pc::keys::Ins, modifiers);
    case 3:
      return cursor_key(pc::keys::Del, modifiers);
    case 4:
    case 8:
      return cursor_key(pc::keys::End, modifiers);
    case 5:
      return cursor_key(pc::keys::PgUp, modifiers);
    case 6:
      return cursor_key(pc::keys::PgDn, modifiers);
    default:
      break;
  }
  if (number >= 11 && number <= 15) return function_key(number - 10, modifiers);
  if (number >= 17 && number <= 21) return function_key(number - 11, modifiers);
  return std::nullopt;
}

// The numeric keypad in application mode ("ESC O p" is 0 ...), as with NumLock on.
std::optional<pc::Key> keypad_key(std::uint8_t final_byte) {
  if (final_byte >= 'p' && final_byte <= 'y') {
    return pc::keys::keypad(static_cast<char>('0' + final_byte - 'p'));
  }
  switch (final_byte) {
    case 'n':
      return pc::keys::keypad('.');
    case 'M':
      return pc::keys::Enter;
    case 'j':
      return pc::keys::keypad('*');
    case 'k':
    case 'l':  // the Linux console's and VT220's key in the place of the PC's "+"
      return pc::keys::keypad('+');
    case 'm':
      return pc::keys::keypad('-');
    case 'o':
      return pc::keys::keypad('/');
    default:
      return std::nullopt;
  }
}

// Parameters "n;m" of a sequence; empty ones are 0.
std::vector<int> parameters_of(std::string_view text) {
  std::vector<int> parameters;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    int value = 0;
    const auto field = text.substr(start, end - start);
    if (std::from_chars(field.data(), field.data() + field.size(), value).ec != std::errc{}) {
      value = 0;
    }
    parameters.push_back(value);
    start = end + 1;
  }
  return parameters;
}

std::optional<pc::Key> decode_csi(std::string_view parameters, std::string_view intermediates,
                                  std::uint8_t final_byte) {
  if (!intermediates.empty()) return std::nullopt;
  // "<", "=", ">" and "?" mark reports (mouse and the like), not keys.
  if (!parameters.empty() && parameters.front() >= 0x3C) return std::nullopt;
  const auto values = parameters_of(parameters);
  const int modifier = values.size() > 1 ? values[1] : 1;
  switch (final_byte) {
    case '~':
      return numbered_key(values[0], modifiers_of(modifier));
    case '$':  // rxvt: Shift
      return numbered_key(values[0], modifiers_of(2));
    case '^':  // rxvt: Ctrl
      return numbered_key(values[0], modifiers_of(5));
    case '@':  // rxvt: Ctrl and Shift
      return numbered_key(values[0], modifiers_of(6));
    case 'Z':
      return pc::keys::ShiftTab;
    default:
      return lettered_key(final_byte, modifiers_of(modifier));
  }
}

std::optional<pc::Key> decode_ss3(std::string_view parameters, std::uint8_t final_byte) {
  const auto values = parameters_of(parameters);
  const int modifier = parameters.empty() ? 1 : values.back();
  if (auto key = keypad_key(final_byte)) return key;
  return lettered_key(final_byte, modifiers_of(modifier));
}

// ESC and a key: Alt with that key, for letters, digits, "-" and "=".
std::optional<pc::Key> alt_key(std::uint8_t byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
    return pc::keys::alt(static_cast<char>(byte));
  }
  if (byte >= '1' && byte <= '9')
    return pc::Key{0x00, static_cast<std::uint8_t>(0x78 + byte - '1')};
  if (byte == '0') return pc::Key{0x00, 0x81};
  if (byte == '-') return pc::Key{0x00, 0x82};
  if (byte == '=') return pc::Key{0x00, 0x83};
  return std::nullopt;
}

bool is_final(std::uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

KeyDecoder::KeyDecoder() {
  // The Linux console's F1..F5.
  for (int n = 1; n <= 5; ++n) {
    add_sequence(std::string("\x1b[[") + static_cast<char>('A' + n - 1), pc::keys::function(n));
  }
}

void KeyDecoder::add_sequence(std::string_view bytes, pc::Key key) {
  if (bytes.size() < 2 || bytes.size() > MaxSequence || bytes.front() != Escape) return;
  for (auto& [sequence, known] : sequences_) {
    if (sequence == bytes) {
      known = key;
      return;
    }
  }
  sequences_.emplace(sequences_.begin(), std::string(bytes), key);
}

std::optional<pc::Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const pc::Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::emit(std::optional<pc::Key> key) {
  if (key) keys_.push_back(*key);
}

void KeyDecoder::feed(std::uint8_t byte) {
  if (skipping_) {
    if (is_final(byte)) {
      skipping_ = false;
      return;
    }
    if (byte >= 0x20 && byte < 0x40) return;
    skipping_ = false;  // a byte that cannot be in a sequence ends it, and counts itself
  }
  if (!partial_.empty()) {
    partial_.push_back(static_cast<char>(byte));
    evaluate();
    return;
  }
  if (!utf8_.empty() || byte >= 0x80) {
    feed_utf8(byte);
    return;
  }
  if (byte == Escape) {
    partial_.push_back(static_cast<char>(byte));
    return;
  }
  feed_plain(byte);
}

void KeyDecoder::feed_plain(std::uint8_t byte) {
  switch (byte) {
    case 0x7F:  // what most terminals send for Backspace
      emit(pc::keys::Backspace);
      return;
    case 0x00:  // Ctrl-2 (Ctrl-@, Ctrl-Space)
      emit(pc::Key{0x00, 0x03});
      return;
    case 0x1C:  // Ctrl-backslash
      emit(pc::Key{0x1C, 0x2B});
      return;
    case 0x1D:  // Ctrl-]
      emit(pc::Key{0x1D, 0x1B});
      return;
    case 0x1E:  // Ctrl-6 (Ctrl-^)
      emit(pc::Key{0x1E, 0x07});
      return;
    case 0x1F:  // Ctrl-minus (Ctrl-_)
      emit(pc::Key{0x1F, 0x0C});
      return;
    default:
      emit(pc::key_for_character(byte));
  }
}

void KeyDecoder::feed_utf8(std::uint8_t byte) {
  utf8_.push_back(static_cast<char>(byte));
  const cp437::Utf8Char character = cp437::decode_utf8(utf8_);
  if (character.status == cp437::Utf8Status::Incomplete) return;
  const std::string after_first = utf8_.substr(1);
  utf8_.clear();
  if (character.status == cp437::Utf8Status::Valid) {
    if (auto high = cp437::high_byte(character.code_point)) emit(pc::Key{*high, 0x00});
    return;
  }
  // A broken character is dropped; the bytes after its first count on their own.
  for (const char next : after_first) feed(static_cast<std::uint8_t>(next));
}

void KeyDecoder::evaluate() {
  bool longer = false;
  std::optional<pc::Key> exact;
  for (const auto& [sequence, key] : sequences_) {
    if (sequence == partial_) {
      exact = key;
    } else if (sequence.size() > partial_.size() && sequence.starts_with(partial_)) {
      longer = true;
    }
  }
  if (longer) return;  // wait for more; flush() takes an exact match as it stands
  if (exact) {
    partial_.clear();
    emit(exact);
    return;
  }
  if (partial_.size() < 2) return;
  const auto second = static_cast<std::uint8_t>(partial_[1]);
  if (second != '[' && second != 'O') {
    if (auto key = alt_key(second)) {
      partial_.clear();
      emit(key);
    } else {
      give_up_sequence();
    }
    return;
  }
  const std::string_view body = std::string_view(partial_).substr(2);
  std::size_t at = 0;
  if (second == '[') {
    while (at < body.size() && body[at] >= 0x30 && body[at] <= 0x3F) ++at;
  } else {
    while (at < body.size() && ((body[at] >= '0' && body[at] <= '9') || body[at] == ';')) ++at;
  }
  std::size_t parameters_end = at;
  // rxvt ends its Shift forms with "$", which is otherwise an intermediate byte.
  const bool rxvt_shift = second == '[' && at < body.size() && body[at] == '$';
  if (second == '[' && !rxvt_shift) {
    while (at < body.size() && body[at] >= 0x20 && body[at] <= 0x2F) ++at;
  }
  if (at == body.size()) {  // not complete yet
    if (partial_.size() > MaxSequence) {
      skipping_ = second == '[';
      partial_.clear();
    }
    return;
  }
  const auto final_byte = static_cast<std::uint8_t>(body[at]);
  if (!is_final(final_byte) && !rxvt_shift) {
    // A byte that cannot be in the sequence: what came before it is dropped (or, right after
    // the introducer, taken as typed), and the byte counts on its own.
    if (at == 0) {
      partial_.pop_back();
      if (second == 'O') {
        partial_.clear();
        emit(alt_key('O'));
      } else {
        give_up_sequence();
      }
    } else {
      partial_.clear();
    }
    feed(final_byte);
    return;
  }
  const auto parameters = body.substr(0, parameters_end);
  const auto key =
      second == '['
          ? decode_csi(parameters, body.substr(parameters_end, at - parameters_end), final_byte)
          : decode_ss3(parameters, final_byte);
  partial_.clear();
  emit(key);
}

void KeyDecoder::give_up_sequence() {
  const std::string rest = partial_.substr(1);
  partial_.clear();
  emit(pc::keys::Esc);
  for (const char byte : rest) feed(static_cast<std::uint8_t>(byte));
}

void KeyDecoder::flush() {
  while (!partial_.empty()) {
    std::optional<pc::Key> exact;
    for (const auto& [sequence, key] : sequences_) {
      if (sequence == partial_) exact = key;
    }
    if (exact) {
      partial_.clear();
      emit(exact);
    } else if (partial_.size() == 1) {
      partial_.clear();
      emit(pc::keys::Esc);
    } else if (partial_ == "\x1bO") {
      partial_.clear();
      emit(alt_key('O'));
    } else {
      give_up_sequence();
    }
  }
  utf8_.clear();
  skipping_ = false;
}

std::vector<pc::Key> decode_keys(std::span<const std::uint8_t> bytes) {
  KeyDecoder decoder;
  for (const auto byte : bytes) decoder.feed(byte);
  decoder.flush();
  std::vector<pc::Key> keys;
  while (auto key = decoder.next()) keys.push_back(*key);
  return keys;
}

}  // namespace terminal
