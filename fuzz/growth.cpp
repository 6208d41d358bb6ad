// The growth walk over two arbitrary files: it ends with a failure or with rows that keep
// their rules (the top first and holding every file line of both, then drifted directories
// within the limits in their order), and both formats write what they should (one line per
// row, JSON in UTF-8 with no control character left raw). Growth's own reader gives each file
// the items the listing layer's line readers give, with blocks of any size, read ahead or not,
// and passes over a line by its bytes only when the readers' next item is that very line.
//
// Input: two bytes giving the length of the older file (the rest is the newer one), a byte
// for -n (0 to 7) and one for -d (bit 3 on: every depth; else 0 to 7; its high bits choose the
// reader's block), then the two files.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bytes/byte_marks.h"
#include "commands/growth.h"
#include "commands/growth_format.h"
#include "commands/snapshot_reader.h"
#include "cp437/cp437.h"
#include "fuzz_support.h"
#include "listing/line_format.h"
#include "listing/line_reader.h"
#include "listing/list_channel.h"

namespace {

using commands::GrowthRow;

// The items of a file as the listing layer's line readers give them, over the list channel's
// pieces.
class ListingItems {
 public:
  using Item = commands::SnapshotReader::Item;
  explicit ListingItems(int fd) : fd_(fd), buffers_(std::make_unique<Buffers>()) {}

  Item next() {
    listing::LineBuffer line(buffers_->line);
    const listing::detail::ChannelView channel{buffers_->piece, buffers_->marks, channel_,
                                               line_length_};
    for (;;) {
      if (!listing::detail::read_channel_line(line, false, channel, [this] { refill(); })) {
        text_ = {};
        return Item::End;
      }
      std::uint16_t length = line_length_;
      switch (listing::classify_line(line, length, false)) {
        case listing::LineKind::Skip:
          continue;
        case listing::LineKind::LocationHeader:
          text_ = length > listing::LocationColumn
                      ? std::string_view(
                            reinterpret_cast<const char*>(line.data()) + listing::LocationColumn,
                            length - listing::LocationColumn)
                      : std::string_view();
          return Item::Location;
        case listing::LineKind::FileEntry:
          text_ = std::string_view(reinterpret_cast<const char*>(line.data()), length);
          return Item::File;
      }
    }
  }
  std::string_view text() const { return text_; }

 private:
  void refill() {
    std::size_t got = 0;
    while (got < listing::ListPieceBytes) {
      const ssize_t n = ::read(fd_, buffers_->piece.data() + got, listing::ListPieceBytes - got);
      FUZZ_CHECK(n >= 0, "a scratch file reads");
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    channel_.pos = 0;
    channel_.end = static_cast<std::uint16_t>(got);
    buffers_->marks.mark(std::span<const std::uint8_t>(buffers_->piece).first(got));
    if (got < listing::ListPieceBytes) channel_.last_fill = true;
  }

  struct Buffers {
    std::array<std::uint8_t, bytes::ByteMarks::MaxBytes> piece{};
    bytes::ByteMarks marks;
    std::array<std::uint8_t, data_area::LineBufferBytes> line{};
  };
  int fd_;
  std::unique_ptr<Buffers> buffers_;
  data_area::ReadChannel channel_;
  std::uint16_t line_length_ = 0;
  std::string_view text_;
};

std::string_view view(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Reads the file with growth's reader and with the listing layer's readers side by side; after
// every other file line (by `skips`) the reader is asked to pass over that line again by its
// bytes; read ahead on a thread when it skips. The file lines counted.
std::uint64_t file_lines(const std::string& path, std::size_t block, bool skips) {
  using Item = commands::SnapshotReader::Item;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const int oracle_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  FUZZ_CHECK(fd >= 0 && oracle_fd >= 0, "the file written can be opened");
  commands::SnapshotReader reader(fd, block,
                                  skips ? commands::ReadAhead::On : commands::ReadAhead::Off);
  ListingItems oracle(oracle_fd);
  std::uint64_t lines = 0;
  for (Item item = reader.next();; item = reader.next()) {
    FUZZ_CHECK(item == oracle.next(), "growth's reader gives the listing readers' items");
    if (item == Item::End) break;
    FUZZ_CHECK(view(reader.text()) == oracle.text(), "and the same text");
    if (item != Item::File) continue;
    ++lines;
    const std::string text(view(reader.text()));
    const std::string as_read(view(reader.as_read()));
    FUZZ_CHECK(as_read.empty() || as_read.back() == '\n', "a line as read ends with its LF");
    if (!skips || as_read.empty()) continue;
    const auto again = std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(as_read.data()), as_read.size());
    while (reader.skip_same(again)) {
      FUZZ_CHECK(oracle.next() == Item::File && oracle.text() == text,
                 "a line passed over by its bytes is the same line");
      ++lines;
    }
  }
  ::close(fd);
  ::close(oracle_fd);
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
  constexpr std::array<std::size_t, 8> Blocks = {
      commands::SnapshotReader::BlockBytes, 1, 2, 7, 16, 64, 299, 513};
  const std::size_t block = Blocks[(depth >> 4) % Blocks.size()];
  const bool skips = (depth & 0x80) != 0;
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
  const std::uint64_t older_lines = file_lines(older_path, block, skips);
  const std::uint64_t newer_lines = file_lines(newer_path, block, !skips);
  if (growth.failure) {
    FUZZ_CHECK(growth.rows.empty(), "a failed walk gives no rows");
    return 0;
  }

  FUZZ_CHECK(!growth.rows.empty(), "the top is always there");
  const GrowthRow& top = growth.rows.front();
  FUZZ_CHECK(top.depth == 0, "the top is at depth 0");
  FUZZ_CHECK(top.totals.older_files == older_lines, "the top holds every older file");
  FUZZ_CHECK(top.totals.newer_files == newer_lines, "the top holds every newer file");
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
