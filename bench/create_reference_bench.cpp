// Benchmark of the create-reference command: DRIFTDET runs on the virtual PC with keys from a
// script (C, B, Enter, a key, X) and turns generated listings of 10,000, 100,000 and 1,000,000
// files into reference files. Beside each, the time of `cat LISTING > copy` on the same file.
//
// Each run of the C command is a child process of its own, so the peak resident memory it
// reports is that of one run; times are the best of three rounds. Usage: bench_create [FILES...]
// (default 10000 100000 1000000)
//        bench_create --listing FILES PATH    (only writes a listing)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int FilesPerDirectory = 100;

// A DIR/S listing of `files` files, 100 to a directory, written through one small buffer.
void write_listing(const fs::path& path, long files) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + path.string());
  std::vector<char> buffer(1 << 20);
  std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
  std::fputs(" Volume in drive C is BENCH\r\n Volume Serial Number is 1234-ABCD\r\n\r\n", out);
  for (long n = 0; n < files; ++n) {
    if (n % FilesPerDirectory == 0) {
      if (n > 0) std::fputs("      100 file(s)        123,400 bytes\r\n\r\n", out);
      std::fprintf(out,
                   "Directory of C:\\BENCH\\D%03ld\\S%05ld\r\n\r\n"
                   ".              <DIR>       03-14-98   9:05a\r\n"
                   "..             <DIR>       03-14-98   9:05a\r\n",
                   n / 100000, n / FilesPerDirectory);
    }
    const int hour = 1 + static_cast<int>(n % 12);
    std::fprintf(out, "F%07ld TXT %13s %02d-%02d-%02d  %2d:%02d%c%s\r\n", n,
                 n % 3 == 0 ? "1,234,567" : "12,345", 1 + static_cast<int>(n % 12),
                 1 + static_cast<int>(n % 28), static_cast<int>(n % 100), hour,
                 static_cast<int>(n % 60), n % 2 == 0 ? 'a' : 'p',
                 n % 10 == 0 ? " A longer file name.txt" : "");
  }
  std::fputs("\r\nTotal files listed:\r\n        9 file(s)         56,494 bytes\r\n", out);
  std::fclose(out);
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a program and waits for it; returns its exit status.
int run_and_wait(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long peak_resident_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// The child: DRIFTDET in `directory`, C B Enter, a key at " DONE ", X. Prints seconds and the
// peak resident memory.
int run_create(const std::string& directory) {
  pc::KeyScript script;
  script.type("c").type("b").key(pc::keys::Enter).key(pc::keys::Space).type("x");
  pc::Pc pc{script, {.current_directory = directory}};
  const auto start = Clock::now();
  const int code = shell::run_driftdet(pc);
  const double elapsed = seconds_since(start);
  if (code != 0 || !script.empty()) return 1;
  std::printf("%.6f %ld\n", elapsed, peak_resident_kib());
  return 0;
}

struct Round {
  double create = 0;
  long peak_kib = 0;
  double cat = 0;
  double cat_synced = 0;
  std::uintmax_t reference_bytes = 0;
};

// One round on a fresh copy of the listing: cat, cat with sync, then the C command in a child.
bool run_round(const std::string& self, const fs::path& directory, const fs::path& source,
               Round& round) {
  const fs::path listing = directory / "DIR_FILS.LST";
  fs::remove(directory / "DD1.REF");
  fs::copy_file(source, listing, fs::copy_options::overwrite_existing);
  const std::string copy = (directory / "copy").string();

  auto start = Clock::now();
  run_and_wait({"/bin/sh", "-c", "cat '" + listing.string() + "' > '" + copy + "'"});
  round.cat = seconds_since(start);
  // The C command puts the new file on the disk before it deletes the listing; the same copy
  // with that flush shows what the disk itself costs.
  start = Clock::now();
  run_and_wait(
      {"/bin/sh", "-c", "cat '" + listing.string() + "' > '" + copy + "' && sync '" + copy + "'"});
  round.cat_synced = seconds_since(start);

  const fs::path result = directory / "result";
  run_and_wait({"/bin/sh", "-c",
                "'" + self + "' --child '" + directory.string() + "' > '" + result.string() + "'"});
  std::ifstream(result) >> round.create >> round.peak_kib;
  const bool made = fs::exists(directory / "DD1.REF") && !fs::exists(listing);
  round.reference_bytes = made ? fs::file_size(directory / "DD1.REF") : 0;
  return made && round.create > 0;
}

void bench_size(const std::string& self, long files) {
  const fs::path directory =
      fs::temp_directory_path() / ("driftdet-bench-" + std::to_string(::getpid()));
  fs::create_directories(directory);
  const fs::path source = directory / "LISTING.SRC";
  write_listing(source, files);
  const auto bytes = static_cast<double>(fs::file_size(source));

  // The best of three rounds of each, so that a hiccup of the machine does not decide.
  Round best;
  bool made = true;
  for (int n = 0; n < 3 && made; ++n) {
    Round round;
    made = run_round(self, directory, source, round);
    if (n == 0 || round.create < best.create) {
      best.create = round.create;
      best.reference_bytes = round.reference_bytes;
    }
    best.peak_kib = std::max(best.peak_kib, round.peak_kib);
    if (n == 0 || round.cat < best.cat) best.cat = round.cat;
    if (n == 0 || round.cat_synced < best.cat_synced) best.cat_synced = round.cat_synced;
  }
  fs::remove_all(directory);
  if (!made) {
    std::printf("%9ld files: the reference file was not made\n", files);
    return;
  }
  std::printf(
      "%9ld files %6.1f MB -> %5.1f MB  create %7.3f s %6.1f MB/s  peak %5.1f MiB"
      "  cat %6.3f s  ratio %5.2f  cat+sync %6.3f s  ratio %5.2f\n",
      files, bytes / 1e6, static_cast<double>(best.reference_bytes) / 1e6, best.create,
      bytes / 1e6 / best.create, static_cast<double>(best.peak_kib) / 1024.0, best.cat,
      best.create / best.cat, best.cat_synced, best.create / best.cat_synced);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--child") return run_create(argv[2]);
  // Only writes a listing, for a look at it or a profile of the child.
  if (argc == 4 && std::string(argv[1]) == "--listing") {
    write_listing(argv[3], std::strtol(argv[2], nullptr, 10));
    return 0;
  }
  const std::string self = fs::canonical("/proc/self/exe").string();
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::strtol(argv[i], nullptr, 10));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};
  std::printf(
      "create-reference (C command on the virtual PC) against cat LISTING > copy"
      " (goal: ratio at most 4, the same peak at every size)\n");
  for (const long files : sizes) bench_size(self, files);
  return 0;
}
