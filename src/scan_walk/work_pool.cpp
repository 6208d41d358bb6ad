#include "scan_walk/work_pool.h"

#include <sched.h>
#include <algorithm>

namespace scan_walk {

WorkPool::WorkPool(std::size_t threads) {
  threads = std::max<std::size_t>(threads, 1);
  threads_.reserve(threads);
  try {
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this, i] { work(i); });
  } catch (...) {
    stop();  // the threads already running must not outlive a pool that was never made
    throw;
  }
}

WorkPool::~WorkPool() {
  stop();
}

void WorkPool::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkPool::submit(Task task, Urgency urgency) {
  {
    const std::lock_guard lock(mutex_);
    (urgency == Urgency::Urgent ? urgent_ : tasks_).push_back(std::move(task));
  }
  wake_.notify_one();
}

void WorkPool::work(std::size_t worker) {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !urgent_.empty() || !tasks_.empty(); });
      std::deque<Task>& from = urgent_.empty() ? tasks_ : urgent_;
      if (from.empty()) return;  // stopping, and nothing left to do
      task = std::move(from.front());
      from.pop_front();
    }
    task(worker);
  }
}

std::size_t available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(CPU_COUNT(&set), 1);
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace scan_walk
