// The main menu screen, drawn afresh at every menu cycle.
#pragma once

namespace shell {

struct Driftdet;

void show_main_menu(Driftdet& dd);

}  // namespace shell
