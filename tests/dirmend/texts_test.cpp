/*
 * Holds each message text to the 80 columns of the screen: a walk over its bytes counts the cells
 * of each line, and a text that breaks the limit is named in readable notation.
 */
#include "dirmend/texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace dirmend::texts;

// The text in the quoting notation ({Axx} colour, {NL} new line, {60} grave accent), to name a
// text that fails.
std::string notation(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char code[8];
    // FF takes the next byte with it, so FF 0C gives {A0C}; an FF at the very end has no partner
    // and comes out as {FF}.
    if (byte == 0xFF && i + 1 < text.size()) {
      std::snprintf(code, sizeof code, "{A%02X}", static_cast<unsigned char>(text[++i]));
      out += code;
    } else if (byte == 0x0D) {
      out += "{NL}";
    } else if (byte == 0x60 || byte < 0x20 || byte > 0x7E) {
      std::snprintf(code, sizeof code, "{%02X}", byte);
      out += code;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

TEST(DirmendTexts, NoLineIsWiderThanTheScreen) {
  for (const std::string_view text :
       {IntroText, FixedText, NoMemoryText, NotPresentText, ReadErrorText, WriteErrorText,
        NotFoundText, RenameErrorText, TooLargeText}) {
    int cells = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\xFF') {
        // The byte after FF fills no cell and is skipped unread, even if it equals CR.
        ++i;
      } else if (text[i] == '\r') {
        cells = 0;
      } else {
        EXPECT_LE(++cells, 80) << notation(text);
      }
    }
  }
}

}  // namespace
