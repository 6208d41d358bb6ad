// The menu cycle: the main loop and the single recovery point of every command.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace shell {

// The main loop; also where return_to_menu resumes. Ends only through exit_program.
[[noreturn]] void menu_cycle(data_area::Driftdet& dd);

}  // namespace shell
