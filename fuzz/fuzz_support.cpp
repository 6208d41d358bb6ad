/*
 * Gives fuzz targets a scratch directory, a reader that consumes the input from its front, and a
 * failure exit. The directory is made on first use and shared by all later runs in the process, so
 * a target clears it before writing its own files.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fuzz {

namespace fs = std::filesystem;

void fail(std::string_view what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %.*s\n", file, line,
               static_cast<int>(what.size()), what.data());
  // Aborting raises a signal the fuzzer reports as a crash; it also skips static destructors, so
  // the scratch directory stays on disk.
  std::abort();
}

ScratchDir& ScratchDir::instance() {
  static ScratchDir dir;
  return dir;
}

ScratchDir::ScratchDir() {
  // The programs flush what they write to disk: memory-backed storage keeps that cheap.
  std::string base = "/tmp";
  if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') base = tmp;
  std::error_code ignored;
  // A writable /dev/shm wins even over TMPDIR, which is only the fallback.
  if (fs::is_directory("/dev/shm", ignored) && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
  std::string pattern = base + "/driftdet-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) fail("no scratch directory", __FILE__, __LINE__);
  // mkdtemp has replaced the X's in place, so the pattern now holds the real path.
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void ScratchDir::clear() const {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(path_, ignored)) {
    fs::remove_all(entry.path(), ignored);
  }
}

void ScratchDir::write(std::string_view name, std::span<const std::uint8_t> bytes) const {
  std::ofstream out(fs::path(path_) / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write a scratch file", __FILE__, __LINE__);
}

void ScratchDir::write(std::string_view name, std::string_view bytes) const {
  write(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::string> ScratchDir::read(std::string_view name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary | std::ios::ate);
  // A file that cannot be opened gives nullopt, while an empty one gives an empty string; callers
  // use the difference to test for absence.
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) fail("cannot read a scratch file", __FILE__, __LINE__);
  return bytes;
}

std::uint8_t Input::byte() {
  // Exhausted input reads as zeros, so even an empty input decodes to something.
  if (data_.empty()) return 0;
  const std::uint8_t b = data_.front();
  data_ = data_.subspan(1);
  return b;
}

std::span<const std::uint8_t> Input::bytes(std::size_t n) {
  // Asking for too much yields what is left; the result views the input without copying it.
  n = std::min(n, data_.size());
  const auto taken = data_.first(n);
  data_ = data_.subspan(n);
  return taken;
}

}  // namespace fuzz
