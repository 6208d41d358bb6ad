// MenuKeys: the command letters of the main menu and the command bound to each.
#pragma once

#include <array>
#include <cstdint>

namespace data_area {
struct Driftdet;
}

namespace shell {

// A command: runs, then returns or leaves through return_to_menu.
using Command = void (*)(data_area::Driftdet&);

struct MenuKey {
  std::uint8_t letter;
  Command command;
};

// Searched in this order.
extern const std::array<MenuKey, 6> MenuKeys;

// The command of a (folded) letter, or none.
Command find_command(std::uint8_t letter);

}  // namespace shell
