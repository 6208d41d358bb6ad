/*
 * Turns characters into keys, each a character code paired with a scan code, using a table of the
 * US layout. Printable characters are looked up there directly, while Ctrl and Alt letters pass
 * through letter_scan, which ignores case. The keypad has a lookup of its own, because its digits
 * carry other scan codes than the digit row.
 */
#include "pc/keyboard.h"

#include <array>
#include <string_view>

namespace pc {
namespace {

// Scan codes of the US layout for the characters typed without Shift and with Shift.
struct LayoutKey {
  char plain;
  char shifted;
  std::uint8_t scan;
};

constexpr std::array<LayoutKey, 47> Layout{{
    {'1', '!', 0x02}, {'2', '@', 0x03},  {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08},  {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D},  {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14},  {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19},  {'[', '{', 0x1A}, {']', '}', 0x1B}, {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20},  {'f', 'F', 0x21}, {'g', 'G', 0x22}, {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25},  {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30},  {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35},
}};

std::optional<std::uint8_t> scan_of(char character) {
  for (const auto& key : Layout) {
    if (key.plain == character || key.shifted == character) return key.scan;
  }
  // Space types the same with and without Shift, so it stands outside the table of pairs.
  if (character == ' ') return 0x39;
  return std::nullopt;
}

std::optional<std::uint8_t> letter_scan(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return std::nullopt;
  return scan_of(letter);
}

}  // namespace

std::optional<Key> key_for_character(std::uint8_t character) {
  switch (character) {
    // 0x08, 0x09 and 0x0D are also the codes of Ctrl-H, Ctrl-I and Ctrl-M. They are caught before
    // the control range below, so they give the keys named here and not the letters.
    case 0x08:
      return keys::Backspace;
    case 0x09:
      return keys::Tab;
    case 0x0D:
      return keys::Enter;
    case 0x1B:
      return keys::Esc;
    case 0x7F:
      return Key{0x7F, 0x0E};  // Ctrl-Backspace
    default:
      break;
  }
  if (character >= 0x01 && character <= 0x1A) {
    // Codes 1 to 26 stand for 'a' to 'z': 0x03 gives 'c', scan code 0x2E. The range check ensures
    // a letter, so the optional holds a value.
    return Key{character, *letter_scan(static_cast<char>('a' + character - 1))};
  }
  if (character >= 0x20 && character < 0x7F) {
    if (auto scan = scan_of(static_cast<char>(character))) return Key{character, *scan};
  }
  // Left over are 0, 0x1C to 0x1F and everything from 0x80 up.
  return std::nullopt;
}

namespace keys {

std::optional<Key> alt(char letter) {
  auto scan = letter_scan(letter);
  if (!scan) return std::nullopt;
  return Key{0x00, *scan};
}

std::optional<Key> ctrl(char letter) {
  auto scan = letter_scan(letter);
  if (!scan) return std::nullopt;
  // With letter_scan passed, this is a letter, so one comparison tells its case: 'C' becomes 'c',
  // then character 3.
  const char lower = letter >= 'a' ? letter : static_cast<char>(letter - 'A' + 'a');
  return Key{static_cast<std::uint8_t>(lower - 'a' + 1), *scan};
}

std::optional<Key> keypad(char digit_or_dot) {
  // The order is that of the scan codes, from 0x47 for '7' to 0x53 for '.', so the position is the
  // offset: '5' stands at 5 and gives 0x4C. Reordering the string would change the keys.
  constexpr std::string_view Keys = "789-456+1230.";
  const auto at = Keys.find(digit_or_dot);
  if (at == std::string_view::npos) {
    // These two lie outside that run of scan codes.
    if (digit_or_dot == '*') return Key{'*', 0x37};
    if (digit_or_dot == '/') return Key{'/', 0x35};
    return std::nullopt;
  }
  return Key{static_cast<std::uint8_t>(digit_or_dot), static_cast<std::uint8_t>(0x47 + at)};
}

// Gives a key even where key_for_character has none: the byte keeps its code, with scan code 0.
Key typed(char character) {
  auto key = key_for_character(static_cast<std::uint8_t>(character));
  return key ? *key : Key{static_cast<std::uint8_t>(character), 0x00};
}

}  // namespace keys
}  // namespace pc
