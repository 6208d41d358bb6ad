// Whole runs of DIRMEND on real files in a temporary directory.
#include "dirmend/flow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "image.h"
#include "pc/key_script.h"
#include "support/finish_within.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace {

using namespace dirmend_test;
namespace fs = std::filesystem;

// Lies in the first of the two pieces that a 100000-byte file is read in, so a fault in the second
// read or write strikes after the piece that holds the match.
constexpr std::size_t MatchAt = 1000;
const std::string OldBackup = "an older backup";

// 100000 bytes take two pieces, 65440 and 34560. The failure cases below count on exactly that
// when they fail the second read or the second write.
std::string standard_image() {
  std::string bytes = filler(100000);
  place(bytes, MatchAt);
  return bytes;
}

// Keeps a missing file apart from an empty one, so a single comparison checks both that the file
// exists and what it holds.
std::optional<std::string> file_or_nothing(const test::TempDir& dir, std::string_view name) {
  if (!dir.exists(name)) return std::nullopt;
  return dir.read(name);
}

class PatcherRun : public ::testing::Test {
 protected:
  test::TempDir dir;
  pc::KeyScript script;
  // The order of these members matters: the folder and the script must exist before the Pc, which
  // is built from both, and they outlive it because members are destroyed in reverse order. Keys
  // added to the script later still reach this Pc.
  pc::Pc pc{script, pc::PcSettings{.current_directory = dir.str()}};

  std::optional<std::string> file(std::string_view name) const {
    return file_or_nothing(dir, name);
  }
  // Can be checked after the whole run, because later texts start at row 8 and leave the intro
  // standing above them. The title is 17 characters but 18 cells are coloured: a blank in the same
  // colour follows it, and cell 18 is back to 0x07.
  void expect_intro() const {
    EXPECT_EQ(test::row_text(pc.video, 0), " Dir Mend V1.1009");
    EXPECT_TRUE(test::all_attribute(pc.video, 0, 0, 18, 0x2F));
    EXPECT_EQ(test::attribute_at(pc.video, 0, 18), 0x07);
    EXPECT_EQ(test::row_text(pc.video, 1), "");
    EXPECT_EQ(test::row_text(pc.video, 2),
              " A BUG in MS-Dos`s \"COMMAND.COM\" prevents you from finding files in hidden");
    EXPECT_EQ(test::row_text(pc.video, 5),
              "it will on older or newer Dos versions.  See \"DIRMEND.DOC\" for details.");
    EXPECT_TRUE(test::all_attribute(pc.video, 2, 0, 74, 0x0E));
    EXPECT_EQ(test::row_text(pc.video, 6), "Esc EXITS or any other key proceeds.");
    EXPECT_TRUE(test::all_attribute(pc.video, 6, 0, 3, 0x0F));
    EXPECT_TRUE(test::all_attribute(pc.video, 6, 3, 33, 0x03));
    EXPECT_EQ(test::row_text(pc.video, 7), "");
  }
  // Holds only when the text directly follows the intro, whose last row, 7, is blank. Row 11
  // checks a change of colour within a line: cells 56 to 63 are the blank and RESTART, and 64 to
  // 68 are the blank and "your".
  void expect_fixed_text() const {
    EXPECT_EQ(test::row_text(pc.video, 8),
              "\"COMMAND.COM\" was fixed. Original is \"COMMAND.BAK\".  Usually two or more");
    EXPECT_TRUE(test::all_attribute(pc.video, 8, 0, 72, 0x0A));
    EXPECT_EQ(test::row_text(pc.video, 11),
              "caused by \"COMMAND.COM\" mis-match.  After all are fixed, RESTART your");
    EXPECT_TRUE(test::all_attribute(pc.video, 11, 56, 8, 0x0F));
    EXPECT_TRUE(test::all_attribute(pc.video, 11, 64, 5, 0x0A));
    EXPECT_EQ(test::row_text(pc.video, 12), "computer.  See \"DIRMEND.DOC\" for details.");
  }
};

TEST_F(PatcherRun, PatchesTwoBytesAndKeepsTheOldFileAsBackupWithItsStamp) {
  const std::string original = standard_image();
  dir.write("COMMAND.COM", original);
  // 400 days back, far enough that the new file's stamp is later however coarse the file system's
  // clock is.
  const auto old_stamp = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  fs::last_write_time(dir / "COMMAND.COM", old_stamp);
  // Queued ahead of Enter, so it looks at the screen while the program is still waiting for its
  // key: the cursor must be at its exit place by then, not just at the end.
  script.check([](const pc::Video& video) {
    EXPECT_EQ(video.cursor(), (pc::CursorPosition{15, 0}));
  });
  script.key(pc::keys::Enter);

  EXPECT_EQ(dirmend::run(pc), 0);

  const auto fixed = file("COMMAND.COM");
  ASSERT_TRUE(fixed);
  ASSERT_EQ(fixed->size(), original.size());
  // Collecting every differing offset proves that two bytes changed and no others. With the match
  // at 1000 they are 1003 and 1015.
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < original.size(); ++i) {
    if ((*fixed)[i] != original[i]) differing.push_back(i);
  }
  EXPECT_EQ(differing, (std::vector<std::size_t>{MatchAt + 3, MatchAt + 15}));
  EXPECT_EQ((*fixed)[MatchAt + 3], '\x16');
  EXPECT_EQ((*fixed)[MatchAt + 15], '\x16');
  EXPECT_EQ(file("COMMAND.BAK"), original);
  // A rename keeps the modification time, so the old stamp shows that the backup is the original
  // file itself. COMMAND.COM is the newly written file and so has a later stamp.
  EXPECT_EQ(fs::last_write_time(dir / "COMMAND.BAK"), old_stamp);
  EXPECT_GT(fs::last_write_time(dir / "COMMAND.COM"), old_stamp);
  EXPECT_FALSE(dir.exists("COMMAND.$$$"));

  expect_intro();
  expect_fixed_text();
  // The fixed text ends on row 12. An error message would stand on row 14, so both rows must be
  // blank after a good run.
  EXPECT_EQ(test::row_text(pc.video, 13), "");
  EXPECT_EQ(test::row_text(pc.video, 14), "");
  EXPECT_EQ(pc.video.cursor(), (pc::CursorPosition{15, 0}));
  EXPECT_EQ(script.bells(), 0);
  // The one file written is committed once. The CommitFails case below shows that this comes
  // before either rename.
  EXPECT_EQ(pc.dos.faults().count(pc::DosCall::Commit), 1u);
}

TEST_F(PatcherRun, EscAtTheIntroTouchesNothing) {
  const std::string original = standard_image();
  dir.write("COMMAND.COM", original);
  script.key(pc::keys::Esc);

  EXPECT_EQ(dirmend::run(pc), dirmend::ExitNothingPatched);

  // An unchanged file alone would not show that the run stopped early, as a search without a write
  // leaves it unchanged too. No open at all does show it.
  EXPECT_EQ(pc.dos.faults().count(pc::DosCall::Open), 0u);
  EXPECT_EQ(file("COMMAND.COM"), original);
  EXPECT_FALSE(dir.exists("COMMAND.BAK"));
  EXPECT_FALSE(dir.exists("COMMAND.$$$"));
  expect_intro();
  EXPECT_EQ(test::row_text(pc.video, 8), "");
  EXPECT_EQ(pc.video.cursor(), (pc::CursorPosition{15, 0}));
}

// PatcherRun already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class AnyOtherKey : public PatcherRun, public ::testing::WithParamInterface<pc::Key> {};

TEST_P(AnyOtherKey, StartsTheWork) {
  dir.write("COMMAND.COM", standard_image());
  script.key(GetParam());
  EXPECT_EQ(dirmend::run(pc), 0);
  expect_fixed_text();
  EXPECT_TRUE(dir.exists("COMMAND.BAK"));
}

INSTANTIATE_TEST_SUITE_P(Keys, AnyOtherKey,
                         ::testing::Values(pc::keys::Enter, pc::keys::typed('a'),
                                           pc::keys::typed('Q'), pc::keys::Space,
                                           pc::keys::function(1)));

TEST_F(PatcherRun, ReplacesAnOldBackupAndOverwritesAnOldTemporaryFile) {
  const std::string original = standard_image();
  dir.write("COMMAND.COM", original);
  dir.write("COMMAND.BAK", OldBackup);
  // Three times as long as the new image. If the old temporary file were written over without
  // being cut short, its tail would end up in COMMAND.COM and the comparison below would fail.
  dir.write("COMMAND.$$$", std::string(300000, 'x'));
  script.key(pc::keys::Enter);
  dirmend::run(pc);
  EXPECT_EQ(file("COMMAND.COM"), patched(original, MatchAt));
  EXPECT_EQ(file("COMMAND.BAK"), original);
  EXPECT_FALSE(dir.exists("COMMAND.$$$"));
}

// After the first run the byte at position 3 is 0x16 where the search wants 0x10, so the second
// finds nothing. It must stop before any rename: one more round would put the patched file in
// COMMAND.BAK and lose the original.
TEST_F(PatcherRun, RunningTwiceIsHarmless) {
  const std::string original = standard_image();
  dir.write("COMMAND.COM", original);
  script.key(pc::keys::Enter);
  dirmend::run(pc);

  // A fresh script and Pc give the second run its own key, a blank screen and call counts that
  // start at zero.
  pc::KeyScript again_keys;
  pc::Pc again{again_keys, pc::PcSettings{.current_directory = dir.str()}};
  again_keys.key(pc::keys::Enter);
  EXPECT_EQ(dirmend::run(again), dirmend::ExitNothingPatched);

  EXPECT_EQ(test::row_text(again.video, 8),
            "<<< BUG Pattern to fix was NOT found in \"COMMAND.COM\" >>>");
  EXPECT_EQ(again.dos.faults().count(pc::DosCall::Create), 0u);
  EXPECT_EQ(file("COMMAND.COM"), patched(original, MatchAt));
  EXPECT_EQ(file("COMMAND.BAK"), original);
  EXPECT_FALSE(dir.exists("COMMAND.$$$"));
}

// Two runs at once on one COMMAND.COM: the second waits for the first's lock on the folder,
// then finds the pattern patched, so the original is always kept as COMMAND.BAK. Without the
// lock, the second renamed the first's work in turn and the original was lost.
TEST(PatcherAtOnce, TwoRunsKeepTheOriginal) {
  std::string original = filler(250000);
  // Three pieces end at 196320, so this match lies in the fourth and both runs have several pieces
  // to read before they find it.
  place(original, 200000);
  // How the two threads interleave differs from trial to trial, so one good trial would prove
  // little. Each trial gets a new folder.
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE(trial);
    test::TempDir dir;
    dir.write("COMMAND.COM", original);
    std::array<int, 2> statuses{};
    std::vector<std::thread> runs;
    for (int& status : statuses) {
      // The threads share nothing but the folder: each has its own script and Pc and writes its
      // own element of statuses. The references stay valid because both threads are joined before
      // the trial ends.
      runs.emplace_back([&dir, &status] {
        pc::KeyScript script;
        pc::Pc pc{script, pc::PcSettings{.current_directory = dir.str()}};
        script.key(pc::keys::Enter);
        status = dirmend::run(pc);
      });
    }
    for (std::thread& run : runs) run.join();
    // Either run may get the lock first, so the statuses are compared in sorted order. This
    // expects ExitPatched to be the smaller value.
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::array<int, 2>{dirmend::ExitPatched, dirmend::ExitNothingPatched}));
    EXPECT_EQ(file_or_nothing(dir, "COMMAND.BAK"), original);
    EXPECT_EQ(file_or_nothing(dir, "COMMAND.COM"), patched(original, 200000));
    EXPECT_FALSE(dir.exists("COMMAND.$$$"));
  }
}

// Only a regular file is COMMAND.COM: nothing blocks on a FIFO or reads a device, and nothing
// is written.
TEST(PatcherSpecialFiles, AnInterpreterThatIsNoRegularFileIsNotPresent) {
  // The makers return void because ASSERT_EQ can only be used in a function that does.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> kinds{
      {"FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"link to /dev/zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
      {"directory", [](const fs::path& path) { fs::create_directory(path); }},
  };
  for (const auto& [what, make] : kinds) {
    SCOPED_TRACE(what);
    test::TempDir dir;
    pc::KeyScript script;
    pc::Pc pc{script, pc::PcSettings{.current_directory = dir.str()}};
    make(dir / "COMMAND.COM");
    // symlink_status does not follow the link, so a link to a device is recorded as a link. The
    // check after the run then shows that the link itself is still there and was not replaced by a
    // file.
    const auto kind = fs::symlink_status(dir / "COMMAND.COM").type();
    script.key(pc::keys::Enter);
    // Opening a FIFO for reading can wait for a writer that never comes, and /dev/zero never
    // reaches an end, so a run that took either for COMMAND.COM could hang. Hence the time limit.
    test::finish_within(30, what,
                        [&] { EXPECT_EQ(dirmend::run(pc), dirmend::ExitNothingPatched); });
    EXPECT_EQ(test::row_text(pc.video, 8), "<<< \"COMMAND.COM\" NOT present >>>");
    EXPECT_EQ(fs::symlink_status(dir / "COMMAND.COM").type(), kind);
    EXPECT_FALSE(dir.exists("COMMAND.$$$"));
    EXPECT_FALSE(dir.exists("COMMAND.BAK"));
  }
}

// Files that fill the pieces exactly, or FileImage itself, go through whole.
class PatcherSizes : public PatcherRun, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PatcherSizes, PatchesAMatchNearTheEnd) {
  std::string original = filler(GetParam());
  // The pattern and the byte at position 15 span 16 bytes, so a match 40 bytes before the end
  // still fits whole inside the file.
  const std::size_t at = GetParam() - 40;
  place(original, at);
  dir.write("COMMAND.COM", original);
  script.key(pc::keys::Enter);
  dirmend::run(pc);
  EXPECT_EQ(file("COMMAND.COM"), patched(original, at));
  EXPECT_EQ(file("COMMAND.BAK"), original);
}

// A file of one Piece fills its only read, so its end shows only at the next one. 100000 ends in a
// part piece. 262144 is four pieces and 384 bytes, exactly the room in FileImage, with the match
// at 262104 in the fifth piece.
INSTANTIATE_TEST_SUITE_P(Sizes, PatcherSizes, ::testing::Values(Piece, 100000, 262144));

TEST(PatcherStartUp, WithoutMemoryForFileImageItStopsBeforeTheIntro) {
  test::TempDir dir;
  pc::KeyScript script;
  // 0x4000 paragraphs of 16 bytes are 262144 bytes, just the size of FileImage. The run still
  // stops, so it needs more free memory than the image alone.
  pc::Pc pc{script, pc::PcSettings{.free_paragraphs = 0x4000, .current_directory = dir.str()}};
  dir.write("COMMAND.COM", standard_image());
  // Fills all 80 x 25 cells, two bytes each, so that any cell the run clears or writes shows up
  // against the X.
  for (std::uint16_t cell = 0; cell < 2000; ++cell) {
    pc.video.poke_cell(pc::ColourSegment, static_cast<std::uint16_t>(cell * 2), 'X', 0x1F);
  }

  EXPECT_EQ(dirmend::run(pc), dirmend::ExitNothingPatched);

  // The message is 26 characters long, and the X right after it shows that neither the line nor
  // the screen was cleared first.
  EXPECT_EQ(test::text_at(pc.video, 2, 0, 27), "<<< NOT ENOUGH MEMORY! >>>X");
  EXPECT_TRUE(test::all_attribute(pc.video, 2, 0, 26, 0x0C));
  EXPECT_EQ(test::text_at(pc.video, 0, 0, 3), "XXX");
  EXPECT_EQ(test::text_at(pc.video, 8, 0, 3), "XXX");
  EXPECT_EQ(script.bells(), 1);
  // The run ends without waiting for a key, so the script needs none.
  EXPECT_EQ(script.keys_taken(), 0);
  EXPECT_EQ(pc.video.cursor(), (pc::CursorPosition{15, 0}));
  EXPECT_EQ(pc.dos.faults().count(pc::DosCall::Open), 0u);
}

TEST(PatcherMonochrome, WorksTheSameWithItsTextsOnlyInColourScreenMemory) {
  test::TempDir dir;
  pc::KeyScript script;
  pc::Pc pc{script, pc::PcSettings{.adapter = pc::Adapter::Mda, .current_directory = dir.str()}};
  const std::string original = standard_image();
  dir.write("COMMAND.COM", original);
  script.key(pc::keys::Enter);

  EXPECT_EQ(dirmend::run(pc), 0);

  EXPECT_EQ(file_or_nothing(dir, "COMMAND.COM"), patched(original, MatchAt));
  // These rows are what the monochrome adapter shows, and it has its own screen memory. The texts
  // go to the colour segment whatever the adapter, so nothing is seen.
  for (int row = 0; row < 25; ++row) EXPECT_EQ(test::row_text(pc.video, row), "");
  // A row is 160 bytes, so this is the first cell of row 8, where the fixed text begins with a
  // quotation mark.
  EXPECT_EQ(pc.video.peek(pc::ColourSegment, 8 * 160), '"');
}

// Every way the work can fail: the text and where it stands, and what is left on disk.
enum class Image { Standard, Missing, Unpatchable, TooLarge };
// What a file holds after the run. The two halves are temporary files left by a write that stored
// only half of its piece.
enum class Want { Absent, Original, Patched, OldBackup, HalfOfFirstPiece, HalfOfSecondPiece };

// The nth call of that kind fails, counted from 1 over the whole run: Close 2 is the temporary
// file's, as COMMAND.COM is closed first.
struct Fault {
  pc::DosCall call;
  unsigned nth;
};

// One way to fail, with the screen, files, closes and status it must lead to. Without a fault, the
// image alone causes the failure.
struct FailureCase {
  // Also becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  Image image;
  std::optional<Fault> fault;
  std::string message;
  // 8 when the run fails before the fixed text is shown, right below the intro. 14 when it fails
  // afterwards, below the fixed text and one blank row.
  int row;
  Want com, bak, temp;
  unsigned closes;  // every file opened is closed again
  int status;       // nothing patched, or a read, write or rename error
};

// Found by GoogleTest through the parameter's namespace, so a failure names the case rather than
// dumping the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string NotPresent = "<<< \"COMMAND.COM\" NOT present >>>";
const std::string ReadError = "<<< Read Error occurred >>>";
const std::string WriteError = "<<< Write Error (Open Write or Writing) >>>";
const std::string NotFound = "<<< BUG Pattern to fix was NOT found in \"COMMAND.COM\" >>>";
const std::string RenameError = "<<< ReNaming file Error! >>>";
const std::string TooLarge = "<<< \"COMMAND.COM\" is too large >>>";

class PatcherFailure : public PatcherRun, public ::testing::WithParamInterface<FailureCase> {};

// An old backup is there in every case, so each case also shows whether the failure came before or
// after that backup was given up.
TEST_P(PatcherFailure, ShowsItsTextAndLeavesTheFilesAsExpected) {
  const FailureCase& c = GetParam();
  std::string image = standard_image();
  if (c.image == Image::Unpatchable) image = filler(100000);
  if (c.image == Image::TooLarge) {
    // One byte more than FileImage holds. The pattern is put in all the same, so the refusal is
    // due to the size and not to a failed search.
    image = filler(262145);
    place(image, MatchAt);
  }
  if (c.image != Image::Missing) dir.write("COMMAND.COM", image);
  dir.write("COMMAND.BAK", OldBackup);
  if (c.fault) pc.dos.faults().fail(c.fault->call, c.fault->nth);
  script.key(pc::keys::Enter);

  EXPECT_EQ(dirmend::run(pc), c.status);

  EXPECT_EQ(test::row_text(pc.video, c.row), c.message);
  EXPECT_TRUE(test::all_attribute(pc.video, c.row, 0, static_cast<int>(c.message.size()), 0x0C));
  EXPECT_EQ(test::row_text(pc.video, c.row - 1), "");
  // The fixed text appears once the image is patched in memory, before anything is written, so a
  // later write or rename error stands below it.
  if (c.row == 14) expect_fixed_text();
  for (int row = c.row + 1; row < 25; ++row) EXPECT_EQ(test::row_text(pc.video, row), "");
  expect_intro();
  EXPECT_EQ(script.bells(), 1);
  EXPECT_EQ(pc.video.cursor(), (pc::CursorPosition{15, 0}));
  EXPECT_EQ(pc.dos.faults().count(pc::DosCall::Close), c.closes);

  // Built from the standard image whatever the case, since the cases that expect patched bytes on
  // disk all use that image.
  const std::string fixed = patched(standard_image(), MatchAt);
  // Turns a Want into contents that compare directly with file(), with nothing for an absent file.
  // The halves are 65440 / 2 = 32720 bytes and 65440 + 34560 / 2 = 82720 bytes.
  const auto want = [&](Want w) -> std::optional<std::string> {
    switch (w) {
      case Want::Absent:
        return std::nullopt;
      case Want::Original:
        return image;
      case Want::Patched:
        return fixed;
      case Want::OldBackup:
        return OldBackup;
      case Want::HalfOfFirstPiece:
        return fixed.substr(0, Piece / 2);
      case Want::HalfOfSecondPiece:
        return fixed.substr(0, Piece + (100000 - Piece) / 2);
    }
    // Reached only by a value outside the enumerators, but the lambda needs a result on this path
    // too.
    return std::nullopt;
  };
  EXPECT_EQ(file("COMMAND.COM"), want(c.com)) << "COMMAND.COM";
  EXPECT_EQ(file("COMMAND.BAK"), want(c.bak)) << "COMMAND.BAK";
  EXPECT_EQ(file("COMMAND.$$$"), want(c.temp)) << "COMMAND.$$$";
}

using pc::DosCall;
using W = Want;
constexpr int Nothing = dirmend::ExitNothingPatched;
constexpr int Trouble = dirmend::ExitTrouble;

// The cases follow the order of the work, and the files left show how far it got. The old backup
// is deleted first, then COMMAND.COM is renamed to COMMAND.BAK, then COMMAND.$$$ to COMMAND.COM.
// So a failed first rename leaves no backup but COMMAND.COM untouched, and a failed second one
// leaves no COMMAND.COM, with the original in COMMAND.BAK and the patched bytes in COMMAND.$$$.
// Closes are 0 if the open failed, 1 if only COMMAND.COM was opened, and 2 once the temporary file
// was created.
INSTANTIATE_TEST_SUITE_P(
    Failures, PatcherFailure,
    ::testing::Values(
        FailureCase{"NoInterpreter",
                    Image::Missing,
                    {},
                    NotPresent,
                    8,
                    W::Absent,
                    W::OldBackup,
                    W::Absent,
                    0,
                    Nothing},
        FailureCase{"OpenFails", Image::Standard, Fault{DosCall::Open, 1}, NotPresent, 8,
                    W::Original, W::OldBackup, W::Absent, 0, Nothing},
        FailureCase{"FirstReadFails", Image::Standard, Fault{DosCall::Read, 1}, ReadError, 8,
                    W::Original, W::OldBackup, W::Absent, 1, Trouble},
        FailureCase{"SecondReadFails", Image::Standard, Fault{DosCall::Read, 2}, ReadError, 8,
                    W::Original, W::OldBackup, W::Absent, 1, Trouble},
        FailureCase{"PatternNotFound",
                    Image::Unpatchable,
                    {},
                    NotFound,
                    8,
                    W::Original,
                    W::OldBackup,
                    W::Absent,
                    1,
                    Nothing},
        FailureCase{"TooLarge",
                    Image::TooLarge,
                    {},
                    TooLarge,
                    8,
                    W::Original,
                    W::OldBackup,
                    W::Absent,
                    1,
                    Nothing},
        FailureCase{"CreateFails", Image::Standard, Fault{DosCall::Create, 1}, WriteError, 14,
                    W::Original, W::OldBackup, W::Absent, 1, Trouble},
        FailureCase{"FirstWriteShort", Image::Standard, Fault{DosCall::Write, 1}, WriteError, 14,
                    W::Original, W::OldBackup, W::HalfOfFirstPiece, 2, Trouble},
        FailureCase{"SecondWriteShort", Image::Standard, Fault{DosCall::Write, 2}, WriteError, 14,
                    W::Original, W::OldBackup, W::HalfOfSecondPiece, 2, Trouble},
        FailureCase{"CommitFails", Image::Standard, Fault{DosCall::Commit, 1}, WriteError, 14,
                    W::Original, W::OldBackup, W::Patched, 2, Trouble},
        FailureCase{"CloseFails", Image::Standard, Fault{DosCall::Close, 2}, WriteError, 14,
                    W::Original, W::OldBackup, W::Patched, 2, Trouble},
        FailureCase{"FirstRenameFails", Image::Standard, Fault{DosCall::Rename, 1}, RenameError, 14,
                    W::Original, W::Absent, W::Patched, 2, Trouble},
        FailureCase{"BackupCannotBeDeleted", Image::Standard, Fault{DosCall::Delete, 1},
                    RenameError, 14, W::Original, W::OldBackup, W::Patched, 2, Trouble},
        FailureCase{"SecondRenameFails", Image::Standard, Fault{DosCall::Rename, 2}, RenameError,
                    14, W::Absent, W::Original, W::Patched, 2, Trouble}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
