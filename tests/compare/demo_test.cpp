// The demo directory: its two reference files and its listing are three moments of one tree,
// so New, Missing and Changed each show something at once, for either pair.
#include <gtest/gtest.h>

#include <filesystem>

#include "compare_rig.h"

namespace {

struct Demo : ::testing::Test {};

// Copies the demo files into the rig's directory. Each pick starts on DD1.REF; Down moves
// on to DD2.REF, then DIR_FILS.LST.
void run_demo(void (*command)(data_area::Driftdet&), const std::string& option, int older_down,
              int newer_down, const std::vector<std::string>& rows) {
  test::CompareRig rig;
  for (const char* name : {"DD1.REF", "DD2.REF", "DIR_FILS.LST"}) {
    std::filesystem::copy_file(std::filesystem::path(DRIFTDET_DEMO_DIR) / name, rig.dir / name);
  }
  rig.script.type(option).repeat(pc::keys::Down, older_down).key(pc::keys::Enter);
  rig.script.repeat(pc::keys::Down, newer_down).key(pc::keys::Enter);
  ASSERT_TRUE(rig.run(command));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rig.row_text(2 + static_cast<int>(i)), rows[i]) << option;
  }
  EXPECT_EQ(rig.row_text(2 + static_cast<int>(rows.size())), "") << option;
}

TEST_F(Demo, TheTwoReferenceFiles) {
  run_demo(
      compare::compare_new, "2", 0, 1,
      {"Old LOC C:\\DEMO", "NOTES    TXT         1,210 02-10-24  4:40p", "C:\\DEMO\\PROJECTS\\WEB",
       "INDEX    HTM         4,120 02-20-24  9:02p", "SCRIPT   JS          2,987 02-20-24  9:10p",
       "STYLE    CSS         1,534 02-19-24 10:41p"});
  run_demo(compare::compare_missing, "2", 0, 1,
           {"Old LOC C:\\DEMO", "OLDNOTES TXT         1,024 01-15-24  9:30a", "C:\\DEMO\\TEMP",
            "SCRATCH  TMP         8,192 01-19-24  5:55p"});
  run_demo(
      compare::compare_changed, "C", 0, 1,
      {"Old LOC C:\\DEMO\\DOCS", "LETTER   DOC        19,968 02-11-24 11:47a 4,096 bytes dif.",
       "Old LOC C:\\DEMO\\PROJECTS", "TODO     TXT           512 02-15-24  9:12a 102 bytes dif."});
}

TEST_F(Demo, TheNewerReferenceAndTheListing) {
  run_demo(compare::compare_new, "2", 1, 2,
           {"Old LOC C:\\DEMO\\DOCS", "BUDGET~1 XLS        48,640 02-28-24  4:05p Budget 2024.xls",
            "REPORT   TXT         7,204 03-01-24  8:58a"});
  run_demo(
      compare::compare_changed, "C", 1, 2,
      {"Old LOC C:\\DEMO", "NOTES    TXT         1,843 03-02-24 10:12a 633 bytes dif.",
       "Old LOC C:\\DEMO\\PROJECTS", "TODO     TXT           655 03-03-24 12:05p 143 bytes dif."});
}

}  // namespace
