// driftdet growth on two scantree listings of a real tree whose paths hold blanks and code
// page 437 letters: the rows name the host's directories, decoded.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void write_bytes(const fs::path& path, std::size_t size) {
  // Opening truncates, so a second call on the same path replaces the content. The temporary
  // stream closes at the end of the statement, so the bytes are written before a scan starts.
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// Runs a program in `dir` as a shell would; its standard output into `out`.
int run(const test::TempDir& dir, const std::string& command, const char* out) {
  // The cd comes first, so relative names in the command and both stream files land in `dir`.
  // Standard error goes to `out` plus .err, which the assertions print when a run fails.
  const std::string line =
      "cd '" + dir.str() + "' && " + command + " >" + out + " 2>" + out + ".err </dev/null";
  const int status = std::system(line.c_str());
  // A shell that did not exit normally gives -1, which matches none of the expected statuses.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GrowthOfScantreeListings, NamesTheHostDirectories) {
  test::TempDir dir;
  const fs::path tree = dir / "t";
  fs::create_directories(tree / "My Documents" / "Café Menu");
  fs::create_directories(tree / "Ünïcode Ñ");
  write_bytes(tree / "My Documents" / "Résumé.txt", 100);
  write_bytes(tree / "My Documents" / "Café Menu" / "menu.txt", 50);
  write_bytes(tree / "Ünïcode Ñ" / "a b.txt", 10);
  const std::string scantree = std::string(SCANTREE_PROGRAM) + " -q -o ";
  ASSERT_EQ(run(dir, scantree + "OLD.LST t", "scan1"), 0) << dir.read("scan1.err");

  // Between the scans one file grows by 1,000 bytes, a directory of 50 goes and one of 200 comes,
  // so the top moves from 160 to 1,310. The file a b.txt stays as it is, so its directory gets no
  // row.
  write_bytes(tree / "My Documents" / "Résumé.txt", 1100);
  fs::remove_all(tree / "My Documents" / "Café Menu");
  fs::create_directories(tree / "Ça va");
  write_bytes(tree / "Ça va" / "x", 200);
  ASSERT_EQ(run(dir, scantree + "NEW.LST t", "scan2"), 0) << dir.read("scan2.err");

  const std::string driftdet = std::string(DRIFTDET_PROGRAM) + " growth OLD.LST NEW.LST";
  ASSERT_EQ(run(dir, driftdet, "table"), 1) << dir.read("table.err");
  const std::string top = dir.str() + "/t";
  // Bars scale to the largest difference and round up: 950 of 1,150 is 16.5 of 20 and shows 17
  // signs, 200 is 3.5 and shows 4.
  EXPECT_EQ(dir.read("table"),
            "difference older newer new miss chg                      path\n"
            "    +1,150   160 1,310   1    1   1 ++++++++++++++++++++ " +
                top + "\n" + "      +950   150 1,100   0    1   1 +++++++++++++++++    " + top +
                "/My Documents\n" + "      +200     0   200   1    0   0 ++++                 " +
                top + "/Ça va\n" + "       -50    50     0   0    1   0 -                    " +
                top + "/My Documents/Café Menu\n");
  EXPECT_EQ(dir.read("table.err"), "");

  ASSERT_EQ(run(dir, driftdet + " --format json -o growth.json", "json"), 1);
  std::ifstream json(dir / "growth.json");
  int rows = 0;
  for (std::string line; std::getline(json, line); ++rows) {
    // The 8 skips the searched text itself, leaving the path's first character.
    const auto at = line.find("\"path\":\"") + 8;
    const std::string path = line.substr(at, line.find('"', at) - at);
    // Every drifted directory but the one removed is there to be looked at.
    if (!path.ends_with("Café Menu")) {
      EXPECT_TRUE(fs::is_directory(path)) << path;
    }
  }
  EXPECT_EQ(rows, 4);
}

}  // namespace
