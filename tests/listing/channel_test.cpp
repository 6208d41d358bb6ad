/*
 * Drives the two line readers and the output block through real files in the rig's directory. A
 * channel is opened, filled once by the test and then read line by line until the reader returns
 * false; later fills are up to the reader. Both readers leave their line in dd.line_buffer, and
 * the output tests put theirs in the same buffer before they append it. Error tests script the key
 * that answers the message before they start the call that fails.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listing/file_close.h"
#include "listing/line_format.h"
#include "listing/list_channel.h"
#include "listing/output_channel.h"
#include "listing/search_channel.h"
#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {

using listing::LineTextLimit;

// Lets one test body run over both readers. Only the list channel can keep the CR; the search
// channel ends its lines with a zero byte.
enum class Channel { List, Search };

// A delivered line: the text up to its end byte, and that byte, 0 or 0x0D. Comparing both shows a
// wrong end byte even where the text is right.
struct Line {
  std::string text;
  std::uint8_t end;
  friend bool operator==(const Line&, const Line&) = default;
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << '"' << line.text << "\" end " << int(line.end);
}

struct ChannelTest : ::testing::Test {
  test::DriftdetRig rig;
  data_area::Driftdet& dd = rig.dd;

  // The list channel has an opening function of its own, while the search channel is set up field
  // by field. A failed ASSERT leaves only this function, not the test that called it.
  void open(Channel channel, const std::string& bytes) {
    if (channel == Channel::List) {
      rig.dir.write("DIR_FILS.LST", bytes);
      ASSERT_TRUE(listing::open_listing(dd));
      return;
    }
    rig.dir.write("DD1.REF", bytes);
    const auto handle = rig.pc.dos.open("DD1.REF");
    ASSERT_TRUE(handle);
    dd.files.search.handle = handle.value;
    dd.files.search.open = true;
    // A test may open a second file on the same data area after reading one to its end, so the
    // mark of the last fill is cleared with each open.
    dd.files.search.last_fill = false;
  }

  // Every line the channel delivers, from its first fill on. Each must end with its end
  // byte and LF right behind the text.
  std::vector<Line> read_all(Channel channel, bool keep_cr = false) {
    std::vector<Line> lines;
    if (channel == Channel::List) {
      // Only the first fill is asked for here. A file longer than one piece therefore also tests
      // that the readers fetch the next piece themselves.
      listing::fill_list_block(dd);
    } else {
      listing::fill_search_buffer(dd);
    }
    for (;;) {
      const bool got = channel == Channel::List ? listing::read_scanned_line(dd, keep_cr)
                                                : listing::read_searched_line(dd);
      if (!got) break;
      const auto& buffer = dd.line_buffer;
      std::size_t length = 0;
      while (buffer[length] != 0 && buffer[length] != 0x0D) ++length;
      // The scan above stops at the first CR or zero byte, so a text with one inside would fail
      // here. Tests with such texts compare the buffer byte by byte instead.
      EXPECT_EQ(buffer[length + 1], 0x0A);
      lines.push_back({std::string(buffer.begin(), buffer.begin() + length), buffer[length]});
    }
    return lines;
  }
};

// Lines of a file as the readers must deliver them: split at LF, a CR before the LF dropped,
// the last part without LF not delivered, texts cut at 298 characters.
std::vector<Line> expected_lines(const std::string& bytes, std::uint8_t end) {
  std::vector<Line> lines;
  std::size_t at = 0;
  for (std::size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', at)) {
    std::string text = bytes.substr(at, lf - at);
    // The cut comes before the CR is dropped. With 298 characters and a CR, 299 bytes, the cut
    // itself takes the CR away; with 297 and a CR nothing is cut and the CR goes in the next step.
    if (text.size() > LineTextLimit) text.resize(LineTextLimit);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back({text, end});
    at = lf + 1;
  }
  return lines;
}

// Lines of one length (CR LF included) up to exactly `total` bytes.
std::string fixed_lines(std::size_t line_bytes, std::size_t total) {
  std::string bytes;
  for (std::size_t n = 0; bytes.size() < total; ++n) {
    std::string text = "L" + std::to_string(n);
    // Dots fill the number up to the fixed length: for 50 bytes, "L0" grows to 48 characters and
    // CR LF follows. The total is met exactly only if it is a multiple of the line length, as
    // 130,000 is of 50.
    text.resize(line_bytes - 2, '.');
    bytes += text + "\r\n";
  }
  return bytes;
}

// Lines of many lengths, some ended by LF alone, so that many straddle a fill.
std::string mixed_lines(std::size_t total) {
  std::string bytes;
  for (std::size_t n = 0; bytes.size() < total; ++n) {
    std::string text = std::to_string(n) + ":";
    // Gives lengths from 1 to 140. As 37 and 140 share no factor, 140 lines in a row have every
    // length once: n = 0 gives 1, n = 1 gives 38, n = 4 gives 9.
    text.resize(1 + (n * 37) % 140, static_cast<char>('a' + n % 26));
    bytes += text + (n % 5 == 0 ? "\n" : "\r\n");
  }
  return bytes;
}

// The file fills two pieces of 65,000 bytes to the last byte. A full piece does not tell that the
// file is over, so a third read, which brings nothing, has to find the end.
TEST_F(ChannelTest, ListFileOfExactlyTwoPiecesEndsAfterAnEmptyFill) {
  const std::string bytes = fixed_lines(50, 2 * listing::ListPieceBytes);
  ASSERT_EQ(bytes.size(), 130000u);
  open(Channel::List, bytes);
  // Taken after the open, so that only the reads made by the fills are counted.
  const unsigned reads_before = rig.pc.dos.faults().count(pc::DosCall::Read);
  EXPECT_EQ(read_all(Channel::List), expected_lines(bytes, 0));
  EXPECT_EQ(rig.pc.dos.faults().count(pc::DosCall::Read) - reads_before, 3u);
  // Asked again, the exhausted channel hands out nothing stale.
  EXPECT_FALSE(listing::read_scanned_line(dd, false));
}

// The same limit for the search channel, with its pieces of 30,000 bytes.
TEST_F(ChannelTest, SearchFileOfExactlyTwoPiecesEndsAfterAnEmptyFill) {
  const std::string bytes = fixed_lines(50, 2 * listing::SearchPieceBytes);
  ASSERT_EQ(bytes.size(), 60000u);
  open(Channel::Search, bytes);
  const unsigned reads_before = rig.pc.dos.faults().count(pc::DosCall::Read);
  EXPECT_EQ(read_all(Channel::Search), expected_lines(bytes, 0));
  EXPECT_EQ(rig.pc.dos.faults().count(pc::DosCall::Read) - reads_before, 3u);
  EXPECT_FALSE(listing::read_searched_line(dd));
}

// 200,000 bytes take four fills. With the CR kept, the end byte is 0x0D for every line, also for
// each fifth one, which has LF alone in the file.
TEST_F(ChannelTest, LinesStraddlingFillsAreDeliveredWhole) {
  const std::string bytes = mixed_lines(200000);
  open(Channel::List, bytes);
  EXPECT_EQ(read_all(Channel::List, true), expected_lines(bytes, 0x0D));
}

// Four fills again, 100,000 bytes in pieces of 30,000.
TEST_F(ChannelTest, SearchLinesStraddlingFillsAreDeliveredWhole) {
  const std::string bytes = mixed_lines(100000);
  open(Channel::Search, bytes);
  EXPECT_EQ(read_all(Channel::Search), expected_lines(bytes, 0));
}

// Lines whose LF stands on either side of each 64-byte step of the reader, up to past the
// longest line kept, with CRs and zero bytes inside them in each step: every byte of the text
// as it must be, CRs inside turned to zero bytes unless kept, and the length to the first.
TEST_F(ChannelTest, LinesOfEveryStepReadWholeWithTheirCrsAndZeros) {
  std::vector<std::string> texts;
  for (const std::size_t length :
       {0, 1, 62, 63, 64, 65, 127, 128, 129, 191, 192, 255, 256, 257, 297, 298, 299, 320}) {
    for (const int inner : {0, 1, 2}) {
      std::string text(length, 'k');
      // Positions 5, 65, 125, 185 and 245 put at least one such byte into each of the first four
      // 64-byte steps, if the text is long enough.
      for (std::size_t at = 5; inner != 0 && at < length; at += 60) {
        text[at] = inner == 1 ? '\r' : static_cast<char>(at % 2 == 0 ? '\r' : '\0');
      }
      texts.push_back(text);
    }
  }
  std::string bytes;
  // Each length gave three texts in a row, so n % 3 == 0 is the one without inner bytes. It ends
  // in LF alone, the other two in CR LF.
  for (std::size_t n = 0; n < texts.size(); ++n) bytes += texts[n] + (n % 3 == 0 ? "\n" : "\r\n");
  for (const Channel channel : {Channel::List, Channel::Search}) {
    for (const bool keep_cr : {false, true}) {
      if (channel == Channel::Search && keep_cr) continue;  // the search channel never keeps them
      SCOPED_TRACE(keep_cr);
      open(channel, bytes);
      if (channel == Channel::List) {
        listing::fill_list_block(dd);
      } else {
        listing::fill_search_buffer(dd);
      }
      for (std::string text : texts) {
        const bool got = channel == Channel::List ? listing::read_scanned_line(dd, keep_cr)
                                                  : listing::read_searched_line(dd);
        ASSERT_TRUE(got);
        if (text.size() > LineTextLimit) text.resize(LineTextLimit);
        const std::size_t first_end = std::min(text.find('\r'), text.find('\0'));
        // A search that finds nothing gives npos, the largest value, so the outer minimum falls
        // back to the whole length. A text of 64 with a CR at 5 must give 5, a plain one 64, and
        // one of 320 is cut to 298 first.
        EXPECT_EQ(dd.files.line_length, std::min(first_end, text.size())) << text.size();
        if (!keep_cr) std::replace(text.begin(), text.end(), '\r', '\0');
        const std::string expected = text + (keep_cr ? '\r' : '\0') + '\n';
        // Both sides are strings of a given length, so zero bytes inside the text are compared and
        // do not end it.
        EXPECT_EQ(std::string(dd.line_buffer.begin(), dd.line_buffer.begin() + expected.size()),
                  expected);
      }
      // The loop asks for just as many lines as there are texts and never for one more, so the
      // list file is closed by hand before the next round.
      if (channel == Channel::List) listing::close_scanned_file(dd);
    }
  }
}

TEST_F(ChannelTest, LastLineWithoutLfIsNotDelivered) {
  for (const Channel channel : {Channel::List, Channel::Search}) {
    open(channel, "first\r\nsecond\r\nno end");
    EXPECT_EQ(read_all(channel), (std::vector<Line>{{"first", 0}, {"second", 0}}));
  }
  // A last line without LF near the end of a last piece shorter than the one before: the
  // LFs that the earlier piece had behind it are no line ends.
  for (const Channel channel : {Channel::List, Channel::Search}) {
    // The last ten bytes start 15,000 bytes into the list channel's second piece and 20,000 into
    // the search channel's third. The piece before had an LF at 15,049 or 20,049 there, which a
    // search running past the new bytes would take for the end of this line.
    const std::string bytes = fixed_lines(50, 80000) + std::string(10, 'n');
    open(channel, bytes);
    EXPECT_EQ(read_all(channel), expected_lines(bytes, 0));
  }
}

TEST_F(ChannelTest, EmptyFileDeliversNoLine) {
  for (const Channel channel : {Channel::List, Channel::Search}) {
    open(channel, "");
    EXPECT_TRUE(read_all(channel).empty());
  }
}

// The first text is 50 characters too long, the second fits exactly. The "z" at its end shows a
// cut that comes one character early, and "next" shows that the rest of the long line is skipped
// up to its LF.
TEST_F(ChannelTest, LongLineKeepsItsFirst298Characters) {
  const std::string long_text(LineTextLimit + 50, 'x');
  const std::string exact_text = std::string(LineTextLimit - 1, 'y') + "z";
  open(Channel::List, long_text + "\r\n" + exact_text + "\r\nnext\n");
  EXPECT_EQ(read_all(Channel::List, true),
            (std::vector<Line>{
                {std::string(LineTextLimit, 'x'), 0x0D}, {exact_text, 0x0D}, {"next", 0x0D}}));
}

TEST_F(ChannelTest, CrInsideALineBecomesItsEnd) {
  open(Channel::Search, "ab\rcd\r\n");
  listing::fill_search_buffer(dd);
  ASSERT_TRUE(listing::read_searched_line(dd));
  // The bytes behind the inner CR stay in the buffer; only the CR itself becomes a zero byte. The
  // length of 7 is given because the expected text has zeros inside.
  EXPECT_EQ(std::string(dd.line_buffer.begin(), dd.line_buffer.begin() + 7),
            std::string("ab\0cd\0\n", 7));
}

TEST_F(ChannelTest, LineLengthEndsAtTheFirstCrOrZero) {
  // An end byte at every position of a 40-byte text, read in both line forms.
  std::string bytes;
  for (std::size_t at = 0; at < 40; ++at) {
    std::string text(40, 'x');
    text[at] = at % 2 == 0 ? '\r' : '\0';
    bytes += text + "\r\n";
  }
  bytes += std::string(40, 'y') + "\n";
  for (const bool keep_cr : {false, true}) {
    open(Channel::List, bytes);
    listing::fill_list_block(dd);
    // Line number `at` has its end byte at position `at`, so the length must equal the loop
    // counter. The 41st line has none inside and gives 40.
    for (std::size_t at = 0; at <= 40; ++at) {
      ASSERT_TRUE(listing::read_scanned_line(dd, keep_cr));
      EXPECT_EQ(dd.files.line_length, at) << keep_cr;
      EXPECT_EQ(listing::line_length(dd.line_buffer), at) << keep_cr;
    }
    listing::close_scanned_file(dd);
  }
}

TEST_F(ChannelTest, ReadErrorOnTheListChannelClosesItsFile) {
  open(Channel::List, fixed_lines(50, 100000));
  listing::fill_list_block(dd);
  // Set only after the first fill has worked, so the error hits the refill that a read in the loop
  // needs after 65,000 bytes.
  rig.pc.dos.faults().fail(pc::DosCall::Read);
  rig.script.key(pc::keys::Space);
  EXPECT_TRUE(rig.left_to_menu([](data_area::Driftdet& d) {
    while (listing::read_scanned_line(d, false)) {
    }
  }));
  EXPECT_FALSE(dd.files.list.open);
  EXPECT_EQ(dd.files.list.end, 0);
  EXPECT_EQ(rig.script.bells(), 1);
}

TEST_F(ChannelTest, ReadErrorMessageInLightRed) {
  open(Channel::Search, "one\r\n");
  rig.pc.dos.faults().fail(pc::DosCall::Read);
  // Shows that the scripted check ran at all; without it, a message that never came would pass
  // unnoticed.
  bool seen = false;
  rig.script.check([&seen](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 1), "Error reading file,  PRESS A KEY");
    EXPECT_EQ(test::attribute_at(video, 1, 0), 0x0C);
    // "PRESS A KEY" starts in column 21, behind 19 characters and two blanks, and has a colour of
    // its own.
    EXPECT_EQ(test::attribute_at(video, 1, 21), 0x70);
    seen = true;
  });
  rig.script.key(pc::keys::Space);
  dd.console.set_cursor(0, 0);
  EXPECT_TRUE(rig.left_to_menu([](data_area::Driftdet& d) { listing::fill_search_buffer(d); }));
  EXPECT_TRUE(seen);
  EXPECT_EQ(dd.files.search.end, 0);
  EXPECT_EQ(rig.script.bells(), 1);
}

struct OutputTest : ChannelTest {
  const std::array<std::uint8_t, 8> name{'O', 'U', 'T', '.', 'T', 'X', 'T', 0};

  // Leaves the buffer as a read that keeps the CR would: text, CR, LF and the length. Text and
  // line end together must fit into line_buffer.
  void append(const std::string& text) {
    std::copy(text.begin(), text.end(), dd.line_buffer.begin());
    dd.line_buffer[text.size()] = 0x0D;
    dd.line_buffer[text.size() + 1] = 0x0A;
    dd.files.line_length = static_cast<std::uint16_t>(text.size());  // as the reader records it
    listing::append_output_line(dd);
  }
};

// At 63,900 bytes nothing is on disk yet. The line that makes it 64,000 sends the block out at
// once and leaves it empty, without waiting for a line that no longer fits.
TEST_F(OutputTest, BlockIsWrittenOutWhenALineBringsItToExactly64000) {
  listing::create_output(dd, name);
  ASSERT_TRUE(dd.files.output_open);
  // 639 lines of 100 bytes, then one of 100: 64,000 bytes.
  const std::string text(98, 'q');
  for (int n = 0; n < 639; ++n) append(text);
  EXPECT_EQ(dd.files.output_fill, 63900);
  EXPECT_EQ(rig.dir.read("OUT.TXT").size(), 0u);
  append(text);
  EXPECT_EQ(dd.files.output_fill, 0);
  EXPECT_EQ(rig.dir.read("OUT.TXT").size(), 64000u);
  append("tail");
  // The six bytes of "tail" and its line end are still only in the block, so they are flushed
  // before the close: 64,000 + 6 = 64,006.
  listing::flush_output(dd);
  EXPECT_TRUE(listing::close_output(dd));
  const std::string written = rig.dir.read("OUT.TXT");
  EXPECT_EQ(written.size(), 64006u);
  EXPECT_EQ(written.substr(0, 100), text + "\r\n");
  EXPECT_EQ(written.substr(64000), "tail\r\n");
}

// The block holds 12 bytes, ten digits and CR LF, of which the failing write puts six on disk. The
// file is closed and the block emptied, but the part written stays.
TEST_F(OutputTest, ShortWriteShowsTheWriteErrorAndClosesThePartialFile) {
  listing::create_output(dd, name);
  append("0123456789");
  rig.pc.dos.faults().fail(pc::DosCall::Write);
  bool seen = false;
  rig.script.check([&seen](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 1), "Error Writing to \"DDx.REF\" or report file  PRESS A KEY");
    EXPECT_EQ(test::attribute_at(video, 1, 0), 0x0C);
    seen = true;
  });
  rig.script.key(pc::keys::Space);
  dd.console.set_cursor(0, 0);
  EXPECT_TRUE(rig.left_to_menu([](data_area::Driftdet& d) { listing::flush_output(d); }));
  EXPECT_TRUE(seen);
  EXPECT_FALSE(dd.files.output_open);
  EXPECT_EQ(dd.files.output_fill, 0);
  EXPECT_EQ(rig.dir.read("OUT.TXT"), "012345");
}

TEST_F(OutputTest, CreateFailureShowsTheCreateError) {
  rig.pc.dos.faults().fail(pc::DosCall::Create);
  bool seen = false;
  rig.script.check([&seen](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 1), "Error creating \"DDx.REF\" or report file  PRESS A KEY");
    EXPECT_EQ(test::attribute_at(video, 1, 0), 0x0C);
    seen = true;
  });
  rig.script.key(pc::keys::Space);
  dd.console.set_cursor(0, 0);
  EXPECT_TRUE(
      rig.left_to_menu([this](data_area::Driftdet& d) { listing::create_output(d, name); }));
  EXPECT_TRUE(seen);
  EXPECT_FALSE(dd.files.output_open);
}

TEST_F(OutputTest, ConfirmReplaceAsksNothingForAnAbsentFile) {
  EXPECT_EQ(listing::confirm_replace(dd, name), listing::ReplaceAnswer::Absent);
  EXPECT_EQ(rig.script.bells(), 0);
  EXPECT_EQ(rig.script.keys_taken(), 0);
}

// The question comes two rows below the cursor's row, from column 0 on. Its 29 characters end in
// column 28, and the cursor waits in column 30.
TEST_F(OutputTest, ConfirmReplaceTakesYAndNInEitherCaseAndIgnoresOtherKeys) {
  rig.dir.write("OUT.TXT", "old");
  struct Answer {
    pc::Key key;
    listing::ReplaceAnswer answer;
  };
  for (const Answer a : {Answer{pc::keys::typed('y'), listing::ReplaceAnswer::Replace},
                         Answer{pc::keys::typed('Y'), listing::ReplaceAnswer::Replace},
                         Answer{pc::keys::typed('n'), listing::ReplaceAnswer::Declined},
                         Answer{pc::keys::typed('N'), listing::ReplaceAnswer::Declined}}) {
    dd.console.set_cursor(3, 40);
    rig.script.check([](const pc::Video& video) {
      EXPECT_EQ(test::row_text(video, 5), " File exist, replace it?  Y/N");
      EXPECT_EQ(test::attribute_at(video, 5, 1), 0x0E);
      EXPECT_EQ(video.cursor(), (pc::CursorPosition{5, 30}));
    });
    rig.script.keys({pc::keys::typed('x'), pc::keys::Enter, pc::keys::Up, a.key});
    EXPECT_EQ(listing::confirm_replace(dd, name), a.answer);
  }
  // One bell for each of the four questions; the ignored keys ring none.
  EXPECT_EQ(rig.script.bells(), 4);
  // The question alone leaves the old file as it is, also after Y.
  EXPECT_EQ(rig.dir.read("OUT.TXT"), "old");
}

// Esc gives no answer to the caller: the command is left for the menu, past whatever would follow
// the question.
TEST_F(OutputTest, EscAtTheReplaceQuestionLeavesTheCommand) {
  rig.dir.write("OUT.TXT", "old");
  rig.script.key(pc::keys::Esc);
  EXPECT_TRUE(
      rig.left_to_menu([this](data_area::Driftdet& d) { listing::confirm_replace(d, name); }));
  EXPECT_EQ(rig.dir.read("OUT.TXT"), "old");
}

}  // namespace
