#include "commands/item_output.h"

#include "pc/write_all.h"

namespace commands {
namespace {

// Items are held until this much is written at once: few system calls, and memory that does
// not grow with the run.
constexpr std::size_t WriteBytes = 1 << 20;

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
  held_.clear();
  return true;
}

}  // namespace commands
