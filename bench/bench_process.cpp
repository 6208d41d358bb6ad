/*
 * Times programs by forking a child for each run and waiting for it, so the kernel's accounting
 * for that one child gives its peak memory. The parsed options supply the program paths and sizes,
 * each run yields one Measure, and Best folds the rounds together before the text helpers format
 * the figures. A run that could not start still returns a Measure, with status 127, so callers
 * check the status before they use the time.
 */
#include "bench_process.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace bench {

Options parse_options(int argc, char** argv, const char* other_usage) {
  Options options;
  int at = 1;
  // Options go in pairs with their values. A trailing "--rounds" without a value ends the loop
  // and, still starting with '-', gets the usage message below.
  for (; at + 1 < argc && argv[at][0] == '-'; at += 2) {
    const std::string option = argv[at];
    if (option == "--before") {
      options.before = std::filesystem::absolute(argv[at + 1]).string();
    } else if (option == "--rounds") {
      options.rounds = std::max(1, std::atoi(argv[at + 1]));
    } else {
      break;
    }
  }
  if (at >= argc || argv[at][0] == '-') {
    std::fprintf(stderr, "usage: %s [--before DRIFTDET] [--rounds N] DRIFTDET [FILES...]\n",
                 argv[0]);
    if (other_usage != nullptr) std::fprintf(stderr, "       %s %s\n", argv[0], other_usage);
    std::exit(2);
  }
  // Absolute, because the child may change directory before it looks the program up.
  options.driftdet = std::filesystem::absolute(argv[at++]).string();
  for (; at < argc; ++at) options.sizes.push_back(std::strtoull(argv[at], nullptr, 10));
  if (options.sizes.empty()) options.sizes = {100000, 1000000, 5000000};
  return options;
}

Measure run_program(const std::vector<std::string>& args, const std::string& output,
                    const std::string& directory) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) return {0, 0, 127};
  if (pid == 0) {
    // Opened before the chdir, so a relative output path is resolved against the caller's
    // directory.
    const int out = output.empty() ? ::open("/dev/null", O_WRONLY)
                                   : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    // _exit skips the stdio buffers inherited from the parent, which exit would write a second
    // time.
    if (out < 0 || null < 0) ::_exit(127);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  // The time covers fork and exec as well as the program itself. A child killed by signal 9 gives
  // status 137.
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return {took.count(), usage.ru_maxrss,
          WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

// The two figures may come from different rounds: the fastest time, but the highest peak.
void Best::add(const Measure& measure) {
  seconds = std::min(seconds, measure.seconds);
  peak_kib = std::max(peak_kib, measure.peak_kib);
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 1 ? "%.3f" : "%.2f", seconds);
  return text;
}

std::string ratio_text(double ratio) {
  char text[32];
  std::snprintf(text, sizeof text, ratio < 1 ? "%.2f" : "%.1f", ratio);
  return text;
}

std::string mib_text(long kib) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(kib) / 1024.0);
  return text;
}

std::string grouped(unsigned long long value) {
  std::string digits = std::to_string(value);
  // Works from the right, so earlier positions stay valid: 1234567 becomes 1234,567, then
  // 1,234,567. The signed index lets numbers under four digits skip the loop.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string machine_line() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  // Counts the processors this process may run on, which can be fewer than those online; 0 if the
  // call fails.
  const int usable = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
  std::ifstream loadavg("/proc/loadavg");
  std::string one, five, fifteen;
  loadavg >> one >> five >> fifteen;
  std::ostringstream line;
  line << usable << " of " << ::sysconf(_SC_NPROCESSORS_ONLN) << " processors, load average " << one
       << " " << five << " " << fifteen;
  return line.str();
}

}  // namespace bench
