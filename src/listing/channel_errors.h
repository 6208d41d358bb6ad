// The three error paths of the file channels. Each beeps, shows its message in light red at
// the cursor, waits for a key and abandons the command through return_to_menu. A read or write
// error while a reference file is made deletes that unfinished file first.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace listing {

[[noreturn]] void read_error(data_area::Driftdet& dd);
[[noreturn]] void create_error(data_area::Driftdet& dd);
[[noreturn]] void write_error(data_area::Driftdet& dd);

}  // namespace listing
