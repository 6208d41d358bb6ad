/*
 * Builds the data area, prepares it and enters the menu cycle. The program ends by a
 * pc::ProgramExit exception that unwinds to run_driftdet, where its code becomes the return value.
 */
#include "shell/program.h"

#include <memory>

#include "compare/result_lines.h"
#include "data_area/driftdet.h"
#include "data_area/start_up.h"
#include "report/capture_page.h"
#include "shell/menu_cycle.h"

namespace shell {
namespace {
using namespace console::literals;

[[noreturn]] void not_enough_memory(data_area::Driftdet& dd) {
  dd.console.beep();
  dd.console.print_inline("{CLS}{NL}{A0C}NOT ENOUGH MEMORY! {KEEP}"_text);
  dd.console.press_a_key();
  exit_program(dd);
}

}  // namespace

void start_up(data_area::Driftdet& dd) {
  // not_enough_memory does not return, so start_up comes back only with a prepared data area.
  if (!data_area::prepare(dd)) not_enough_memory(dd);
}

void exit_program(data_area::Driftdet& dd) {
  dd.console.print_inline("{A07}{CLS}{NL}{NL}{KEEP}"_text);
  dd.pc.dos.terminate(0);
}

std::unique_ptr<data_area::Driftdet> make_data_area(pc::Pc& pc) {
  return std::make_unique<data_area::Driftdet>(
      pc, data_area::Hooks{.capture_page = report::capture_page,
                           .draw_page = compare::draw_recorded_page});
}

int run_driftdet(pc::Pc& pc) {
  const auto dd = make_data_area(pc);
  try {
    start_up(*dd);
    // menu_cycle is noreturn, so this function needs no return after the try block.
    menu_cycle(*dd);
  } catch (const pc::ProgramExit& exit) {
    return exit.code;
  }
}

}  // namespace shell
