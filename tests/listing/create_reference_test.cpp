/*
 * Runs the command that turns DIR_FILS.LST into a numbered DDx.REF file, from its first screen
 * back to the menu. Each test queues its keys and screen checks in rig.script first and then calls
 * run(), which meets them in that order, so a check sees the screen as it stands before the next
 * key. The tests then compare the reference byte for byte, its file time with that of the listing,
 * and what is left in the directory. Their common rule is that the listing goes away only once a
 * complete reference exists; an error on the way keeps it and leaves no partial reference behind.
 */
#include "listing/create_reference.h"

#include "listing/file_close.h"

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/driftdet_rig.h"
#include "support/finish_within.h"
#include "support/non_listings.h"
#include "support/screen.h"

namespace {

using pc::keys::Down;
using pc::keys::Enter;
using pc::keys::Esc;
using pc::keys::Space;
using pc::keys::Up;
const pc::Key Begin = pc::keys::typed('b');
const pc::Key Display = pc::keys::typed('D');

// Lines joined with CR LF, each line ended by one.
std::string crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Holds each kind of line the command has to tell apart: volume lines, headings, <DIR> entries,
// files and totals. The file lines differ in the blanks before the date, one or two, and one of
// them has a long name at its end.
const std::string WorkedListing = crlf({
    " Volume in drive C is WORKDISK",
    " Volume Serial Number is 0A1B-2C3D",
    "",
    "Directory of C:\\",
    "",
    "DOS            <DIR>       03-14-98   9:05a",
    "COMMAND  COM        54,645 05-31-94   6:22a",
    "CONFIG   SYS           412 11-02-98  12:40p",
    "        2 file(s)         55,057 bytes",
    "",
    "Directory of C:\\DOS",
    "",
    ".              <DIR>       03-14-98   9:05a",
    "..             <DIR>       03-14-98   9:05a",
    "EDIT     COM           413 05-31-94   6:22a",
    "ANNUAL~1 DOC         1,024  07-04-98   3:15p Annual report.doc",
    "        2 file(s)          1,437 bytes",
    "",
    "Total files listed:",
    "        4 file(s)         56,494 bytes",
    "                     211,304,448 bytes free",
});

// Only headings and file lines are left. One blank stands on each side of the date and the hour
// takes two places, so "05-31-94   6:22a" becomes "05-31-94  6:22a" and "11-02-98  12:40p" becomes
// "11-02-98 12:40p".
const std::string WorkedReference = crlf({
    "Directory of C:\\",
    "COMMAND  COM        54,645 05-31-94  6:22a",
    "CONFIG   SYS           412 11-02-98 12:40p",
    "Directory of C:\\DOS",
    "EDIT     COM           413 05-31-94  6:22a",
    "ANNUAL~1 DOC         1,024 07-04-98  3:15p Annual report.doc",
});

// A listing and the reference made from it, of `files` file lines in a few locations.
struct Generated {
  std::string listing;
  std::string reference;
};
// Builds both texts side by side, so the expected reference does not come from the code under
// test. A new location starts every 500 files: 1,600 files give four headings.
Generated generate(int files) {
  Generated g;
  for (int n = 0; n < files; ++n) {
    if (n % 500 == 0) {
      const std::string header = "Directory of C:\\DATA\\D" + std::to_string(n / 500);
      g.listing += " Volume in drive C is DATA\r\n\r\n" + header + "\r\n\r\n";
      g.listing += ".              <DIR>       03-14-98   9:05a\r\n";
      g.reference += header + "\r\n";
    }
    std::string name = std::to_string(n);
    // Fills the number to seven digits, so 12 becomes F0000012 and all file lines have the same
    // length. The count must stay below 10,000,000, or the subtraction would wrap.
    name = "F" + std::string(7 - name.size(), '0') + name;
    const int hour = 1 + n % 12;
    const std::string hour_text = std::to_string(hour) + ":0" + std::to_string(n % 10) + "a";
    const std::string key = name + " TXT ";
    const std::string size = "        1,234";
    // The listing has two blanks on each side of the date and the reference one; an hour below 10
    // gets one more in both. That makes 46 bytes a line in the listing and 44 in the reference.
    g.listing += key + size + "  01-02-03  " + (hour < 10 ? " " : "") + hour_text + "\r\n";
    g.reference += key + size + " 01-02-03 " + (hour < 10 ? " " : "") + hour_text + "\r\n";
  }
  // Totals that must not reach the reference, so they are added to the listing alone.
  g.listing += "Total files listed:\r\n        9 file(s)         56,494 bytes\r\n";
  return g;
}

struct CreateReferenceTest : ::testing::Test {
  test::DriftdetRig rig;
  data_area::Driftdet& dd = rig.dd;
  // 2 November 1998, 12:40:06 local time.
  const std::time_t listing_time = pc::time_from_stamp(pc::make_stamp(1998, 11, 2, 12, 40, 6));

  // Gives the file a fixed time long past, so a reference with the same time must have taken it
  // from the listing and not from the clock.
  void write_listing(const std::string& bytes) {
    rig.dir.write("DIR_FILS.LST", bytes);
    const utimbuf times{listing_time, listing_time};
    ASSERT_EQ(::utime((rig.dir / "DIR_FILS.LST").c_str(), &times), 0);
  }

  std::time_t mtime(std::string_view name) {
    struct stat info {};
    EXPECT_EQ(::stat((rig.dir / name).c_str(), &info), 0) << name;
    // If stat fails, the expectation reports it and the zeroed structure gives time 0.
    return info.st_mtime;
  }

  // The script must already hold every key up to the return to the menu.
  bool run() { return rig.left_to_menu(listing::create_reference); }

  std::string name() const { return test::DriftdetRig::text_of(dd.searched_file_name); }

  // The name shown in the dialog, and the two cells behind it.
  static std::string dialog_name(const pc::Video& video) { return test::text_at(video, 2, 44, 13); }

  void expect_message(int row, const std::string& text, std::uint8_t attribute) {
    // The row, text and colour are captured by value, because the check runs later, inside run(),
    // when the arguments of this call are gone.
    rig.script.check([=](const pc::Video& video) {
      EXPECT_EQ(test::row_text(video, row), text);
      EXPECT_EQ(test::attribute_at(video, row, 0), attribute);
    });
  }
};

TEST_F(CreateReferenceTest, WorkedExampleMakesDD3) {
  write_listing(WorkedListing);
  // Set beforehand so that the test can see the command clear it.
  dd.report_switch = true;
  rig.script.check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 0),
              " Create a \"DDx.REF\" File (\"x\" = number) (stripped down \"DIR_FILS.LST\")");
    EXPECT_EQ(test::attribute_at(video, 0, 0), 0x30);
    EXPECT_EQ(test::row_text(video, 18), "  Esc Abort");
    EXPECT_EQ(video.cursor(), (pc::CursorPosition{18, 11}));
  });
  rig.script.key(Begin);
  rig.script.check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 0),
              " Setting \"DDx.REF\" (\"x\" = Number) Filename    Esc aborts");
    EXPECT_EQ(test::row_text(video, 2), " Use Up/Dn keys to adjust and press Enter > DD1.REF");
    EXPECT_EQ(test::attribute_at(video, 2, 44), 0x0F);
    EXPECT_EQ(video.cursor(), (pc::CursorPosition{2, 52}));
  });
  rig.script.keys({Up, Up});
  rig.script.check([](const pc::Video& video) { EXPECT_EQ(dialog_name(video), "DD3.REF      "); });
  rig.script.key(Enter);
  rig.script.check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 12), "                               DONE  PRESS A KEY");
    EXPECT_EQ(test::attribute_at(video, 12, 30), 0x0F);
    // This row is for the note about a listing that could not be deleted; here it must stay empty.
    EXPECT_EQ(test::row_text(video, 13), "");
  });
  rig.script.key(Space);
  EXPECT_TRUE(run());
  // Nothing may be left in the script: a check that was never reached would otherwise count as
  // passed.
  EXPECT_TRUE(rig.script.empty());

  EXPECT_EQ(rig.dir.read("DD3.REF"), WorkedReference);
  EXPECT_EQ(mtime("DD3.REF"), listing_time);
  EXPECT_FALSE(rig.dir.exists("DIR_FILS.LST"));
  EXPECT_FALSE(dd.files.output_open);
  EXPECT_FALSE(dd.report_switch);
  EXPECT_EQ(name(), "DD3.REF");
  EXPECT_EQ(rig.script.bells(), 0);

  // The next run offers the number chosen last.
  write_listing(WorkedListing);
  rig.script.key(Begin);
  rig.script.check([](const pc::Video& video) { EXPECT_EQ(dialog_name(video), "DD3.REF      "); });
  rig.script.key(Esc);
  EXPECT_TRUE(run());
}

TEST_F(CreateReferenceTest, LfOnlyListingGivesCrLfReference) {
  std::string listing = WorkedListing;
  // Removes the CR of the first CR LF found until none is left. The search starts anew each time,
  // so the loop needs no step.
  for (std::size_t at; (at = listing.find("\r\n")) != std::string::npos;) listing.erase(at, 1);
  write_listing(listing);
  rig.script.keys({Begin, Enter, Space});
  EXPECT_TRUE(run());
  EXPECT_EQ(rig.dir.read("DD1.REF"), WorkedReference);
}

// 1,600 lines of 44 bytes and four headings of 25 make 70,500 bytes, more than one block of 64,000
// and less than two. That is why exactly two writes are expected: the full block and the rest.
TEST_F(CreateReferenceTest, ReferenceOverTwoPiecesHasTheSameBytesAsInOne) {
  const Generated g = generate(1600);
  ASSERT_GT(g.reference.size(), 64000u);
  ASSERT_LT(g.reference.size(), 128000u);
  write_listing(g.listing);
  const unsigned writes = rig.pc.dos.faults().count(pc::DosCall::Write);
  rig.script.keys({Begin, Enter, Space});
  EXPECT_TRUE(run());
  EXPECT_EQ(rig.pc.dos.faults().count(pc::DosCall::Write) - writes, 2u);
  EXPECT_EQ(rig.dir.read("DD1.REF"), g.reference);
  EXPECT_EQ(mtime("DD1.REF"), listing_time);
  EXPECT_FALSE(rig.dir.exists("DIR_FILS.LST"));
}

// A file without a location heading near its start would make an (almost) empty reference and
// then be deleted: the snapshot it was meant to be would be lost. It is kept, nothing is made,
// and the create screen says so as it shows its other errors. A reference file is a listing.
TEST_F(CreateReferenceTest, AFileThatIsNoListingIsKeptAndNothingIsMade) {
  const std::string heading = "Directory of C:\\\r\n";
  auto files = test::non_listings(WorkedListing);
  // Near misses: each text has something like a heading but fails on one point. In the last one
  // 65,534 blanks and CR LF fill the first 65,536 bytes, so the heading starts right behind the
  // part that counts.
  files.insert(
      files.end(),
      {
          {"no location in it", crlf({" Volume in drive C is X", "", "Total files listed:"})},
          {"a heading with a leading blank", " " + heading},
          {"a heading without a drive", crlf({"Directory of \\DOS"})},
          {"the heading without LF at the end", "Directory of C:\\"},
          {"the heading after the first 64 KiB", std::string(65536 - 2, ' ') + "\r\n" + heading},
      });
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    write_listing(bytes);
    // The script and its bell count live through all rounds, so each round compares with the count
    // at its start.
    const unsigned bells = rig.script.bells();
    rig.script.key(Begin);
    expect_message(
        19, "\"DIR_FILS.LST\" is not a listing (no \"Directory of\" line), kept  PRESS A KEY",
        0x0C);
    rig.script.key(Space);
    EXPECT_TRUE(run());
    EXPECT_EQ(rig.script.bells(), bells + 1);
    EXPECT_TRUE(dd.command.create.not_a_listing);
    EXPECT_EQ(rig.dir.read("DIR_FILS.LST"), bytes);
    // A single entry in the directory is the listing itself; this catches a reference under any
    // number, not just DD1.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(rig.dir.path()), {}), 1);
    listing::close_scanned_file(dd);
    // Clears not_a_listing too, so that the next round has to set it again by itself.
    dd.command.create = {};
  }
  // What makes it one: a heading in the first 64 KiB, also as the only line, and in a
  // reference file.
  for (const std::string& bytes :
       {std::string(65536 - 19, ' ') + "\n" + heading, heading, WorkedReference}) {
    // In the first of these texts 65,517 blanks, an LF and the 18 bytes of the heading make
    // 65,536, so the heading's own LF is the last byte that counts.
    write_listing(bytes);
    rig.script.keys({Begin, Enter, Space});
    EXPECT_TRUE(run());
    EXPECT_FALSE(dd.command.create.not_a_listing);
    EXPECT_TRUE(rig.dir.exists("DD1.REF"));
    EXPECT_FALSE(rig.dir.exists("DIR_FILS.LST"));
    // With DD1.REF still there, the next round would get the replace question, for which no key is
    // scripted.
    std::filesystem::remove(rig.dir / "DD1.REF");
    listing::close_scanned_file(dd);
  }
}

TEST_F(CreateReferenceTest, ExistingNameAsksAndNStartsAFreshDialog) {
  write_listing(WorkedListing);
  rig.dir.write("DD1.REF", "old");
  rig.script.keys({Begin, Enter});
  rig.script.check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 4), " File exist, replace it?  Y/N");
    EXPECT_EQ(test::attribute_at(video, 4, 1), 0x0E);
  });
  rig.script.key(pc::keys::typed('n'));
  rig.script.check([](const pc::Video& video) {
    EXPECT_EQ(dialog_name(video), "DD1.REF      ");
    EXPECT_EQ(test::row_text(video, 4), "");
  });
  // After N the dialog is back at number 1, so one Up leads to the free name DD2.REF.
  rig.script.keys({Up, Enter, Space});
  EXPECT_TRUE(run());
  EXPECT_EQ(rig.script.bells(), 1);
  EXPECT_EQ(rig.dir.read("DD1.REF"), "old");
  EXPECT_EQ(rig.dir.read("DD2.REF"), WorkedReference);
}

TEST_F(CreateReferenceTest, ExistingNameReplacedOnY) {
  write_listing(WorkedListing);
  // The old file is far longer than the new reference, so any bytes of it left behind the new ones
  // would show.
  rig.dir.write("DD1.REF", std::string(100000, 'o'));
  rig.script.keys({Begin, Enter, pc::keys::typed('y'), Space});
  EXPECT_TRUE(run());
  EXPECT_EQ(rig.dir.read("DD1.REF"), WorkedReference);
  EXPECT_FALSE(rig.dir.exists("DIR_FILS.LST"));
}

TEST_F(CreateReferenceTest, EscAtTheQuestionLeavesEverythingAsItWas) {
  write_listing(WorkedListing);
  rig.dir.write("DD1.REF", "old");
  // Up and Down cancel out, so the question is about DD1.REF and the name kept after Esc is the
  // one last shown.
  rig.script.keys({Begin, Up, Down, Enter, Esc});
  EXPECT_TRUE(run());
  EXPECT_EQ(rig.dir.read("DD1.REF"), "old");
  EXPECT_TRUE(rig.dir.exists("DIR_FILS.LST"));
  EXPECT_EQ(name(), "DD1.REF");
}

TEST_F(CreateReferenceTest, DD10DownToDD9LeavesNoStrayCharacter) {
  write_listing(WorkedListing);
  dd.reference_number = 10;
  // The number is held twice, as a value and as digits ended by a zero, so a test that sets one
  // must set the other to match.
  dd.reference_digits = {'1', '0', 0};
  rig.script.key(Begin);
  rig.script.check([](const pc::Video& video) { EXPECT_EQ(dialog_name(video), "DD10.REF     "); });
  rig.script.key(Down);
  rig.script.check([](const pc::Video& video) {
    // "DD10.REF" fills columns 44 to 51 and "DD9.REF" only 44 to 50. The 13 cells compared reach
    // past both, so an "F" left in column 51 would be seen.
    EXPECT_EQ(dialog_name(video), "DD9.REF      ");
    EXPECT_EQ(video.cursor(), (pc::CursorPosition{2, 52}));
  });
  rig.script.key(Esc);
  EXPECT_TRUE(run());
  EXPECT_EQ(name(), "DD9.REF");
  EXPECT_EQ(dd.reference_number, 9);
}

TEST_F(CreateReferenceTest, NumberStopsAt65535AndAt1) {
  write_listing(WorkedListing);
  dd.reference_number = 65534;
  dd.reference_digits = {'6', '5', '5', '3', '4', 0};
  // The first Up reaches 65535, the largest value of 16 bits; the second must stay there and not
  // wrap to 0.
  rig.script.keys({Begin, Up, Up});
  rig.script.check([](const pc::Video& video) { EXPECT_EQ(dialog_name(video), "DD65535.REF  "); });
  rig.script.key(Esc);
  EXPECT_TRUE(run());
  EXPECT_EQ(dd.reference_number, 65535);

  dd.reference_number = 2;
  dd.reference_digits = {'2', 0};
  // From 2 the first Down gives 1. The second, and the keypad's 2, which shares its key with the
  // Down arrow, must not take it to 0.
  rig.script.keys({Begin, Down, Down, pc::keys::keypad('2').value()});
  rig.script.check([](const pc::Video& video) { EXPECT_EQ(dialog_name(video), "DD1.REF      "); });
  rig.script.key(Esc);
  EXPECT_TRUE(run());
  EXPECT_EQ(dd.reference_number, 1);
  EXPECT_EQ(name(), "DD1.REF");
}

// The message comes right after Begin, before any name is asked for, and this way out clears
// report_switch as well.
TEST_F(CreateReferenceTest, MissingListing) {
  dd.report_switch = true;
  rig.script.key(Begin);
  expect_message(2, "  \"DIR_FILS.LST\" unfound in current directory  PRESS A KEY", 0x0F);
  rig.script.key(Space);
  EXPECT_TRUE(run());
  EXPECT_EQ(rig.script.bells(), 1);
  EXPECT_FALSE(dd.report_switch);
  EXPECT_FALSE(rig.dir.exists("DD1.REF"));
}

// Only a regular file is a listing: nothing is read from a FIFO or a device, so nothing
// blocks, spins or fills the disk.
TEST_F(CreateReferenceTest, AListingThatIsNoRegularFileIsUnfound) {
  const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>>
      kinds{
          {"FIFO", [](const auto& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
          {"link to /dev/zero",
           [](const auto& path) { std::filesystem::create_symlink("/dev/zero", path); }},
          {"directory", [](const auto& path) { std::filesystem::create_directory(path); }},
      };
  for (const auto& [what, make] : kinds) {
    SCOPED_TRACE(what);
    make(rig.dir / "DIR_FILS.LST");
    rig.script.key(Begin);
    expect_message(2, "  \"DIR_FILS.LST\" unfound in current directory  PRESS A KEY", 0x0F);
    rig.script.key(Space);
    // Opening a FIFO to read waits for a writer and /dev/zero has no end, so a wrong turn would
    // hang the whole test run without a time limit.
    test::finish_within(30, what, [&] { EXPECT_TRUE(run()); });
    EXPECT_FALSE(rig.dir.exists("DD1.REF"));
    // Removes the link itself, not /dev/zero behind it, and works for the empty directory too.
    std::filesystem::remove(rig.dir / "DIR_FILS.LST");
  }
}

TEST_F(CreateReferenceTest, NameThatCannotBeCreated) {
  write_listing(WorkedListing);
  rig.pc.dos.faults().fail(pc::DosCall::Create);
  rig.script.keys({Begin, Enter});
  // One row below the name dialog, which stands in row 2; nothing has been copied yet, so the
  // listing is untouched.
  expect_message(3, "Error creating \"DDx.REF\" or report file  PRESS A KEY", 0x0C);
  rig.script.key(Space);
  EXPECT_TRUE(run());
  EXPECT_EQ(rig.script.bells(), 1);
  EXPECT_TRUE(rig.dir.exists("DIR_FILS.LST"));
  EXPECT_FALSE(rig.dir.exists("DD1.REF"));
}

// A reference cut short by an error is no snapshot: it is deleted, so the picker never offers
// it, and the listing stays.
TEST_F(CreateReferenceTest, ReadErrorHalfWayKeepsTheListingAndDeletesTheUnfinishedReference) {
  const Generated g = generate(5000);
  // 5,000 files make a listing of about 231,000 bytes. At 65,000 bytes a piece it takes four
  // fills, which leaves room for a read to fail in the middle of the copying.
  ASSERT_GT(g.listing.size(), 3 * 65000u);
  write_listing(g.listing);
  rig.pc.dos.faults().fail(pc::DosCall::Read, 3);
  rig.script.keys({Begin, Enter});
  // The copying screen: the header of a New comparison with both legends.
  expect_message(0, "Standby.....  New Locations in White  New Files in Yellow", 0x03);
  expect_message(3, "Error reading file,  PRESS A KEY", 0x0C);
  // The unfinished file must be gone while the message still waits for its key, not only after the
  // key is pressed.
  rig.script.check([this](const pc::Video&) { EXPECT_FALSE(rig.dir.exists("DD1.REF")); });
  rig.script.key(Space);
  EXPECT_TRUE(run());
  EXPECT_EQ(rig.dir.read("DIR_FILS.LST"), g.listing);
  EXPECT_FALSE(dd.files.list.open);
  EXPECT_FALSE(dd.files.output_open);
  EXPECT_FALSE(rig.dir.exists("DD1.REF"));
}

TEST_F(CreateReferenceTest, FailedWriteCommitOrCloseKeepsTheListingAndLeavesNoReference) {
  const Generated g = generate(1600);
  // The three calls that bring the reference to disk. A failure in the last of them, when all
  // bytes have been handed over, counts as much as one in the first: same message, reference
  // deleted, listing kept.
  for (const pc::DosCall call : {pc::DosCall::Write, pc::DosCall::Commit, pc::DosCall::Close}) {
    SCOPED_TRACE(static_cast<int>(call));
    write_listing(g.listing);
    rig.pc.dos.faults().fail(call);
    rig.script.keys({Begin, Enter});
    expect_message(3, "Error Writing to \"DDx.REF\" or report file  PRESS A KEY", 0x0C);
    rig.script.check([this](const pc::Video&) { EXPECT_FALSE(rig.dir.exists("DD1.REF")); });
    rig.script.key(Space);
    EXPECT_TRUE(run());
    EXPECT_EQ(rig.dir.read("DIR_FILS.LST"), g.listing);
    EXPECT_FALSE(dd.files.output_open);
    EXPECT_FALSE(rig.dir.exists("DD1.REF"));
    // The next round uses the same rig, so the scanned listing is closed before it is written and
    // opened again.
    listing::close_scanned_file(dd);
  }
}

TEST_F(CreateReferenceTest, ListingThatCannotBeDeletedIsNamedBelowDone) {
  write_listing(WorkedListing);
  rig.pc.dos.faults().fail(pc::DosCall::Delete);
  rig.script.keys({Begin, Enter});
  rig.script.check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 12), "                               DONE  PRESS A KEY");
    EXPECT_EQ(test::row_text(video, 13),
              "                      \"DIR_FILS.LST\" could not be deleted");
    // The note starts in column 22 and is 35 characters long, so its whole text is checked for the
    // one colour.
    EXPECT_TRUE(test::all_attribute(video, 13, 22, 35, 0x0E));
  });
  rig.script.key(Space);
  EXPECT_TRUE(run());
  EXPECT_TRUE(rig.dir.exists("DIR_FILS.LST"));
  EXPECT_EQ(rig.dir.read("DD1.REF"), WorkedReference);
  // Failing to delete the listing does not harm the reference: it stays, complete and with the
  // listing's time.
  EXPECT_EQ(mtime("DD1.REF"), listing_time);
}

// A listing that is no longer the file copied (a newer one renamed into place while the name
// dialog waits, or the same file grown) is never deleted unconverted: it stays, with the note.
TEST_F(CreateReferenceTest, AListingReplacedAfterBeginIsKeptWithTheNote) {
  const std::string newer = WorkedListing + "Directory of C:\\NEWER\r\n";
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"renamed into place",
       [&] {
         rig.dir.write("NEWER.LST", newer);
         std::filesystem::rename(rig.dir / "NEWER.LST", rig.dir / "DIR_FILS.LST");
       }},
      {"grown in place",
       [&] {
         std::ofstream(rig.dir / "DIR_FILS.LST", std::ios::app) << "Directory of C:\\NEWER\r\n";
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    write_listing(WorkedListing);
    // Clears away the reference of the round before, so that Enter does not lead to the replace
    // question. In the first round there is none, and remove then just returns false.
    std::filesystem::remove(rig.dir / "DD1.REF");
    rig.script.key(Begin);
    // Queued between Begin and Enter, so the listing changes while the name dialog waits for a
    // key.
    rig.script.check([&](const pc::Video&) { change(); });
    rig.script.key(Enter);
    rig.script.check([](const pc::Video& video) {
      EXPECT_EQ(test::row_text(video, 12), "                               DONE  PRESS A KEY");
      EXPECT_EQ(test::row_text(video, 13),
                "                      \"DIR_FILS.LST\" could not be deleted");
    });
    rig.script.key(Space);
    EXPECT_TRUE(run());
    EXPECT_EQ(rig.dir.read("DIR_FILS.LST"), newer);
    // Only the start is compared, which leaves open whether the heading added to the file also
    // gets into the reference. What matters is that the listing with the added line is still
    // there.
    EXPECT_TRUE(rig.dir.read("DD1.REF").starts_with(WorkedReference));
    listing::close_scanned_file(dd);
  }
}

TEST_F(CreateReferenceTest, DisplayWithoutReferenceFilesComesBackToTheFirstScreen) {
  write_listing(WorkedListing);
  rig.script.key(Display);
  rig.script.check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 12),
              "           <<<< There are no \"DDx.REF\" files in current directory >>>>");
    EXPECT_EQ(test::attribute_at(video, 12, 11), 0x0C);
  });
  rig.script.key(Space);
  // Any key at the message leads back to the first screen, not to the menu, so Esc is needed once
  // more to leave the command.
  rig.script.check(
      [](const pc::Video& video) { EXPECT_EQ(test::text_at(video, 0, 0, 9), " Create a"); });
  rig.script.key(Esc);
  EXPECT_TRUE(run());
  EXPECT_EQ(rig.script.bells(), 1);
  EXPECT_TRUE(rig.dir.exists("DIR_FILS.LST"));
}

TEST_F(CreateReferenceTest, DisplayListsTheCandidatesThenBeginWorks) {
  write_listing(WorkedListing);
  // An empty file will do: it is listed by its name.
  rig.dir.write("DD1.REF", "");
  rig.script.key(Display);
  rig.script.check([](const pc::Video& video) {
    // One reference file: no sort, the listing stays first.
    EXPECT_EQ(test::row_text(video, 0), "DIR_FILS.LST");
    EXPECT_EQ(test::row_text(video, 1), "DD1.REF");
    EXPECT_EQ(test::row_text(video, 2), " Press a Key");
    EXPECT_EQ(test::attribute_at(video, 0, 0), 0x17);
  });
  // Esc closes only the list and returns to the first screen, where Begin works as usual. DD1.REF
  // exists, so Up moves on to DD2.REF and no question comes.
  rig.script.keys({Esc, Begin, Up, Enter, Space});
  EXPECT_TRUE(run());
  EXPECT_EQ(rig.dir.read("DD2.REF"), WorkedReference);
}

}  // namespace

namespace {

using CreateFromTheMenu = test::ShellTest;

// Goes through the whole program instead of calling the command directly: "c" starts it from the
// menu and "x" ends the program with code 0. In between, the menu must show the new reference as
// the first selected file and an empty name as the second.
TEST_F(CreateFromTheMenu, CBeginEnterMakesDD1AndTheMenuNamesIt) {
  dir.write("DIR_FILS.LST", WorkedListing);
  script.type("c").key(Begin).key(Enter);
  script.check([](const pc::Video& video) {
    EXPECT_EQ(test::text_at(video, 12, 30, 19), " DONE  PRESS A KEY ");
  });
  script.key(Space);
  script.check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 23), "               \"DD1.REF\" & \"\" last files selected");
  });
  script.type("x");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(dir.read("DD1.REF"), WorkedReference);
  EXPECT_FALSE(dir.exists("DIR_FILS.LST"));
}

}  // namespace

namespace {

// The demo's listing is a real one: C on it keeps its six headings and thirteen files.
TEST_F(CreateReferenceTest, DemoListingMakesAReference) {
  // Read in binary mode, so that the CR LF line ends reach the copy in the test directory
  // unchanged.
  std::ifstream in(std::string(DRIFTDET_DEMO_DIR) + "/DIR_FILS.LST", std::ios::binary);
  write_listing(std::string(std::istreambuf_iterator<char>(in), {}));
  rig.script.keys({Begin, Enter, Space});
  EXPECT_TRUE(run());
  const std::string reference = rig.dir.read("DD1.REF");
  // One line end for each heading and each file, 6 + 13 = 19; a volume line, total or blank line
  // let through would raise the count.
  EXPECT_EQ(std::count(reference.begin(), reference.end(), '\n'), 19);
  EXPECT_EQ(reference.substr(0, 22), "Directory of C:\\DEMO\r\n");
  EXPECT_NE(
      reference.find("SUNSET~1 JPG     2,245,760 08-04-23  7:45p Sunset over the bay.jpg\r\n"),
      std::string::npos);
  EXPECT_EQ(reference.find("<DIR>"), std::string::npos);
}

}  // namespace
