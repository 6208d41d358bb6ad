/*
 * Takes a comparison from its option screen to the end of its merge. The entry functions set the
 * mode and pass to run_comparison, which has the user pick two names and hands over to
 * compare_named_files to open them and merge. State travels in the shared Driftdet rather than in
 * arguments: the mode decides which name field each pick lands in, so it must be set before the
 * first pick. Control does not come back to a caller once a run has begun.
 */
#include "compare/compare_commands.h"

#include <algorithm>

#include "compare/merge_loop.h"
#include "data_area/driftdet.h"
#include "data_area/result_header.h"
#include "data_area/return_to_menu.h"
#include "listing/list_channel.h"
#include "listing/search_channel.h"
#include "picker/pick_file.h"

namespace compare {
namespace {
using namespace console::literals;

// Options 1 (locations only) and 2 of the New and Missing screens; any other key but Esc
// shows the screen again.
[[noreturn]] void choose_option(data_area::Driftdet& dd, console::InlineText screen) {
  // The screen is printed inside the loop, so an unknown key redraws it. Choosing 1 or 2 leaves
  // the loop for good because run_comparison does not return; 2 leaves locations_only as the menu
  // cycle set it, off.
  for (;;) {
    dd.console.print_inline(screen);
    const console::KeyResult key = dd.console.read_menu_key();
    if (key.outcome == console::KeyOutcome::EscKey) data_area::return_to_menu();
    if (key.character == '1') dd.command.run.locations_only = true;
    if (key.character == '1' || key.character == '2') run_comparison(dd);
  }
}

// One pick, its name copied with its zero byte into the slot; Esc ends the command.
void pick_into(data_area::Driftdet& dd, std::span<std::uint8_t> slot) {
  if (picker::pick_file(dd) != picker::PickOutcome::Chosen) data_area::return_to_menu();
  const auto end = std::find(dd.name_scratch.begin(), dd.name_scratch.end(), 0);
  // One byte of the slot is kept for the zero, so a longer name is cut. With a 13-byte slot,
  // "DD12.REF" copies 8 bytes and puts the zero at index 8, while a name of 20 characters would
  // keep its first 12. The slot must not be empty, or the subtraction would wrap.
  const std::size_t size = std::min<std::size_t>(end - dd.name_scratch.begin(), slot.size() - 1);
  std::copy_n(dd.name_scratch.begin(), size, slot.begin());
  slot[size] = 0;
}

}  // namespace

// Sets no compare_mode: it relies on New being the value each menu cycle starts with.
void compare_new(data_area::Driftdet& dd) {
  choose_option(
      dd,
      "{CLS}{A70} \"New\" (new additions) {A0F}    Note: \"x\" = number (\"DDx.REF\"){NL}{NL}"
      "{A0B}Compare a new \"DIR_FILS.LST\" or newer \"DDx.REF\" to older \"DDx.REF\" and "
      "report{NL}all \"New\" files and \"New\" locations.{NL}{NL}"
      "{A0E}Current directory MUST have both files (REF/LST) for comparing{NL}{NL}"
      "{A0F} 1{A0A} \"New\" locations only{NL}{NL}"
      "{A0F} 2{A0A} \"New\" locations (plus their files) and \"New\" files (\"Old LOC\")"
      "{NL}{NL}{A0F} Esc{A0A} Abort"_text);
}

void compare_missing(data_area::Driftdet& dd) {
  // Must come before choose_option, which never returns and whose run reads the mode.
  dd.command.run.compare_mode = data_area::CompareMode::Missing;
  choose_option(
      dd,
      "{CLS}{A70} Missing Files and Locations {A0F}    Note: \"x\" = number (\"DDx.REF\")"
      "{NL}{NL}{A0B}Compare old \"DDx.REF\" to new \"DIR_FILS.LST\" or newer \"DDx.REF\" and "
      "report{NL}all missing files and locations.{NL}{NL}"
      "{A0E}Current directory MUST have both files (REF/LST) for comparing{NL}{NL}"
      "{A0F} 1{A0A} Missing locations only{NL}{NL}"
      "{A0F} 2{A0A} Missing locations (& their files) and missing files in \"Old LOC\""
      "{NL}{NL}{A0F} Esc{A0A} Abort"_text);
}

void compare_changed(data_area::Driftdet& dd) {
  dd.command.run.compare_mode = data_area::CompareMode::Changed;
  dd.console.print_inline(
      "{CLS}{A5F} Changed files (usually due to modification) {A0E}{NL}{NL}"
      "Current directory MUST have both files (REF/LST) for comparing{NL}{NL}"
      "{A0F} C{A0A}ompare time, date, and length of the same files in the same location"
      "{NL}{NL}{A0F} Esc{A0A} Abort"_text);
  // Unlike the New and Missing screens, this one is printed once, and other keys are simply read
  // past.
  for (;;) {
    const console::KeyResult key = dd.console.read_menu_key();
    if (key.outcome == console::KeyOutcome::EscKey) data_area::return_to_menu();
    if (key.character == 'C') run_comparison(dd);
  }
}

pc::Handle open_selected_file(data_area::Driftdet& dd, std::span<const std::uint8_t> name) {
  const auto end = std::find(name.begin(), name.end(), 0);
  // The view ends before the zero byte, or spans the whole field when there is none.
  const std::string_view text(reinterpret_cast<const char*>(name.data()), end - name.begin());
  const pc::DosResult<pc::Handle> opened = dd.pc.dos.open(text, 0);
  if (!opened) {
    dd.console.beep();
    dd.console.print_inline(
        "{CLS}{A0C}{NL}{NL}Error Opening one of the selected files! {KEEP}"_text);
    dd.console.press_a_key();
    data_area::return_to_menu();
  }
  return opened.value;
}

// A run reports what the scanned file has and the searched one lacks, so the mode decides the
// roles. With DD1.REF older and DD2.REF newer, New searches DD1.REF and scans DD2.REF; Missing
// scans DD1.REF and searches DD2.REF.
std::span<std::uint8_t> older_name_field(data_area::Driftdet& dd) {
  if (dd.command.run.compare_mode == data_area::CompareMode::Missing) return dd.scanned_file_name;
  return dd.searched_file_name;
}

// Has to stay the exact opposite of older_name_field, or the second pick would overwrite the
// first.
std::span<std::uint8_t> newer_name_field(data_area::Driftdet& dd) {
  if (dd.command.run.compare_mode == data_area::CompareMode::Missing) return dd.searched_file_name;
  return dd.scanned_file_name;
}

void run_comparison(data_area::Driftdet& dd) {
  data_area::PickerState& picker = dd.command.picker;
  picker.picking_older = true;
  picker.older_picked = false;
  pick_into(dd, older_name_field(dd));
  // NameScratch still holds the first pick, which the NEWer screen names in its note.
  picker.picking_older = false;
  picker.older_picked = true;
  // This pick reuses NameScratch, so the older name must already be in its own field by now.
  pick_into(dd, newer_name_field(dd));
  compare_named_files(dd);
}

void compare_named_files(data_area::Driftdet& dd) {
  // The menu cycle closes whatever is open, so no path here closes a file itself.
  dd.files.search.handle = open_selected_file(dd, dd.searched_file_name);
  // Marked open before the second file is tried: if that one fails, the menu cycle still knows to
  // close this one.
  dd.files.search.open = true;
  dd.files.list.handle = open_selected_file(dd, dd.scanned_file_name);
  dd.files.list.open = true;
  // Set only after both opens succeed, so a failed open returns to the menu without this run
  // having asked for a summary.
  dd.summary_pending = true;
  dd.command.run.header_fresh = false;  // whatever the screen shows before the run
  show_result_header(dd);
  listing::fill_search_buffer(dd);
  listing::fill_list_block(dd);
  merge_loop(dd);
  data_area::return_to_menu();  // with SummaryPending still on: the run summary follows
}

}  // namespace compare
