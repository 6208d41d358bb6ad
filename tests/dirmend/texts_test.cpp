#include "dirmend/texts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace dirmend::texts;

// The text in the quoting notation: {Axx} colour, {NL} new line, {60} grave accent.
std::string notation(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char code[8];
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

TEST(DirmendTexts, AreByteForByteTheQuotedTexts) {
  EXPECT_EQ(
      notation(IntroText),
      R"({A2F} Dir Mend V1.1009 {A07} {NL}{NL}{A0E} A BUG in MS-Dos{60}s "COMMAND.COM" prevents you from finding files in hidden{NL}sub-directorys using the command (without quotes) "DIR/S ....". This utility{NL}fixes the BUG.  Note: It does with Dos 6.0 to 7.1 versions.  I don{60}t know if{NL}it will on older or newer Dos versions.  See "DIRMEND.DOC" for details.{NL}{A0F}Esc{A03} EXITS or any other key proceeds.)");
  EXPECT_EQ(notation(NoMemoryText), R"({NL}{NL}{A0C}<<< NOT ENOUGH MEMORY! >>>)");
  EXPECT_EQ(notation(NotPresentText), R"({NL}{NL}{A0C}<<< "COMMAND.COM" NOT present >>>)");
  EXPECT_EQ(notation(ReadErrorText), R"({NL}{NL}{A0C}<<< Read Error occurred >>>)");
  EXPECT_EQ(notation(WriteErrorText),
            R"({NL}{NL}{A0C}<<< Write Error (Open Write or Writing) >>>)");
  EXPECT_EQ(notation(NotFoundText),
            R"({NL}{NL}{A0C}<<< BUG Pattern to fix was NOT found in "COMMAND.COM" >>>)");
  EXPECT_EQ(notation(RenameErrorText), R"({NL}{NL}{A0C}<<< ReNaming file Error! >>>)");
  EXPECT_EQ(
      notation(FixedText),
      R"({NL}{NL}{A0A}"COMMAND.COM" was fixed. Original is "COMMAND.BAK".  Usually two or more{NL}"COMMAND.COM" files exist in the hard drive/disk. All must be "Fixed" (be{NL}identical) in order to avoid a system halt due to an "invalid Command.com"{NL}caused by "COMMAND.COM" mis-match.  After all are fixed,{A0F} RESTART{A0A} your{NL}computer.  See "DIRMEND.DOC" for details.)");
  EXPECT_EQ(notation(TooLargeText), R"({NL}{NL}{A0C}<<< "COMMAND.COM" is too large >>>)");
}

TEST(DirmendTexts, NoLineIsWiderThanTheScreen) {
  for (const std::string_view text :
       {IntroText, FixedText, NoMemoryText, NotPresentText, ReadErrorText, WriteErrorText,
        NotFoundText, RenameErrorText, TooLargeText}) {
    int cells = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\xFF') {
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
