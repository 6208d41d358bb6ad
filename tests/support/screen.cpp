/*
 * Reads cells back from the displayed screen, where the byte at pc::cell_offset is the character
 * and the one after it the attribute. The range helpers and row_mismatch go through the simpler
 * readers, so all of them see what is displayed at the moment of the call. The caller keeps rows
 * and columns on the screen.
 */
#include "support/screen.h"

#include <cstdio>

namespace test {
std::string text_at(const pc::Video& video, int row, int column, int length) {
  if (length < 0) length = pc::ScreenColumns - column;
  std::string text;
  const auto screen = video.displayed();
  for (int i = 0; i < length; ++i)
    text += static_cast<char>(screen[pc::cell_offset(row, column + i)]);
  return text;
}

std::string row_text(const pc::Video& video, int row) {
  std::string text = text_at(video, row);
  // Only spaces count as blanks: a cell holding 00h stays in the text.
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string{} : text.substr(0, end + 1);
}

std::uint8_t char_at(const pc::Video& video, int row, int column) {
  return video.displayed()[pc::cell_offset(row, column)];
}

std::uint8_t attribute_at(const pc::Video& video, int row, int column) {
  return video.displayed()[pc::cell_offset(row, column) + 1];
}

std::vector<std::uint8_t> attributes_at(const pc::Video& video, int row, int column, int length) {
  std::vector<std::uint8_t> attributes;
  for (int i = 0; i < length; ++i) attributes.push_back(attribute_at(video, row, column + i));
  return attributes;
}

bool all_attribute(const pc::Video& video, int row, int column, int length,
                   std::uint8_t attribute) {
  // A length of zero gives true, as no cell disagrees.
  for (int i = 0; i < length; ++i) {
    if (attribute_at(video, row, column + i) != attribute) return false;
  }
  return true;
}

std::string row_mismatch(const pc::Video& video, int row, int column,
                         const std::vector<Run>& runs) {
  // The row as it should read: blanks up to column, the runs end to end, then blanks to the last
  // column.
  std::string expected(static_cast<std::size_t>(column), ' ');
  for (const Run& run : runs) expected += run.text;
  expected.resize(pc::ScreenColumns, ' ');
  const std::string shown = text_at(video, row);
  if (shown != expected) {
    return "row " + std::to_string(row) + " reads \"" + shown + "\" instead of \"" + expected +
           "\"";
  }
  // The text matches by now, so only attributes can differ. The column runs on across the runs:
  // from column 5, a run of 3 characters puts the next one at 8.
  int at = column;
  for (const Run& run : runs) {
    for (std::size_t i = 0; i < run.text.size(); ++i, ++at) {
      const std::uint8_t attribute = attribute_at(video, row, at);
      if (attribute != run.attribute) {
        char message[80];
        std::snprintf(message, sizeof message,
                      "row %d column %d has attribute %02Xh instead of %02Xh", row, at, attribute,
                      run.attribute);
        return message;
      }
    }
  }
  return {};
}

}  // namespace test
