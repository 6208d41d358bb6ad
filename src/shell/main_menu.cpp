/*
 * Paints the main menu: a framed title, a note on preparing the listing, one line per choice and a
 * last line on the files selected. It only draws, reading the report switch and the two file names
 * from the shared data area; the order of calls matters because most text lands at the current
 * cursor.
 */
#include "shell/main_menu.h"

#include <array>

#include "data_area/driftdet.h"

namespace shell {
namespace {
using namespace console::literals;

// The title box's frame lines as (character, count) runs.
constexpr std::array<std::uint8_t, 11> TopFrame{0x20, 1, 0xDA, 1, 0xC4, 24, 0xBF, 1, 0x20, 1, 0};
// Spans the same 28 columns as the top: 1 + 1 + 24 + 1 + 1.
constexpr std::array<std::uint8_t, 11> BottomFrame{0x20, 1, 0xC0, 1, 0xC4, 24, 0xD9, 1, 0x20, 1, 0};

// A zero first byte means no name. The hint appears only if both are missing.
void show_last_files(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  if (dd.searched_file_name[0] == 0 && dd.scanned_file_name[0] == 0) {
    c.print_inline("{A0F}Note: \"LOC\" = Location"_text);
    return;
  }
  c.print_inline("{A0F}\"{KEEP}"_text);
  c.print_string(dd.searched_file_name);
  c.print_inline("\"{A03} & {A0F}\"{KEEP}"_text);
  c.print_string(dd.scanned_file_name);
  c.print_inline("\"{A03} last files selected"_text);
}

}  // namespace

void show_main_menu(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  c.print_inline("{A07}{CLS}"_text);  // also homes the cursor
  c.set_cursor(0, 18);
  c.print_inline("{A1E}"_text);
  c.draw_runs(TopFrame);
  c.set_cursor(1, 18);
  // The text between the bars is 24 characters, matching the frame's middle run; a longer title
  // needs both frames widened.
  c.print_inline("{A1E} {B3}{A1E}  DRIFT DETECTOR  V1.8  {B3} "_text);
  c.set_cursor(2, 18);
  c.draw_runs(BottomFrame);
  c.set_cursor(6, 4);
  c.print_inline(
      "{A0E}Note: A \"DIR_FILS.LST\" file must be prepared first in order to Create{NL}"
      "          a \"DDx.REF\" reference file.  Use \"SCANTREE.BAT\"."_text);
  c.next_menu_line();  // row 9: the note ends on row 7
  c.print_inline("{A0F}C{A0A}reate a \"DDx.REF\" file"_text);
  c.next_menu_line();
  c.print_inline("{A0F}D{A0A}ifferences{A0D} Changed{A07} files in the same location"_text);
  c.next_menu_line();
  c.print_inline("{A0F}M{A0A}issing{A07} locations and files"_text);
  c.next_menu_line();
  c.print_inline("{A0F}N{A0A}ew{A07} (new additions) locations and files"_text);
  c.next_menu_line();
  c.print_inline("{A0F}R{A0A}eport file, create {A0F}NO{KEEP}"_text);
  // Steps back over the two letters of NO, which YES then covers completely.
  if (dd.report_switch) c.print_inline("{LEFT}{LEFT}YES"_text);
  c.next_menu_line();
  c.print_inline("{A0F}V{A0C}iew very important message"_text);
  c.next_menu_line();
  c.print_inline("{A0A}e{A0F}X{A0A}it  {A01}V1.8009"_text);
  c.next_menu_line();
  show_last_files(dd);
}

}  // namespace shell
