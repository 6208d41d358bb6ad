#include "listing/create_reference.h"

#include <algorithm>

#include "data_area/driftdet.h"
#include "data_area/result_header.h"
#include "data_area/return_to_menu.h"
#include "listing/channel_errors.h"
#include "listing/file_close.h"
#include "listing/line_format.h"
#include "listing/list_channel.h"
#include "listing/listing_check.h"
#include "listing/listing_file.h"
#include "listing/output_channel.h"
#include "listing/reference_name.h"
#include "listing/usual_lines.h"
#include "picker/pick_file.h"

namespace listing {
namespace {
using namespace console::literals;

void show_first_screen(data_area::Driftdet& dd) {
  dd.command.create.creating_reference = true;
  dd.console.print_inline(
      "{CLS}{A30} Create a \"DDx.REF\" File (\"x\" = number) (stripped down \"DIR_FILS.LST\") "
      "{NL}{NL}{A0C}IMPORTANT: Always use higher number for a new \"DDx.REF\" file if others "
      "exist,{NL}and are to be kept.{NL}{NL}{A0E}If \"DDx.REF\" you specify exists, you will be "
      "alerted.{A0F}{NL}{NL}\"DIR_FILS.LST\" will be deleted after REFerence file is created."
      "{NL}{NL}{A5F} IMPORTANT NOTE: {NL}{A0A}Since .REF is a stripped (space saving) .LST File, "
      "the file's time and date{NL}stamp will be copied to the .REF file (will be the same as "
      ".LST file).{A0F}{NL}{NL}{NL}  B{A0B}egin{NL}{NL}{A0F}  D{A0B}isplay all \"DDx.REF\" files "
      "in current directory{NL}{NL}{A0F}  Esc{A0B} Abort{A00} {LEFT}{KEEP}"_text);
}

[[noreturn]] void listing_unfound(data_area::Driftdet& dd) {
  dd.console.beep();
  dd.console.print_inline(
      "{CLS}{NL}{NL}{A0F}  \"DIR_FILS.LST\" unfound in current directory {KEEP}"_text);
  dd.console.press_a_key();
  data_area::return_to_menu();
}

// The start of the open listing, read through the DOS into ListBlock, then the file position
// back at its start. A read error takes the read-error path.
ListingVerdict check_open_listing(data_area::Driftdet& dd) {
  pc::Dos& dos = dd.pc.dos;
  const std::span<std::uint8_t> start =
      dd.list_block.first(std::min(dd.list_block.size(), ListingCheckBytes));
  std::size_t got = 0;
  while (got < start.size()) {
    const auto read = dos.read(dd.files.list.handle, start.subspan(got));
    if (!read) {
      close_scanned_file(dd);
      read_error(dd);
    }
    if (read.value == 0) break;
    got += read.value;
  }
  if (!dos.seek(dd.files.list.handle, 0)) {
    close_scanned_file(dd);
    read_error(dd);
  }
  return check_listing_start(start.first(got));
}

// A file with no location heading near its start (a README, UTF-16 text, CR-only line ends)
// would make an empty reference and then be deleted: it is kept, and nothing is made.
[[noreturn]] void not_a_listing(data_area::Driftdet& dd) {
  dd.command.create.not_a_listing = true;
  dd.console.beep();
  dd.console.print_inline(
      "{A0C}{NL}\"DIR_FILS.LST\" is not a listing (no \"Directory of\" line), kept {KEEP}"_text);
  dd.console.press_a_key();
  data_area::return_to_menu();
}

// The lines from ListPos on that stand in the piece in a usual shape, taken from where they
// stand; the output is written out as it fills, as append_output_line does.
void copy_usual_piece_lines(data_area::Driftdet& dd) {
  data_area::FileState& files = dd.files;
  for (;;) {
    const UsualLines taken =
        copy_usual_lines(dd.list_block, dd.list_marks, files.list.pos, files.list.end,
                         dd.output_block, files.output_fill, OutputFlushBytes);
    files.list.pos = static_cast<std::uint16_t>(taken.at);
    files.output_fill = static_cast<std::uint16_t>(taken.fill);
    if (files.output_fill < OutputFlushBytes) return;
    flush_output(dd);
  }
}

// Every location header and file entry of the listing, in reference form, into the output. The
// line reader takes what copy_usual_piece_lines leaves: the lines across two pieces and those
// of other shapes.
void copy_listing(data_area::Driftdet& dd) {
  const bool creating_reference = dd.command.create.creating_reference;
  fill_list_block(dd);
  for (;;) {
    if (creating_reference) copy_usual_piece_lines(dd);
    if (!read_scanned_line(dd, true)) return;
    if (classify_line(dd.line_buffer, dd.files.line_length, creating_reference) != LineKind::Skip) {
      append_output_line(dd);
    }
  }
}

// The new file, its stamp and its name must be on the disk before the listing it replaces may
// go; commit puts the directory there too.
void finish_reference_file(data_area::Driftdet& dd) {
  flush_output(dd);
  set_output_stamp(dd);
  if (!commit_output(dd)) write_error(dd);
  // The close puts the file in place; another create may have taken the new name meanwhile.
  if (!close_output(dd)) {
    const auto& failure = dd.pc.dos.last_failure();
    if (failure && failure->error == pc::dos_error::FileExists) create_error(dd);
    write_error(dd);
  }
  dd.command.create.reference_written = true;
}

[[noreturn]] void show_done(data_area::Driftdet& dd, bool listing_deleted) {
  console::Console& c = dd.console;
  c.print_inline("{A0F}{CLS}"_text);
  c.set_cursor(12, 30);
  c.print_inline(" DONE {KEEP}"_text);
  if (!listing_deleted) {
    c.save_cursor();
    c.set_cursor(13, 22);
    c.print_inline("{A0E}\"DIR_FILS.LST\" could not be deleted"_text);
    c.restore_cursor();
  }
  c.press_a_key();
  data_area::return_to_menu();
}

void open_the_listing(data_area::Driftdet& dd) {
  dd.command.create.creating_reference = true;
  dd.report_switch = false;
  if (!open_listing(dd)) listing_unfound(dd);
  if (check_open_listing(dd) != ListingVerdict::Listing) not_a_listing(dd);
  get_listing_stamp(dd);
}

// Once the reference file is created: its lines, the file on the disk, the listing deleted.
void write_reference(data_area::Driftdet& dd) {
  data_area::show_result_header(dd);
  copy_listing(dd);
  finish_reference_file(dd);
  // The listing is still open for reading; the next menu cycle closes it.
  dd.command.create.listing_deleted = delete_listing(dd);
}

[[noreturn]] void begin(data_area::Driftdet& dd) {
  open_the_listing(dd);
  choose_reference_name(dd);
  write_reference(dd);
  show_done(dd, dd.command.create.listing_deleted);
}

}  // namespace

void make_reference(data_area::Driftdet& dd, std::uint16_t number, pc::Replacing replacing) {
  open_the_listing(dd);
  create_numbered_reference(dd, number, replacing);
  write_reference(dd);
}

void create_reference(data_area::Driftdet& dd) {
  for (;;) {
    show_first_screen(dd);
    for (bool redraw = false; !redraw;) {
      const console::KeyResult key = dd.console.read_menu_key();
      if (key.outcome == console::KeyOutcome::EscKey) data_area::return_to_menu();
      if (key.character == 'B') begin(dd);
      if (key.character == 'D') {
        picker::pick_file(dd);
        redraw = true;
      }
    }
  }
}

}  // namespace listing
