/*
 * Flushes files in the background: start() queues a duplicated descriptor, and one worker thread
 * takes the jobs in order, running fdatasync with the mutex released so that callers can go on
 * meanwhile. The mutex guards the queue, the stop flag and the per-file job counts and errors. One
 * condition variable wakes both the worker and a waiting finish().
 */
#include "pc/writeback.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pc {

Writeback::~Writeback() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const Job& job : waiting_) ::close(job.fd);
    waiting_.clear();
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void Writeback::start(std::uint64_t file, int fd) {
  const std::lock_guard lock(mutex_);
  FileState& state = files_[file];
  // A job under way has already left this queue, so a call during its flush queues another for the
  // bytes written since.
  for (const Job& job : waiting_) {
    if (job.file == file) return;  // that one will take these bytes too
  }
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    if (state.error == 0) state.error = errno;
    return;
  }
  ++state.jobs;
  waiting_.push_back(Job{file, copy});
  if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  changed_.notify_all();
}

int Writeback::finish(std::uint64_t file) {
  std::unique_lock lock(mutex_);
  const auto found = files_.find(file);
  if (found == files_.end()) return 0;
  // Other files may be added during this wait; std::map keeps the iterator valid through that.
  changed_.wait(lock, [&] { return found->second.jobs == 0; });
  const int error = found->second.error;
  files_.erase(found);
  return error;
}

void Writeback::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    const Job job = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    // A pipe or a file system that keeps nothing has nothing to flush, as a commit decides.
    const bool flushed = ::fdatasync(job.fd) == 0 || errno == EINVAL || errno == EROFS;
    const int error = flushed ? 0 : errno;
    ::close(job.fd);
    lock.lock();
    FileState& state = files_[job.file];
    if (state.error == 0) state.error = error;
    --state.jobs;
    changed_.notify_all();
  }
}

}  // namespace pc
