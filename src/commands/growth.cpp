#include "commands/growth.h"

#include <span>
#include <utility>
#include <vector>

#include "commands/directory_stack.h"
#include "commands/location_lines.h"
#include "commands/row_selection.h"
#include "commands/snapshot_reader.h"
#include "compare/location_order.h"
#include "compare/size_difference.h"
#include "compare/size_text.h"

namespace commands {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint64_t size_of(Bytes line) {
  return line.size() > compare::SizeColumn ? compare::parse_size(line.subspan(compare::SizeColumn))
                                           : 0;
}

// One snapshot walked location by location. File lines before the first header belong to an
// empty location, which sorts before every other.
class Snapshot {
 public:
  Snapshot(int fd, GrowthFile file)
      : reader_(fd, SnapshotReader::BlockBytes, ReadAhead::On), file_(file) {
    item_ = next();
    if (item_ == SnapshotReader::Item::Location) {
      take_header();
    } else {
      lines_pending_ = item_ == SnapshotReader::Item::File;
    }
  }

  bool ended() const { return item_ == SnapshotReader::Item::End && !lines_pending_; }
  Bytes location() const { return location_; }
  // After a file line handed out: the line as it stands in the file, or empty.
  Bytes as_read() const { return reader_.as_read(); }

  // Passes over the next line when it is byte for byte `line`.
  bool skip_same(Bytes line) {
    try {
      return reader_.skip_same(line);
    } catch (const ReadFailure& failure) {
      throw read_failure(failure);
    }
  }
  // Passes over the next lines when they are byte for byte `lines` and already read.
  bool skip_same_in_block(Bytes lines) { return reader_.skip_same_in_block(lines); }

  // Hands each file line of the current location to `line` (a repeated header goes on with
  // the same location), then moves on to the next location.
  template <class Line>
  void read_location(Line line) {
    lines_pending_ = false;
    for (;;) {
      if (item_ == SnapshotReader::Item::File) {
        line(reader_.text());
        item_ = next();
        continue;
      }
      if (item_ == SnapshotReader::Item::End) return;
      switch (compare::location_order(reader_.text(), location_)) {
        case compare::LocationStanding::Same:
          item_ = next();
          continue;
        case compare::LocationStanding::ScannedAbsent:
          throw GrowthFailure{GrowthFailure::Kind::OutOfOrder, file_, 0,
                              std::string(reader_.text().begin(), reader_.text().end()),
                              std::string(location_.begin(), location_.end())};
        case compare::LocationStanding::SearchedFirst:
          take_header();
          return;
      }
    }
  }

 private:
  SnapshotReader::Item next() {
    try {
      return reader_.next();
    } catch (const ReadFailure& failure) {
      throw read_failure(failure);
    }
  }
  GrowthFailure read_failure(const ReadFailure& failure) const {
    return GrowthFailure{GrowthFailure::Kind::Read, file_, failure.error, {}, {}};
  }
  void take_header() {
    location_.assign(reader_.text().begin(), reader_.text().end());
    item_ = next();
    lines_pending_ = true;
  }

  SnapshotReader reader_;
  GrowthFile file_;
  SnapshotReader::Item item_ = SnapshotReader::Item::End;
  std::vector<std::uint8_t> location_;
  // The current location is still to be read (a header was taken, or lines come first).
  bool lines_pending_ = false;
};

enum class Side : std::uint8_t { Older, Newer, Both };

Side next_side(const Snapshot& older, const Snapshot& newer) {
  if (older.ended()) return Side::Newer;
  if (newer.ended()) return Side::Older;
  switch (compare::location_order(newer.location(), older.location())) {
    case compare::LocationStanding::Same:
      return Side::Both;
    case compare::LocationStanding::SearchedFirst:
      return Side::Older;
    case compare::LocationStanding::ScannedAbsent:
      break;
  }
  return Side::Newer;
}

void walk(Snapshot& older, Snapshot& newer, DirectoryStack& stack) {
  LocationLines lines;
  while (!older.ended() || !newer.ended()) {
    const Side side = next_side(older, newer);
    stack.enter(side == Side::Older ? older.location() : newer.location());
    GrowthTotals& totals = stack.current();
    switch (side) {
      case Side::Older:
        older.read_location([&totals](Bytes line) {
          totals.older_bytes += size_of(line);
          ++totals.older_files;
          ++totals.missing_files;
        });
        break;
      case Side::Newer:
        newer.read_location([&totals](Bytes line) {
          totals.newer_bytes += size_of(line);
          ++totals.newer_files;
          ++totals.new_files;
        });
        break;
      case Side::Both:
        lines.clear();
        older.read_location([&](Bytes line) {
          const std::uint64_t size = size_of(line);
          totals.older_bytes += size;
          ++totals.older_files;
          lines.add(line, size, older.as_read());
        });
        newer.read_location([&](Bytes line) {
          ++totals.newer_files;
          std::uint64_t size = 0;
          switch (lines.match(line, size)) {
            case LineMatch::Same:
              break;  // the older line's size, already read
            case LineMatch::Changed:
              ++totals.changed_files;
              size = size_of(line);
              break;
            case LineMatch::New:
              ++totals.new_files;
              size = size_of(line);
              break;
          }
          totals.newer_bytes += size;
          // Most often the rest of the location is unchanged: its bytes are passed over with
          // one comparison.
          if (const Bytes rest = lines.rest_in_step();
              !rest.empty() && newer.skip_same_in_block(rest)) {
            std::uint64_t files = 0;
            totals.newer_bytes += lines.take_rest_in_step(files);
            totals.newer_files += files;
            return;
          }
          // The unchanged files that follow in step stand in the newer file as they stood in
          // the older one: they are passed over by their bytes, not read again as lines.
          for (Bytes same = lines.in_step(); !same.empty() && newer.skip_same(same);
               same = lines.in_step()) {
            ++totals.newer_files;
            totals.newer_bytes += lines.take_in_step();
          }
        });
        totals.missing_files += lines.missing();
        break;
    }
  }
}

}  // namespace

Growth measure_growth(int older_fd, int newer_fd, const GrowthOptions& options) {
  RowSelection selection(options.top, options.depth);
  DirectoryStack stack(
      [&selection](const DoneDirectory& directory) { selection.offer(directory); });
  Growth growth;
  try {
    Snapshot older(older_fd, GrowthFile::Older);
    Snapshot newer(newer_fd, GrowthFile::Newer);
    walk(older, newer, stack);
  } catch (GrowthFailure& failure) {
    growth.failure = std::move(failure);
    return growth;
  }
  const std::uint32_t top_depth = stack.top_depth();
  growth.rows.push_back(stack.finish());
  for (GrowthRow& row : selection.take(top_depth)) growth.rows.push_back(std::move(row));
  return growth;
}

}  // namespace commands
