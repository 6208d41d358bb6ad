// scantree: writes DIR_FILS.LST from a Linux directory tree.
#include <span>

#include "scantree/options.h"
#include "scantree/scantree.h"

int main(int argc, char** argv) {
  const auto parsed = scantree::parse_command_line(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  if (parsed.exit_status) return *parsed.exit_status;
  return scantree::run(parsed.options);
}
