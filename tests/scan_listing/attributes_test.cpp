// With --attributes a chmod or a chown is a changed file with "0 bytes dif", and nothing else
// is reported; the mode is written as ls -l writes it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include "scan_listing/file_attributes.h"
#include "support/tree_fixture.h"

namespace scantree_test {
namespace {

// Used as a user in one lchown and as a group in the other.
constexpr uid_t Nobody = 65534;

// The set-id and sticky bits share a column with execute: a small letter means that execute is set
// too, a capital that it is not. So 04755 gives "rws" and 04644 gives "rwS".
TEST(Attributes, ModesAsLsWritesThem) {
  const struct {
    mode_t mode;
    const char* text;
  } cases[] = {
      {S_IFREG | 0644, "-rw-r--r--"},  {S_IFREG | 04755, "-rwsr-xr-x"},
      {S_IFREG | 04644, "-rwSr--r--"}, {S_IFREG | 02755, "-rwxr-sr-x"},
      {S_IFREG | 02745, "-rwxr-Sr-x"}, {S_IFDIR | 01777, "drwxrwxrwt"},
      {S_IFDIR | 01776, "drwxrwxrwT"}, {S_IFLNK | 0777, "lrwxrwxrwx"},
      {S_IFIFO | 0600, "prw-------"},  {S_IFSOCK | 0755, "srwxr-xr-x"},
      {S_IFCHR | 0620, "crw--w----"},  {S_IFBLK | 0660, "brw-rw----"},
      {S_IFREG | 0, "----------"},
  };
  for (const auto& c : cases) EXPECT_EQ(scan_listing::mode_text(c.mode), c.text) << c.mode;
}

// Relies on the machine having no user or group with the number 54321, and on group 0 being called
// root, as is usual on Linux.
TEST(Attributes, OwnersWithoutANameAreNumbers) {
  scan_listing::OwnerNames names;
  EXPECT_EQ(names.user(0), "root");
  EXPECT_EQ(names.group(0), "root");
  EXPECT_EQ(names.user(54321), "54321");
  EXPECT_EQ(names.group(54321), "54321");
}

// A tree scanned with --attributes, made into a reference, changed by chmod (and, as root, by
// chown), and scanned again: driftdet changed names exactly those files, at 0 bytes dif.
class AttributeChanges : public ::testing::TestWithParam<bool> {};

// Runs once without and once with digests, since both kinds of line must carry the attributes.
TEST_P(AttributeChanges, ChmodAndChownAreExactlyTheChangedFiles) {
  const bool digest = GetParam();
  TempTree tree;
  for (const char* name : {"fstab", "motd", "passwd", "Long name.txt"}) tree.make_file(name, 4);
  tree.stamp_all();
  const scantree::Options options{.digest = digest, .attributes = true};
  ASSERT_EQ(tree.scan(options), 0);
  // The reference has to be made from the first listing, before anything is changed.
  ASSERT_EQ(driftdet(tree, {"create"}).status, 0);

  std::set<std::string> changed = {"fstab", "Long name.txt"};
  // chmod and chown move a file's ctime but not its mtime or content, so size and time stay the
  // same in the second listing.
  ASSERT_EQ(::chmod(tree.path("fstab").c_str(), 0777), 0);
  ASSERT_EQ(::chmod(tree.path("Long name.txt").c_str(), 04644), 0);
  if (::geteuid() == 0) {
    // An id of -1 leaves that half of the ownership alone, so one file changes only its user and
    // the next only its group.
    ASSERT_EQ(::lchown(tree.path("motd").c_str(), Nobody, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::lchown(tree.path("passwd").c_str(), static_cast<uid_t>(-1), Nobody), 0);
    changed.insert({"motd", "passwd"});
  }
  ASSERT_EQ(tree.scan(options), 0);
  const ParsedListing parsed = parse_listing(tree.read_listing(), digest);
  ASSERT_EQ(parsed.directories.size(), 1u);
  for (const ListedFile& f : parsed.directories[0].files) {
    // motd and passwd keep their mode even after the chown. The comma in the check below makes
    // sure the mode ends there.
    const std::string mode = f.long_name == "fstab"           ? "-rwxrwxrwx"
                             : f.long_name == "Long name.txt" ? "-rwSr--r--"
                                                              : "-rw-r--r--";
    EXPECT_TRUE(f.attributes.starts_with(mode + ",")) << f.long_name << " " << f.attributes;
  }
  const auto names = names_by_key(parsed.directories[0]);
  const Result result = driftdet(tree, {"changed", "DD1.REF", "DIR_FILS.LST"});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_EQ(reported_files(result.out, names), changed);
  for (const std::string& line : split_lines(result.out)) {
    // Report lines about a file begin with its 13-character key; other lines are passed over.
    if (names.contains(line.substr(0, 13))) {
      EXPECT_TRUE(line.ends_with(" 0 bytes dif")) << line;  // the report drops the full stop
    }
  }
  // No name was added or removed, so neither command may find anything.
  for (const char* command : {"new", "missing"}) {
    const Result r = driftdet(tree, {command, "DD1.REF", "DIR_FILS.LST"});
    EXPECT_EQ(r.status, 0) << command << ": " << r.out;
  }
  // Stands last so that the chmod part has been checked in full before the test is marked as
  // skipped.
  if (::geteuid() != 0) GTEST_SKIP() << "the chown part needs root";
}

INSTANTIATE_TEST_SUITE_P(AloneAndWithDigests, AttributeChanges, ::testing::Bool());

}  // namespace
}  // namespace scantree_test
