/*
 * Checks single listing lines character by character, with no tree on disk. Two small helpers
 * build keys and stamps in their fixed-width form, and the append functions add finished lines to
 * the end of a string, so several calls build up a block and the string must be cleared between
 * cases. The expected texts fix the columns: key from 0, size ending at 25, date at 27. The last
 * test sets the time zone for the whole process and unsets it when done.
 */
#include "scan_listing/listing_lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace scan_listing {
namespace {

// Pads with blanks and cuts what is too long. The text must already be in columns, as in "COMMAND
// COM".
scan_names::ShortKey key_of(std::string_view text) {
  scan_names::ShortKey key;
  key.fill(' ');
  for (std::size_t i = 0; i < text.size() && i < key.size(); ++i) key[i] = text[i];
  return key;
}

// The date fills its field from the left, the time is set against the right edge: "6:22a" becomes
// "   6:22a". Neither copy checks lengths, so both texts must fit their fields.
DosStamp stamp(std::string_view date, std::string_view time) {
  DosStamp s{};
  std::copy(date.begin(), date.end(), s.date.begin());
  s.time.fill(' ');
  std::copy(time.begin(), time.end(), s.time.end() - static_cast<long>(time.size()));
  return s;
}

TEST(ListingLines, FileLineAsInTheWorkedExample) {
  std::string out;
  append_file_line(out, key_of("COMMAND  COM"), 54645, stamp("05-31-94", "6:22a"), "");
  append_file_line(out, key_of("CONFIG   SYS"), 412, stamp("11-02-98", "12:40p"), "");
  append_file_line(out, key_of("ANNUAL~1 DOC"), 1024, stamp("07-04-98", "3:15p"),
                   "Annual report.doc");
  EXPECT_EQ(out,
            "COMMAND  COM        54,645 05-31-94   6:22a\r\n"
            "CONFIG   SYS           412 11-02-98  12:40p\r\n"
            "ANNUAL~1 DOC         1,024 07-04-98   3:15p Annual report.doc\r\n");
}

// Commas are used while the result fits in 13 characters. 10,000,000,000 would need 14 with them
// and is written plain; beyond 13 digits the field shows all nines and fits becomes false.
TEST(ListingLines, SizeFieldGroupedThenPlainThenCapped) {
  struct Case {
    std::uint64_t size;
    std::string_view field;
    bool fits;
  };
  const Case cases[] = {
      {0, "0", true},
      {999, "999", true},
      {1000, "1,000", true},
      {9'999'999'999, "9,999,999,999", true},  // 13 characters: the whole field
      {10'000'000'000, "10000000000", true},
      {9'999'999'999'999, "9999999999999", true},
      {10'000'000'000'000, "9999999999999", false},
      {UINT64_MAX, "9999999999999", false},
  };
  for (const Case& c : cases) {
    bool fits = true;
    EXPECT_EQ(size_field(c.size, &fits), c.field) << c.size;
    EXPECT_EQ(fits, c.fits) << c.size;
    std::string line;
    append_file_line(line, key_of("A"), c.size, stamp("01-01-24", "1:00a"), "");
    EXPECT_EQ(line[12], ' ');
    // The field is right-aligned to end at column 25, so "1,000" starts at column 21.
    EXPECT_EQ(line.substr(26 - c.field.size(), c.field.size()), c.field);
    EXPECT_EQ(line[26], ' ');
    EXPECT_EQ(line.substr(27, 8), "01-01-24");
  }
}

TEST(ListingLines, LongNamesAreCutToTheLongestLine) {
  std::string out;
  append_file_line(out, key_of("AB1234~1"), 1, stamp("01-01-24", "1:00a"), std::string(255, 'x'));
  // The limit does not count the two characters of the line end.
  EXPECT_EQ(out.size(), MaxLineLength + 2);
  EXPECT_EQ(out.substr(MaxLineLength), "\r\n");
  out.clear();
  append_directory_line(out, key_of("AB1234~1"), stamp("01-01-24", "1:00a"), std::string(255, 'x'));
  EXPECT_EQ(out.size(), MaxLineLength + 2);
  // With a digest the name is cut shorter, by the same amount whether the digest is there.
  out.clear();
  append_digested_file_line(out, key_of("AB1234~1"), 1, stamp("01-01-24", "1:00a"),
                            "0123456789abcdef", std::string(255, 'x'));
  EXPECT_EQ(out.size(), MaxLineLength + 2);
  // A blank, sixteen digits and a blank make 18 characters.
  EXPECT_EQ(out.substr(DigestColumn - 1, 18), " 0123456789abcdef ");
  std::string unread;
  append_digested_file_line(unread, key_of("AB1234~1"), 1, stamp("01-01-24", "1:00a"), "-",
                            std::string(255, 'x'));
  EXPECT_EQ(unread.substr(DigestColumn - 1, 3), " - ");
  // The name starts 2 columns after the start of "-" but 17 after the start of a full digest.
  // Equal remainders show that both names were cut at the same length, though the line with "-" is
  // 15 characters shorter.
  EXPECT_EQ(unread.substr(DigestColumn + 2), out.substr(DigestColumn + 17));
}

TEST(ListingLines, CountLinesAlwaysBeginWithABlank) {
  std::string out;
  append_totals_line(out, 2, 55057);
  EXPECT_EQ(out, "        2 file(s)         55,057 bytes\r\n");
  out.clear();
  // The count has twelve digits, far more than its usual column holds, and a blank must still come
  // first.
  append_totals_line(out, 123'456'789'012, 1);
  EXPECT_EQ(out[0], ' ');
  out.clear();
  append_free_line(out, 211304448);
  EXPECT_EQ(out, "                     211,304,448 bytes free\r\n");
  out.clear();
  append_free_line(out, UINT64_MAX);
  EXPECT_EQ(out[0], ' ');
}

// The mark starts at column 15, and the blanks after it bring the date to column 27, as in file
// lines.
TEST(ListingLines, DirectoryAndDotLinesHaveTheirMarkInTheSizeColumns) {
  std::string out;
  append_dot_line(out, ".", stamp("03-14-98", "9:05a"));
  append_dot_line(out, "..", stamp("03-14-98", "9:05a"));
  append_directory_line(out, key_of("DOS"), stamp("03-14-98", "9:05a"), "");
  EXPECT_EQ(out,
            ".              <DIR>       03-14-98   9:05a\r\n"
            "..             <DIR>       03-14-98   9:05a\r\n"
            "DOS            <DIR>       03-14-98   9:05a\r\n");
}

TEST(ListingLines, TimesInLocalTwelveHourForm) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  struct Case {
    std::int64_t seconds;
    std::string_view date;
    std::string_view time;
  };
  // Noon is 12:00p and midnight 12:00a, times before 1970 count backwards, and 2100 shows as year
  // 00. Seconds are dropped, not rounded: 2049 is 0:34:09 and gives 12:34a.
  const Case cases[] = {
      {1710407100, "03-14-24", "   9:05a"},  // 09:05
      {1710417600, "03-14-24", "  12:00p"},  // noon
      {1710374400, "03-14-24", "  12:00a"},  // midnight
      {1710457140, "03-14-24", "  10:59p"},  // 22:59
      {0, "01-01-70", "  12:00a"},
      {-86400, "12-31-69", "  12:00a"},
      {4102444800, "01-01-00", "  12:00a"},  // 2100
      // Seconds that share a place in the cache of converted seconds.
      {1, "01-01-70", "  12:00a"},
      {2049, "01-01-70", "  12:34a"},
      {-1, "12-31-69", "  11:59p"},
  };
  LocalTimeCache cache;
  // The first pass fills the cache and the second asks again. Since 1 and 2049 push each other out
  // of their shared place, a cache that looked only at the place and not at the second would
  // return the wrong text.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      const DosStamp s = make_dos_stamp(c.seconds);
      EXPECT_EQ(std::string_view(s.date.data(), 8), c.date) << c.seconds;
      EXPECT_EQ(std::string_view(s.time.data(), 8), c.time) << c.seconds;
      const DosStamp& cached = cache.stamp(c.seconds);
      EXPECT_EQ(std::string_view(cached.date.data(), 8), c.date) << c.seconds;
      EXPECT_EQ(std::string_view(cached.time.data(), 8), c.time) << c.seconds;
    }
  }
  ::setenv("TZ", "America/New_York", 1);
  ::tzset();
  // Converted directly, because the cache above still holds texts made for UTC.
  const DosStamp ny = make_dos_stamp(1710407100);  // 05:05 EDT
  EXPECT_EQ(std::string_view(ny.time.data(), 8), "   5:05a");
  ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace scan_listing
