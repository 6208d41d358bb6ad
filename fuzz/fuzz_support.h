// What the fuzz targets share: a check that stops the run with a message, and a scratch
// directory for targets that work on real files.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

// Prints the message and aborts, so libFuzzer (or the replay) reports the input as a fault.
[[noreturn]] void fail(std::string_view what, const char* file, int line);

#define FUZZ_CHECK(condition, what)                             \
  do {                                                          \
    if (!(condition)) ::fuzz::fail((what), __FILE__, __LINE__); \
  } while (false)

// One directory for the whole process, emptied by clear() before each input and removed when
// the process ends.
class ScratchDir {
 public:
  static ScratchDir& instance();
  const std::string& path() const { return path_; }
  void clear() const;
  void write(std::string_view name, std::span<const std::uint8_t> bytes) const;
  void write(std::string_view name, std::string_view bytes) const;
  std::optional<std::string> read(std::string_view name) const;

 private:
  ScratchDir();
  ~ScratchDir();
  std::string path_;
};

// Takes bytes off the front of a fuzz input.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data, size) {}
  bool empty() const { return data_.empty(); }
  std::size_t size() const { return data_.size(); }
  // The next byte, or 0 when none is left.
  std::uint8_t byte();
  // The next n bytes (fewer when the input ends).
  std::span<const std::uint8_t> bytes(std::size_t n);
  std::span<const std::uint8_t> rest() { return bytes(data_.size()); }

 private:
  std::span<const std::uint8_t> data_;
};

}  // namespace fuzz
