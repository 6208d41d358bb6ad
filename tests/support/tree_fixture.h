// A temporary directory tree to scan, and the listing scantree writes for it.
#pragma once

#include <sys/types.h>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "listing/line_format.h"
#include "scantree/options.h"

namespace scantree_test {

// How DRIFTDET reads a listing line: its own classify_line on the line as its readers deliver
// it (text, zero, LF).
using LineKind = listing::LineKind;
LineKind classify(std::string_view line);

// DRIFTDET's order of Locations (compare_locations): from the third character on, a text that
// has ended sorts first, then a backslash before any other byte, then the smaller byte.
// Negative, zero or positive.
int compare_locations(std::string_view a, std::string_view b);

// The 2024-03-14 09:05:00 UTC stamp the fixtures give their files.
inline constexpr std::int64_t FixedTime = 1710407100;

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The tree to scan (inside the temporary directory) and a place for listings beside it.
  const std::string& root() const { return root_; }
  const std::string& work() const { return work_; }
  std::string path(std::string_view relative) const { return root_ + "/" + std::string(relative); }

  void make_dir(std::string_view relative) const;
  void make_file(std::string_view relative, std::size_t size = 0) const;
  // Sets the modification time of every entry of the tree (not following links).
  void stamp_all(std::int64_t seconds = FixedTime) const;

  // Runs scantree in this process on root() with --output work()/DIR_FILS.LST --quiet and the
  // other settings of `options`; returns the exit status.
  int scan(scantree::Options options = {}) const;
  std::string listing_path() const { return work_ + "/DIR_FILS.LST"; }
  std::string read_listing() const;

 private:
  std::string base_;
  std::string root_;
  std::string work_;
};

// The listing split at CR LF; fails the test when a line ends any other way.
std::vector<std::string> split_lines(const std::string& text);

// Checks that a listing with digests has the lines of one without them, but for the digests
// (and the free space, which moves between two scans).
void expect_same_but_digests(const std::string& digested, const std::string& plain);

// The directories below and with `root` in the order a listing gives them, walked one at a
// time: a directory, then the subtree of each of its sub-directories in byte order of their
// names (plain ASCII names, which a listing writes as they are). Links are not followed, and
// `skip` is listed but not entered.
std::vector<std::string> walk_order(const std::string& root,
                                    const std::set<std::string>& skip = {});

// "C:\tmp\x" for "/tmp/x".
std::string location_of(std::string_view host_path);

std::string read_file(const std::string& path);
void write_file(const std::string& path, std::string_view text);

// What a program run as a command left.
struct Result {
  int status = -1;  // exit status, or -signal
  std::string out;
  std::string err;
};

// Starts `binary` with `args` in `cwd`, its standard output and error into the files `out` and
// `err`; with `drop_root`, as root the program runs as nobody, so that file permissions apply.
pid_t start_program(const char* binary, const std::vector<std::string>& args,
                    const std::string& cwd, const std::string& out, const std::string& err,
                    bool drop_root = false);
// Its exit status, or minus the signal that ended it.
int wait_for(pid_t pid);
// Both, with what the program wrote; `scratch` holds the two files meanwhile.
Result run_program(const char* binary, const std::vector<std::string>& args, const std::string& cwd,
                   const std::string& scratch, bool drop_root = false);

}  // namespace scantree_test

namespace scantree_test {

struct ListedFile {
  std::string key;  // columns 0..12
  std::uint64_t size = 0;
  std::string date;        // MM-DD-YY
  std::string time;        // h:mma
  std::string long_name;   // after the time (and the digest), if any
  std::string digest;      // in a listing with digests: 16 hexadecimal digits or "-"
  std::string attributes;  // MODE,OWNER,GROUP, where the line carries them
};

struct ListedDirectory {
  std::string location;
  std::vector<std::string> subdirectory_lines;
  std::vector<ListedFile> files;
};

struct ParsedListing {
  std::vector<ListedDirectory> directories;
  std::uint64_t total_files = 0;
  std::uint64_t total_bytes = 0;
};

// Checks every line of a listing against the DIR/S layout and DRIFTDET's line rules (kinds,
// columns, totals, Location order, line length) and gives its content. With `digests`, every
// file line must carry one.
ParsedListing parse_listing(const std::string& text, bool digests = false);

// Key by long name (or by the key's own name form when none follows) for one Location.
std::string key_of(const ListedDirectory& dir, std::string_view long_name);

// The name of each key of one Location: the long name, or the key's own name form.
std::map<std::string, std::string> names_by_key(const ListedDirectory& dir);

// The files a DRIFTDET report names, by the keys its file lines start with.
std::set<std::string> reported_files(const std::string& report,
                                     const std::map<std::string, std::string>& names);

// DRIFTDET's command line `args` run in tree.work().
Result driftdet(const TempTree& tree, const std::vector<std::string>& args);

}  // namespace scantree_test
