/*
 * Runs the work as a packaged task on a second thread and waits on its future, which tells a
 * timeout from a finish.
 */
#include "support/finish_within.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <string>
#include <thread>

namespace test {

void finish_within(int seconds, std::string_view what, const std::function<void()>& work) {
  std::packaged_task<void()> task(work);
  std::future<void> done = task.get_future();
  std::thread worker(std::move(task));
  if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::timeout) {
    const std::string text(what);
    std::fprintf(stderr, "%s: not finished after %d s, it blocks\n", text.c_str(), seconds);
    std::fflush(stderr);
    // std::_Exit runs no destructors, so the worker, still joinable, can't bring on
    // std::terminate.
    std::_Exit(1);
  }
  worker.join();
  done.get();  // an exception of the work goes on here
}

}  // namespace test
