// return_to_menu: abandon the running command from any depth; the menu cycle resumes.
#pragma once

namespace data_area {

// Only the menu cycle catches this. It is not a std::exception so that no handler for
// ordinary errors swallows it on the way up.
struct ReturnToMenu {};

[[noreturn]] inline void return_to_menu() {
  throw ReturnToMenu{};
}

}  // namespace data_area
