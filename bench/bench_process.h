// Running the programs a benchmark times: each in a process of its own, its standard output
// to a file or thrown away, with its time and peak memory; and the best of several rounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The command line of a benchmark that times driftdet:
//   NAME [--before DRIFTDET] [--rounds N] DRIFTDET [FILES...]
struct Options {
  std::string driftdet;  // absolute
  std::string before;    // another binary timed beside (absolute), or empty
  int rounds = 3;
  std::vector<std::uint64_t> sizes;  // 100000, 1000000 and 5000000 when none are given
};
// Exits with status 2 and a usage line (and `other_usage`, a second form, unless null) when it
// is wrong.
Options parse_options(int argc, char** argv, const char* other_usage);

struct Measure {
  double seconds = 0;
  long peak_kib = 0;
  int status = 0;  // the exit status, or 128 + the signal
};

// Runs `args` (a program found on the PATH, then its arguments) in `directory` (empty: here)
// with standard output to `output` (empty: /dev/null) and standard error thrown away.
Measure run_program(const std::vector<std::string>& args, const std::string& output = {},
                    const std::string& directory = {});

// The best time of several measures and the peak memory of the largest.
struct Best {
  double seconds = 1e30;
  long peak_kib = 0;
  void add(const Measure& measure);
  void add(double seconds, long peak_kib) { add(Measure{seconds, peak_kib, 0}); }
};

// "0.123" or "1.23" as fits the figure, ratios as "12.3" or "0.45".
std::string seconds_text(double seconds);
std::string ratio_text(double ratio);
std::string mib_text(long kib);
std::string grouped(unsigned long long value);

// The bytes of a file, or an empty text when it cannot be read.
std::string file_bytes(const std::string& path);

// The processors the benchmark may use and the load of the machine, for its heading.
std::string machine_line();

}  // namespace bench
