#include "commands/item_output.h"

#include "pc/write_all.h"

namespace commands {
namespace {

// Items are held until this much is written at once: few system calls, and memory that does
// not grow with the run.
constexpr std::size_t WriteBytes = 1 << 20;
// Written bytes after which a background flush starts, as the virtual DOS flushes its files.
constexpr std::size_t WritebackBytes = 4 << 20;
// The one file the writeback is told about.
constexpr std::uint64_t OutputFile = 0;

}  // namespace

void ItemOutput::add(const compare::ReportedItem& item) {
  if (error_ != 0) return;
  if (format_ == Format::Json) {
    json_.append(held_, item);
  } else {
    list_.append(held_, item);
  }
  if (held_.size() >= WriteBytes) flush();
}

bool ItemOutput::flush() {
  if (error_ != 0) return false;
  if (const pc::Written written = pc::write_all(fd_, held_); !written) {
    error_ = written.error;
    return false;
  }
  unsent_ += held_.size();
  held_.clear();
  if (unsent_ >= WritebackBytes) {
    writeback_.start(OutputFile, fd_);
    unsent_ = 0;
  }
  return true;
}

bool ItemOutput::finish() {
  const bool flushed = flush();
  if (const int error = writeback_.finish(OutputFile); error != 0 && error_ == 0) error_ = error;
  return flushed && error_ == 0;
}

}  // namespace commands
