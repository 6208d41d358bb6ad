// A fixed set of threads that run small tasks: the stages of a scan (reading directories,
// hashing file content) hand their work to one pool, so the scan as a whole keeps every core
// busy and no more.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace scan_walk {

class WorkPool {
 public:
  // A task learns which of the pool's threads runs it (0 .. size()-1), so that a stage can
  // keep scratch space per thread instead of per task.
  using Task = std::function<void(std::size_t worker)>;

  explicit WorkPool(std::size_t threads);
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;
  // Runs every task submitted so far, then stops the threads.
  ~WorkPool();

  // Tasks run in the order submitted, urgent ones before all others: the listing waits on a
  // directory being read, while hashing has a window of files to work through.
  enum class Urgency : std::uint8_t { Normal, Urgent };

  std::size_t size() const { return threads_.size(); }
  void submit(Task task, Urgency urgency = Urgency::Normal);

 private:
  void work(std::size_t worker);
  void stop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> urgent_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Runs task(0) .. task(count - 1) on the threads of `pool` and on the caller's, and returns
// when all have run. The caller may be one of the pool's threads. A task that throws (a want
// of memory) does not stop the others: the first exception is thrown from here after all.
void run_tasks(WorkPool& pool, std::size_t count, const std::function<void(std::size_t)>& task);

// The processors this process may run on (at least 1).
std::size_t available_processors();

}  // namespace scan_walk
