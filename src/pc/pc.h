// The virtual PC: screen, video BIOS, keyboard, conventional and extended memory and DOS in one
// object.
#pragma once

#include <cstdint>
#include <string>

#include "pc/dos.h"
#include "pc/extended_memory.h"
#include "pc/frontend.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/video.h"

namespace pc {

struct PcSettings {
  Adapter adapter = Adapter::Vga;
  // Conventional memory free for a program when it is loaded: 640 KiB less DOS itself.
  std::uint32_t free_paragraphs = 0xA000 - 0x0700;
  // Extended memory: all that a 32-bit PC addresses above its first MiB. The host may have
  // less to give; tests set a small limit.
  std::uint32_t extended_kib = 4 * 1024 * 1024 - 1024;
  // The host directory that is DOS's current directory; empty: the process's own.
  std::string current_directory;
};

class Pc {
 public:
  Pc(Frontend& frontend, PcSettings settings = {});

  Frontend& frontend;
  Video video;
  Keyboard keyboard;
  MemoryPool memory;
  ExtendedMemory extended_memory;
  Dos dos;
};

}  // namespace pc
