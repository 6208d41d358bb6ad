#include "listing/output_channel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "listing/channel_errors.h"
#include "listing/file_close.h"
#include "listing/line_format.h"
#include "listing/listing_file.h"

namespace listing {
namespace {
using namespace console::literals;
constexpr std::uint8_t Cr = 0x0D;
constexpr std::uint8_t Lf = 0x0A;
}  // namespace

void append_output_line(data_area::Driftdet& dd) {
  const auto& line = dd.line_buffer;
  // The line's text runs up to the length the reader (and compaction) recorded, where its CR
  // stands; only a line holding a zero byte has its first CR further on.
  std::size_t text = std::min<std::size_t>(dd.files.line_length, line.size() - 1);
  if (line[text] != Cr) {
    const auto* cr =
        static_cast<const std::uint8_t*>(std::memchr(line.data() + text, Cr, line.size() - text));
    // Every line handed here ends with CR; a line without one is cut where its text ends.
    text = cr != nullptr ? static_cast<std::size_t>(cr - line.data()) : line_length(line);
  }
  std::uint8_t* to = dd.output_block.data() + dd.files.output_fill;
  std::memcpy(to, line.data(), text);
  to[text] = Cr;
  to[text + 1] = Lf;
  dd.files.output_fill = static_cast<std::uint16_t>(dd.files.output_fill + text + 2);
  if (dd.files.output_fill >= OutputFlushBytes) flush_output(dd);
}

void flush_output(data_area::Driftdet& dd) {
  FileState& files = dd.files;
  if (files.output_fill == 0) return;
  const auto written =
      dd.pc.dos.write(files.output_handle, dd.output_block.first(files.output_fill));
  const bool short_write = !written || written.value < files.output_fill;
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
  const auto existing = dd.pc.dos.open(dos_name(name), 0);
  if (!existing) return ReplaceAnswer::GoOn;
  (void)dd.pc.dos.close(existing.value);
  dd.console.beep();
  dd.console.print_inline("{NL}{NL}{A0E} File exist, replace it?  Y/N {KEEP}"_text);
  for (;;) {
    const console::KeyResult key = dd.console.read_menu_key();
    if (key.outcome == console::KeyOutcome::EscKey) data_area::return_to_menu();
    if (key.character == 'Y') return ReplaceAnswer::GoOn;
    if (key.character == 'N') return ReplaceAnswer::Declined;
  }
}

void create_output(data_area::Driftdet& dd, std::span<const std::uint8_t> name) {
  FileState& files = dd.files;
  // The output must not be a file the command is reading, under whatever name.
  std::array<pc::FileInfo, 2> inputs{};
  std::size_t count = 0;
  for (const auto& [handle, open] : {std::pair{files.scanned_handle, files.scanned_open},
                                     std::pair{files.searched_handle, files.searched_open}}) {
    if (!open) continue;
    const auto input = dd.pc.dos.file_info(handle);
    if (!input) create_error(dd);
    inputs[count++] = input.value;
  }
  const auto created =
      dd.pc.dos.create(dos_name(name), pc::attribute::Archive, std::span(inputs).first(count));
  if (!created) create_error(dd);
  files.output_handle = created.value;
  files.output_open = true;
  const auto output = dd.pc.dos.file_info(created.value);
  files.output_file = output ? output.value : pc::FileInfo{};
}

}  // namespace listing
