/*
 * Renders the rows of a growth run as a table or as JSON Lines from the same totals. The table
 * goes over the rows twice before it writes: once for the largest difference, which scales the
 * bars, and once to build the cells and widen the columns. The JSON form needs no such knowledge
 * and finishes each row by itself. Both build a difference from its sign and its unsigned size.
 */
#include "commands/growth_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "bytes/grouped_number.h"
#include "commands/host_path.h"
#include "commands/item_text.h"
#include "commands/json_lines.h"
#include "commands/list_lines.h"

namespace commands {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::string grouped(std::uint64_t value) {
  return std::string(bytes::grouped_number(value).view());
}

// Older 500 and newer 380 give -120, the reverse gives +120, and equal sums give 0 without a sign.
std::string difference_text(const GrowthTotals& totals) {
  if (totals.difference_size() == 0) return "0";
  return (totals.shrank() ? "-" : "+") + grouped(totals.difference_size());
}

std::string decimal(std::uint64_t value) {
  return std::to_string(value);
}

constexpr std::size_t BarColumns = 20;

// The bar's length for a difference, at most BarColumns at the largest; a difference too small
// for a whole column still gets one.
std::size_t bar_length(std::uint64_t size, std::uint64_t largest) {
  // An unchanged row gets no bar, and the division below never has a zero divisor.
  if (size == 0 || largest == 0) return 0;
  const double share = static_cast<double>(size) / static_cast<double>(largest);
  // Rounds up, after taking off a hair so that a product which floating point puts just above a
  // whole number gains no extra column. With a largest of 1000, size 250 gives 5 columns, while
  // 251 gives 5.02 and so 6. A tiny share can come out as 0 here; the clamp raises it to 1.
  const auto length = static_cast<std::size_t>(std::ceil(share * BarColumns - 1e-9));
  return std::clamp<std::size_t>(length, 1, BarColumns);
}

void pad_left(std::string& out, const std::string& text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

std::string json_string(Bytes text) {
  std::string out;
  append_json_text(out, text);
  return out;
}

}  // namespace

std::string growth_table(std::span<const GrowthRow> rows) {
  struct Cells {
    std::array<std::string, 6> numbers;
    std::size_t bar = 0;
    bool shrank = false;
    std::string path;
  };
  const std::array<std::string, 6> headers = {"difference", "older", "newer", "new", "miss", "chg"};
  std::array<std::size_t, 6> widths{};
  // Starting from the headings keeps a column of short numbers at least as wide as its title, also
  // when there are no rows.
  for (std::size_t i = 0; i < headers.size(); ++i) widths[i] = headers[i].size();
  std::uint64_t largest = 0;
  // The scale belongs to the rows given: the largest difference fills all 20 columns, and if no
  // row differs it stays 0 and no bar is drawn.
  for (const GrowthRow& row : rows) largest = std::max(largest, row.totals.difference_size());
  std::vector<Cells> lines;
  lines.reserve(rows.size());
  for (const GrowthRow& row : rows) {
    const GrowthTotals& t = row.totals;
    Cells cells{{difference_text(t), grouped(t.older_bytes), grouped(t.newer_bytes),
                 grouped(t.new_files), grouped(t.missing_files), grouped(t.changed_files)},
                bar_length(t.difference_size(), largest),
                t.shrank(),
                text_for_people(location_host_path(as_text(row.location)))};
    for (std::size_t i = 0; i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], cells.numbers[i].size());
    }
    lines.push_back(std::move(cells));
  }
  std::string out;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    pad_left(out, headers[i], widths[i]);
    out += ' ';
  }
  // Blanks for the longest bar and the space after it, so that the heading starts in the same
  // column as the paths.
  out.append(BarColumns + 1, ' ');
  out += "path\n";
  for (const Cells& cells : lines) {
    for (std::size_t i = 0; i < widths.size(); ++i) {
      pad_left(out, cells.numbers[i], widths[i]);
      out += ' ';
    }
    out.append(cells.bar, cells.shrank ? '-' : '+');
    // Bar and blanks make 21 columns together: a bar of 5 is followed by 16 blanks, one of 20 by a
    // single blank. The subtraction is unsigned and relies on bar_length never exceeding
    // BarColumns.
    out.append(BarColumns + 1 - cells.bar, ' ');
    out += cells.path;
    out += '\n';
  }
  return out;
}

std::string growth_json_lines(std::span<const GrowthRow> rows) {
  std::string out;
  for (const GrowthRow& row : rows) {
    const GrowthTotals& t = row.totals;
    // Written as a bare JSON number, so without grouping and without a plus sign, which JSON does
    // not allow.
    const std::string difference =
        t.difference_size() == 0 ? "0" : (t.shrank() ? "-" : "") + decimal(t.difference_size());
    out += "{\"location\":" + json_string(as_text(row.location)) +
           ",\"path\":" + json_string(as_text(location_host_path(as_text(row.location)))) +
           ",\"depth\":" + decimal(row.depth) + ",\"older_bytes\":" + decimal(t.older_bytes) +
           ",\"newer_bytes\":" + decimal(t.newer_bytes) + ",\"difference\":" + difference +
           ",\"older_files\":" + decimal(t.older_files) +
           ",\"newer_files\":" + decimal(t.newer_files) + ",\"new_files\":" + decimal(t.new_files) +
           ",\"missing_files\":" + decimal(t.missing_files) +
           ",\"changed_files\":" + decimal(t.changed_files) + "}\n";
  }
  return out;
}

}  // namespace commands
