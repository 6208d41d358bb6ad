/*
 * Builds the virtual PC from its settings, wiring the screen and front end into the devices that
 * use them; an empty directory setting is replaced by the process's own.
 */
#include "pc/pc.h"

#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace pc {
namespace {

std::string process_directory() {
  std::vector<char> buffer(4096);
  // Only ERANGE, a buffer too small for the path, is worth another try with twice the room.
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) throw std::runtime_error("cannot read the current directory");
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace

Pc::Pc(Frontend& frontend_, PcSettings settings)
    : frontend(frontend_),
      video(settings.adapter, frontend_),
      keyboard(video, frontend_),
      memory(settings.free_paragraphs),
      extended_memory(settings.extended_kib),
      dos(video, frontend_,
          settings.current_directory.empty() ? process_directory()
                                             : std::move(settings.current_directory)) {}

}  // namespace pc
