// Tasks shared between the pool's threads and the caller's.
#include "scan_walk/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace {

// A task that runs out of memory must not leave the others running on the caller's frame
// once run_tasks has returned, nor end the program on a pool thread: every task ends, then
// the failure reaches the caller.
TEST(RunTasks, AThrowingTaskReachesTheCallerAfterEveryTaskEnded) {
  scan_walk::WorkPool pool(4);
  for (const std::size_t failing : {std::size_t{0}, std::size_t{37}, std::size_t{63}}) {
    std::atomic<int> ran{0};
    EXPECT_THROW(scan_walk::run_tasks(pool, 64,
                                      [&](std::size_t i) {
                                        if (i == failing) throw std::bad_alloc();
                                        ++ran;
                                      }),
                 std::bad_alloc);
    EXPECT_EQ(ran.load(), 63);
  }
  std::atomic<int> ran{0};
  scan_walk::run_tasks(pool, 64, [&](std::size_t) { ++ran; });
  EXPECT_EQ(ran.load(), 64);
}

}  // namespace
