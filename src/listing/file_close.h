// Closing the channels' files; each does nothing when its file is not open.
#pragma once

namespace shell {
struct Driftdet;
}

namespace listing {

void close_scanned_file(shell::Driftdet& dd);
void close_output(shell::Driftdet& dd);
void close_searched_file(shell::Driftdet& dd);

}  // namespace listing
