/*
 * Writes two listings in lockstep: each location header goes to both, and each generated line goes
 * to the older file while one random draw decides whether the newer gets the same line, a larger
 * size or nothing. A second draw may add an extra file to the newer one. One generator, seeded by
 * the shape, feeds every draw, so adding or reordering draws changes all later lines.
 */
#include "listing_pair.h"

#include <cstdio>
#include <random>
#include <stdexcept>

namespace bench {
namespace {

// A size right-aligned in columns 12 to 25, with thousands commas.
std::string size_column(std::uint64_t size) {
  std::string digits = std::to_string(size);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits is still to come: 1234567 gets one at i = 1
    // and i = 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return std::string(14 - std::min<std::size_t>(14, grouped.size()), ' ') + grouped;
}

// One file line in reference form: name, extension, size, date at column 27, time in six
// columns; with `long_name`, the file's long name after the time.
std::string file_line(const char prefix, std::uint64_t number, std::uint64_t size, unsigned day,
                      unsigned hour, unsigned minute, bool long_name, bool malformed) {
  char name[16];
  // The remainder keeps the number to seven digits, so the name fills columns 0 to 11 exactly and
  // the later columns stay in place.
  std::snprintf(name, sizeof name, "%c%07llu DAT", prefix,
                static_cast<unsigned long long>(number % 10000000));
  char stamp[32];
  const unsigned shown = hour % 12 == 0 ? 12 : hour % 12;
  // The remainder by 28 keeps the date valid in every month: day 299 gives 12-20-98.
  std::snprintf(stamp, sizeof stamp, " %02u-%02u-98 %2u:%02u%c", 1 + day % 12, 1 + day % 28, shown,
                minute, hour < 12 ? 'a' : 'p');
  std::string line = std::string(name) + size_column(size) + stamp;
  if (malformed) line[12] = 'X';
  if (long_name) {
    char text[32];
    std::snprintf(text, sizeof text, " %c%07llu data.dat", prefix + 'a' - 'A',
                  static_cast<unsigned long long>(number % 10000000));
    line += text;
  }
  return line + "\r\n";
}

struct Output {
  std::FILE* file;
  explicit Output(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    // The buffer has to be set before the first write to the stream.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
  }
  ~Output() { std::fclose(file); }
  void put(const std::string& text) { std::fwrite(text.data(), 1, text.size(), file); }
};

}  // namespace

PairCounts write_pair(const std::string& older_path, const std::string& newer_path,
                      const PairShape& shape) {
  Output older(older_path);
  Output newer(newer_path);
  std::mt19937_64 random(shape.seed);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  PairCounts counts;
  std::uint64_t number = 0;
  // The file number runs on across locations and ends all three loops: 10,000 files at 45 each
  // fill 222 locations and leave 10 for the last.
  for (std::uint64_t top = 0; number < shape.files; ++top) {
    // A top directory, then its sub-directories: the order of a depth-first walk.
    for (std::uint32_t sub = 0; sub <= shape.locations_per_top && number < shape.files; ++sub) {
      char location[64];
      if (sub == 0) {
        std::snprintf(location, sizeof location, "Directory of C:\\DATA\\P%05llu\r\n",
                      static_cast<unsigned long long>(top));
      } else {
        std::snprintf(location, sizeof location, "Directory of C:\\DATA\\P%05llu\\S%03u\r\n",
                      static_cast<unsigned long long>(top), sub);
      }
      older.put(location);
      newer.put(location);
      ++counts.locations;
      for (std::uint32_t f = 0; f < shape.files_per_location && number < shape.files;
           ++f, ++number) {
        const std::uint64_t size = random() % 5'000'000;
        const unsigned day = static_cast<unsigned>(random() % 300);
        const unsigned hour = static_cast<unsigned>(random() % 24);
        const unsigned minute = static_cast<unsigned>(random() % 60);
        const std::string line =
            file_line('F', number, size, day, hour, minute, shape.long_names, shape.malformed);
        const double roll = share(random);
        older.put(line);
        // One roll is split into bands: with shares of 0.01, below 0.01 is removed and from there
        // to 0.02 changed, so no file is both.
        if (roll < shape.removed) {
          ++counts.removed;
        } else if (roll < shape.removed + shape.changed) {
          ++counts.changed;
          // Adding 1 makes the size differ even when the draw gives 0; date and time stay the
          // same.
          newer.put(file_line('F', number, size + 1 + random() % 100000, day, hour, minute,
                              shape.long_names, shape.malformed));
        } else {
          newer.put(line);
        }
        // Drawn for removed files too; the G prefix keeps the name apart from the F names.
        if (share(random) < shape.added) {
          ++counts.added;
          newer.put(file_line('G', number, size / 3, day, hour, minute, shape.long_names,
                              shape.malformed));
        }
      }
    }
  }
  return counts;
}

}  // namespace bench
