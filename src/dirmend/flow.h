// The patcher's start-up, its single pass through the work, and the common end point.
#pragma once

#include <cstdint>
#include <string_view>

#include "dirmend/patcher.h"
#include "pc/pc.h"

namespace dirmend {

// Runs DIRMEND on the virtual PC; returns its exit status.
int run(pc::Pc& pc);

// Thrown by end_pass to abandon every call in progress; caught only at the depth recorded at
// start-up, which then carries out the rest of end_pass.
struct EndPass {};

// Shrinks the program's block and takes FileImage; false when DOS refuses the block.
bool start_up(Patcher& patcher);
[[noreturn]] void end_pass();
// The bell, the failure's text, then end_pass; the program ends with `exit_status`.
[[noreturn]] void report_failure(Patcher& patcher, std::string_view text, int exit_status);

// Read, patch, write and rotate the names; always ends in end_pass.
[[noreturn]] void patch_interpreter(Patcher& patcher);

// After a piece: more to read or write, or the last one is done.
enum class PieceResult { More, Done };

bool open_interpreter(Patcher& patcher);
PieceResult read_piece(Patcher& patcher);
void close_interpreter(Patcher& patcher);
void rewind_pieces(Patcher& patcher);
// The entry at piece_cursor, and the cursor moved on; 0 ends the pieces.
std::uint16_t next_piece_length(Patcher& patcher);
bool create_temp_file(Patcher& patcher);
PieceResult write_piece(Patcher& patcher);
bool commit_temp_file(Patcher& patcher);
bool close_temp_file(Patcher& patcher);
void delete_backup(Patcher& patcher);
bool rename_file(Patcher& patcher, std::string_view from, std::string_view to);

}  // namespace dirmend
