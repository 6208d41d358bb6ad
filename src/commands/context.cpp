/*
 * Resolves the directory that relative paths start from and writes one-line messages to the error
 * descriptor, where a failed write is ignored.
 */
#include "commands/context.h"

#include <filesystem>

namespace commands {

std::string current_directory(const Context& context) {
  if (!context.pc.current_directory.empty()) return context.pc.current_directory;
  // With an error code passed, a failure gives an empty path instead of an exception.
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

std::string host_path(const Context& context, const std::string& given) {
  if (given.starts_with('/')) return given;
  return current_directory(context) + "/" + given;
}

void complain(const Context& context, const std::string& message) {
  (void)pc::write_all(context.errors, "driftdet: " + message + "\n");
}

}  // namespace commands
