// Times the create-reference command as a user runs it (`driftdet create` in a directory that
// holds DIR_FILS.LST) on generated DIR/S listings, beside the least a durable copy of the
// listing that replaces it can do: `cat LISTING > copy && sync copy && rm LISTING`. The
// command puts the new reference on the disk before it deletes the listing, so the flush and
// the deletion belong to both.
//
//   bench_create [--before DRIFTDET] [--rounds N] DRIFTDET [FILES...]
//                default sizes 100000 1000000 5000000 (bench/run_create.sh)
//   bench_create --listing FILES PATH     only writes a listing
//
// Every run gets a fresh copy of the listing, and the disk is flushed before each timed run,
// so that no run pays for the one before; with --before, the two binaries take turns at
// going first in a round. Figures are the best of the rounds, with the peak
// memory. With --before, another driftdet binary is timed beside in the same rounds, and the
// two references are compared byte for byte: the benchmark fails when they differ.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_process.h"

namespace {

namespace fs = std::filesystem;

constexpr double Goal = 1.2;
constexpr int FilesPerDirectory = 100;

// A DIR/S listing of `files` files, 100 to a directory, with the blank lines, volume lines,
// sub-directory entries and totals that C leaves out, and dates and times to compact.
void write_listing(const fs::path& path, long files) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    std::exit(2);
  }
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

// A fresh DIR_FILS.LST in `dir`, on the disk like everything before it.
void fresh_listing(const fs::path& source, const fs::path& dir) {
  fs::copy_file(source, dir / "DIR_FILS.LST", fs::copy_options::overwrite_existing);
  ::sync();
}

// C by one binary: DD1.REF from the listing, which is gone afterwards.
bench::Measure create(const std::string& driftdet, const fs::path& dir) {
  const bench::Measure measure =
      bench::run_program({driftdet, "create", "-n", "1", "-f"}, {}, dir.string());
  if (measure.status != 0 || !fs::exists(dir / "DD1.REF") || fs::exists(dir / "DIR_FILS.LST")) {
    std::fprintf(stderr, "%s create failed with status %d\n", driftdet.c_str(), measure.status);
    std::exit(2);
  }
  return measure;
}

bool bench_size(const bench::Options& options, const fs::path& root, long files) {
  const fs::path dir = root / "listing";
  fs::create_directories(dir);
  const fs::path source = root / "LISTING.SRC";
  write_listing(source, files);
  const fs::path listing = dir / "DIR_FILS.LST";
  const fs::path copy = dir / "copy";
  bench::Best durable_copy, after, before;
  bool same = true;
  std::uintmax_t reference_bytes = 0;
  for (int round = 0; round < options.rounds; ++round) {
    fresh_listing(source, dir);
    const bench::Measure cat = bench::run_program({"cat", listing.string()}, copy.string());
    const bench::Measure synced = bench::run_program({"sync", copy.string()});
    const bench::Measure removed = bench::run_program({"rm", listing.string()});
    durable_copy.add(cat.seconds + synced.seconds + removed.seconds, cat.peak_kib);
    fs::remove(copy);
    ::sync();

    // The two binaries take turns at going first: the first run of a round is slower (the
    // disk is still busy with the blocks of the copy just removed), which would otherwise
    // always count against the same one.
    const auto timed = [&](const std::string& driftdet, bench::Best& best, const char* kept) {
      fresh_listing(source, dir);
      best.add(create(driftdet, dir));
      reference_bytes = fs::file_size(dir / "DD1.REF");
      fs::rename(dir / "DD1.REF", dir / kept);
    };
    const bool before_first = !options.before.empty() && round % 2 == 1;
    if (before_first) timed(options.before, before, "BEFORE.REF");
    timed(options.driftdet, after, "AFTER.REF");
    if (options.before.empty()) continue;
    if (!before_first) timed(options.before, before, "BEFORE.REF");
    if (round == 0) {
      same = bench::file_bytes((dir / "BEFORE.REF").string()) ==
             bench::file_bytes((dir / "AFTER.REF").string());
    }
  }
  std::printf(
      "%10s %6.1f %6.1f %8s %8s %6s %5s %6s", bench::grouped(files).c_str(),
      static_cast<double>(fs::file_size(source)) / 1e6, static_cast<double>(reference_bytes) / 1e6,
      bench::seconds_text(durable_copy.seconds).c_str(), bench::seconds_text(after.seconds).c_str(),
      bench::ratio_text(after.seconds / durable_copy.seconds).c_str(),
      after.seconds <= Goal * durable_copy.seconds ? "met" : "NOT",
      bench::mib_text(after.peak_kib).c_str());
  if (!options.before.empty()) {
    std::printf(" | %8s %6s %6s  %s", bench::seconds_text(before.seconds).c_str(),
                bench::ratio_text(before.seconds / durable_copy.seconds).c_str(),
                bench::mib_text(before.peak_kib).c_str(), same ? "same" : "DIFFERENT");
  }
  std::printf("\n");
  std::fflush(stdout);
  fs::remove_all(dir);
  fs::remove(source);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--listing") {
    write_listing(argv[3], std::strtol(argv[2], nullptr, 10));
    return 0;
  }
  const bench::Options options = bench::parse_options(argc, argv, "--listing FILES PATH");
  std::string where = (fs::temp_directory_path() / "create_bench.XXXXXX").string();
  if (::mkdtemp(where.data()) == nullptr) return 2;
  const fs::path root = where;

  std::printf("%s; best of %d\n", bench::machine_line().c_str(), options.rounds);
  std::printf(
      "C (driftdet create) beside cat LISTING > copy && sync copy && rm LISTING; goal: at most "
      "%.1f x\n",
      Goal);
  std::printf("%10s %6s %6s %8s %8s %6s %5s %6s", "files", "LST MB", "REF MB", "cat+s+rm", "C s",
              "x", "goal", "MiB");
  if (!options.before.empty()) std::printf(" | %8s %6s %6s  %s", "before s", "x", "MiB", "bytes");
  std::printf("\n");
  bool same = true;
  for (const std::uint64_t files : options.sizes) {
    same = bench_size(options, root, static_cast<long>(files)) && same;
  }
  fs::remove_all(root);
  if (!same) {
    std::printf("\nTHE REFERENCES DIFFER from those of %s\n", options.before.c_str());
    return 1;
  }
  return 0;
}
