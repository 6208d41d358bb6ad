/*
 * Runs DOS file searches against a real temporary directory and checks which host files they offer
 * and what they leave in the program prefix. The fixture's tests write their files first, then
 * start a search with find_first and step it with find_next, reading the name of each match from
 * the disk transfer area. The last test checks the rules for names and patterns directly, without
 * a directory.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/dos_names.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct DosFindTest : ::testing::Test {
  test::TempDir dir;
  pc::KeyScript script;
  // Must stay below dir and script, which its initializer uses; members are destroyed in reverse,
  // so pc also goes before them.
  pc::Pc pc{script, {.current_directory = dir.str()}};

  std::string dta_name() {
    const auto prefix = pc.dos.program_prefix();
    // Reads up to the NUL that ends the name in the transfer area.
    return reinterpret_cast<const char*>(prefix.data() + pc::dta::Start + pc::dta::Name);
  }

  std::vector<std::string> find_all(std::string_view pattern, std::uint8_t attributes = 0) {
    std::vector<std::string> names;
    for (auto status = pc.dos.find_first(pattern, attributes); status;
         status = pc.dos.find_next()) {
      // Copy the name now, because the next step reuses the same area.
      names.push_back(dta_name());
    }
    return names;
  }
};

TEST_F(DosFindTest, WildcardOffersOnlyValid83RegularFilesInUpperCase) {
  // Among those left out, DD1.REFX has a four-letter extension, "DD 3.REF" a space and .DD4.REF a
  // leading dot, while DX1.REF and DD3.RE simply do not match the pattern.
  for (const char* name : {"DD1.REF", "dd2.ref", "DD.REF", "DD10.REF", "DD1.REFX", "longname1.ref",
                           "DX1.REF", "DD 3.REF", "DD3.RE", ".DD4.REF", "DIR_FILS.LST"}) {
    dir.write(name, "x");
  }
  // Matches the pattern too, but is offered only when the search asks for directories, as the last
  // one here does.
  fs::create_directory(dir / "DD9.REF");
  const auto found = find_all("DD*.REF");
  EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
            (std::set<std::string>{"DD1.REF", "DD2.REF", "DD.REF", "DD10.REF"}));
  EXPECT_EQ(find_all("DIR_FILS.LST"), std::vector<std::string>{"DIR_FILS.LST"});
  EXPECT_EQ(find_all("dd9.ref", pc::attribute::Directory), std::vector<std::string>{"DD9.REF"});
}

TEST_F(DosFindTest, EntriesComeInTheHostDirectoryOrderAndCaseTwinsOnce) {
  for (const char* name : {"DD5.REF", "DD6.REF", "dd5.ref", "DD7.REF"}) dir.write(name, "x");
  std::vector<std::string> host_order;
  DIR* host = ::opendir(dir.str().c_str());
  std::set<std::string> seen;
  while (const dirent* entry = ::readdir(host)) {
    std::string upper = pc::upper_case(entry->d_name);
    // Only the first of two case twins is inserted, so four files give three names, each at its
    // first place in the host's order.
    if (upper.starts_with("DD") && seen.insert(upper).second) host_order.push_back(upper);
  }
  ::closedir(host);
  EXPECT_EQ(find_all("DD*.REF"), host_order);
  EXPECT_EQ(host_order.size(), 3u);
}

TEST_F(DosFindTest, TheDiskTransferAreaHoldsTheEntry) {
  // 70,000 is 0x11170, so the size needs its third byte: 0x70, 0x11, 0x01, lowest first.
  dir.write("DD12.REF", std::string(70'000, 'x'));
  fs::permissions(dir / "DD12.REF", fs::perms::owner_read);
  ASSERT_TRUE(pc.dos.find_first("DD*.REF", 0));
  const auto area = pc.dos.program_prefix().subspan(pc::dta::Start);
  EXPECT_EQ(area[pc::dta::Attribute], pc::attribute::Archive | pc::attribute::ReadOnly);
  EXPECT_EQ(area[pc::dta::Size] | area[pc::dta::Size + 1] << 8 | area[pc::dta::Size + 2] << 16,
            70'000);
  EXPECT_EQ(dta_name(), "DD12.REF");
  EXPECT_EQ(pc.dos.program_prefix()[0x9E], 'D');
  EXPECT_EQ(pc.dos.find_next().error, pc::dos_error::NoMoreFiles);
}

TEST_F(DosFindTest, NoMatchFails) {
  dir.write("DIR_FILS.LST", "x");
  EXPECT_FALSE(pc.dos.find_first("DD*.REF", 0));
  EXPECT_FALSE(pc.dos.find_first("X:DD*.REF", 0));
}

TEST(DosNamesTest, ValidNamesAndPatterns) {
  struct Case {
    const char* name;
    bool valid;
  };
  for (const auto& c : {Case{"DD1.REF", true}, Case{"dd65535.ref", true}, Case{"A", true},
                        Case{"DIR_FILS.LST", true}, Case{"12345678.123", true},
                        Case{"123456789.REF", false}, Case{"A.REFS", false}, Case{"A.", false},
                        Case{".REF", false}, Case{"A B.REF", false}, Case{"A+B.REF", false},
                        Case{"A.B.C", false}, Case{"\xC3\xA9.REF", false}, Case{"", false}}) {
    EXPECT_EQ(pc::is_valid_83_name(c.name), c.valid) << c.name;
  }
  // A star may stand for nothing, while a question mark before more text takes one character: D?1
  // fits DD1 but not DD11.
  EXPECT_TRUE(pc::matches_pattern("DD*.REF", "DD.REF"));
  EXPECT_TRUE(pc::matches_pattern("DD*.REF", "DD65535.REF"));
  EXPECT_FALSE(pc::matches_pattern("DD*.REF", "DD1.LST"));
  EXPECT_TRUE(pc::matches_pattern("*.*", "X"));
  EXPECT_TRUE(pc::matches_pattern("D?1.REF", "DD1.REF"));
  EXPECT_FALSE(pc::matches_pattern("D?1.REF", "DD11.REF"));
}

}  // namespace
