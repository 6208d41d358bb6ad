/*
 * Checks how the reference files of a directory become the picker's catalogue of fixed-size
 * records, and how the picker shows that catalogue as a list. The fixture's tests write empty
 * files, build over a freshly cleared block, sort it in place where order matters and read the
 * bytes back. Building and sorting are separate steps, so a test that expects byte order has to
 * call both. The display tests queue their screen checks and keys in the rig's script first and
 * run pick_file last, since the script must hold the whole session before the picker starts.
 */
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
  // A reference into rig, so rig has to stay declared above it: members are initialised in order
  // of declaration.
  data_area::Driftdet& dd = rig.dd;

  void files(std::initializer_list<const char*> names) {
    for (const char* name : names) rig.dir.write(name, "");
  }

  // Clears before building, so that records of an earlier build cannot trail behind the new ones.
  CatalogueResult build() {
    picker::clear_catalogue(dd.catalogue_block);
    return picker::build_catalogue(dd);
  }

  // The names of the catalogue up to its end record, the mark left on.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // A zero first byte marks the end, so the walk relies on a zeroed record after the last name.
    // Within a record the name runs up to its carriage return.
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
  // Without a sort the listing stands ahead of DD5.REF, though its bytes are the greater.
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
  // Twelve name bytes, CR, LF and one zero fill the 15 bytes; a shorter name is padded with zeros.
  // The explicit length keeps zeros at which a plain C string would end.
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
  // A non-zero filling shows both how far the clearing reaches and where it stops; over a zeroed
  // block neither could be seen.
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
  // The mark is or-ed into the first byte of the first record only; the second record, at byte 15,
  // keeps its plain 'D'.
  EXPECT_EQ(dd.catalogue_block[0], 'D' | picker::HighlightMark);
  EXPECT_EQ(dd.catalogue_block[2], '1');
  EXPECT_EQ(dd.catalogue_block[15], 'D');
}

// The list display with n reference files DD1.REF .. DDn.REF.
struct ListDisplay {
  explicit ListDisplay(int count) {
    for (int n = 1; n <= count; ++n) rig.dir.write("DD" + std::to_string(n) + ".REF", "");
    dd.command.create.creating_reference = true;
  }
  test::DriftdetRig rig;
  data_area::Driftdet& dd = rig.dd;

  void expect_prompt(int row, int column) {
    // Copies row and column, because the check runs later, inside show(), when these parameters
    // are gone.
    rig.script.check([=](const pc::Video& video) {
      EXPECT_EQ(test::text_at(video, row, column, 13), " Press a Key ") << row << "," << column;
      EXPECT_TRUE(test::all_attribute(video, row, column, 13, 0x0F));
    });
  }
  void expect_name(int row, int column, const std::string& name) {
    rig.script.check([=](const pc::Video& video) {
      // Padding to the 13 cells of a column also proves that nothing is left behind the name. A
      // name over 13 characters would make the unsigned subtraction wrap.
      EXPECT_EQ(test::text_at(video, row, column, 13), name + std::string(13 - name.size(), ' '))
          << row << "," << column;
      EXPECT_EQ(test::attribute_at(video, row, column), 0x17);
    });
  }
  void expect_blank_row(int row) {
    rig.script.check([=](const pc::Video& video) {
      EXPECT_EQ(test::row_text(video, row), "") << row;
      EXPECT_TRUE(test::all_attribute(video, row, 0, 80, 0x17)) << row;
    });
  }
  void show() { EXPECT_EQ(picker::pick_file(dd), picker::PickOutcome::Shown); }
};

// Names run down columns of 24 rows, six columns to a page; the prompt follows the last name
// of a page, and the key at it goes on to the next page or ends the display.
TEST(ListDisplayTest, FillsColumnsAndPages) {
  struct Name {
    int row, column;
    std::string name;
  };
  struct Page {
    std::vector<Name> names;
    std::vector<int> blank_rows;
    int prompt_row, prompt_column;
    pc::Key key;  // at the prompt
  };
  struct Case {
    int files;
    std::vector<Page> pages;
  };
  using pc::keys::Space;
  // Positions follow byte order: of 24 files DD9 is the last and sits on row 23, while a 25th,
  // DD25, pushes it to row 0 of the next column, 13 cells on. With 144 files, five columns hold
  // 120 names, so the 121st, DD78, opens the sixth at column 65.
  const std::vector<Case> cases{
      {1, {{{{0, 0, "DD1.REF"}}, {2, 24}, 1, 0, pc::keys::Esc}}},
      {24, {{{{0, 0, "DD1.REF"}, {23, 0, "DD9.REF"}}, {}, 0, 13, Space}}},   // the first column
      {25, {{{{23, 0, "DD8.REF"}, {0, 13, "DD9.REF"}}, {}, 1, 13, Space}}},  // the second begins
      {144,  // a full page, and an empty one after its key
       {{{{0, 65, "DD78.REF"}, {23, 65, "DD99.REF"}}, {}, 24, 65, Space}, {{}, {1}, 0, 0, Space}}},
      {145,  // the 145th name on the second page
       {{{}, {}, 24, 65, pc::keys::Enter}, {{{0, 0, "DD99.REF"}}, {}, 1, 0, Space}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.files) + " files");
    ListDisplay t(c.files);
    for (const Page& page : c.pages) {
      for (const Name& n : page.names) t.expect_name(n.row, n.column, n.name);
      for (const int row : page.blank_rows) t.expect_blank_row(row);
      t.expect_prompt(page.prompt_row, page.prompt_column);
      t.rig.script.key(page.key);
    }
    t.show();
    // A key left over would mean that the display ended before its last page.
    EXPECT_TRUE(t.rig.script.empty());
  }
}

TEST(ListDisplayTest, EscAtAPagePromptEndsTheDisplay) {
  ListDisplay t(145);
  t.expect_prompt(24, 65);
  // The 145th name is still to come, so going on to the second page would need another key.
  t.rig.script.key(pc::keys::Esc);
  t.show();
  EXPECT_TRUE(t.rig.script.empty());
}

}  // namespace
