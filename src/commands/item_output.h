// The formats written from a comparison's items (JSON Lines, list lines), to a host descriptor
// in large pieces.
#pragma once

#include <string>

#include "commands/command_line.h"
#include "commands/json_lines.h"
#include "commands/list_lines.h"
#include "compare/reported_item.h"
#include "pc/writeback.h"

namespace commands {

class ItemOutput {
 public:
  // `format` is Json or List.
  ItemOutput(Format format, int fd) : format_(format), fd_(fd) {}

  void add(const compare::ReportedItem& item);
  // Writes what is held; false (with error()) when the descriptor took it not all. After a
  // failed write nothing more is written.
  bool flush();
  // flush(), then waits until what was written is on the disk as far as the background flushes
  // took it; false (with error()) when one of them failed.
  bool finish();
  int error() const { return error_; }

 private:
  Format format_;
  int fd_;
  int error_ = 0;
  std::string held_;
  // A large output is put on the disk while it is written, so that the commit at its end waits
  // for its last megabytes only.
  pc::Writeback writeback_;
  std::size_t unsent_ = 0;
  JsonLines json_;
  ListLines list_;
};

}  // namespace commands
