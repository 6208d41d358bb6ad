// The three error paths of the file channels. Each beeps, shows its message in light red at
// the cursor, waits for a key and abandons the command through return_to_menu. A read or write
// error while a reference file is made deletes that unfinished file first.
#pragma once

namespace shell {
struct Driftdet;
}

namespace listing {

[[noreturn]] void read_error(shell::Driftdet& dd);
[[noreturn]] void create_error(shell::Driftdet& dd);
[[noreturn]] void write_error(shell::Driftdet& dd);

}  // namespace listing
