/*
 * Binds each main menu letter to its command function and looks letters up by a linear search; a
 * null result makes the menu loop read another key.
 */
#include "shell/menu_keys.h"

#include "compare/compare_commands.h"
#include "listing/create_reference.h"
#include "report/enter_report_path.h"
#include "shell/view_message.h"

namespace shell {

// X is absent because run_menu_command handles it before the lookup.
const std::array<MenuKey, 6> MenuKeys{{
    {'N', compare::compare_new},       // New
    {'C', listing::create_reference},  // create_reference
    {'M', compare::compare_missing},   // Missing
    {'V', view_message},               // view_message
    {'D', compare::compare_changed},   // Changed (Differences)
    {'R', report::enter_report_path},  // enter_report_path
}};

Command find_command(std::uint8_t letter) {
  for (const MenuKey& key : MenuKeys) {
    if (key.letter == letter) return key.command;
  }
  return nullptr;
}

}  // namespace shell
