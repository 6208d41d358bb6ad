// Content digests: what one file's digest is made of and when it is refused, and the listing
// with digests, whose lines come in exactly the order of the listing without them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>

#include "scan_digest/file_digest.h"
#include "scan_listing/listing_lines.h"
#include "support/tree_fixture.h"

namespace scantree_test {
namespace {

using scan_digest::DigestOutcome;
using scan_digest::FileHasher;
using scan_digest::ListedFile;
using Status = DigestOutcome::Status;

// Takes the length from the digest itself, so the text needs no terminating null.
std::string text_of(const scan_digest::DigestText& digest) {
  return std::string(digest.data(), digest.size());
}

// A new hasher for each call keeps the expected digests independent of whatever the hasher under
// test has already processed.
std::string digest_of(std::string_view bytes) {
  FileHasher hasher;
  return text_of(
      hasher.digest_of({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()}));
}

// Records what a listing would know of the path. lstat describes a symbolic link itself and not
// its target. The check is EXPECT because ASSERT can't be used in a function that returns a value;
// if lstat fails, the test is marked as failed but goes on with the zeroed record.
ListedFile listed(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return {.device = st.st_dev,
          .inode = st.st_ino,
          .size = static_cast<std::uint64_t>(st.st_size),
          .mtime = st.st_mtim,
          .symbolic_link = S_ISLNK(st.st_mode)};
}

TEST(FileDigest, FirstSixteenHexDigitsOfTheSha256) {
  EXPECT_EQ(digest_of(""), "e3b0c44298fc1c14");
  EXPECT_EQ(digest_of("abc"), "ba7816bf8f01cfea");
}

// Each case makes the file "f", notes what a listing would record of it, perhaps changes it
// afterwards, and says what its digest must then be.
TEST(FileDigest, OnlyTheFileListedInTheStateListedIsDigested) {
  TempTree tree;
  const std::string dir = tree.root();
  const std::string f = tree.path("f");
  std::string big(3 * 256 * 1024 + 17, '\0');  // over several reads
  // The pattern repeats every 251 bytes, which doesn't divide 256 KiB: the second 256 KiB starts
  // 100 bytes into the pattern. A piece that was skipped, repeated or swapped would therefore
  // change the digest.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  const struct {
    const char* what;
    // Runs when its case comes up in the loop and not while the table is built, because every case
    // uses the same path.
    std::function<ListedFile()> prepare;
    Status status;
    std::string digest;  // when Done
    int error = 0;       // when Unreadable
  } cases[] = {
      {"a file",
       [&] {
         write_file(f, "abc");
         return listed(f);
       },
       Status::Done, digest_of("abc")},
      {"a large file",
       [&] {
         write_file(f, big);
         return listed(f);
       },
       Status::Done, digest_of(big)},
      {"an empty file",
       [&] {
         write_file(f, "");
         return listed(f);
       },
       Status::Done, digest_of("")},
      {"a link: its target name",
       [&] {
         ::symlink("some/target", f.c_str());
         // Nothing named "some/target" exists in the tree, so the expected digest can only come
         // from the text stored in the link.
         return listed(f);
       },
       Status::Done, digest_of("some/target")},
      {"grown since it was listed",
       [&] {
         write_file(f, "abc");
         const ListedFile before = listed(f);
         // The size goes from 3 to 4 bytes, so the change shows even if both writes happen to get
         // the same timestamp.
         write_file(f, "abcd");
         return before;
       },
       Status::Changed},
      {"replaced by another file of the same size and time",
       [&] {
         write_file(f, "abc");
         const ListedFile before = listed(f);
         // The second file is made while the first still exists, so the two can't have the same
         // inode number.
         write_file(tree.path("other"), "xyz");
         // Copies the recorded time down to the nanosecond. With equal size and time, the inode is
         // the one recorded value left to tell the files apart.
         const timespec times[2] = {before.mtime, before.mtime};
         ::utimensat(AT_FDCWD, tree.path("other").c_str(), times, 0);
         std::filesystem::rename(tree.path("other"), f);
         return before;
       },
       Status::Changed},
      {"a link in the file's place",
       [&] {
         write_file(f, "abc");
         const ListedFile before = listed(f);
         // The new link leads nowhere. The answer must still be Changed, not the ENOENT that
         // following the link would give.
         std::filesystem::remove(f);
         ::symlink("target", f.c_str());
         return before;
       },
       Status::Changed},
      {"a FIFO in the file's place (nothing blocks)",
       [&] {
         write_file(f, "abc");
         const ListedFile before = listed(f);
         // An ordinary open of a FIFO for reading waits for a writer, and none comes here, so a
         // digest that opened it that way would hang the test.
         std::filesystem::remove(f);
         ::mkfifo(f.c_str(), 0644);
         return before;
       },
       Status::Changed},
      {"gone",
       [&] {
         write_file(f, "abc");
         const ListedFile before = listed(f);
         std::filesystem::remove(f);
         return before;
       },
       Status::Unreadable, "", ENOENT},
  };
  // One hasher takes the cases in turn, so anything left over from the large file would show in
  // the digest of the empty file after it.
  FileHasher hasher;
  const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir_fd, 0);
  std::atomic<std::uint64_t> hashed{0};
  const std::atomic<bool> cancelled{false};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, since symlink and mkfifo fail on a name that exists.
    // Removing a missing name is no error, which covers the first case.
    std::filesystem::remove(f);
    const ListedFile before = c.prepare();
    // The counter runs on through all cases, so each one is measured by its difference.
    const std::uint64_t hashed_before = hashed;
    const DigestOutcome outcome = hasher.digest(dir_fd, "f", before, hashed, cancelled);
    EXPECT_EQ(outcome.status, c.status);
    if (c.status == Status::Done) {
      EXPECT_EQ(text_of(outcome.text), c.digest);
      if (!before.symbolic_link) {
        // The count grows by the bytes of content: 3 for "abc", 786,449 for the large file, 0 for
        // the empty one. Links are left out of this check.
        EXPECT_EQ(hashed - hashed_before, before.size);
      }
    }
    if (c.status == Status::Unreadable) {
      EXPECT_EQ(outcome.error, c.error);
    }
  }
  ::close(dir_fd);
}

TEST(DigestListing, SameLinesInTheSameOrderWithADigestEach) {
  TempTree tree;
  // More files and directories than the digests wait for at a time, with long names and
  // special files between them.
  std::map<std::string, std::string> content;  // by path
  for (int d = 0; d < 90; ++d) {
    const std::string dir = "dir " + std::to_string(d);
    tree.make_dir(dir);
    for (int f = 0; f < 30; ++f) {
      const std::string path = dir + "/file number " + std::to_string(f) + ".txt";
      // The content contains the file's own path, so a digest written on another file's line can't
      // match.
      content[path] = "content of " + path;
      write_file(tree.path(path), content[path]);
    }
  }
  ASSERT_EQ(::mkfifo(tree.path("dir 7/a fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("dir 3", tree.path("a link").c_str()), 0);
  tree.make_file("empty");
  // A directory so large that the listing's writer makes its lines from its entries, in pieces,
  // with a fifo among them.
  tree.make_dir("many");
  for (int f = 0; f < 35'000; ++f) {
    const std::string path = "many/f " + std::to_string(f);
    // Picks 0, 997, 1994 and so on up to 34,895, which gives 36 files with content scattered among
    // the empty ones.
    if (f % 997 == 0) {
      content[path] = "content of " + path;
      write_file(tree.path(path), content[path]);
    } else {
      tree.make_file(path);
    }
  }
  ASSERT_EQ(::mkfifo(tree.path("many/a fifo").c_str(), 0644), 0);
  ASSERT_EQ(tree.scan(), 0);
  const std::string plain = tree.read_listing();
  ASSERT_EQ(tree.scan({.digest = true}), 0);
  const std::string digested = tree.read_listing();

  const ParsedListing without = parse_listing(plain);
  const ParsedListing with = parse_listing(digested, /*digests=*/true);
  // The loops below index both listings in step, so the counts have to agree first.
  ASSERT_EQ(with.directories.size(), without.directories.size());
  const std::string root = location_of(tree.root());
  std::size_t checked = 0;
  for (std::size_t d = 0; d < with.directories.size(); ++d) {
    const ListedDirectory& a = without.directories[d];
    const ListedDirectory& b = with.directories[d];
    EXPECT_EQ(b.location, a.location);
    ASSERT_EQ(b.files.size(), a.files.size()) << a.location;
    // Turns a location back into a path relative to the root: "\dir 7" below the root becomes "dir
    // 7/", and the root itself stays empty. Dropping the first separator is enough because the
    // directories here are one level deep.
    std::string below = b.location.substr(root.size());
    if (!below.empty()) below = below.substr(1) + "/";
    for (std::size_t i = 0; i < a.files.size(); ++i) {
      EXPECT_EQ(b.files[i].key, a.files[i].key);
      EXPECT_EQ(b.files[i].long_name, a.files[i].long_name);
      const std::string path = below + b.files[i].long_name;
      const std::string& digest = b.files[i].digest;
      // Asking with contains first keeps the [] below from adding entries, which would spoil the
      // final count.
      if (content.contains(path)) {
        EXPECT_EQ(digest, digest_of(content[path])) << path;
        ++checked;
      } else if (path == "a link") {
        EXPECT_EQ(digest, digest_of("dir 3"));
      } else if (path == "dir 7/a fifo" || path == "many/a fifo") {
        EXPECT_EQ(digest, "-");  // no content, and no warning: the scan answered 0
      } else {
        // What is left must be the top-level file "empty" or one of the files without content in
        // "many".
        if (!path.starts_with("many/")) {
          EXPECT_EQ(path, "empty");
        }
        EXPECT_EQ(digest, digest_of(""));
      }
    }
  }
  // Shows that no file with content was passed over: 90 times 30 plus 36, or 2,736 in all.
  EXPECT_EQ(checked, content.size());
  // Apart from the digests the two listings are the same lines.
  expect_same_but_digests(digested, plain);
}

}  // namespace
}  // namespace scantree_test
