#include "picker/catalogue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picker/pick_file.h"
#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {

using picker::CandidateRecordBytes;
using picker::CatalogueResult;

struct CatalogueTest : ::testing::Test {
  test::DriftdetRig rig;
  data_area::Driftdet& dd = rig.dd;

  void files(std::initializer_list<const char*> names) {
    for (const char* name : names) rig.dir.write(name, "");
  }

  CatalogueResult build() {
    picker::clear_catalogue(dd.catalogue_block);
    return picker::build_catalogue(dd);
  }

  // The names of the catalogue up to its end record, the mark left on.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (std::size_t at = 0; dd.catalogue_block[at] != 0; at += CandidateRecordBytes) {
      std::string name;
      for (std::size_t i = at; dd.catalogue_block[i] != 0x0D; ++i) {
        name += static_cast<char>(dd.catalogue_block[i]);
      }
      out.push_back(name);
    }
    return out;
  }
};

TEST_F(CatalogueTest, SortedByBytesWithTheListingInItsPlace) {
  files({"DD9.REF", "DIR_FILS.LST", "dda.ref", "DD10.REF", "DD.REF", "DD2.REF", "DD1.REF"});
  EXPECT_EQ(build(), CatalogueResult::SeveralReferences);
  picker::sort_catalogue(dd.catalogue_block);
  EXPECT_EQ(names(), (std::vector<std::string>{"DD.REF", "DD1.REF", "DD10.REF", "DD2.REF",
                                               "DD9.REF", "DDA.REF", "DIR_FILS.LST"}));
}

TEST_F(CatalogueTest, ListingComesFirstAndOneReferenceIsNotSorted) {
  files({"DD5.REF", "DIR_FILS.LST", "OTHER.TXT", "DD5.BAK"});
  // A read-only reference file is offered like any other; a directory never is.
  std::filesystem::permissions(rig.dir / "DD5.REF", std::filesystem::perms::owner_read);
  std::filesystem::create_directory(rig.dir / "DD6.REF");
  EXPECT_EQ(build(), CatalogueResult::OneReference);
  EXPECT_EQ(names(), (std::vector<std::string>{"DIR_FILS.LST", "DD5.REF"}));
}

TEST_F(CatalogueTest, ListingAloneIsNoReference) {
  files({"DIR_FILS.LST"});
  EXPECT_EQ(build(), CatalogueResult::NoReference);
}

TEST_F(CatalogueTest, TwelveCharacterNameFillsItsRecord) {
  files({"DD123456.REF", "DD7.REF"});
  build();
  picker::sort_catalogue(dd.catalogue_block);
  const std::string first(dd.catalogue_block.begin(), dd.catalogue_block.begin() + 15);
  EXPECT_EQ(first, std::string("DD123456.REF\r\n\0", 15));
  const std::string second(dd.catalogue_block.begin() + 15, dd.catalogue_block.begin() + 30);
  EXPECT_EQ(second, std::string("DD7.REF\r\n\0\0\0\0\0\0", 15));
  EXPECT_EQ(dd.catalogue_block[30], 0);
}

TEST_F(CatalogueTest, RebuildForgetsDeletedFilesAndStaleRecords) {
  files({"DD1.REF", "DD2.REF", "DD3.REF"});
  build();
  std::filesystem::remove(rig.dir / "DD2.REF");
  std::filesystem::remove(rig.dir / "DD3.REF");
  EXPECT_EQ(build(), CatalogueResult::OneReference);
  EXPECT_EQ(names(), std::vector<std::string>{"DD1.REF"});
}

TEST_F(CatalogueTest, FilesBeyondRoomAreIgnoredAndTheEndRecordStaysCleared) {
  std::fill(dd.catalogue_block.begin(), dd.catalogue_block.end(), std::uint8_t{0xEE});
  for (int n = 1; n <= 4300; ++n) rig.dir.write("DD" + std::to_string(n) + ".REF", "");
  EXPECT_EQ(build(), CatalogueResult::SeveralReferences);
  picker::sort_catalogue(dd.catalogue_block);
  const std::vector<std::string> kept = names();
  EXPECT_EQ(kept.size(), picker::CatalogueRecords);
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
  EXPECT_EQ(dd.catalogue_block[picker::CatalogueRecords * CandidateRecordBytes], 0);
  // Nothing beyond the cleared area was touched.
  EXPECT_EQ(dd.catalogue_block[picker::ClearedCatalogueBytes], 0xEE);
}

TEST_F(CatalogueTest, NoFilesScreenAbandonsAComparison) {
  files({"DIR_FILS.LST"});
  rig.script.check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 12),
              "           <<<< There are no \"DDx.REF\" files in current directory >>>>");
    EXPECT_EQ(test::attribute_at(video, 12, 11), 0x0C);
    EXPECT_EQ(test::text_at(video, 14, 33, 13), " PRESS A KEY ");
  });
  rig.script.key(pc::keys::Esc);
  EXPECT_TRUE(rig.left_to_menu(picker::pick_file));
  EXPECT_EQ(rig.script.bells(), 1);
}

TEST_F(CatalogueTest, FirstRecordIsHighlighted) {
  files({"DD2.REF", "DD1.REF"});
  dd.command.create.creating_reference = true;
  rig.script.key(pc::keys::Space);
  EXPECT_EQ(picker::pick_file(dd), picker::PickOutcome::Shown);
  EXPECT_EQ(dd.catalogue_block[0], 'D' | picker::HighlightMark);
  EXPECT_EQ(dd.catalogue_block[2], '1');
  EXPECT_EQ(dd.catalogue_block[15], 'D');
}

// The list display with n reference files DD1.REF .. DDn.REF.
struct ListDisplayTest : CatalogueTest {
  void reference_files(int count) {
    for (int n = 1; n <= count; ++n) rig.dir.write("DD" + std::to_string(n) + ".REF", "");
    dd.command.create.creating_reference = true;
  }
  void expect_prompt(int row, int column) {
    rig.script.check([=](const pc::Video& video) {
      EXPECT_EQ(test::text_at(video, row, column, 13), " Press a Key ") << row << "," << column;
      EXPECT_TRUE(test::all_attribute(video, row, column, 13, 0x0F));
    });
  }
  void expect_name(int row, int column, const std::string& name) {
    rig.script.check([=](const pc::Video& video) {
      EXPECT_EQ(test::text_at(video, row, column, 13), name + std::string(13 - name.size(), ' '))
          << row << "," << column;
      EXPECT_EQ(test::attribute_at(video, row, column), 0x17);
    });
  }
  void show() { EXPECT_EQ(picker::pick_file(dd), picker::PickOutcome::Shown); }
};

TEST_F(ListDisplayTest, OneFile) {
  reference_files(1);
  expect_name(0, 0, "DD1.REF");
  expect_prompt(1, 0);
  rig.script.check([](const pc::Video& video) {
    EXPECT_TRUE(test::all_attribute(video, 24, 0, 80, 0x17));
    EXPECT_EQ(test::row_text(video, 2), "");
  });
  rig.script.key(pc::keys::Esc);
  show();
}

TEST_F(ListDisplayTest, TwentyFourFilesFillTheFirstColumn) {
  reference_files(24);
  expect_name(0, 0, "DD1.REF");
  expect_name(23, 0, "DD9.REF");
  expect_prompt(0, 13);
  rig.script.key(pc::keys::Space);
  show();
}

TEST_F(ListDisplayTest, TwentyFifthFileStartsTheSecondColumn) {
  reference_files(25);
  expect_name(23, 0, "DD8.REF");
  expect_name(0, 13, "DD9.REF");
  expect_prompt(1, 13);
  rig.script.key(pc::keys::Space);
  show();
}

TEST_F(ListDisplayTest, HundredFortyFourFilesFillAPage) {
  reference_files(144);
  expect_name(0, 65, "DD78.REF");
  expect_name(23, 65, "DD99.REF");
  expect_prompt(24, 65);
  rig.script.key(pc::keys::Space);
  expect_prompt(0, 0);
  rig.script.check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, 1), "");
    EXPECT_EQ(test::attribute_at(video, 1, 0), 0x17);
  });
  rig.script.key(pc::keys::Space);
  show();
}

TEST_F(ListDisplayTest, HundredFortyFifthFileGoesOnTheSecondPage) {
  reference_files(145);
  expect_prompt(24, 65);
  rig.script.key(pc::keys::Enter);
  expect_name(0, 0, "DD99.REF");
  expect_prompt(1, 0);
  rig.script.key(pc::keys::Space);
  show();
}

TEST_F(ListDisplayTest, EscAtAPagePromptEndsTheDisplay) {
  reference_files(145);
  expect_prompt(24, 65);
  rig.script.key(pc::keys::Esc);
  show();
  EXPECT_TRUE(rig.script.empty());
}

}  // namespace
