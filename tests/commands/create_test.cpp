// driftdet create makes the reference that C makes from the menu, under the number asked for
// or the lowest free one, replaces one only with -f, and prints its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "one_shot_rig.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;

const fs::path Demo = DRIFTDET_DEMO_DIR;

struct Made {
  std::string bytes;
  fs::file_time_type stamp;
};

// The demo listing, with the demo's own time: two copies made a moment apart give references
// with the same stamp.
void copy_listing(const test::TempDir& dir) {
  fs::copy_file(Demo / "DIR_FILS.LST", dir / "DIR_FILS.LST");
  fs::last_write_time(dir / "DIR_FILS.LST", fs::last_write_time(Demo / "DIR_FILS.LST"));
}

Made made(const test::TempDir& dir, const std::string& name) {
  return {dir.read(name), fs::last_write_time(dir / name)};
}

// C, Begin, Up to the number, Enter, and the key after " DONE ", then X.
Made menu_create(int ups) {
  test::TempDir dir;
  copy_listing(dir);
  pc::KeyScript script;
  script.type("CB").repeat(pc::keys::Up, ups).key(pc::keys::Enter).key(pc::keys::Space).type("X");
  pc::Pc pc(script, {.current_directory = dir.str()});
  EXPECT_EQ(shell::run_driftdet(pc), 0);
  return made(dir, "DD" + std::to_string(ups + 1) + ".REF");
}

TEST(OneShotCreate, MakesWhatTheMenuMakes) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> there;  // reference files there before
    std::string made;
  };
  const std::vector<Case> cases{
      {{"create"}, {}, "DD1.REF"},
      {{"create"}, {"DD1.REF", "dd2.ref"}, "DD3.REF"},
      {{"create", "-n", "7"}, {"DD1.REF"}, "DD7.REF"},
      {{"create", "-f", "-n", "2"}, {"DD2.REF"}, "DD2.REF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.made);
    test::TempDir dir;
    copy_listing(dir);
    for (const std::string& name : c.there) dir.write(name, "an older reference");
    const test::Shot shot = test::run_shot(dir, c.args);
    EXPECT_EQ(shot.status, 0) << shot.err;
    EXPECT_EQ(shot.out, c.made + "\n");
    EXPECT_EQ(shot.err, "");
    EXPECT_FALSE(dir.exists("DIR_FILS.LST"));
    const Made menu = menu_create(std::stoi(c.made.substr(2)) - 1);
    const Made one_shot = made(dir, c.made);
    EXPECT_TRUE(one_shot.bytes == menu.bytes);
    EXPECT_EQ(one_shot.stamp, menu.stamp);
  }
}

// Anything under a name takes its number: a directory, or a link that leads nowhere.
TEST(OneShotCreate, TakesTheLowestNumberThatNothingStandsUnder) {
  test::TempDir dir;
  copy_listing(dir);
  fs::create_directory(dir / "DD1.REF");
  fs::create_symlink("nowhere", dir / "Dd2.Ref");
  const test::Shot shot = test::run_shot(dir, {"create"});
  EXPECT_EQ(shot.status, 0) << shot.err;
  EXPECT_EQ(shot.out, "DD3.REF\n");
  EXPECT_TRUE(fs::is_directory(dir / "DD1.REF"));
  EXPECT_TRUE(fs::is_symlink(dir / "Dd2.Ref"));
}

// A listing that cannot be deleted stays, and the reference is made all the same.
TEST(OneShotCreate, SaysWhenTheListingIsKept) {
  test::TempDir dir;
  copy_listing(dir);
  pc::FaultPlan faults;
  faults.fail(pc::DosCall::Delete);
  const test::Shot shot = test::run_shot(dir, {"create"}, faults);
  EXPECT_EQ(shot.status, 0);
  EXPECT_EQ(shot.out, "DD1.REF\n");
  EXPECT_EQ(shot.err, "driftdet: DIR_FILS.LST could not be deleted\n");
  EXPECT_TRUE(dir.exists("DIR_FILS.LST"));
  EXPECT_TRUE(dir.exists("DD1.REF"));
}

}  // namespace
