#include "scan_walk/work_pool.h"

#include <sched.h>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <new>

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

void run_tasks(WorkPool& pool, std::size_t count, const std::function<void(std::size_t)>& task) {
  // Taken in turn by the threads that share them. A helper that comes after the last task is
  // taken touches nothing but this: `task` may be gone by then. A task that throws still
  // counts as done, and the first exception is thrown again here once every task has ended:
  // the tasks use the caller's frame until then.
  struct Shared {
    const std::function<void(std::size_t)>* task;
    std::size_t count;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable all_done;
    std::size_t done = 0;
    std::exception_ptr failure;

    void work() {
      for (;;) {
        const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= count) return;
        std::exception_ptr thrown;
        try {
          (*task)(i);
        } catch (...) {
          thrown = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        if (thrown && !failure) failure = thrown;
        if (++done == count) all_done.notify_all();
      }
    }
  };
  const auto shared = std::make_shared<Shared>();
  shared->task = &task;
  shared->count = count;
  try {
    for (std::size_t i = 1; i < std::min(count, pool.size()); ++i) {
      pool.submit([shared](std::size_t) { shared->work(); }, WorkPool::Urgency::Urgent);
    }
  } catch (const std::bad_alloc&) {
    // Fewer helpers, or none: this thread runs what they do not.
  }
  shared->work();
  std::unique_lock lock(shared->mutex);
  shared->all_done.wait(lock, [&] { return shared->done == count; });
  if (shared->failure) std::rethrow_exception(shared->failure);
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
