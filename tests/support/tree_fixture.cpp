/*
 * Builds a directory tree, scans it in this process or through a child program, and takes the
 * resulting text apart. TempTree keeps the tree and the listings in sibling directories, so a
 * listing is not itself scanned. A test fills the tree first and calls stamp_all after that,
 * because adding an entry changes the time of its directory; then come scan and read_listing.
 * Failed checks go to the gtest test that is running.
 */
#include "support/tree_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "scantree/scantree.h"

namespace scantree_test {

LineKind classify(std::string_view line) {
  // The zero fill supplies the zero behind the text, and the LF goes after it: "abc" becomes a, b,
  // c, 0, LF. Text beyond LineTextLimit is cut off.
  std::array<std::uint8_t, listing::LineBufferBytes> buffer{};
  const std::size_t length = std::min(line.size(), listing::LineTextLimit);
  std::copy_n(line.begin(), length, buffer.begin());
  buffer[length + 1] = '\n';
  return listing::classify_line(buffer, false);
}

int compare_locations(std::string_view a, std::string_view b) {
  // The drive and colon are not compared: "C:\A" and "D:\A" give 0.
  for (std::size_t i = 2;; ++i) {
    const bool a_ended = i >= a.size();
    const bool b_ended = i >= b.size();
    if (a_ended || b_ended) return a_ended == b_ended ? 0 : (a_ended ? -1 : 1);
    if (a[i] == b[i]) continue;
    // The backslash goes first so that a subtree stays right behind its directory: "C:\A\X" sorts
    // before "C:\A-B", although '-' is the smaller byte.
    if (a[i] == '\\') return -1;
    if (b[i] == '\\') return 1;
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  }
}

TempTree::TempTree() {
  std::string pattern = (std::filesystem::temp_directory_path() / "scantree-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // The canonical path has no links in it. mkdtemp gives the directory mode 0700, which the chmod
  // opens for programs that run as another user.
  base_ = std::filesystem::canonical(pattern).string();
  ::chmod(base_.c_str(), 0755);
  root_ = base_ + "/tree";
  work_ = base_ + "/work";
  std::filesystem::create_directory(root_);
  std::filesystem::create_directory(work_);
}

TempTree::~TempTree() {
  std::error_code ignored;
  // Restore permissions a test may have taken away, so everything can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(
           base_, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // The mode has to be back before the next increment goes down into the directory. Links are
    // left out because chmod would follow them to their target.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      ::chmod(it->path().c_str(), 0755);
    }
  }
  std::filesystem::remove_all(base_, ignored);
}

void TempTree::make_dir(std::string_view relative) const {
  std::filesystem::create_directories(path(relative));
}

void TempTree::make_file(std::string_view relative, std::size_t size) const {
  const std::string p = path(relative);
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_GE(fd, 0) << p;
  if (size > 0) {
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
  }
  ::close(fd);
}

void TempTree::stamp_all(std::int64_t seconds) const {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  // The iterator does not give root_ itself, so that is stamped separately after the loop.
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
    ::utimensat(AT_FDCWD, e.path().c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
  ::utimensat(AT_FDCWD, root_.c_str(), times, 0);
}

int TempTree::scan(scantree::Options options) const {
  options.directory = root_;
  options.output = listing_path();
  options.quiet = true;
  return scantree::run(options);
}

std::string TempTree::read_listing() const {
  return read_file(listing_path());
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lf = text.find('\n', at);
    if (lf == std::string::npos) {
      // The unended rest is reported but not returned.
      ADD_FAILURE() << "last line has no line end: " << text.substr(at);
      break;
    }
    EXPECT_TRUE(lf > at && text[lf - 1] == '\r') << "line without CR LF at byte " << at;
    std::string line = text.substr(at, lf - at);
    // The check above does not stop the function, so the CR may be absent here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_EQ(line.find('\r'), std::string::npos) << "CR inside a line: " << line;
    lines.push_back(std::move(line));
    at = lf + 1;
  }
  return lines;
}

void expect_same_but_digests(const std::string& digested, const std::string& plain) {
  const std::vector<std::string> lines = split_lines(digested);
  const std::vector<std::string> plain_lines = split_lines(plain);
  ASSERT_EQ(lines.size(), plain_lines.size());
  // The last line, with the free space, is left out. Adding 1 to i instead of subtracting 1 from
  // size() keeps an empty listing from wrapping around.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    std::string line = lines[i];
    if (classify(line) == LineKind::FileEntry) {
      // Removes column 43 and the digest from column 44 up to the next blank. A digest of 16
      // digits ends at column 59, so 17 characters go; a "-" takes 2 with it. When no blank
      // follows, min turns npos into the line's end.
      line.erase(43, std::min(line.find(' ', 44), line.size()) - 43);
    }
    if (line != plain_lines[i]) {
      ADD_FAILURE() << "line " << i << ": " << lines[i] << "\nwithout digests: " << plain_lines[i];
      break;
    }
  }
}

std::vector<std::string> walk_order(const std::string& root, const std::set<std::string>& skip) {
  std::vector<std::string> order{root};
  // Paths are compared as text, so an entry of skip must be spelled the way root and the names
  // below it are joined here.
  if (skip.contains(root)) return order;
  std::vector<std::string> below;
  for (const auto& e : std::filesystem::directory_iterator(root)) {
    // is_directory follows links, so a link to a directory has to be excluded by itself.
    if (e.is_directory() && !e.is_symlink()) below.push_back(e.path().filename().string());
  }
  std::sort(below.begin(), below.end());
  for (const std::string& name : below) {
    const std::vector<std::string> subtree = walk_order(root + "/" + name, skip);
    order.insert(order.end(), subtree.begin(), subtree.end());
  }
  return order;
}

std::string location_of(std::string_view host_path) {
  std::string location = "C:";
  for (char c : host_path) location.push_back(c == '/' ? '\\' : c);
  // Only an empty path needs this; "/" has already become "C:\".
  if (location == "C:") location += "\\";
  return location;
}

std::string read_file(const std::string& path) {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

pid_t start_program(const char* binary, const std::vector<std::string>& args,
                    const std::string& cwd, const std::string& out, const std::string& err,
                    bool drop_root) {
  constexpr uid_t Nobody = 65534;
  const pid_t pid = ::fork();
  // The child leaves only through execv or _exit, so it never returns into the test code. Status
  // 126 means that its set-up failed, 127 that the program could not be started.
  if (pid == 0) {
    // Opened before the chdir and the change of user: relative names still refer to the caller's
    // directory, and root's rights still apply.
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(o, 1);
    ::dup2(e, 2);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    // The group goes first, because after setuid the process may no longer change it.
    if (drop_root && ::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
      ::_exit(126);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(binary, argv.data());
    ::_exit(127);
  }
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Exit status 3 gives 3, and an end by SIGKILL gives -9.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

Result run_program(const char* binary, const std::vector<std::string>& args, const std::string& cwd,
                   const std::string& scratch, bool drop_root) {
  // The names are fixed, so runs at the same time need different scratch directories. With files,
  // unlike pipes, the program cannot block on output nobody reads before it ends.
  const std::string out = scratch + "/stdout";
  const std::string err = scratch + "/stderr";
  Result r;
  r.status = wait_for(start_program(binary, args, cwd, out, err, drop_root));
  r.out = read_file(out);
  r.err = read_file(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

}  // namespace scantree_test
