// Times `driftdet growth OLDER NEWER -o OUT` (the table, and --format json) on generated pairs
// of reference files beside what reading both files takes (`cat OLDER NEWER > /dev/null`),
// with the peak memory of each; all in one run.
//
//   growth_bench [--before DRIFTDET] [--rounds N] DRIFTDET [FILES...]
//                default sizes 100000 1000000 5000000 (bench/run_growth.sh)
//
// Each figure is the best of the rounds. With --before, another driftdet binary is timed
// beside in the same rounds, and the outputs of the two are compared byte for byte: the
// benchmark fails when they differ. Besides the pairs of the given sizes: a pair with every
// directory drifted and every row kept (-n 0), and one directory of 200,000 long-named files,
// which is held whole while it is matched.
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

// The goals: at most 3 times the cat, at most 16 MiB of peak memory.
constexpr double CatGoal = 3.0;
constexpr long MemoryGoalKib = 16 * 1024;

struct Run {
  const char* name;
  std::vector<std::string> options;
};
const std::vector<Run> Runs = {{"text", {}}, {"json", {"--format", "json"}}};

struct Timing {
  bench::Best after;
  bench::Best before;
  bool same_bytes = true;
};

bench::Measure growth(const std::string& driftdet, const fs::path& dir, const Run& run,
                      const std::vector<std::string>& extra, const fs::path& output) {
  std::vector<std::string> args{driftdet, "growth"};
  args.insert(args.end(), run.options.begin(), run.options.end());
  args.insert(args.end(), extra.begin(), extra.end());
  args.insert(args.end(),
              {(dir / "DD1.REF").string(), (dir / "DD2.REF").string(), "-o", output.string()});
  const bench::Measure measure = bench::run_program(args);
  // 0: nothing drifted; 1: drifted.
  if (measure.status > 1) {
    std::fprintf(stderr, "%s growth failed with status %d\n", driftdet.c_str(), measure.status);
    std::exit(2);
  }
  return measure;
}

bool bench_pair(const bench::Options& options, const fs::path& root, const bench::PairShape& shape,
                const std::string& what, const std::vector<std::string>& extra) {
  const fs::path dir = root / "pair";
  fs::create_directories(dir);
  const bench::PairCounts counts =
      bench::write_pair((dir / "DD1.REF").string(), (dir / "DD2.REF").string(), shape);
  bench::Best cat;
  std::vector<Timing> timings(Runs.size());
  for (int round = 0; round < options.rounds; ++round) {
    cat.add(bench::run_program({"cat", (dir / "DD1.REF").string(), (dir / "DD2.REF").string()}));
    for (std::size_t i = 0; i < Runs.size(); ++i) {
      timings[i].after.add(growth(options.driftdet, dir, Runs[i], extra, dir / "OUT"));
      if (options.before.empty()) continue;
      timings[i].before.add(growth(options.before, dir, Runs[i], extra, dir / "BEFORE"));
      if (round == 0) {
        timings[i].same_bytes = bench::file_bytes((dir / "OUT").string()) ==
                                bench::file_bytes((dir / "BEFORE").string());
      }
    }
  }
  const auto megabytes = [&dir](const char* name) {
    return std::to_string(fs::file_size(dir / name) / 1'000'000) + " MB";
  };
  std::printf("\n%s (%s and %s, %s changed, %s added, %s removed)\n  cat %s s\n", what.c_str(),
              megabytes("DD1.REF").c_str(), megabytes("DD2.REF").c_str(),
              bench::grouped(counts.changed).c_str(), bench::grouped(counts.added).c_str(),
              bench::grouped(counts.removed).c_str(), bench::seconds_text(cat.seconds).c_str());
  std::printf("  %-8s %8s %7s %5s %6s %5s", "format", "s", "x cat", "goal", "MiB", "goal");
  if (!options.before.empty())
    std::printf(" | %8s %7s %6s  %s", "before s", "x cat", "MiB", "bytes");
  std::printf("\n");
  bool same = true;
  for (std::size_t i = 0; i < Runs.size(); ++i) {
    const Timing& t = timings[i];
    std::printf("  %-8s %8s %7s %5s %6s %5s", Runs[i].name,
                bench::seconds_text(t.after.seconds).c_str(),
                bench::ratio_text(t.after.seconds / cat.seconds).c_str(), "<=3",
                bench::mib_text(t.after.peak_kib).c_str(), "<=16");
    if (!options.before.empty()) {
      std::printf(" | %8s %7s %6s  %s", bench::seconds_text(t.before.seconds).c_str(),
                  bench::ratio_text(t.before.seconds / cat.seconds).c_str(),
                  bench::mib_text(t.before.peak_kib).c_str(), t.same_bytes ? "same" : "DIFFERENT");
    }
    const bool met = t.after.seconds <= CatGoal * cat.seconds && t.after.peak_kib <= MemoryGoalKib;
    std::printf("  %s\n", met ? "goals met" : "GOALS NOT MET");
    same = same && t.same_bytes;
  }
  std::fflush(stdout);
  fs::remove_all(dir);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Options options = bench::parse_options(argc, argv, nullptr);
  std::string where = (fs::temp_directory_path() / "growth_bench.XXXXXX").string();
  if (::mkdtemp(where.data()) == nullptr) return 2;
  const fs::path root = where;

  std::printf("%s; best of %d; goals: at most %.0f x cat, at most %ld MiB\n",
              bench::machine_line().c_str(), options.rounds, CatGoal, MemoryGoalKib / 1024);
  bool same = true;
  for (const std::uint64_t files : options.sizes) {
    bench::PairShape shape;
    shape.files = files;
    same = bench_pair(options, root, shape, bench::grouped(files) + " files in directories of 45",
                      {}) &&
           same;
  }

  // A tenth of the files changed, so that nearly every directory drifted, and all of them
  // kept: the rows then take memory after their number.
  bench::PairShape drifted;
  drifted.files = 1'000'000;
  drifted.changed = 0.1;
  same = bench_pair(options, root, drifted, "1,000,000 files, a tenth changed, with -n 0",
                    {"-n", "0"}) &&
         same;

  // A Linux directory: one location of many long-named files, held whole while it is matched.
  bench::PairShape one;
  one.files = 200'000;
  one.files_per_location = 200'000;
  one.locations_per_top = 0;
  one.long_names = true;
  same = bench_pair(options, root, one, "one directory of 200,000 long-named files", {}) && same;

  fs::remove_all(root);
  if (!same) {
    std::printf("\nTHE OUTPUTS DIFFER from those of %s\n", options.before.c_str());
    return 1;
  }
  return 0;
}
