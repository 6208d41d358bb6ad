#include "picker/picker_help.h"

#include <string_view>

#include "data_area/driftdet.h"
#include "picker/candidate_column.h"

namespace picker {
namespace {
using namespace console::literals;

// The widest stamp (a three-digit year), blanked when the file cannot be opened.
constexpr int StampCells = 20;
// Row 24 takes 79 characters without the last cell starting a new line (which scrolls).
constexpr std::size_t DirCells = 79;
constexpr std::size_t DirTail = 73;

}  // namespace

void show_current_dir(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  c.set_cursor(24, 0);
  const std::string_view dir = dd.current_dir_text;
  if (dir.size() <= DirCells) {
    c.print_string(dir);
    return;
  }
  // Too long for the row: the drive, "..." and the end of the path.
  c.print_string(dir.substr(0, 3));
  c.print_string("...");
  c.print_string(dir.substr(dir.size() - DirTail));
}

void show_picker_help(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  c.set_cursor(3, 15);
  if (dd.command.picker.picking_older) {
    c.print_inline("{A70} Select OLDer file {KEEP}"_text);
  } else {
    c.print_inline("{A70} Select NEWer (more recent) file {KEEP}"_text);
  }
  c.next_menu_line();
  c.print_inline("{A03}Use {A0F}{18}{19} PgUp PgDn {A03}keys to move to desired file"_text);
  c.next_menu_line();
  c.print_inline("{A03}Press {A0F} Enter {A03}to select the file"_text);
  c.next_menu_line();
  c.print_inline("{A03}Press {A0F} Esc {A03}to Abort"_text);
  c.next_menu_line();
  c.print_inline("{A0D}Highlighted file's Date & Time: {A0F}{KEEP}"_text);
  show_file_stamp(dd);
  c.park_cursor();
}

void print_two_digits(data_area::Driftdet& dd, std::uint16_t number) {
  if (number <= 9) dd.console.put_char('0');
  dd.console.print_number(number);
}

void show_file_stamp(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  data_area::PickerState& p = dd.command.picker;
  copy_record_name(dd, p.highlight_record);
  const auto name = reinterpret_cast<const char*>(dd.name_scratch.data());
  const pc::DosResult<pc::Handle> opened = dd.pc.dos.open(name, 0);
  if (!opened) {
    // No date and time to show: the bell, and no stamp of an earlier file stays behind.
    c.beep();
    for (int i = 0; i < StampCells; ++i) c.put_char(' ');
    return;
  }
  p.stamp_handle = opened.value;
  const pc::DosResult<pc::DosStamp> stamp = dd.pc.dos.get_stamp(p.stamp_handle);
  dd.pc.dos.close(p.stamp_handle);
  const std::uint16_t date = stamp.value.date;
  const std::uint16_t time = stamp.value.time;

  const std::uint16_t day = date & 0x1F;
  const std::uint16_t month = (date >> 5) & 0x0F;
  const std::uint16_t years = date >> 9;  // since 1980
  print_two_digits(dd, month);
  c.put_char('-');
  print_two_digits(dd, day);
  c.put_char('-');
  print_two_digits(dd, years < 20 ? years + 80 : years - 20);
  c.print_inline("  {KEEP}"_text);

  const std::uint16_t hour = time >> 11;
  const std::uint16_t minutes = (time >> 5) & 0x3F;
  const std::uint16_t two_seconds = time & 0x1F;
  const bool afternoon = hour >= 12;
  print_two_digits(dd, hour > 12 ? hour - 12 : hour);
  c.put_char(':');
  print_two_digits(dd, minutes);
  c.set_text_attribute(0x02);
  c.put_char(':');
  print_two_digits(dd, two_seconds);
  c.set_text_attribute(afternoon ? 0x07 : 0x0F);
  c.put_char(afternoon ? 'P' : 'A');
}

}  // namespace picker
