/*
 * Checks which key codes characters and special keys give, and that waiting for a key takes it
 * from the script, runs the check queued before it and throws once the script is empty.
 */
#include <gtest/gtest.h>

#include "pc/key_script.h"
#include "pc/keyboard.h"
#include "pc/pc.h"

namespace {

TEST(KeyboardTest, CharactersGetTheirUsLayoutScanCodes) {
  struct Case {
    std::uint8_t character;
    pc::Key key;
  };
  // Shifted pairs share a scan code and differ in the character: 'a' and 'A' are both 0x1E. 0x03
  // is Ctrl+C, on the C key's 0x2E.
  for (const auto& c :
       {Case{'a', {'a', 0x1E}}, Case{'A', {'A', 0x1E}}, Case{'1', {'1', 0x02}},
        Case{'!', {'!', 0x02}}, Case{' ', {' ', 0x39}}, Case{'\\', {'\\', 0x2B}},
        Case{'?', {'?', 0x35}}, Case{'~', {'~', 0x29}}, Case{0x0D, pc::keys::Enter},
        Case{0x1B, pc::keys::Esc}, Case{0x08, pc::keys::Backspace}, Case{0x03, {0x03, 0x2E}}}) {
    auto key = pc::key_for_character(c.character);
    ASSERT_TRUE(key) << int(c.character);
    EXPECT_EQ(*key, c.key) << int(c.character);
  }
  EXPECT_FALSE(pc::key_for_character(0x80));
  EXPECT_EQ(pc::keys::keypad('7'), (pc::Key{'7', 0x47}));
  EXPECT_EQ(pc::keys::keypad('.'), (pc::Key{'.', 0x53}));
  // Character 0 marks a key without a character, told apart by its scan code alone.
  EXPECT_EQ(pc::keys::alt('x'), (pc::Key{0, 0x2D}));
  EXPECT_EQ(pc::keys::function(10), (pc::Key{0, 0x44}));
}

TEST(KeyScriptTest, ChecksRunBeforeTheirKeyAndADryScriptFailsClearly) {
  pc::KeyScript script;
  pc::Pc pc{script};
  int checked = 0;
  script.check([&](const pc::Video&) { ++checked; }).type("x");
  EXPECT_EQ(pc.keyboard.wait_key(), pc::keys::typed('x'));
  EXPECT_EQ(checked, 1);
  EXPECT_THROW(pc.keyboard.wait_key(), pc::KeyScriptExhausted);
}

}  // namespace
