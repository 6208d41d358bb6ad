/*
 * Fills the digest place holders in queued text with digests made on pool threads, and moves the
 * text on in its original order. add() appends a job and submits its task, the task hands its
 * outcome to complete(), and drain() takes jobs from the front, copying the text between their
 * place holders. Tasks touch only their job, a hasher, the atomics and the count under mutex_; the
 * text and its offsets stay with the calling thread. The destructor writes nothing, so finish()
 * has to come first if the remaining text is wanted.
 */
#include "scan_walk/digest_queue.h"

#include <cerrno>
#include <chrono>
#include <exception>

namespace scan_walk {
namespace {

// Enough files to keep every thread busy on small files, few enough to bound the memory and
// the descriptors held: every directory with a file in the window stays open.
constexpr std::size_t MaxPendingFiles = 1024;
constexpr std::size_t MaxPendingDirectories = 64;
constexpr std::size_t MaxPendingText = 4 << 20;
constexpr auto WaitTick = std::chrono::milliseconds(100);

}  // namespace

// Tasks hold a reference to their job while others are queued and removed, which a deque allows:
// adding at the back or popping the front moves no other element.
struct DigestQueue::Job {
  Job(std::size_t at, std::shared_ptr<const OpenDirectory> directory, std::string_view name,
      const scan_digest::ListedFile& listed)
      : at(at), directory(std::move(directory)), name(name), listed(listed) {}
  std::size_t at;  // of the place holder, counted from the start of the whole text
  std::shared_ptr<const OpenDirectory> directory;
  std::string name;
  scan_digest::ListedFile listed;
  scan_digest::DigestOutcome outcome;
  std::atomic<bool> done{false};
};

DigestQueue::DigestQueue(WorkPool& pool, scan_listing::ListingFile& listing, FaultSink on_fault,
                         std::function<void()> while_waiting)
    : pool_(pool),
      listing_(listing),
      on_fault_(std::move(on_fault)),
      while_waiting_(std::move(while_waiting)) {
  for (std::size_t i = 0; i < pool.size(); ++i)
    hashers_.push_back(std::make_unique<scan_digest::FileHasher>());
}

DigestQueue::~DigestQueue() {
  // Set before the wait, so that digests under way can see it. Tasks use this object and its jobs,
  // hence the wait until the count is zero.
  cancelled_ = true;
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return running_ == 0; });
}

void DigestQueue::add(std::size_t at, const std::shared_ptr<const OpenDirectory>& directory,
                      std::string_view name, const scan_digest::ListedFile& listed) {
  // Counts runs of neighbours: directories A, A, B, A count as 3. drain() compares neighbours the
  // same way, so the count returns to zero.
  const bool new_directory = jobs_.empty() || jobs_.back().directory != directory;
  Job& job = jobs_.emplace_back(text_base_ + at, directory, name, listed);
  if (new_directory) ++directories_;
  {
    // Counted before submitting, since the task may complete before submit() returns.
    const std::lock_guard lock(mutex_);
    ++running_;
  }
  auto task = [this, &job](std::size_t worker) {
    scan_digest::DigestOutcome outcome;
    try {
      outcome = hashers_[worker]->digest(job.directory->fd(), job.name.c_str(), job.listed, hashed_,
                                         cancelled_);
    } catch (const std::exception&) {
      outcome = {.status = scan_digest::DigestOutcome::Status::Unreadable, .error = EIO};
    }
    complete(job, outcome);
  };
  try {
    pool_.submit(std::move(task));
  } catch (...) {
    // The job is already queued; left undone, it would make a later drain() wait forever.
    complete(job, {.status = scan_digest::DigestOutcome::Status::Unreadable, .error = ENOMEM});
    throw;
  }
  drain(false);
}

void DigestQueue::complete(Job& job, const scan_digest::DigestOutcome& outcome) {
  job.outcome = outcome;
  // Notified under the lock: once the waiter sees the job done, the queue may go away.
  const std::lock_guard lock(mutex_);
  // The release store publishes the outcome written above to the thread that reads done with
  // acquire.
  job.done.store(true, std::memory_order_release);
  --running_;
  done_.notify_one();
}

void DigestQueue::write_ready() {
  drain(false);
}

void DigestQueue::finish() {
  drain(true);
}

void DigestQueue::wait_for(const Job& job) {
  std::unique_lock lock(mutex_);
  while (!job.done.load(std::memory_order_acquire)) {
    if (done_.wait_for(lock, WaitTick, [&job] { return job.done.load(std::memory_order_acquire); }))
      break;
    // Unlocked during the callback, so that workers can complete jobs meanwhile.
    lock.unlock();
    while_waiting_();
    lock.lock();
  }
}

void DigestQueue::drain(bool everything) {
  std::string& out = listing_.buffer();
  auto window_full = [this] {
    return jobs_.size() > MaxPendingFiles || directories_ > MaxPendingDirectories ||
           text_.size() - written_ > MaxPendingText;
  };
  while (!jobs_.empty()) {
    Job& job = jobs_.front();
    if (!job.done.load(std::memory_order_acquire)) {
      if (!everything && !window_full()) break;
      wait_for(job);
    }
    const std::size_t at = job.at - text_base_;
    out.append(text_, written_, at - written_);
    if (job.outcome.status == scan_digest::DigestOutcome::Status::Done) {
      out.append(job.outcome.text.data(), job.outcome.text.size());
    } else {
      out.push_back('-');
      on_fault_(job.directory->path_of(job.name), job.outcome);
    }
    written_ = at + cp437::DigestDigits;
    if (jobs_.size() == 1 || jobs_[1].directory != job.directory) --directories_;
    jobs_.pop_front();
    listing_.maybe_flush();
  }
  // Stops at the next queued place holder. One not yet passed to add() would be copied out as
  // plain text.
  const std::size_t end = jobs_.empty() ? text_.size() : jobs_.front().at - text_base_;
  out.append(text_, written_, end - written_);
  written_ = end;
  listing_.maybe_flush();
  // Written text goes once it is most of the buffer, so the copying stays in proportion.
  if (written_ == text_.size() || written_ > text_.size() / 2) {
    // Jobs keep whole-text positions, so they survive this: with base 1000, a job at 1700 is at
    // offset 700, and at 100 once 600 bytes are erased.
    text_.erase(0, written_);
    text_base_ += written_;
    written_ = 0;
  }
}

}  // namespace scan_walk
