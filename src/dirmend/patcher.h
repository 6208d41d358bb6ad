// The data area of DIRMEND: every variable of one run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "dirmend/screen.h"
#include "pc/directory_lock.h"
#include "pc/pc.h"

namespace dirmend {

// FileImage: 4000h paragraphs (262,144 bytes) for the whole of COMMAND.COM.
inline constexpr std::uint32_t FileImageParagraphs = 0x4000;
// Every piece but the last is this long, and piece k begins k times this far into FileImage.
inline constexpr std::size_t PieceStep = 0xFFA0;  // 65,440 bytes, FFAh paragraphs

// Exit statuses: patched; nothing patched (no COMMAND.COM, no pattern, too large, no memory,
// Esc at the intro); a read, write or rename error.
inline constexpr int ExitPatched = 0;
inline constexpr int ExitNothingPatched = 1;
inline constexpr int ExitTrouble = 2;

struct Patcher {
  explicit Patcher(pc::Pc& pc) : pc(pc), screen(pc) {}

  pc::Pc& pc;
  PatcherScreen screen;

  std::span<std::uint8_t> file_image;
  // One entry per read; the first 0 ends the table. A full FileImage needs five and the 0.
  std::array<std::uint16_t, 7> piece_lengths{};
  std::size_t piece_cursor = 0;  // index of the next entry to store or to use
  std::size_t piece_base = 0;    // offset in file_image where the current piece begins

  pc::Handle interpreter_handle = 0;
  bool interpreter_open = false;
  pc::FileInfo interpreter_file;  // which file COMMAND.COM was: COMMAND.$$$ must not be it
  pc::Handle temp_file_handle = 0;
  bool temp_file_open = false;
  // Held on COMMAND.COM's folder from the intro's key until the renames are on the disk: two
  // runs at once would otherwise rename the same files in turn and lose the original.
  std::optional<pc::DirectoryLock> folder_lock;

  std::uint8_t pass_count = 0;           // how often end_pass has been entered
  int exit_status = ExitNothingPatched;  // until the renames are done
  bool straddle_flag = false;            // the match being tested runs on into the next piece
};

}  // namespace dirmend
