/*
 * Collects lines in output_block and writes them out in large pieces, and creates the file they go
 * to. Lines are added at output_fill until it reaches OutputFlushBytes; a smaller remainder stays
 * in the block until flush_output is called. Both ways of creating the file first gather what the
 * input channels have open, so that the output cannot replace a file still being read.
 */
#include "listing/output_channel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "bytes/line_ends.h"
#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "listing/channel_errors.h"
#include "listing/file_close.h"
#include "listing/line_format.h"
#include "listing/listing_file.h"

namespace listing {
namespace {
using namespace console::literals;
using bytes::Cr;
using bytes::Lf;
}  // namespace

void append_output_line(data_area::Driftdet& dd) {
  const auto& line = dd.line_buffer;
  // The line's text runs up to the length the reader (and compaction) recorded, where its CR
  // stands; only a line holding a zero byte has its first CR further on.
  std::size_t text = std::min<std::size_t>(dd.files.line_length, line.size() - 1);
  // For the text A, B, zero, C, D the recorded length is 2; line[2] is the zero byte, and the
  // search from there finds the CR at 5.
  if (line[text] != Cr) {
    const auto* cr =
        static_cast<const std::uint8_t*>(std::memchr(line.data() + text, Cr, line.size() - text));
    // Every line handed here ends with CR; a line without one is cut where its text ends.
    text = cr != nullptr ? static_cast<std::size_t>(cr - line.data()) : line_length(line);
  }
  // The fill is below OutputFlushBytes here, because the block is emptied as soon as it gets
  // there. At 63,990 a text of 40 bytes brings it to 64,032, and the block goes out with that line
  // whole.
  std::uint8_t* to = dd.output_block.data() + dd.files.output_fill;
  std::memcpy(to, line.data(), text);
  to[text] = Cr;
  to[text + 1] = Lf;
  dd.files.output_fill = static_cast<std::uint16_t>(dd.files.output_fill + text + 2);
  if (dd.files.output_fill >= OutputFlushBytes) flush_output(dd);
}

void flush_output(data_area::Driftdet& dd) {
  data_area::FileState& files = dd.files;
  if (files.output_fill == 0) return;
  const auto written =
      dd.pc.dos.write(files.output_handle, dd.output_block.first(files.output_fill));
  // DOS reports a full disk as a successful write of fewer bytes, so the count has to be compared
  // too.
  const bool short_write = !written || written.value < files.output_fill;
  // Emptied before the error path, so that no later flush writes the same bytes again.
  files.output_fill = 0;
  if (short_write) {
    close_output(dd);
    write_error(dd);
  }
}

bool commit_output(data_area::Driftdet& dd) {
  return dd.pc.dos.commit(dd.files.output_handle).ok();
}

ReplaceAnswer confirm_replace(data_area::Driftdet& dd, std::span<const std::uint8_t> name) {
  // Opened only to learn whether the file is there; the handle is given back before the question
  // is asked.
  const auto existing = dd.pc.dos.open(dos_name(name), 0);
  if (!existing) return ReplaceAnswer::Absent;
  (void)dd.pc.dos.close(existing.value);
  dd.console.beep();
  dd.console.print_inline("{NL}{NL}{A0E} File exist, replace it?  Y/N {KEEP}"_text);
  // Keys other than Y, N and Esc are passed over and the question stands.
  for (;;) {
    const console::KeyResult key = dd.console.read_menu_key();
    if (key.outcome == console::KeyOutcome::EscKey) data_area::return_to_menu();
    if (key.character == 'Y') return ReplaceAnswer::Replace;
    if (key.character == 'N') return ReplaceAnswer::Declined;
  }
}

namespace {

// The files the command is reading, which its output must not be under whatever name.
struct Inputs {
  // One place each for the list and the search channel; only the first `count` are filled.
  std::array<pc::FileInfo, 2> files{};
  std::size_t count = 0;
  std::span<const pc::FileInfo> all() const { return std::span(files).first(count); }
};

Inputs open_inputs(data_area::Driftdet& dd) {
  const data_area::FileState& files = dd.files;
  Inputs inputs;
  for (const auto& [handle, open] : {std::pair{files.list.handle, files.list.open},
                                     std::pair{files.search.handle, files.search.open}}) {
    if (!open) continue;
    const auto input = dd.pc.dos.file_info(handle);
    // An input that cannot be identified could not be kept from being overwritten, so the create
    // is given up.
    if (!input) create_error(dd);
    inputs.files[inputs.count++] = input.value;
  }
  return inputs;
}

void take_output(data_area::Driftdet& dd, const pc::DosResult<pc::Handle>& created) {
  data_area::FileState& files = dd.files;
  // create_error does not return, so the value below is that of a created file.
  if (!created) create_error(dd);
  files.output_handle = created.value;
  files.output_open = true;
  const auto output = dd.pc.dos.file_info(created.value);
  // An empty FileInfo when none can be got, so that an earlier output's does not linger.
  files.output_file = output ? output.value : pc::FileInfo{};
}

}  // namespace

void create_output(data_area::Driftdet& dd, std::span<const std::uint8_t> name) {
  // Gathered before the create, which may truncate an existing file.
  const Inputs inputs = open_inputs(dd);
  take_output(dd, dd.pc.dos.create(dos_name(name), pc::attribute::Archive, inputs.all()));
}

void create_reference_output(data_area::Driftdet& dd, std::span<const std::uint8_t> name,
                             pc::Replacing replacing, pc::Dos::NextName next_name) {
  const Inputs inputs = open_inputs(dd);
  take_output(dd, dd.pc.dos.create_whole(dos_name(name), replacing, inputs.all(), "DD*.REF",
                                         std::move(next_name)));
}

}  // namespace listing
