// The key decoder over the keyboard table: what the terminal sends for each key, in the
// forms of the common terminals, and what the PC keyboard BIOS gives for it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "terminal/key_decoder.h"

namespace {

using pc::Key;

// Runs a whole byte string through the decoder as complete input, so a lone ESC or a cut-off
// sequence comes out as keys instead of waiting for more. The table tests reach it through
// expect_cases, which compares the result as text; the last three tests drive a KeyDecoder byte by
// byte to check what it holds between bytes.
std::vector<Key> decode(std::string_view bytes) {
  return terminal::decode_keys({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Writes each key as character/scan in hex, so 'a' reads "61/1E ", and a mismatch shows the codes.
// No keys gives an empty string, which is how input that must produce nothing is compared.
std::string describe(const std::vector<Key>& keys) {
  std::string text;
  for (const auto& key : keys) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02X/%02X ", key.character, key.scan);
    text += buffer;
  }
  return text;
}

// An empty keys list states that the bytes must be swallowed without producing a key. The bytes
// are a std::string so that a zero byte can be part of the input.
struct Case {
  std::string bytes;
  std::vector<Key> keys;
};

// Each case is decoded by its own call, and EXPECT_EQ lets the remaining cases run after a
// failure. The bytes are printed with the message because many cases share a line or hold control
// characters.
void expect_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(describe(decode(c.bytes)), describe(c.keys))
        << "bytes: " << testing::PrintToString(c.bytes);
  }
}

constexpr Key Nul{0x00, 0x03};

TEST(KeyDecoderTest, PrintableCharactersGetTheirUsLayoutKeys) {
  // The range stops before 0x7F, because that byte decodes as Backspace and not as a printable
  // character.
  for (int character = 0x20; character < 0x7F; ++character) {
    const auto expected = pc::key_for_character(static_cast<std::uint8_t>(character));
    // This must be an assertion that stops the test, since expected is dereferenced just below.
    ASSERT_TRUE(expected);
    EXPECT_EQ(describe(decode(std::string(1, static_cast<char>(character)))), describe({*expected}))
        << char(character);
  }
  // The loop takes its expectations from pc::key_for_character, so an error shared by that table
  // and the decoder would pass there. These literal codes pin some of them; '1' and '!' share scan
  // 0x02 because they sit on one key.
  expect_cases({
      {"a", {{'a', 0x1E}}},
      {"Z", {{'Z', 0x2C}}},
      {"1", {{'1', 0x02}}},
      {"0", {{'0', 0x0B}}},
      {"!", {{'!', 0x02}}},
      {" ", {pc::keys::Space}},
      {";", {{';', 0x27}}},
      {"/", {{'/', 0x35}}},
      {"ab", {{'a', 0x1E}, {'b', 0x30}}},
  });
}

TEST(KeyDecoderTest, ControlBytes) {
  // Both 0x7F and 0x08 give Backspace, so Ctrl-H cannot be told apart from it, whereas carriage
  // return is Enter and line feed stays Ctrl-J. Control letters keep their byte as the character
  // and take the letter's scan code: 0x01 goes with 0x1E, the key of 'a'.
  expect_cases({
      {"\r", {pc::keys::Enter}},
      {"\t", {pc::keys::Tab}},
      {"\x7f", {pc::keys::Backspace}},
      {"\x08", {pc::keys::Backspace}},
      {"\n", {{0x0A, 0x24}}},  // Ctrl-J
      {"\x01", {{0x01, 0x1E}}},
      {"\x03", {{0x03, 0x2E}}},
      {"\x1a", {{0x1A, 0x2C}}},
      {std::string(1, '\0'), {Nul}},
      {"\x1c", {{0x1C, 0x2B}}},
      {"\x1d", {{0x1D, 0x1B}}},
      {"\x1e", {{0x1E, 0x07}}},
      {"\x1f", {{0x1F, 0x0C}}},
  });
}

TEST(KeyDecoderTest, EscAndAltKeys) {
  // ESC before a letter gives character 0 with that letter's scan code, whatever its case, while
  // digits use a separate run: '1' is 0x78, '9' is 0x80 and '0' is 0x81. Where no Alt key is
  // expected, as for '.', ESC and the next byte become two keys. Some literals are split because a
  // hex escape would otherwise take in the following 'a' or digit.
  expect_cases({
      {"\x1b", {pc::keys::Esc}},
      {"\x1b\x1b", {pc::keys::Esc, pc::keys::Esc}},
      {"\x1bx", {{0x00, 0x2D}}},
      {"\x1bX", {{0x00, 0x2D}}},
      {"\x1b"
       "a",
       {{0x00, 0x1E}}},
      {"\x1b"
       "1",
       {{0x00, 0x78}}},
      {"\x1b"
       "9",
       {{0x00, 0x80}}},
      {"\x1b"
       "0",
       {{0x00, 0x81}}},
      {"\x1b-", {{0x00, 0x82}}},
      {"\x1b=", {{0x00, 0x83}}},
      {"\x1bO", {{0x00, 0x18}}},  // Alt-O, not a sequence after all
      {"\x1b[", {pc::keys::Esc, {'[', 0x1A}}},
      {"\x1b\r", {pc::keys::Esc, pc::keys::Enter}},
      {"\x1b.", {pc::keys::Esc, {'.', 0x34}}},
      {"\x1b\x1b[A", {pc::keys::Esc, pc::keys::Up}},
  });
}

TEST(KeyDecoderTest, CursorAndEditingKeysInEveryForm) {
  // The same key may arrive after ESC [ or ESC O, or as a number ending in '~', and Home and End
  // each have two numbers, 1 and 7, 4 and 8. All the forms must give one identical key.
  expect_cases({
      {"\x1b[A", {pc::keys::Up}},   {"\x1bOA", {pc::keys::Up}},    {"\x1b[B", {pc::keys::Down}},
      {"\x1bOB", {pc::keys::Down}}, {"\x1b[C", {pc::keys::Right}}, {"\x1bOC", {pc::keys::Right}},
      {"\x1b[D", {pc::keys::Left}}, {"\x1bOD", {pc::keys::Left}},  {"\x1b[H", {pc::keys::Home}},
      {"\x1bOH", {pc::keys::Home}}, {"\x1b[1~", {pc::keys::Home}}, {"\x1b[7~", {pc::keys::Home}},
      {"\x1b[F", {pc::keys::End}},  {"\x1bOF", {pc::keys::End}},   {"\x1b[4~", {pc::keys::End}},
      {"\x1b[8~", {pc::keys::End}}, {"\x1b[5~", {pc::keys::PgUp}}, {"\x1b[6~", {pc::keys::PgDn}},
      {"\x1b[2~", {pc::keys::Ins}}, {"\x1b[3~", {pc::keys::Del}},  {"\x1b[Z", {pc::keys::ShiftTab}},
  });
}

TEST(KeyDecoderTest, FunctionKeysInEveryForm) {
  // The numbers before '~' are not continuous: 16 is skipped between F5 and F6, and 22 after F10,
  // so the key cannot be found by subtracting one constant.
  expect_cases({
      {"\x1bOP", {pc::keys::function(1)}},
      {"\x1bOQ", {pc::keys::function(2)}},
      {"\x1bOR", {pc::keys::function(3)}},
      {"\x1bOS", {pc::keys::function(4)}},
      {"\x1b[11~", {pc::keys::function(1)}},
      {"\x1b[12~", {pc::keys::function(2)}},
      {"\x1b[13~", {pc::keys::function(3)}},
      {"\x1b[14~", {pc::keys::function(4)}},
      {"\x1b[15~", {pc::keys::function(5)}},
      {"\x1b[17~", {pc::keys::function(6)}},
      {"\x1b[18~", {pc::keys::function(7)}},
      {"\x1b[19~", {pc::keys::function(8)}},
      {"\x1b[20~", {pc::keys::function(9)}},
      {"\x1b[21~", {pc::keys::function(10)}},
      {"\x1b[[A", {pc::keys::function(1)}},
      {"\x1b[[E", {pc::keys::function(5)}},
      {"\x1b[23~", {}},  // F11 and F12: the keyboard service does not give them
      {"\x1b[24~", {}},
  });
  // Ties the function helper used above to actual scan codes: F1 is 0x3B and F10 is 0x44.
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(pc::keys::function(n), (Key{0x00, static_cast<std::uint8_t>(0x3A + n)}));
}

TEST(KeyDecoderTest, ModifiedKeys) {
  // The modifier parameter is 2 for Shift, 3 for Alt and 5 for Ctrl. Each selects its own run of
  // ten function key codes, starting at 0x54, 0x68 and 0x5E, so Alt-F5 is 0x68 + 4 = 0x6C. A
  // combination without a code is dropped, except that Shift with an arrow or Ins falls back to
  // the plain key.
  expect_cases({
      {"\x1b[1;2P", {{0x00, 0x54}}},   // Shift-F1
      {"\x1b[1;5P", {{0x00, 0x5E}}},   // Ctrl-F1
      {"\x1b[1;3P", {{0x00, 0x68}}},   // Alt-F1
      {"\x1bO2P", {{0x00, 0x54}}},     // Shift-F1, older xterm
      {"\x1b[21;2~", {{0x00, 0x5D}}},  // Shift-F10
      {"\x1b[21;5~", {{0x00, 0x67}}},  // Ctrl-F10
      {"\x1b[15;3~", {{0x00, 0x6C}}},  // Alt-F5
      {"\x1b[1;5D", {{0x00, 0x73}}},   // Ctrl-Left
      {"\x1b[1;5C", {{0x00, 0x74}}},   // Ctrl-Right
      {"\x1b[1;5F", {{0x00, 0x75}}},   // Ctrl-End
      {"\x1b[6;5~", {{0x00, 0x76}}},   // Ctrl-PgDn
      {"\x1b[1;5H", {{0x00, 0x77}}},   // Ctrl-Home
      {"\x1b[5;5~", {{0x00, 0x84}}},   // Ctrl-PgUp
      {"\x1b[5^", {{0x00, 0x84}}},     // Ctrl-PgUp, rxvt
      {"\x1b[2$", {pc::keys::Ins}},    // Shift-Ins, rxvt
      {"\x1b[1;2A", {pc::keys::Up}},   // Shift changes nothing here
      {"\x1b[1;5A", {}},               // Ctrl-Up and Alt-arrows: not given by the service
      {"\x1b[1;3B", {}},
  });
}

TEST(KeyDecoderTest, NumericKeypadInApplicationMode) {
  // Keypad keys carry their character together with the keypad's scan code, so '7' is 0x47 here
  // but 0x08 on the main row. Both 'k' and 'l' must give '+'.
  expect_cases({
      {"\x1bOp", {{'0', 0x52}}},
      {"\x1bOq", {{'1', 0x4F}}},
      {"\x1bOr", {{'2', 0x50}}},
      {"\x1bOs", {{'3', 0x51}}},
      {"\x1bOt", {{'4', 0x4B}}},
      {"\x1bOu", {{'5', 0x4C}}},
      {"\x1bOv", {{'6', 0x4D}}},
      {"\x1bOw", {{'7', 0x47}}},
      {"\x1bOx", {{'8', 0x48}}},
      {"\x1bOy", {{'9', 0x49}}},
      {"\x1bOn", {{'.', 0x53}}},
      {"\x1bOm", {{'-', 0x4A}}},
      {"\x1bOk", {{'+', 0x4E}}},
      {"\x1bOl", {{'+', 0x4E}}},
      {"\x1bOj", {{'*', 0x37}}},
      {"\x1bOo", {{'/', 0x35}}},
      {"\x1bOM", {pc::keys::Enter}},
  });
}

TEST(KeyDecoderTest, TypedCharactersOfTheCodePage) {
  // A typed character outside ASCII becomes its code page byte with scan code 0. Malformed input
  // yields nothing itself, but must not eat the valid byte that breaks it: in F0 80 C3 A9 the C3
  // starts a new character, and é still arrives.
  expect_cases({
      {"\xC3\xA9", {{0x82, 0x00}}},      // é
      {"\xE2\x94\x82", {{0xB3, 0x00}}},  // │
      {"\xC2\xA0", {{0xFF, 0x00}}},      // no-break space
      {"\xE2\x82\xAC", {}},              // € is not in the code page
      {"\xC3(", {{'(', 0x0A}}},          // a broken character: the byte after it counts
      {"\xC0\xAF", {}},                  // overlong
      {"\xED\xA0\x80", {}},              // a surrogate
      {"\xE2\x94", {}},                  // cut short
      {"\xBF", {}},
      {"\xE2\x94(", {{'(', 0x0A}}},                  // broken after two bytes
      {"\xE0\x80\xAF(", {{'(', 0x0A}}},              // overlong, broken at its second byte
      {"\xF0\x80\xC3\xA9", {{0x82, 0x00}}},          // a character right after a broken one
      {"\xF4\x90\x80\x80\xC3\xA9", {{0x82, 0x00}}},  // above 10FFFFh, then a character
  });
}

TEST(KeyDecoderTest, SequencesThatAreNotKeysAreDropped) {
  // A complete but unknown sequence vanishes whole, and an overlong one is swallowed up to its
  // final '~', so only the 'a' after it remains. A sequence cut off by the end of input is
  // different: its bytes come out as separate keys, starting with Esc.
  expect_cases({
      {"\x1b[200~hi\x1b[201~", {{'h', 0x23}, {'i', 0x17}}},  // bracketed paste markers
      {"\x1b[<0;10;5M", {}},                                 // a mouse report
      {"\x1b[I\x1b[O", {}},                                  // focus in and out
      {"\x1b[99~", {}},
      {"\x1b[1 q", {}},
      {"\x1bOX", {}},
      {"\x1b[" + std::string(40, '1') + "~a", {{'a', 0x1E}}},  // overlong
      {"\x1b[1\x01", {{0x01, 0x1E}}},                          // broken by a control byte
      {"a\x1b[Ab", {{'a', 0x1E}, pc::keys::Up, {'b', 0x30}}},
      {"\x1b[1;5", {pc::keys::Esc, {'[', 0x1A}, {'1', 0x02}, {';', 0x27}, {'5', 0x06}}},
  });
}

TEST(KeyDecoderTest, PendingUntilFlushedOrComplete) {
  terminal::KeyDecoder decoder;
  decoder.feed(0x1B);
  // One ESC may be the Esc key or the start of a sequence, so it is held back and next() has
  // nothing to give.
  EXPECT_TRUE(decoder.pending());
  EXPECT_FALSE(decoder.next());
  decoder.feed('[');
  EXPECT_FALSE(decoder.next());
  decoder.feed('B');
  // Pending refers to undecided bytes, not to keys waiting to be read: Down is still queued at
  // this point.
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.next(), pc::keys::Down);
  decoder.feed(0x1B);
  // Flushing settles the ambiguity when no more bytes follow, turning the held ESC into the Esc
  // key.
  decoder.flush();
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.next(), pc::keys::Esc);
  EXPECT_FALSE(decoder.next());
}

TEST(KeyDecoderTest, SequencesFromTheTerminalDescriptionComeFirst) {
  terminal::KeyDecoder decoder;
  decoder.add_sequence("\x1b[G", *pc::keys::keypad('5'));
  decoder.add_sequence("\x1b[A", pc::keys::Home);  // overrides the built-in form
  decoder.add_sequence("\x08", pc::keys::Left);    // not a sequence: ignored
  for (const char byte : std::string_view("\x1b[G\x1b[A\x08"))
    decoder.feed(static_cast<std::uint8_t>(byte));
  // The left and right sides are both optionals here, while add_sequence above needed the key
  // itself and so dereferenced it.
  EXPECT_EQ(decoder.next(), pc::keys::keypad('5'));
  EXPECT_EQ(decoder.next(), pc::keys::Home);
  EXPECT_EQ(decoder.next(), pc::keys::Backspace);
  EXPECT_FALSE(decoder.next());
}

TEST(KeyDecoderTest, ArbitraryBytesNeverLeaveItStuck) {
  // A fixed seed makes the byte stream the same on each run, so a failure can be reproduced.
  std::mt19937 random(12345);
  std::vector<std::uint8_t> bytes(200000);
  const std::string_view alphabet("\x1b[O;0123456789~ABCDPQRSpqxyM\x7f\xc3\xa9\xe2\x94");
  for (auto& byte : bytes) {
    // About a quarter of the bytes are arbitrary; the rest come from characters that begin,
    // continue or end sequences, since uniform noise would seldom form long ones.
    byte = random() % 4 == 0 ? static_cast<std::uint8_t>(random())
                             : static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
  }
  terminal::KeyDecoder decoder;
  std::size_t keys = 0;
  for (const auto byte : bytes) {
    decoder.feed(byte);
    while (decoder.next()) ++keys;
  }
  // Without this, an unfinished sequence at the end of the noise could absorb the 'q' fed below.
  decoder.flush();
  while (decoder.next()) ++keys;
  EXPECT_FALSE(decoder.pending());
  EXPECT_GT(keys, 0u);
  // After any garbage, a plain key still decodes as itself.
  decoder.feed('q');
  EXPECT_EQ(decoder.next(), (Key{'q', 0x10}));
}

}  // namespace
