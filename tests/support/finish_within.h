// A guard for tests that meet FIFOs and devices: work that blocks ends the test program with a
// message instead of hanging it.
#pragma once

#include <functional>
#include <string_view>

namespace test {

// Runs `work` on a thread of its own. When it has not finished within `seconds`, it is taken
// to block for ever: the message and `what` go to stderr and the program exits with status 1.
void finish_within(int seconds, std::string_view what, const std::function<void()>& work);

}  // namespace test
