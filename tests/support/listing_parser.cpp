/*
 * Reads a directory listing back into directories and files and checks its format line by line on
 * the way. parse_listing walks the lines with one index, while the small helpers match and convert
 * single fields. Format errors are mostly recorded as test failures that don't stop the parse, so
 * one bad line can lead to several messages. The parsed directories then feed key_of and
 * names_by_key, and reported_files uses such a key map to turn the lines of a report into file
 * names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "cp437/listing_fields.h"
#include "scan_names/short_name.h"
#include "support/tree_fixture.h"

namespace scantree_test {
namespace {

// Matches `text` against `pattern`, where '9' stands for a digit, 'H' for a hex digit, '#' for
// one or more digits and commas, '_' for one or more blanks; every other character for itself.
bool matches(std::string_view text, std::string_view pattern) {
  // Walks the text once without going back: # and _ take as long a run as they can and fail on an
  // empty one. A 9 right after # can therefore never match, since # has taken the digits.
  std::size_t t = 0;
  for (char p : pattern) {
    if (p == '#' || p == '_') {
      const std::size_t start = t;
      while (t < text.size() &&
             (p == '#' ? (std::isdigit(static_cast<unsigned char>(text[t])) || text[t] == ',')
                       : text[t] == ' ')) {
        ++t;
      }
      if (t == start) return false;
      continue;
    }
    if (t >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[t++]);
    if (p == '9'   ? !std::isdigit(c)
        : p == 'H' ? !(std::isdigit(c) || (c >= 'A' && c <= 'F'))
                   : c != p) {
      return false;
    }
  }
  return t == text.size();
}

// Drops the commas without checking where they stand: 55,057 gives 55057. A wrong character fails
// the test but the loop goes on; empty text gives 0.
std::uint64_t parse_grouped(std::string_view text) {
  std::uint64_t value = 0;
  for (char c : text) {
    if (c == ',') continue;
    EXPECT_TRUE(c >= '0' && c <= '9') << "in number " << text;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// "        2 file(s)         55,057 bytes": count and bytes.
std::pair<std::uint64_t, std::uint64_t> parse_count_line(const std::string& line) {
  // The positions found below are used unchecked, so a line of another form has to return here.
  const bool ok = matches(line, "_# file(s)_# bytes");
  EXPECT_TRUE(ok) << "not a totals line: " << line;
  if (!ok) return {0, 0};
  const std::string count = trim(line.substr(0, line.find(" file(s)")));
  // Skips the 8 characters of " file(s)"; the 6 taken off the end of the line are " bytes".
  const auto bytes_start = line.find(" file(s)") + 8;
  const std::string bytes = trim(line.substr(bytes_start, line.size() - 6 - bytes_start));
  return {parse_grouped(count), parse_grouped(bytes)};
}

void check_stamp(const std::string& line) {
  // The date fills columns 27 to 34 and the time 35 to 42. A shorter line ends this function only;
  // the caller goes on parsing.
  ASSERT_GE(line.size(), 43u) << line;
  EXPECT_TRUE(matches(line.substr(27, 8), "99-99-99")) << line;
  // In the last two patterns the 1 stands for itself, so an hour such as 23 fails.
  const std::string time = line.substr(35, 8);
  EXPECT_TRUE(matches(time, "   9:99a") || matches(time, "   9:99p") || matches(time, "  19:99a") ||
              matches(time, "  19:99p"))
      << line;
  if (line.size() > 43) {
    EXPECT_EQ(line[43], ' ') << line;
    EXPECT_GT(line.size(), 44u) << line;
  }
}

}  // namespace

ParsedListing parse_listing(const std::string& text, bool digests) {
  ParsedListing parsed;
  const std::vector<std::string> lines = split_lines(text);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 298u) << line;
    for (unsigned char c : line) {
      EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "control byte " << int(c) << " in " << line;
    }
  }
  std::size_t i = 0;
  // Moves the index i, which the loops below also use to look ahead. Past the end it records a
  // failure and returns an empty line, so callers need no check. The references stay valid because
  // lines never changes.
  auto next = [&]() -> const std::string& {
    static const std::string none;
    if (i >= lines.size()) {
      ADD_FAILURE() << "listing ends early";
      return none;
    }
    return lines[i++];
  };
  auto expect_kind = [](const std::string& line, LineKind kind) {
    EXPECT_EQ(classify(line), kind) << line;
  };

  const std::string& volume = next();
  EXPECT_TRUE(volume.starts_with(" Volume in drive C ")) << volume;
  const std::string& serial = next();
  EXPECT_TRUE(matches(serial, " Volume Serial Number is HHHH-HHHH")) << serial;
  EXPECT_EQ(next(), "");
  expect_kind(volume, LineKind::Skip);
  expect_kind(serial, LineKind::Skip);

  while (i < lines.size() && lines[i].starts_with("Directory of ")) {
    ListedDirectory dir;
    const std::string& heading = next();
    expect_kind(heading, LineKind::LocationHeader);
    dir.location = heading.substr(13);
    EXPECT_TRUE(dir.location.starts_with("C:\\")) << heading;
    if (!parsed.directories.empty()) {
      // Below zero, not equal to it: the same location twice fails too.
      EXPECT_LT(compare_locations(parsed.directories.back().location, dir.location), 0)
          << parsed.directories.back().location << " before " << dir.location;
    }
    EXPECT_EQ(next(), "");
    if (dir.location != "C:\\") {
      const std::string& dot = next();
      const std::string& dotdot = next();
      EXPECT_TRUE(dot.starts_with(".              <DIR>       ")) << dot;
      EXPECT_TRUE(dotdot.starts_with("..             <DIR>       ")) << dotdot;
      expect_kind(dot, LineKind::Skip);
      expect_kind(dotdot, LineKind::Skip);
    }
    // Subdirectories are told from files by <DIR> in columns 13 to 19, where a file line has its
    // size. They must come before the files; one found later is checked as a file line and fails.
    while (i < lines.size() && lines[i].size() > 19 && lines[i].substr(13, 7) == "  <DIR>") {
      const std::string& line = next();
      expect_kind(line, LineKind::Skip);
      check_stamp(line);
      dir.subdirectory_lines.push_back(line);
    }
    std::uint64_t bytes = 0;
    while (i < lines.size() && !lines[i].empty() && lines[i][0] != ' ') {
      const std::string& line = next();
      expect_kind(line, LineKind::FileEntry);
      ListedFile file;
      // Columns 0 to 7 hold the name and 9 to 11 the extension, with blanks at 8 and 12:
      // README.TXT is "README   TXT ".
      file.key = line.substr(0, 13);
      EXPECT_NE(file.key[0], ' ') << line;
      EXPECT_EQ(file.key[8], ' ') << line;
      EXPECT_EQ(file.key[12], ' ') << line;
      EXPECT_EQ(line[26], ' ') << line;
      file.size = parse_grouped(trim(line.substr(13, 13)));
      check_stamp(line);
      file.date = line.substr(27, 8);
      file.time = trim(line.substr(35, 8));
      std::size_t name_at = 44;
      if (digests) {
        // find gives npos when the digest ends the line; min turns that into the line length, so
        // name_at lands past the end and no name is read.
        const auto end = std::min(line.find(' ', 44), line.size());
        file.digest = line.substr(44, end - 44);
        EXPECT_TRUE(file.digest == "-" ||
                    (file.digest.size() == 16 &&
                     file.digest.find_first_not_of("0123456789abcdef") == std::string::npos))
            << "digest: " << line;
        name_at = end + 1;
      }
      // A long name never takes the attributes' form: a word of that form is the field.
      if (line.size() > name_at) {
        const auto end = std::min(line.find(' ', name_at), line.size());
        if (cp437::is_attributes_field(line.substr(name_at, end - name_at))) {
          file.attributes = line.substr(name_at, end - name_at);
          name_at = end + 1;
        }
      }
      if (line.size() > name_at) file.long_name = line.substr(name_at);
      if (!dir.files.empty()) {
        EXPECT_LT(dir.files.back().key, file.key) << "key order: " << line;
      }
      bytes += file.size;
      dir.files.push_back(file);
    }
    const std::string& totals = next();
    expect_kind(totals, LineKind::Skip);
    const auto [count, sum] = parse_count_line(totals);
    EXPECT_EQ(count, dir.files.size()) << dir.location;
    EXPECT_EQ(sum, bytes) << dir.location;
    EXPECT_EQ(next(), "");
    // These sums add up the listing's own totals, compared above with the files read, and are
    // checked against the grand total below.
    parsed.total_files += count;
    parsed.total_bytes += sum;
    parsed.directories.push_back(std::move(dir));
  }
  const std::string& total_heading = next();
  EXPECT_EQ(total_heading, "Total files listed:");
  expect_kind(total_heading, LineKind::Skip);
  const std::string& grand = next();
  expect_kind(grand, LineKind::Skip);
  const auto [count, sum] = parse_count_line(grand);
  EXPECT_EQ(count, parsed.total_files);
  EXPECT_EQ(sum, parsed.total_bytes);
  const std::string& free_line = next();
  expect_kind(free_line, LineKind::Skip);
  EXPECT_TRUE(matches(free_line, "_# bytes free")) << free_line;
  EXPECT_EQ(i, lines.size()) << "lines after the free-space line";
  return parsed;
}

// Tries the long names of all the files first and the short names after that, so a long name wins
// over an equal short one. The result is empty when nothing matches.
std::string key_of(const ListedDirectory& dir, std::string_view long_name) {
  for (const ListedFile& f : dir.files) {
    if (f.long_name == long_name) return f.key;
  }
  for (const ListedFile& f : dir.files) {
    std::string shown = trim(f.key.substr(0, 8));
    const std::string ext = trim(f.key.substr(9, 3));
    if (!ext.empty()) shown += "." + ext;
    if (f.long_name.empty() && shown == long_name) return f.key;
  }
  return {};
}

std::map<std::string, std::string> names_by_key(const ListedDirectory& dir) {
  std::map<std::string, std::string> names;
  for (const ListedFile& f : dir.files) {
    names[f.key] = f.long_name.empty() ? scan_names::dotted_83_name(f.key) : f.long_name;
  }
  return names;
}

// A line counts as a file when its first 13 characters are a key in names. Location lines are
// passed over first, and a name reported twice is in the set once.
std::set<std::string> reported_files(const std::string& report,
                                     const std::map<std::string, std::string>& names) {
  std::set<std::string> found;
  for (const std::string& line : split_lines(report)) {
    if (line.size() < 13 || line.starts_with("Old LOC ") || line.starts_with("C:\\")) continue;
    const auto it = names.find(line.substr(0, 13));
    if (it != names.end()) found.insert(it->second);  // else a title
  }
  return found;
}

Result driftdet(const TempTree& tree, const std::vector<std::string>& args) {
  return run_program(DRIFTDET_BINARY, args, tree.work(), tree.work() + "/..");
}

}  // namespace scantree_test
