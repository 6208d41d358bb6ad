// Times DRIFTDET's three comparisons on generated pairs of reference files, beside
// `diff OLDER NEWER > /dev/null` on the same pair, with the peak memory of each.
//
//   compare_bench [FILES...]     default: 10000 100000 1000000 (bench/run_compare.sh)
//
// Each size runs in a child process of its own, so its peak memory is its own: N (option 2),
// M (option 2) and D are driven through a key script on the virtual PC, pressing C at every
// page prompt. Then single locations of 20,000 and 200,000 files with long names, as Linux
// directories hold them, are compared the same way: their peak memory shows that memory
// follows the largest location. Last, a location of 4,500 files is compared with itself,
// beside 100 locations of 45 files: the cost of a lookup must not grow with the size of the
// location.
// Each size also runs once more with the report on (R and a path before each comparison),
// where the run never stops at a page prompt and every page is captured into the report;
// the last column tells what the report adds to the three runs' time.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "listing_pair.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Measure {
  double seconds = 0;
  long peak_kib = 0;
};

// A command and its keys up to the pick that starts the run.
struct Run {
  const char* name;
  const char* keys;  // menu letter and option
  bool same_file;    // pick the first file twice
};

// Child: runs the comparisons in the directory and prints "name seconds" lines, then the
// peak memory. With `report`, each run writes REPORT.TXT in the directory.
int child(const std::string& dir, int page_keys, const std::vector<Run>& runs,
          bool report = false) {
  if (report) std::filesystem::remove(std::filesystem::path(dir) / "REPORT.TXT");
  pc::KeyScript script;
  pc::PcSettings settings;
  settings.current_directory = dir;
  pc::Pc pc(script, settings);
  std::vector<Clock::time_point> marks;
  const auto mark = [&marks](const pc::Video&) { marks.push_back(Clock::now()); };
  for (const Run& run : runs) {
    if (report) {
      script.type("r").type("REPORT.TXT").key(pc::keys::Enter);
      if (&run != &runs.front()) script.type("y");  // replace the report of the last run
    }
    script.type(run.keys).key(pc::keys::Enter);
    if (!run.same_file) script.key(pc::keys::Down);
    script.check(mark).key(pc::keys::Enter);
    // Page prompts take the C's; the rest are ignored at "Press space bar for report".
    script.repeat(pc::keys::typed('c'), page_keys);
    script.check(mark).key(pc::keys::Space).key(pc::keys::Enter);
  }
  script.type("x");
  shell::run_driftdet(pc);
  if (marks.size() != 2 * runs.size()) {
    std::fprintf(stderr, "the runs did not all end\n");
    return 1;
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::chrono::duration<double> took = marks[2 * i + 1] - marks[2 * i];
    std::printf("%s %.6f\n", runs[i].name, took.count());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak %ld\n", usage.ru_maxrss);
  return 0;
}

// Runs a program to its end with its output thrown away; its time and peak memory.
Measure run_program(const std::vector<std::string>& args, std::string* output = nullptr) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::exit(1);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::FILE* null = std::fopen("/dev/null", "w");
    dup2(output != nullptr ? pipe_fds[1] : fileno(null), STDOUT_FILENO);
    close(pipe_fds[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  if (output != nullptr) {
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) output->append(buffer, got);
  }
  close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const std::chrono::duration<double> took = Clock::now() - start;
  return {took.count(), usage.ru_maxrss};
}

// The time of a named run in a child's output.
double time_of(const std::string& output, const std::string& name) {
  const std::size_t at = output.find(name + " ");
  return at == std::string::npos ? -1 : std::atof(output.c_str() + at + name.size() + 1);
}
long peak_of(const std::string& output) {
  const std::size_t at = output.find("peak ");
  return at == std::string::npos ? -1 : std::atol(output.c_str() + at + 5);
}

std::string self_path() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

const char* const TableHeading = "%10s %10s %10s %10s %10s %10s %12s %12s\n";

// Writes a pair into `dir` and prints one row: N, M and D beside diff, the best of three, with
// the peak memory of each. Gives the number of C's that answer every page prompt of the runs.
std::string measure_pair(const std::filesystem::path& dir, const bench::PairShape& shape,
                         const std::string& label) {
  std::filesystem::create_directories(dir);
  const bench::PairCounts counts =
      bench::write_pair((dir / "DD1.REF").string(), (dir / "DD2.REF").string(), shape);
  const std::uint64_t differences = counts.changed + counts.added + counts.removed;
  const std::string page_keys = std::to_string(differences / 5 + 20);
  // The machine may be busy: the best of three of each.
  double best[4] = {1e9, 1e9, 1e9, 1e9};  // N, M, D, diff
  long peak = 0, diff_peak = 0;
  for (int round = 0; round < 3; ++round) {
    const Measure diff =
        run_program({"diff", (dir / "DD1.REF").string(), (dir / "DD2.REF").string()});
    std::string output;
    run_program({self_path(), "--child", dir.string(), page_keys}, &output);
    const double times[4] = {time_of(output, "N"), time_of(output, "M"), time_of(output, "D"),
                             diff.seconds};
    for (int i = 0; i < 4; ++i) best[i] = std::min(best[i], times[i]);
    peak = std::max(peak, peak_of(output));
    diff_peak = std::max(diff_peak, diff.peak_kib);
  }
  std::printf("%10s %10.3f %10.3f %10.3f %10.3f %10.1f %12.1f %12llu\n", label.c_str(), best[0],
              best[1], best[2], best[3], peak / 1024.0, diff_peak / 1024.0,
              static_cast<unsigned long long>(differences));
  std::fflush(stdout);
  return page_keys;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--child") {
    const std::string mode = argv[4 < argc ? 4 : 3];
    if (argc == 5 && mode == "same") {
      return child(argv[2], std::atoi(argv[3]), {{"D", "dc", true}});
    }
    return child(argv[2], std::atoi(argv[3]),
                 {{"N", "n2", false}, {"M", "m2", false}, {"D", "dc", false}},
                 argc == 5 && mode == "report");
  }
  std::vector<std::uint64_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoull(argv[i], nullptr, 10));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};

  char pattern[] = "/tmp/compare_bench.XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) return 1;
  const std::filesystem::path root = made;
  const std::string self = self_path();

  std::printf(TableHeading, "files", "N s", "M s", "D s", "diff s", "peak MiB", "diff MiB",
              "differences");
  std::string with_report;
  for (const std::uint64_t files : sizes) {
    const std::filesystem::path dir = root / std::to_string(files);
    bench::PairShape shape;
    shape.files = files;
    const std::string page_keys = measure_pair(dir, shape, std::to_string(files));

    // The machine may be busy: the best of three, with and without the report, in turn.
    double best[2][3] = {{1e9, 1e9, 1e9}, {1e9, 1e9, 1e9}};
    for (int round = 0; round < 3; ++round) {
      for (int report = 0; report < 2; ++report) {
        std::string times;
        run_program({self, "--child", dir.string(), report ? "0" : page_keys.c_str(),
                     report ? "report" : "plain"},
                    &times);
        const char* names[] = {"N", "M", "D"};
        for (int r = 0; r < 3; ++r)
          best[report][r] = std::min(best[report][r], time_of(times, names[r]));
      }
    }
    const double plain = best[0][0] + best[0][1] + best[0][2];
    const double on = best[1][0] + best[1][1] + best[1][2];
    char row[200];
    std::snprintf(
        row, sizeof row, "%10llu %10.3f %10.3f %10.3f %10.3f %10.3f %10.3f %12.1f %9.1f%%\n",
        static_cast<unsigned long long>(files), best[0][0], best[1][0], best[0][1], best[1][1],
        best[0][2], best[1][2], std::filesystem::file_size(dir / "REPORT.TXT") / 1024.0,
        plain > 0 ? 100.0 * (on - plain) / plain : 0.0);
    with_report += row;
    std::filesystem::remove_all(dir);
  }

  std::printf("\nWith the report on (each page captured, no page prompts), best of three\n");
  std::printf("%10s %10s %10s %10s %10s %10s %10s %12s %10s\n", "files", "N s", "N+R s", "M s",
              "M+R s", "D s", "D+R s", "D report KiB", "R adds");
  std::printf("%s", with_report.c_str());

  // Linux directories: one location of many files with long names. The table grows with the
  // location, so peak memory follows the largest location, not the tree.
  std::printf("\nOne location of long-named files (1%% changed, 1%% added, 1%% removed)\n");
  std::printf(TableHeading, "files", "N s", "M s", "D s", "diff s", "peak MiB", "diff MiB",
              "differences");
  for (const std::uint32_t files : {20000u, 200000u}) {
    const std::filesystem::path dir = root / ("one" + std::to_string(files));
    bench::PairShape shape;
    shape.files = files;
    shape.files_per_location = files;
    shape.locations_per_top = 0;
    shape.long_names = true;
    measure_pair(dir, shape, std::to_string(files));
    std::filesystem::remove_all(dir);
  }

  // One location of 4,500 files against 100 locations of 45, each compared with itself.
  std::printf("\n%-28s %10s\n", "4,500 files compared with itself", "D s");
  for (const std::uint32_t per_location : {4500u, 45u}) {
    const std::filesystem::path dir = root / ("loc" + std::to_string(per_location));
    std::filesystem::create_directories(dir);
    bench::PairShape shape;
    shape.files = 4500;
    shape.files_per_location = per_location;
    shape.locations_per_top = per_location == 45 ? 99 : 0;
    shape.changed = shape.added = shape.removed = 0;
    bench::write_pair((dir / "DD1.REF").string(), (dir / "DD2.REF").string(), shape);
    std::filesystem::remove(dir / "DD2.REF");
    std::string output;
    run_program({self, "--child", dir.string(), "0", "same"}, &output);
    std::printf("%-28s %10.6f\n",
                per_location == 45 ? "100 locations of 45 files" : "1 location of 4,500 files",
                time_of(output, "D"));
    std::filesystem::remove_all(dir);
  }
  std::filesystem::remove_all(root);
  return 0;
}
