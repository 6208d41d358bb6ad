#include "shell/program.h"

#include <memory>

#include "data_area/driftdet.h"
#include "report/capture_page.h"
#include "shell/menu_cycle.h"

namespace shell {
namespace {
using namespace console::literals;

constexpr std::uint32_t ParagraphBytes = 16;
constexpr std::uint32_t PrefixBytes = 256;
constexpr std::uint32_t CodeBytes = 32 * 1024;  // room for the program's code
constexpr std::uint32_t StackBytes = 512;

constexpr std::uint32_t BlockParagraphs = 0x1000;

[[noreturn]] void not_enough_memory(data_area::Driftdet& dd) {
  dd.console.beep();
  dd.console.print_inline("{CLS}{NL}{A0C}NOT ENOUGH MEMORY! {KEEP}"_text);
  dd.console.press_a_key();
  exit_program(dd);
}

// One block from DOS, or the memory message and the end of the program.
std::span<std::uint8_t> take_block(data_area::Driftdet& dd, std::uint32_t paragraphs) {
  auto block = dd.pc.memory.allocate(paragraphs);
  if (!block) not_enough_memory(dd);
  return block.value;
}
}  // namespace

std::uint32_t program_paragraphs() {
  const std::size_t bytes = PrefixBytes + CodeBytes + sizeof(data_area::Driftdet) + StackBytes;
  return static_cast<std::uint32_t>((bytes + ParagraphBytes - 1) / ParagraphBytes);
}

void start_up(data_area::Driftdet& dd) {
  dd.console.detect_video();
  // The rest of conventional memory is left free for the blocks.
  if (!dd.pc.memory.resize_program(program_paragraphs())) not_enough_memory(dd);
  dd.location_table.take(take_block(dd, compare::LocationTableParagraphs));
  dd.output_block = take_block(dd, BlockParagraphs);
  dd.catalogue_block = take_block(dd, BlockParagraphs);
  dd.list_block = take_block(dd, BlockParagraphs);

  dd.current_dir_text.clear();
  dd.current_dir_text += static_cast<char>('A' + dd.pc.dos.current_drive());
  dd.current_dir_text += ":\\";
  dd.current_dir_text += dd.pc.dos.current_directory();
  dd.saved_video_mode = dd.pc.video.video_mode();
}

void exit_program(data_area::Driftdet& dd) {
  dd.console.print_inline("{A07}{CLS}{NL}{NL}{KEEP}"_text);
  dd.pc.dos.terminate(0);
}

std::unique_ptr<data_area::Driftdet> make_data_area(pc::Pc& pc) {
  return std::make_unique<data_area::Driftdet>(
      pc, data_area::Hooks{.capture_page = report::capture_page});
}

int run_driftdet(pc::Pc& pc) {
  const auto dd = make_data_area(pc);
  try {
    start_up(*dd);
    menu_cycle(*dd);
  } catch (const pc::ProgramExit& exit) {
    return exit.code;
  }
}

}  // namespace shell
