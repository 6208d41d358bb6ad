// The main menu screen, drawn afresh at every menu cycle.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace shell {

void show_main_menu(data_area::Driftdet& dd);

}  // namespace shell
