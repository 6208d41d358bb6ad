#include "commands/context.h"

#include <cerrno>
#include <filesystem>

namespace commands {

std::string current_directory(const Context& context) {
  if (!context.pc.current_directory.empty()) return context.pc.current_directory;
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

std::string host_path(const Context& context, const std::string& given) {
  if (given.starts_with('/')) return given;
  return current_directory(context) + "/" + given;
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void complain(const Context& context, const std::string& message) {
  (void)write_all(context.errors, "driftdet: " + message + "\n");
}

}  // namespace commands
