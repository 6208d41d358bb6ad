// The formats written from a comparison's items (JSON Lines, list lines), to a host descriptor
// in large pieces.
#pragma once

#include <string>

#include "commands/command_line.h"
#include "commands/json_lines.h"
#include "commands/list_lines.h"
#include "compare/reported_item.h"

namespace commands {

class ItemOutput {
 public:
  // `format` is Json or List.
  ItemOutput(Format format, int fd) : format_(format), fd_(fd) {}

  void add(const compare::ReportedItem& item);
  // Writes what is held; false (with error()) when the descriptor took it not all. After a
  // failed write nothing more is written.
  bool flush();
  int error() const { return error_; }

 private:
  Format format_;
  int fd_;
  int error_ = 0;
  std::string held_;
  JsonLines json_;
  ListLines list_;
};

}  // namespace commands
