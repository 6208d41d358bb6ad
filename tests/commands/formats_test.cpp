// The output formats on their own: the fields of a file line, host paths, JSON Lines and list
// lines, each for the shapes of line that listings and scantree write.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/file_line_fields.h"
#include "commands/host_path.h"
#include "commands/item_text.h"
#include "commands/json_lines.h"
#include "commands/list_lines.h"

namespace {

using commands::Text;
using compare::Change;
using compare::ItemType;

// Takes pointer and length, so a control byte or a code page 437 byte such as \x82 goes to the
// code under test as it stands, with no terminator looked for.
Text text(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Turns parsed bytes back into a string, so that fields can be joined with + and compared with
// literals in the expectations.
std::string str(Text t) {
  return {reinterpret_cast<const char*>(t.data()), t.size()};
}

// A file line in reference form: the key, the size ending in column 25, the date in 27..34,
// the time right-aligned in 36..41, then what scantree or DIR writes after it.
std::string file_line(std::string_view name, std::string_view ext, std::string_view size,
                      std::string_view date, std::string_view time, std::string_view rest = {}) {
  // Columns count from 0. For "COMMAND", "COM", "54,645" the name fills 0..7, a blank stands in 8,
  // the extension in 9..11, and the size is padded to end in 25.
  std::string line(name);
  // resize pads a short name but also cuts a long one, so a case must pass the 8.3 name here and
  // its long name in `rest`.
  line.resize(8, ' ');
  line += ' ';
  line += ext;
  line.resize(12, ' ');
  // The size may have at most 14 characters: the subtraction is unsigned and would wrap round to a
  // huge count. "54,645" has 6, so 8 blanks go before it.
  line.append(14 - size.size(), ' ');
  line += size;
  line += ' ';
  line += date;
  line += ' ';
  // The same limit holds for the time, with 6 characters: "6:22a" gets one blank and "12:40p"
  // none.
  line.append(6 - time.size(), ' ');
  line += time;
  // Nothing is put in between, so a case brings the blank that separates `rest` from the time.
  // With two blanks the second belongs to the long name, which is how the " lead" case works.
  line += rest;
  return line;
}

// Each case pairs a line with the fields it must give. The tokens after the time are optional but
// ordered: digest, then attributes, then the long name, which takes whatever is left, blanks
// included.
TEST(FileLineFieldsTest, FieldsAfterTheTime) {
  // Sixteen lower-case hexadecimal digits. The same digits in capitals are expected back as a long
  // name, so letter case decides what the token is.
  const std::string digest = "3f0c9e1d27ab4c56";
  const std::string mode = "-rw-r--r--,root,adm";
  struct Case {
    std::string line;
    // These are the expected values, in the same order that `fields_of` fills them, so a parsed
    // line and its expectation have one type and compare member by member.
    std::string name, extension;
    std::uint64_t size;
    std::string date, time;  // empty: none parsed
    std::string digest;
    // Optional rather than an empty string, so that a line without the field is told apart from a
    // field that is there but empty.
    std::optional<std::string> attributes;  // mode,owner,group joined again
    std::optional<std::string> long_name;
  };
  auto fields_of = [](const Case& c) {
    const commands::FileLineFields f = commands::parse_file_line(text(c.line));
    // Date and time start empty because the append functions add to what the string holds. A date
    // or time that could not be parsed therefore stays "", as the cases expect.
    Case got{c.line, str(f.name), str(f.extension), f.size, "", "", str(f.digest), {}, {}};
    if (f.date) commands::append_date(got.date, *f.date);
    if (f.time) commands::append_time(got.time, *f.time);
    if (f.attributes) {
      // Joins the three parts with the commas that scantree writes, so one comparison against
      // `mode` shows that the split lost nothing and put no part in another's place.
      got.attributes =
          str(f.attributes->mode) + "," + str(f.attributes->owner) + "," + str(f.attributes->group);
    }
    if (f.long_name) got.long_name = str(*f.long_name);
    return got;
  };
  // The dates hold both sides of the century rule: year 80 reads as 1980, 79 as 2079. The times
  // hold both twelves: 12:05a is 00:05 and 12:40p stays 12:40. Month 13, minute 60 and 13:00p give
  // no value, yet the name and size of those lines are still read. In the last case the four-digit
  // year pushes the time two columns to the right, and it must be found there too.
  for (const Case& c : std::vector<Case>{
           {file_line("COMMAND", "COM", "54,645", "05-31-94", "6:22a"),
            "COMMAND",
            "COM",
            54645,
            "1994-05-31",
            "06:22",
            "",
            {},
            {}},
           {file_line("CONFIG", "SYS", "412", "11-02-98", "12:40p"),
            "CONFIG",
            "SYS",
            412,
            "1998-11-02",
            "12:40",
            "",
            {},
            {}},
           {file_line("ANNUAL~1", "DOC", "1,024", "07-04-00", "12:05a", " Annual report.doc"),
            "ANNUAL~1",
            "DOC",
            1024,
            "2000-07-04",
            "00:05",
            "",
            {},
            "Annual report.doc"},
           {file_line("MAKEFILE", "", "0", "12-31-79", "11:59p", " Makefile"),
            "MAKEFILE",
            "",
            0,
            "2079-12-31",
            "23:59",
            "",
            {},
            "Makefile"},
           {file_line("BUDGET", "ODS", "18,432", "03-14-80", "9:05p", " " + digest),
            "BUDGET",
            "ODS",
            18432,
            "1980-03-14",
            "21:05",
            digest,
            {},
            {}},
           {file_line("FSTAB", "", "1,234", "01-01-26", "1:00a", " " + mode),
            "FSTAB",
            "",
            1234,
            "2026-01-01",
            "01:00",
            "",
            mode,
            {}},
           {file_line("MA2D73~2", "", "9", "01-01-26", "1:00a", " " + digest + " " + mode + " a b"),
            "MA2D73~2", "", 9, "2026-01-01", "01:00", digest, mode, "a b"},
           // A file scantree could not read carries "-" where its digest would be.
           {file_line("SHADOW", "", "1", "01-01-26", "1:00a", " - shadow"),
            "SHADOW",
            "",
            1,
            "2026-01-01",
            "01:00",
            "",
            {},
            "shadow"},
           // Tokens that only look like fields are the long name; so is a leading blank.
           {file_line("X", "", "1", "01-01-26", "1:00a", " 3F0C9E1D27AB4C56"),
            "X",
            "",
            1,
            "2026-01-01",
            "01:00",
            "",
            {},
            "3F0C9E1D27AB4C56"},
           {file_line("X", "", "1", "01-01-26", "1:00a", " -rw-r--r--,root"),
            "X",
            "",
            1,
            "2026-01-01",
            "01:00",
            "",
            {},
            "-rw-r--r--,root"},
           {file_line("X", "", "1", "01-01-26", "1:00a", " xrw-r--r--,a,b"),
            "X",
            "",
            1,
            "2026-01-01",
            "01:00",
            "",
            {},
            "xrw-r--r--,a,b"},
           {file_line("X", "", "1", "01-01-26", "1:00a", "  lead"),
            "X",
            "",
            1,
            "2026-01-01",
            "01:00",
            "",
            {},
            " lead"},
           // As listed, before compaction.
           {"ANNUAL~1 DOC         1,024  07-04-98   3:15p Annual report.doc",
            "ANNUAL~1",
            "DOC",
            1024,
            "1998-07-04",
            "15:15",
            "",
            {},
            "Annual report.doc"},
           // Lines no DIR writes: what cannot be read is left out, nothing is read past the end.
           {"SHORT    TXT", "SHORT", "TXT", 0, "", "", "", {}, {}},
           {file_line("X", "", "1", "13-01-26", "1:60a"), "X", "", 1, "", "", "", {}, {}},
           {file_line("X", "", "1", "1-1-2026", "13:00p"), "X", "", 1, "", "", "", {}, {}},
           {file_line("X", "", "1", "01-01-2026", "17:30"),
            "X",
            "",
            1,
            "2026-01-01",
            "17:30",
            "",
            {},
            {}},
       }) {
    // The checks below do not stop at a failure, so each one prints the line to show which case it
    // belongs to.
    const Case got = fields_of(c);
    EXPECT_EQ(got.name, c.name) << c.line;
    EXPECT_EQ(got.extension, c.extension) << c.line;
    EXPECT_EQ(got.size, c.size) << c.line;
    EXPECT_EQ(got.date, c.date) << c.line;
    EXPECT_EQ(got.time, c.time) << c.line;
    EXPECT_EQ(got.digest, c.digest) << c.line;
    EXPECT_EQ(got.attributes, c.attributes) << c.line;
    EXPECT_EQ(got.long_name, c.long_name) << c.line;
  }
}

// Drive C: in either letter case is the root of the host and gets slashes; other drives keep their
// letter and backslashes. A file takes its long name if it has one, otherwise NAME.EXT, with no
// dot when the extension is empty.
TEST(HostPathTest, LocationsAndFiles) {
  struct Case {
    std::string_view location;
    std::string line;  // empty for the location itself
    // `bare` is the path without an end separator, and also the expected path of a file. `listed`
    // has the separator and is left empty for files, where it is not checked.
    std::string_view bare, listed;
  };
  // A root already ends in its separator and must not get a second, so "C:\" gives "/" in both
  // forms. The bytes of a name pass unchanged: \x82 is not decoded at this stage, and the
  // backslash in "a\b" is part of the name, not a separator to turn round.
  for (const Case& c : std::vector<Case>{
           {"C:\\", "", "/", "/"},
           {"C:\\srv\\My Documents", "", "/srv/My Documents", "/srv/My Documents/"},
           {"c:\\etc", "", "/etc", "/etc/"},
           {"D:\\DATA", "", "D:\\DATA", "D:\\DATA\\"},
           {"D:\\", "", "D:\\", "D:\\"},
           {"C:\\", file_line("PASSWD", "", "1", "01-01-26", "1:00a", " passwd"), "/passwd", ""},
           {"C:\\srv\\My Documents",
            file_line("RSEACA~1", "TXT", "1", "01-01-26", "1:00a", " R\x82sum\x82.txt"),
            "/srv/My Documents/R\x82sum\x82.txt", ""},
           {"C:\\srv", file_line("A_B", "", "1", "01-01-26", "1:00a", " a\\b"), "/srv/a\\b", ""},
           {"C:\\DOS", file_line("EDIT", "COM", "413", "05-31-94", "6:22a"), "/DOS/EDIT.COM", ""},
           {"C:\\DOS", file_line("README", "", "413", "05-31-94", "6:22a"), "/DOS/README", ""},
           {"D:\\DATA", file_line("EDIT", "COM", "413", "05-31-94", "6:22a"), "D:\\DATA\\EDIT.COM",
            ""},
           {"D:\\", file_line("EDIT", "COM", "413", "05-31-94", "6:22a"), "D:\\EDIT.COM", ""},
       }) {
    std::string path;
    if (c.line.empty()) {
      commands::append_location_path(path, text(c.location), commands::PathEnd::Bare);
      EXPECT_EQ(path, c.bare) << c.location;
      // The path functions append. Without this the second result would follow the first, as
      // "/etc/etc/" for c:\etc.
      path.clear();
      commands::append_location_path(path, text(c.location), commands::PathEnd::Separator);
      EXPECT_EQ(path, c.listed) << c.location;
    } else {
      commands::append_file_path(path, text(c.location), commands::parse_file_line(text(c.line)));
      EXPECT_EQ(path, c.bare) << c.line;
    }
  }
}

// One item with the exact text that each format must give for it, without the line end, which the
// tests add.
struct ItemCase {
  Change change;
  ItemType type;
  // `older` and `newer` are whole file lines. A new file has no older one, a missing file no newer
  // one, and a location has neither.
  std::string location, older, newer;
  // Handed to the writers as it is, not worked out from the two lines, so a case must keep them in
  // step: 12,288 - 10,240 = 2048.
  std::int64_t size_difference = 0;
  std::string json, list;
};

// The order of the values here must follow the members of ReportedItem, since nothing names them.
compare::ReportedItem item_of(const ItemCase& c) {
  return {c.change, c.type, text(c.location), text(c.older), text(c.newer), c.size_difference};
}

// Both writers are tested on this one table, so a new case needs its JSON and its list text
// together.
const std::vector<ItemCase>& item_cases() {
  static const std::vector<ItemCase> cases{
      {Change::New, ItemType::File, "C:\\srv\\My Documents", "",
       file_line("RSEACA~1", "TXT", "10", "12-25-26", "10:37a", " R\x82sum\x82.txt"), 0,
       R"({"change":"new","type":"file","location":"C:\\srv\\My Documents",)"
       R"("path":"/srv/My Documents/Résumé.txt","name":"RSEACA~1.TXT","long_name":"Résumé.txt",)"
       R"("newer":{"size":10,"date":"2026-12-25","time":"10:37"}})",
       "new      2026-12-25 10:37               10                   /srv/My Documents/Résumé.txt"},
      {Change::Missing, ItemType::File, "C:\\srv",
       file_line("OLD", "LOG", "1,234", "12-20-26", "3:00a"), "", 0,
       R"({"change":"missing","type":"file","location":"C:\\srv","path":"/srv/OLD.LOG",)"
       R"("name":"OLD.LOG","long_name":null,"older":{"size":1234,"date":"2026-12-20","time":"03:00"}})",
       "missing  2026-12-20 03:00            1,234                   /srv/OLD.LOG"},
      {Change::Changed, ItemType::File, "C:\\srv",
       file_line("DATA", "DB", "10,240", "12-24-26", "11:00p",
                 " 0123456789abcdef -rw-r-----,root,adm data.db"),
       file_line("DATA", "DB", "12,288", "12-25-26", "9:00a",
                 " fedcba9876543210 -rw-rw----,root,adm data.db"),
       2048,
       R"({"change":"changed","type":"file","location":"C:\\srv","path":"/srv/data.db",)"
       R"("name":"DATA.DB","long_name":"data.db",)"
       R"("older":{"size":10240,"date":"2026-12-24","time":"23:00","digest":"0123456789abcdef",)"
       R"("mode":"-rw-r-----","owner":"root","group":"adm"},)"
       R"("newer":{"size":12288,"date":"2026-12-25","time":"09:00","digest":"fedcba9876543210",)"
       R"("mode":"-rw-rw----","owner":"root","group":"adm"},"size_difference":2048})",
       "changed  2026-12-25 09:00           12,288           +2,048  /srv/data.db"},
      {Change::Changed, ItemType::File, "C:\\", file_line("A", "", "1,000", "01-01-26", "1:00a"),
       file_line("A", "", "300", "01-02-26", "1:00a"), -700,
       R"({"change":"changed","type":"file","location":"C:\\","path":"/A","name":"A",)"
       R"("long_name":null,"older":{"size":1000,"date":"2026-01-01","time":"01:00"},)"
       R"("newer":{"size":300,"date":"2026-01-02","time":"01:00"},"size_difference":-700})",
       "changed  2026-01-02 01:00              300             -700  /A"},
      {Change::Changed, ItemType::File, "C:\\", file_line("A", "", "1", "01-01-26", "1:00a"),
       file_line("A", "", "1", "01-01-26", "2:00a"), 0,
       R"({"change":"changed","type":"file","location":"C:\\","path":"/A","name":"A",)"
       R"("long_name":null,"older":{"size":1,"date":"2026-01-01","time":"01:00"},)"
       R"("newer":{"size":1,"date":"2026-01-01","time":"02:00"},"size_difference":0})",
       "changed  2026-01-01 02:00                1                0  /A"},
      {Change::New, ItemType::Location, "C:\\srv\\New Folder", "", "", 0,
       R"({"change":"new","type":"location","location":"C:\\srv\\New Folder","path":"/srv/New Folder"})",
       "new                                                          /srv/New Folder/"},
      {Change::Missing, ItemType::Location, "C:\\", "", "", 0,
       R"({"change":"missing","type":"location","location":"C:\\","path":"/"})",
       "missing                                                      /"},
      // What a name can hold: quote, backslash, control bytes, {U+XXXX}, a raw byte.
      {Change::New, ItemType::File, "C:\\{U+65E5}\x01", "",
       file_line("X", "", "1", "01-01-26", "1:00a", " \"q\"\\\x1b[2J\x7F{U+672C}{U+DCFF}"), 0,
       R"({"change":"new","type":"file","location":"C:\\日\u0001","path":"/日\u0001/\"q\"\\\u001b[2J\u007f本\udcff",)"
       R"("name":"X","long_name":"\"q\"\\\u001b[2J\u007f本\udcff",)"
       R"("newer":{"size":1,"date":"2026-01-01","time":"01:00"}})",
       "new      2026-01-01 01:00                1                   /日?/\"q\"\\?[2J?本�"},
  };
  return cases;
}

TEST(JsonLinesTest, OneObjectPerItem) {
  // One writer serves all the cases, so anything it carried over from one item to the next would
  // show up as wrong text.
  commands::JsonLines writer;
  for (const ItemCase& c : item_cases()) {
    std::string out;
    writer.append(out, item_of(c));
    EXPECT_EQ(out, c.json + "\n");
  }
}

// Date, time and size come from the newer line, or from the older one when the file is missing:
// data.db shows 12,288, not 10,240. A location leaves those columns blank, which keeps its path in
// the same column as the others.
TEST(ListLinesTest, FixedColumnsAndThePathLast) {
  commands::ListLines writer;
  for (const ItemCase& c : item_cases()) {
    // A fresh string for each item, because the writer adds to the end of what it is given.
    std::string out;
    writer.append(out, item_of(c));
    EXPECT_EQ(out, c.list + "\n");
  }
}

}  // namespace
