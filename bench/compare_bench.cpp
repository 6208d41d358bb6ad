// Times DRIFTDET's comparisons with the report on, as a user runs them
// (`driftdet new OLDER NEWER -o REPORT`, and missing and changed), on generated pairs of
// reference files, beside what reading both files takes (`cat OLDER NEWER > /dev/null`) and
// beside GNU `diff OLDER NEWER`, with the peak memory of each; all in one run.
//
//   compare_bench [--before DRIFTDET] [--rounds N] DRIFTDET [FILES...]
//                 default sizes 100000 1000000 5000000 (bench/run_compare.sh)
//   compare_bench --pair FILES DIR [CHANGED]   only writes DIR/DD1.REF and DIR/DD2.REF, with
//                 that share of files changed (0.01; added and removed stay 0.01), to profile
//
// Each figure is the best of the rounds. With --before, another driftdet binary is timed
// beside in the same rounds (the two take turns at going first), and the reports of the two
// are compared byte for byte: the benchmark fails when they differ. Besides the pairs of the
// given sizes: a pair with half of its files changed (where D's result lines and their report
// are most of the work), single directories of 20,000 and 200,000 files with long names,
// whose table grows with the directory, and a directory of 200,000 changed files with
// well-formed lines and with lines whose column 12 is not blank.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_process.h"
#include "listing_pair.h"

namespace {

namespace fs = std::filesystem;

// The goals for New option 2 with the report on.
constexpr double CatGoal = 3.0;
constexpr double DiffGoal = 0.2;

struct Command {
  const char* name;  // as the command line takes it
  bool has_goal;     // New option 2: the goals apply
};
constexpr Command Commands[] = {{"new", true}, {"missing", false}, {"changed", false}};

struct Timing {
  bench::Best after;
  bench::Best before;
  bool same_bytes = true;
};

// One comparison by one binary, its report in `report`.
bench::Measure compare(const std::string& driftdet, const Command& command, const fs::path& dir,
                       const fs::path& report) {
  const bench::Measure measure =
      bench::run_program({driftdet, command.name, (dir / "DD1.REF").string(),
                          (dir / "DD2.REF").string(), "-o", report.string()});
  // 0: nothing found; 1: something found.
  if (measure.status > 1) {
    std::fprintf(stderr, "%s %s failed with status %d\n", driftdet.c_str(), command.name,
                 measure.status);
    std::exit(2);
  }
  return measure;
}

bool print_pair(const bench::Options& options, const fs::path& dir, const std::string& heading,
                std::vector<Command> commands) {
  const std::string older = (dir / "DD1.REF").string();
  const std::string newer = (dir / "DD2.REF").string();
  bench::Best cat, diff;
  std::vector<Timing> timings(commands.size());
  for (int round = 0; round < options.rounds; ++round) {
    cat.add(bench::run_program({"cat", older, newer}));
    diff.add(bench::run_program({"diff", older, newer}));
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const fs::path report = dir / "REPORT.TXT";
      const fs::path before_report = dir / "BEFORE.TXT";
      // The two binaries take turns at going first, so that neither always runs on the cache
      // the other left.
      const bool before_first = !options.before.empty() && round % 2 == 1;
      if (before_first) {
        timings[i].before.add(compare(options.before, commands[i], dir, before_report));
      }
      timings[i].after.add(compare(options.driftdet, commands[i], dir, report));
      if (options.before.empty()) continue;
      if (!before_first) {
        timings[i].before.add(compare(options.before, commands[i], dir, before_report));
      }
      if (round == 0) {
        timings[i].same_bytes =
            bench::file_bytes(report.string()) == bench::file_bytes(before_report.string());
      }
    }
  }
  std::printf("\n%s\n  cat %s s, diff %s s (%s MiB)\n", heading.c_str(),
              bench::seconds_text(cat.seconds).c_str(), bench::seconds_text(diff.seconds).c_str(),
              bench::mib_text(diff.peak_kib).c_str());
  std::printf("  %-8s %8s %7s %5s %7s %5s %6s", "command", "s", "x cat", "goal", "x diff", "goal",
              "MiB");
  if (!options.before.empty()) {
    std::printf(" | %8s %7s %7s %6s  %s", "before s", "x cat", "x diff", "MiB", "report bytes");
  }
  std::printf("\n");
  bool same = true;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Timing& t = timings[i];
    const bool goals = commands[i].has_goal;
    std::printf("  %-8s %8s %7s %5s %7s %5s %6s", commands[i].name,
                bench::seconds_text(t.after.seconds).c_str(),
                bench::ratio_text(t.after.seconds / cat.seconds).c_str(), goals ? "<=3" : "",
                bench::ratio_text(t.after.seconds / diff.seconds).c_str(), goals ? "<=0.2" : "",
                bench::mib_text(t.after.peak_kib).c_str());
    if (!options.before.empty()) {
      std::printf(" | %8s %7s %7s %6s  %s", bench::seconds_text(t.before.seconds).c_str(),
                  bench::ratio_text(t.before.seconds / cat.seconds).c_str(),
                  bench::ratio_text(t.before.seconds / diff.seconds).c_str(),
                  bench::mib_text(t.before.peak_kib).c_str(), t.same_bytes ? "same" : "DIFFERENT");
    }
    if (goals) {
      const bool met =
          t.after.seconds <= CatGoal * cat.seconds && t.after.seconds <= DiffGoal * diff.seconds;
      std::printf("  %s", met ? "goals met" : "GOALS NOT MET");
    }
    std::printf("\n");
    same = same && t.same_bytes;
  }
  std::fflush(stdout);
  return same;
}

std::string pair_heading(const fs::path& dir, const std::string& what,
                         const bench::PairCounts& counts) {
  const auto megabytes = [&dir](const char* name) {
    return std::to_string(fs::file_size(dir / name) / 1'000'000) + " MB";
  };
  return what + " (" + megabytes("DD1.REF") + " and " + megabytes("DD2.REF") + ", " +
         bench::grouped(counts.changed) + " changed, " + bench::grouped(counts.added) + " added, " +
         bench::grouped(counts.removed) + " removed)";
}

bool bench_pair(const bench::Options& options, const fs::path& root, const bench::PairShape& shape,
                const std::string& what, std::vector<Command> commands) {
  const fs::path dir = root / "pair";
  fs::create_directories(dir);
  const bench::PairCounts counts =
      bench::write_pair((dir / "DD1.REF").string(), (dir / "DD2.REF").string(), shape);
  const bool same = print_pair(options, dir, pair_heading(dir, what, counts), std::move(commands));
  fs::remove_all(dir);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--pair") {
    bench::PairShape shape;
    shape.files = std::strtoull(argv[2], nullptr, 10);
    if (argc == 5) shape.changed = std::strtod(argv[4], nullptr);
    bench::write_pair((fs::path(argv[3]) / "DD1.REF").string(),
                      (fs::path(argv[3]) / "DD2.REF").string(), shape);
    return 0;
  }
  const bench::Options options = bench::parse_options(argc, argv, "--pair FILES DIR [CHANGED]");
  std::string where = (fs::temp_directory_path() / "compare_bench.XXXXXX").string();
  if (::mkdtemp(where.data()) == nullptr) return 2;
  const fs::path root = where;

  std::printf("%s; best of %d; goals for new: at most %.0f x cat, at most %.1f x diff\n",
              bench::machine_line().c_str(), options.rounds, CatGoal, DiffGoal);
  bool same = true;
  for (const std::uint64_t files : options.sizes) {
    bench::PairShape shape;
    shape.files = files;
    same = bench_pair(options, root, shape, bench::grouped(files) + " files in directories of 45",
                      {std::begin(Commands), std::end(Commands)}) &&
           same;
  }

  // Half the files changed: every other file line is a result line of D in the report, so
  // this pair shows what the result lines and their report cost; N and M find every changed
  // file's name in its table.
  bench::PairShape half;
  half.files = 1'000'000;
  half.changed = 0.5;
  half.added = half.removed = 0;
  same = bench_pair(options, root, half, "1,000,000 files, half of them changed",
                    {std::begin(Commands), std::end(Commands)}) &&
         same;

  // Linux directories: one location of many files with long names. The table grows with the
  // location, so peak memory follows the largest location, not the tree.
  for (const std::uint32_t files : {20000u, 200000u}) {
    bench::PairShape shape;
    shape.files = files;
    shape.files_per_location = files;
    shape.locations_per_top = 0;
    shape.long_names = true;
    same = bench_pair(options, root, shape,
                      "one directory of " + bench::grouped(files) + " long-named files",
                      {std::begin(Commands), std::end(Commands)}) &&
           same;
  }
  // One directory where every file changed, its lines well-formed and with column 12 (the
  // blank behind the extension) holding a character: both take the time of their lines.
  for (const bool malformed : {false, true}) {
    bench::PairShape shape;
    shape.files = shape.files_per_location = 200'000;
    shape.locations_per_top = 0;
    shape.changed = 1.0;
    shape.added = shape.removed = 0;
    shape.malformed = malformed;
    same = bench_pair(options, root, shape,
                      std::string("one directory of 200,000 changed files") +
                          (malformed ? ", column 12 not blank" : ""),
                      {std::begin(Commands), std::end(Commands)}) &&
           same;
  }
  fs::remove_all(root);
  if (!same) {
    std::printf("\nTHE REPORTS DIFFER from those of %s\n", options.before.c_str());
    return 1;
  }
  return 0;
}
