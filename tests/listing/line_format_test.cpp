#include "listing/line_format.h"

#include <array>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

using listing::LineKind;

struct Classified {
  LineKind kind;
  std::string line;  // the text up to the end byte
  std::uint8_t end;  // the end byte
};

// Puts a line in LineBuffer as a reader delivers it (text, end byte, LF) over stale bytes,
// classifies it and reads back the line up to its end byte.
Classified classify(const std::string& text, bool creating_reference, std::uint8_t end_byte) {
  std::array<std::uint8_t, listing::LineBufferBytes> buffer;
  buffer.fill('#');
  std::copy(text.begin(), text.end(), buffer.begin());
  buffer[text.size()] = end_byte;
  buffer[text.size() + 1] = 0x0A;
  const LineKind kind = listing::classify_line(buffer, creating_reference);
  const std::size_t length = listing::line_length(buffer);
  return {kind, std::string(buffer.begin(), buffer.begin() + length), buffer[length]};
}

struct Case {
  const char* what;
  std::string line;
  LineKind kind;
  std::string result;
};

// A case is shown by its name; gtest would otherwise print its bytes, padding and all.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

const std::string ListingEntry = "COMMAND  COM        54,645 05-31-94   6:22a";
const std::string ReferenceEntry = "COMMAND  COM        54,645 05-31-94  6:22a";

const Case Cases[] = {
    {"volume line", " Volume in drive C is WORKDISK", LineKind::Skip, ""},
    {"serial line", " Volume Serial Number is 0A1B-2C3D", LineKind::Skip, ""},
    {"blank line", "", LineKind::Skip, ""},
    {"header", "Directory of C:\\DOS", LineKind::LocationHeader, "Directory of C:\\DOS"},
    {"header with a '<' in column 14", "Directory of C<\\", LineKind::LocationHeader,
     "Directory of C<\\"},
    {"any 'i' in column 1 heads a location", "xi whatever", LineKind::LocationHeader,
     "xi whatever"},
    {"indented header", " Directory of C:\\", LineKind::Skip, ""},
    {"sub-directory", "DOS            <DIR>       03-14-98   9:05a", LineKind::Skip, ""},
    {"dot entry", ".              <DIR>       03-14-98   9:05a", LineKind::Skip, ""},
    {"'<' in column 18", "ABC      DEF      <", LineKind::Skip, ""},
    {"'<' in column 19 is a file", "ABC      DEF       <", LineKind::FileEntry,
     "ABC      DEF       <"},
    {"per-directory totals", "        2 file(s)         55,057 bytes", LineKind::Skip, ""},
    {"grand-total heading", "Total files listed:", LineKind::Skip, ""},
    {"free space", "                     211,304,448 bytes free", LineKind::Skip, ""},
    {"one-digit hour, three blanks", ListingEntry, LineKind::FileEntry, ReferenceEntry},
    {"reference line again", ReferenceEntry, LineKind::FileEntry, ReferenceEntry},
    {"two-digit hour", "CONFIG   SYS           412 11-02-98  12:40p", LineKind::FileEntry,
     "CONFIG   SYS           412 11-02-98 12:40p"},
    {"date in column 28, text after the time",
     "ANNUAL~1 DOC         1,024  07-04-98   3:15p Annual report.doc", LineKind::FileEntry,
     "ANNUAL~1 DOC         1,024 07-04-98  3:15p Annual report.doc"},
    {"date in column 27, one blank, one-digit hour grows by one",
     "EDIT     COM           413 05-31-94 6:22a", LineKind::FileEntry,
     "EDIT     COM           413 05-31-94  6:22a"},
    {"three blanks before a two-digit hour", "CONFIG   SYS           412 11-02-98   12:40p",
     LineKind::FileEntry, "CONFIG   SYS           412 11-02-98 12:40p"},
    {"DIR layout, text after a one-digit hour",
     "ANNUAL~1 DOC         1,024 07-04-98   3:15p Annual report.doc", LineKind::FileEntry,
     "ANNUAL~1 DOC         1,024 07-04-98  3:15p Annual report.doc"},
    {"DIR layout, no ':' behind the hour", "ODD      TXT             9 01-02-99  1200p",
     LineKind::FileEntry, "ODD      TXT             9 01-02-99 1200p"},
    {"short name keeps its blanks in the key", "A        B              1 01-01-80  12:00a",
     LineKind::FileEntry, "A        B              1 01-01-80 12:00a"},
    {"short line without date or time", "SHORT    TXT", LineKind::FileEntry, "SHORT    TXT"},
    {"line ending inside the date column", "SHORT    TXT             9   01-0", LineKind::FileEntry,
     "SHORT    TXT             9 01-0"},
    {"date without time", "SHORT    TXT             9 01-01-99", LineKind::FileEntry,
     "SHORT    TXT             9 01-01-99"},
    {"one character", "X", LineKind::FileEntry, "X"},
};

class ClassifyLine : public ::testing::TestWithParam<Case> {};

TEST_P(ClassifyLine, KindAndReferenceFormInBothLineForms) {
  const Case& c = GetParam();
  // The readers' form (zero end byte) during a comparison, the raw form while creating.
  const Classified comparing = classify(c.line, false, 0x00);
  EXPECT_EQ(comparing.kind, c.kind) << c.what;
  const Classified creating = classify(c.line, true, 0x0D);
  EXPECT_EQ(creating.kind, c.kind) << c.what;
  if (c.kind == LineKind::Skip) return;
  EXPECT_EQ(comparing.line, c.result) << c.what;
  EXPECT_EQ(comparing.end, 0x00) << c.what;
  EXPECT_EQ(creating.line, c.result) << c.what;
  EXPECT_EQ(creating.end, 0x0D) << c.what;
}

INSTANTIATE_TEST_SUITE_P(ListingKinds, ClassifyLine, ::testing::ValuesIn(Cases));

TEST(ClassifyLineTest, BlankLineIsSkippedInRawAndReadersForm) {
  EXPECT_EQ(classify("", true, 0x0D).kind, LineKind::Skip);
  EXPECT_EQ(classify("", false, 0x00).kind, LineKind::Skip);
}

TEST(ClassifyLineTest, CompactionIsStableOverReferenceLines) {
  for (const std::string& line :
       {ReferenceEntry, std::string("ANNUAL~1 DOC         1,024 07-04-98  3:15p Annual report.doc"),
        std::string("CONFIG   SYS           412 11-02-98 12:40p")}) {
    const Classified once = classify(line, true, 0x0D);
    const Classified twice = classify(once.line, true, 0x0D);
    EXPECT_EQ(twice.line, line);
  }
}

TEST(ClassifyLineTest, LongestLineStaysWithinWhatAReaderTakesBack) {
  // 298 characters whose date starts in column 27 and a one-digit hour follows one blank:
  // the pad blank would make 299, which a reader of the reference file would cut back to
  // 298, so the same file would read differently from the listing and from its reference.
  // The line keeps its text and goes without the pad, on every pass alike.
  std::string line = "BIG      TXT             1 01-01-99 1:00a ";
  line += std::string(listing::LineTextLimit - line.size() - 1, 'x') + "z";
  ASSERT_EQ(line.size(), 298u);
  const Classified result = classify(line, true, 0x0D);
  EXPECT_EQ(result.kind, LineKind::FileEntry);
  EXPECT_EQ(result.line.size(), listing::LineTextLimit);
  EXPECT_EQ(result.line, line);
  EXPECT_EQ(classify(result.line, true, 0x0D).line, result.line);
}

}  // namespace
