#include "listing/reference_name.h"

#include <algorithm>
#include <optional>
#include <string>

#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "listing/listing_file.h"
#include "listing/output_channel.h"
#include "pc/keyboard.h"

namespace listing {
namespace {
using namespace console::literals;

// The digit text follows ReferenceNumber; print_number writes it while DigitsToText is on.
void rewrite_digits(data_area::Driftdet& dd) {
  dd.command.digit_text = console::DigitText{true, dd.reference_digits};
  dd.console.print_number(dd.reference_number);
  dd.command.digit_text.on = false;
}

// "DD", the digit text and ".REF" into SearchedFileName, followed by two zero bytes.
void build_reference_name(data_area::Driftdet& dd) {
  auto& name = dd.searched_file_name;
  auto to = name.begin();
  to = std::copy_n("DD", 2, to);
  for (const std::uint8_t digit : dd.reference_digits) {
    if (digit == 0) break;
    *to++ = digit;
  }
  to = std::copy_n(".REF", 4, to);
  *to++ = 0;
  *to = 0;
}

void show_name(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  c.restore_cursor();
  build_reference_name(dd);
  c.set_text_attribute(0x0F);
  c.print_string(dd.searched_file_name);
  // The bright blank wipes the last character of a name one longer; the cursor rests on the
  // invisible one behind it.
  c.print_inline(" {A00} {LEFT}{KEEP}"_text);
}

// For a create that takes the next free number: the name of the number after the one taken
// meanwhile by another create, as the dialog would show it.
pc::Dos::NextName next_free_name(data_area::Driftdet& dd) {
  if (!dd.command.create.take_next_free) return {};
  return [&dd]() -> std::optional<std::string> {
    if (dd.reference_number >= HighestReferenceNumber) return std::nullopt;
    ++dd.reference_number;
    rewrite_digits(dd);
    build_reference_name(dd);
    return std::string(dos_name(dd.searched_file_name));
  };
}

enum class Step : std::uint8_t { Redraw, Restart, Chosen };

// Waits for a key that does something.
Step dialog_key(data_area::Driftdet& dd) {
  for (;;) {
    const console::KeyResult key = dd.console.read_menu_key();
    if (key.outcome == console::KeyOutcome::EscKey) data_area::return_to_menu();
    switch (key.scan) {
      case pc::scan::Up:
        if (dd.reference_number < HighestReferenceNumber) {
          ++dd.reference_number;
          rewrite_digits(dd);
        }
        return Step::Redraw;
      case pc::scan::Down:
        if (dd.reference_number > 1) {
          --dd.reference_number;
          rewrite_digits(dd);
        }
        return Step::Redraw;
      case pc::scan::Enter: {
        const ReplaceAnswer answer = confirm_replace(dd, dd.searched_file_name);
        if (answer == ReplaceAnswer::Declined) return Step::Restart;
        create_reference_output(
            dd, dd.searched_file_name,
            answer == ReplaceAnswer::Replace ? pc::Replacing::Allowed : pc::Replacing::Refused,
            next_free_name(dd));
        return Step::Chosen;
      }
      default:
        break;
    }
  }
}

}  // namespace

void set_reference_number(data_area::Driftdet& dd, std::uint16_t number) {
  dd.reference_number = number;
  rewrite_digits(dd);
}

void create_numbered_reference(data_area::Driftdet& dd, std::uint16_t number,
                               pc::Replacing replacing) {
  set_reference_number(dd, number);
  build_reference_name(dd);
  dd.files.output_fill = 0;
  create_reference_output(dd, dd.searched_file_name, replacing, next_free_name(dd));
}

void choose_reference_name(data_area::Driftdet& dd) {
  for (;;) {
    dd.files.output_fill = 0;
    dd.console.print_inline(
        "{A07}{CLS}{A5F} Setting \"DDx.REF\" (\"x\" = Number) Filename {A0E}   Esc aborts{NL}{NL}"
        "{A0A} Use {A0F}Up/Dn{A0A} keys to adjust and press Enter > {KEEP}"_text);
    dd.console.save_cursor();
    Step step = Step::Redraw;
    while (step == Step::Redraw) {
      show_name(dd);
      step = dialog_key(dd);
    }
    if (step == Step::Chosen) return;
  }
}

}  // namespace listing
