// The virtual PC: screen, video BIOS, keyboard, conventional memory and DOS in one object.
#pragma once

#include <cstdint>
#include <string>

#include "pc/dos.h"
#include "pc/frontend.h"
#include "pc/keyboard.h"
#include "pc/memory.h"
#include "pc/video.h"

namespace pc {

struct PcSettings {
  Adapter adapter = Adapter::Vga;
  // Conventional memory free for a program when it is loaded: 640 KiB less DOS itself.
  std::uint32_t free_paragraphs = 0xA000 - 0x0700;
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
  Dos dos;
};

}  // namespace pc
