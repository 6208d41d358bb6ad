#include "data_area/start_up.h"

#include "data_area/driftdet.h"

namespace data_area {
namespace {

constexpr std::uint32_t ParagraphBytes = 16;
constexpr std::uint32_t PrefixBytes = 256;
constexpr std::uint32_t CodeBytes = 32 * 1024;  // room for the program's code
constexpr std::uint32_t StackBytes = 512;

constexpr std::uint32_t BlockParagraphs = 0x1000;

// One block from DOS into `block`; false when DOS has not that much left.
bool take_block(Driftdet& dd, std::uint32_t paragraphs, std::span<std::uint8_t>& block) {
  auto taken = dd.pc.memory.allocate(paragraphs);
  if (!taken) return false;
  block = taken.value;
  return true;
}

}  // namespace

std::uint32_t program_paragraphs() {
  const std::size_t bytes = PrefixBytes + CodeBytes + sizeof(Driftdet) + StackBytes;
  return static_cast<std::uint32_t>((bytes + ParagraphBytes - 1) / ParagraphBytes);
}

bool prepare(Driftdet& dd) {
  dd.console.detect_video();
  // The rest of conventional memory is left free for the blocks.
  if (!dd.pc.memory.resize_program(program_paragraphs())) return false;
  std::span<std::uint8_t> table;
  if (!take_block(dd, location_table::LocationTableParagraphs, table)) return false;
  dd.location_table.take(table);
  if (!take_block(dd, BlockParagraphs, dd.output_block) ||
      !take_block(dd, BlockParagraphs, dd.catalogue_block) ||
      !take_block(dd, BlockParagraphs, dd.list_block)) {
    return false;
  }

  dd.current_dir_text.clear();
  dd.current_dir_text += static_cast<char>('A' + dd.pc.dos.current_drive());
  dd.current_dir_text += ":\\";
  dd.current_dir_text += dd.pc.dos.current_directory();
  dd.saved_video_mode = dd.pc.video.video_mode();
  return true;
}

}  // namespace data_area
