// The growth walk over two arbitrary files: it ends with a failure or with rows that keep
// their rules (the top first and holding every file line of both, then drifted directories
// within the limits in their order), and both formats write what they should (one line per
// row, JSON in UTF-8 with no control character left raw).
//
// Input: two bytes giving the length of the older file (the rest is the newer one), a byte
// for -n (0 to 7) and one for -d (bit 3 on: every depth; else 0 to 7), then the two files.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/growth.h"
#include "commands/growth_format.h"
#include "commands/snapshot_reader.h"
#include "cp437/cp437.h"
#include "fuzz_support.h"

namespace {

using commands::GrowthRow;

std::uint64_t file_lines(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  FUZZ_CHECK(fd >= 0, "the file written can be opened");
  commands::SnapshotReader reader(fd);
  std::uint64_t lines = 0;
  for (auto item = reader.next(); item != commands::SnapshotReader::Item::End;
       item = reader.next()) {
    if (item == commands::SnapshotReader::Item::File) ++lines;
  }
  ::close(fd);
  return lines;
}

// Whether `a` may stand before `b`: a larger difference, or as large with as many drifted files.
bool in_order(const GrowthRow& a, const GrowthRow& b) {
  const std::uint64_t a_size = a.totals.difference_size();
  const std::uint64_t b_size = b.totals.difference_size();
  if (a_size != b_size) return a_size > b_size;
  return a.totals.drifted_files() >= b.totals.drifted_files();
}

void check_json(std::string_view json, std::size_t rows) {
  FUZZ_CHECK(static_cast<std::size_t>(std::count(json.begin(), json.end(), '\n')) == rows,
             "one JSON line per row");
  while (!json.empty()) {
    const cp437::Utf8Char c = cp437::decode_utf8(json);
    FUZZ_CHECK(c.status == cp437::Utf8Status::Valid, "JSON Lines are UTF-8");
    FUZZ_CHECK(c.code_point == '\n' || (c.code_point >= 0x20 && c.code_point != 0x7F &&
                                        (c.code_point < 0x80 || c.code_point > 0x9F)),
               "no control character stands raw in JSON");
    json.remove_prefix(c.length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::size_t older_length = in.byte() | std::size_t{in.byte()} << 8;
  commands::GrowthOptions options;
  options.top = in.byte() % 8;
  const std::uint8_t depth = in.byte();
  if ((depth & 8) == 0) options.depth = depth % 8;
  const auto older = in.bytes(older_length);
  const auto newer = in.rest();

  const fuzz::ScratchDir& dir = fuzz::ScratchDir::instance();
  dir.clear();
  dir.write("OLDER", older);
  dir.write("NEWER", newer);
  const std::string older_path = dir.path() + "/OLDER";
  const std::string newer_path = dir.path() + "/NEWER";
  const int older_fd = ::open(older_path.c_str(), O_RDONLY | O_CLOEXEC);
  const int newer_fd = ::open(newer_path.c_str(), O_RDONLY | O_CLOEXEC);
  FUZZ_CHECK(older_fd >= 0 && newer_fd >= 0, "the files written can be opened");
  const commands::Growth growth = commands::measure_growth(older_fd, newer_fd, options);
  ::close(older_fd);
  ::close(newer_fd);
  if (growth.failure) {
    FUZZ_CHECK(growth.rows.empty(), "a failed walk gives no rows");
    return 0;
  }

  FUZZ_CHECK(!growth.rows.empty(), "the top is always there");
  const GrowthRow& top = growth.rows.front();
  FUZZ_CHECK(top.depth == 0, "the top is at depth 0");
  FUZZ_CHECK(top.totals.older_files == file_lines(older_path), "the top holds every older file");
  FUZZ_CHECK(top.totals.newer_files == file_lines(newer_path), "the top holds every newer file");
  FUZZ_CHECK(options.top == 0 || growth.rows.size() <= options.top + 1, "at most TOP rows");
  for (std::size_t i = 0; i < growth.rows.size(); ++i) {
    const GrowthRow& row = growth.rows[i];
    const commands::GrowthTotals& t = row.totals;
    FUZZ_CHECK(t.new_files <= t.newer_files && t.changed_files <= t.newer_files &&
                   t.missing_files <= t.older_files,
               "the drifted files are among the files");
    FUZZ_CHECK(t.older_files <= top.totals.older_files && t.newer_files <= top.totals.newer_files &&
                   t.drifted_files() <= top.totals.drifted_files(),
               "a directory holds no more than the top");
    if (i == 0) continue;
    FUZZ_CHECK(t.drifted(), "a row after the top has drifted");
    FUZZ_CHECK(row.depth >= 1 && (!options.depth || row.depth <= *options.depth),
               "a row lies below the top, within DEPTH");
    FUZZ_CHECK(i == 1 || in_order(growth.rows[i - 1], row), "the rows are in their order");
  }
  const std::string table = commands::growth_table(growth.rows);
  FUZZ_CHECK(static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n')) ==
                 growth.rows.size() + 1,
             "the table has its header and a line per row");
  FUZZ_CHECK(std::none_of(table.begin(), table.end(),
                          [](char c) { return c != '\n' && (c < 0x20 || c == 0x7F) && c >= 0; }),
             "no control character stands raw in the table");
  check_json(commands::growth_json_lines(growth.rows), growth.rows.size());
  return 0;
}
