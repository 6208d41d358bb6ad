// Times `driftdet compare --format report|json|list OLDER NEWER -o OUT` on generated pairs of
// reference files, with the peak memory of each: the formats that name the real file beside
// the report the menu's R writes.
//
//   formats_bench [--rounds N] DRIFTDET [FILES...]      (bench/run_formats.sh: 1000000)
//
// Each figure is the best of the rounds. Three pairs of each size: the usual drift (1% of the
// files changed, added and removed), half of the files changed, and every file new (an older
// snapshot that holds none of the newer's locations), where each file line is an item.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "listing_pair.h"

namespace {

namespace fs = std::filesystem;

// --format json within this many times the time of --format report.
constexpr double JsonGoal = 1.5;
constexpr const char* Formats[] = {"report", "json", "list"};

bench::Measure compare(const std::string& driftdet, const char* format, const fs::path& older,
                       const fs::path& newer, const fs::path& out) {
  const bench::Measure measure =
      bench::run_program({driftdet, "compare", "--format", format, older.string(), newer.string(),
                          "-o", out.string()});
  if (measure.status > 1) {
    std::fprintf(stderr, "%s compare --format %s failed with status %d\n", driftdet.c_str(), format,
                 measure.status);
    std::exit(2);
  }
  return measure;
}

bool print_pair(const bench::Options& options, const fs::path& older, const fs::path& newer,
                const std::string& heading) {
  std::vector<bench::Best> best(std::size(Formats));
  std::vector<std::uintmax_t> bytes(std::size(Formats));
  const fs::path out = newer.parent_path() / "OUT";
  for (int round = 0; round < options.rounds; ++round) {
    for (std::size_t i = 0; i < std::size(Formats); ++i) {
      best[i].add(compare(options.driftdet, Formats[i], older, newer, out));
      bytes[i] = fs::file_size(out);
    }
  }
  std::printf("\n%s\n  %-7s %8s %9s %6s %6s\n", heading.c_str(), "format", "s", "x report", "MiB",
              "MB out");
  bool met = true;
  for (std::size_t i = 0; i < std::size(Formats); ++i) {
    const double ratio = best[i].seconds / best[0].seconds;
    std::printf("  %-7s %8s %9s %6s %6s", Formats[i], bench::seconds_text(best[i].seconds).c_str(),
                bench::ratio_text(ratio).c_str(), bench::mib_text(best[i].peak_kib).c_str(),
                std::to_string(bytes[i] / 1'000'000).c_str());
    if (std::string(Formats[i]) == "json") {
      std::printf("  goal <= %.1f: %s", JsonGoal, ratio <= JsonGoal ? "met" : "NOT MET");
      met = met && ratio <= JsonGoal;
    }
    std::printf("\n");
  }
  std::fflush(stdout);
  return met;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Options options = bench::parse_options(argc, argv, "");
  std::string where = (fs::temp_directory_path() / "formats_bench.XXXXXX").string();
  if (::mkdtemp(where.data()) == nullptr) return 2;
  const fs::path dir = where;
  const fs::path older = dir / "DD1.REF";
  const fs::path newer = dir / "DD2.REF";
  const fs::path none = dir / "DD3.REF";
  std::ofstream(none) << "Directory of C:\\\r\n";

  std::printf("%s; best of %d\n", bench::machine_line().c_str(), options.rounds);
  bool met = true;
  for (const std::uint64_t files : options.sizes) {
    const std::string count = bench::grouped(files) + " files";
    bench::PairShape usual;
    usual.files = files;
    usual.long_names = true;
    bench::write_pair(older.string(), newer.string(), usual);
    met = print_pair(options, older, newer, count + ", 1% changed, added and removed") && met;
    met = print_pair(options, none, newer, count + ", every file new") && met;
    bench::PairShape half = usual;
    half.changed = 0.5;
    half.added = half.removed = 0;
    bench::write_pair(older.string(), newer.string(), half);
    met = print_pair(options, older, newer, count + ", half of them changed") && met;
  }
  fs::remove_all(dir);
  return met ? 0 : 1;
}
