/*
 * Shows two fixed pages of advice, one key press each. lay_out_text reads the bytes one at a time,
 * gathers a word in a small chunk and prints it once its separator arrives, keeping its own column
 * count to decide when a row is full.
 */
#include "shell/view_message.h"

#include <array>

#include "data_area/driftdet.h"

namespace shell {
namespace {
using namespace console::literals;

constexpr auto ImportantMessage1 =
    "{NL} ATTENTION WINDOWS USERS: {NL}{NL}{A1E}  ALWAYS execute \"SCANTREE.BAT\" in Dos mode "
    "(before launching Windows).{NL}Otherwise, you will NOT get a \"true\" report. NOTE: You can "
    "use {NL}\"DRIFTDET.EXE\" at the Dos prompt, since the list (via \"SCANTREE.BAT\") has been "
    "created.{NL}{NL}  {A0F} Press a key "_text;

constexpr auto ImportantMessage2 =
    "{NL} RENAMED DIRECTORY/S AND/OR FILES:{NL}{NL}{A1E} A renamed directory (all files and "
    "sub-directories within) and renamed file/s  (in \"old locations\") will be reported as "
    "\"New\" (won{60}t match older reference file/list before they were renamed), or the "
    "original filenames and locations, in the older list, will be reported as \"Missing\"."
    "{NL}{NL} As you know, those files and/or locations are not actually \"New\" or "
    "\"Missing\". SOLUTION: Make a new \"DDx.REF\" list for future reference.{NL}{NL} "
    "\"Location\" is the complete \"path\". If a directory name is changed anywere in the "
    "\"path\", a \"Missing\" or \"New\" location occurs.{NL}{NL} SUMMARY:{NL}{NL} What is in "
    "one list (\"DDx.REF\" file) is searched for in the other list (files at the same "
    "locations). If a match is not found, the file or location will be reported as \"New\" or "
    "\"Missing\", depending on the mode.{NL}{NL}   {A0F} Press a key "_text;

constexpr std::size_t ChunkBytes = 30;  // chunks of up to 29 bytes and a zero
constexpr unsigned RowWidth = 80;

bool is_word_character(std::uint8_t byte) {
  // Digits, dots and hyphens count as separators, so a name such as DRIFTDET.EXE may break after
  // its dot.
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '"';
}

void show_page(data_area::Driftdet& dd, console::InlineText text) {
  dd.console.print_inline("{A17}{CLS}{A1C}{KEEP}"_text);
  lay_out_text(dd, text);
  dd.console.park_cursor();
  dd.console.read_menu_key();  // every key turns the page, Esc included
}

}  // namespace

void lay_out_text(data_area::Driftdet& dd, console::InlineText text) {
  console::Console& c = dd.console;
  std::array<std::uint8_t, ChunkBytes> chunk{};
  std::uint8_t length = 0;
  // Counting starts at 0, so the caller must leave the cursor at the start of a row.
  std::uint8_t column = 0;
  // A word is printed only when a separator follows, so a text must end with one, as both messages
  // do with the space after "key".
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t byte = text[i];
    if (byte == 0x00) return;
    if (byte == console::control::NewLine) {
      c.put_char(console::control::NewLine);
      column = 0;
      continue;
    }
    if (byte == console::control::Attribute) {
      // Takes the colour byte along with its control byte, so it is neither printed nor counted in
      // the column.
      if (++i < text.size()) c.set_text_attribute(text[i]);
      continue;
    }
    // A chunk longer than the buffer is printed in pieces rather than overrunning it.
    if (length == ChunkBytes - 1) {
      for (std::uint8_t k = 0; k < length; ++k) c.put_char(chunk[k]);
      // The pieces may run over the row end: from column 60, 29 bytes leave the column at 89 % 80
      // = 9.
      column = static_cast<std::uint8_t>((column + length) % RowWidth);
      length = 0;
    }
    chunk[length++] = byte;
    if (is_word_character(byte)) continue;
    // The separator counts too: at column 75 a chunk of 7 makes 82 and moves down, while at column
    // 73 it makes exactly 80 and stays.
    if (length + column > RowWidth) {
      c.put_char(console::control::NewLine);
      column = 0;
    }
    for (std::uint8_t k = 0; k < length; ++k) {
      c.put_char(chunk[k]);
      ++column;
    }
    length = 0;
    // The writer has already gone to the next row after the character in column 79.
    if (column == RowWidth) column = 0;
  }
}

void view_message(data_area::Driftdet& dd) {
  show_page(dd, ImportantMessage1);
  show_page(dd, ImportantMessage2);
}

}  // namespace shell
