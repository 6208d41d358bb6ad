#include "pc/option_words.h"

#include <getopt.h>

namespace pc {

OptionWords::OptionWords(const char* program, std::span<const char* const> args) {
  argv_.reserve(args.size() + 2);
  argv_.push_back(const_cast<char*>(program));
  for (const char* word : args) argv_.push_back(const_cast<char*>(word));
  argv_.push_back(nullptr);
  opterr = 0;
  optind = 0;  // not 1: glibc then forgets what it kept of the last command line
}

}  // namespace pc
