// A command line as getopt_long takes it: the program's name first, a null pointer last, and
// getopt's state started afresh, its own messages off (the programs word their usage errors
// themselves). getopt_long reorders the pointers, never the words.
#pragma once

#include <span>
#include <vector>

namespace pc {

class OptionWords {
 public:
  OptionWords(const char* program, std::span<const char* const> args);

  int argc() const { return static_cast<int>(argv_.size() - 1); }
  char** argv() { return argv_.data(); }
  const char* operator[](int index) const { return argv_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<char*> argv_;
};

}  // namespace pc
