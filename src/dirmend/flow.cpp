#include "dirmend/flow.h"

#include <algorithm>

#include "dirmend/search.h"
#include "dirmend/texts.h"
#include "pc/keyboard.h"

namespace dirmend {
namespace {

// What the program occupies from its prefix to the end of its data and working area.
constexpr std::uint32_t ProgramParagraphs = 0x0100;
constexpr std::uint8_t ClearAttribute = 0x07;

constexpr std::string_view InterpreterName = "COMMAND.COM";
constexpr std::string_view TempFileName = "COMMAND.$$$";
constexpr std::string_view BackupName = "COMMAND.BAK";

// The rest of end_pass once the calls in progress are gone: close what is open, count the
// pass, and on the first pass show the intro and take its key. True when the work is to run.
bool finish_pass(Patcher& p) {
  close_interpreter(p);
  close_temp_file(p);
  // Every rename flushed the folder: another run may go on.
  p.folder_lock.reset();
  ++p.pass_count;
  if (p.pass_count > 1) {
    p.screen.place_exit_cursor();
    return false;
  }
  p.screen.clear_text_screen(ClearAttribute);
  p.screen.write_screen_text(texts::IntroText);
  p.screen.place_exit_cursor();
  const pc::Key key = p.screen.wait_key();
  if (key.scan == pc::scan::Esc) {
    p.screen.place_exit_cursor();
    return false;
  }
  return true;
}

// A read that filled the rest of FileImage: one more byte tells whether the file goes on.
bool at_end_of_file(Patcher& p) {
  std::array<std::uint8_t, 1> probe{};
  const auto got = p.pc.dos.read(p.interpreter_handle, probe);
  if (!got) report_failure(p, texts::ReadErrorText, ExitTrouble);
  return got.value == 0;
}

}  // namespace

int run(pc::Pc& pc) {
  Patcher p(pc);
  if (!start_up(p)) {
    // Nothing clears the screen first: the text lands on row 2 over what is there.
    p.screen.ring_bell();
    p.screen.write_screen_text(texts::NoMemoryText);
    p.screen.place_exit_cursor();
    return ExitNothingPatched;
  }
  // The depth every end_pass comes back to.
  while (finish_pass(p)) {
    try {
      patch_interpreter(p);
    } catch (const EndPass&) {
    }
  }
  return p.exit_status;
}

bool start_up(Patcher& p) {
  (void)p.pc.memory.resize_program(ProgramParagraphs);
  const auto block = p.pc.memory.allocate(FileImageParagraphs);
  if (!block) return false;
  p.file_image = block.value;
  p.piece_base = 0;
  return true;
}

void end_pass() {
  throw EndPass{};
}

void report_failure(Patcher& p, std::string_view text, int exit_status) {
  p.exit_status = exit_status;
  p.screen.ring_bell();
  p.screen.write_screen_text(text);
  end_pass();
}

void patch_interpreter(Patcher& p) {
  // A second run waits here until the first has finished with the names.
  if (const auto path = p.pc.dos.host_path(InterpreterName)) p.folder_lock.emplace(*path);
  if (!open_interpreter(p)) report_failure(p, texts::NotPresentText, ExitNothingPatched);
  while (read_piece(p) == PieceResult::More) {
  }
  close_interpreter(p);
  rewind_pieces(p);
  find_and_patch(p);
  rewind_pieces(p);
  if (!create_temp_file(p)) report_failure(p, texts::WriteErrorText, ExitTrouble);
  while (write_piece(p) == PieceResult::More) {
  }
  // The patched copy must be safely on disk before the old interpreter is renamed away.
  if (!commit_temp_file(p) || !close_temp_file(p)) {
    report_failure(p, texts::WriteErrorText, ExitTrouble);
  }
  delete_backup(p);
  if (!rename_file(p, InterpreterName, BackupName)) {
    report_failure(p, texts::RenameErrorText, ExitTrouble);
  }
  if (!rename_file(p, TempFileName, InterpreterName)) {
    report_failure(p, texts::RenameErrorText, ExitTrouble);
  }
  p.exit_status = ExitPatched;
  end_pass();
}

bool open_interpreter(Patcher& p) {
  const auto handle = p.pc.dos.open(InterpreterName, 0);
  if (!handle) return false;
  p.interpreter_handle = handle.value;
  p.interpreter_open = true;
  const auto file = p.pc.dos.file_info(handle.value);
  if (!file) {
    close_interpreter(p);
    return false;
  }
  p.interpreter_file = file.value;
  return true;
}

PieceResult read_piece(Patcher& p) {
  // Every piece but a fifth fits whole; a fifth gets only the rest of FileImage.
  const std::size_t asked = std::min(PieceStep, p.file_image.size() - p.piece_base);
  const auto got = p.pc.dos.read(p.interpreter_handle, p.file_image.subspan(p.piece_base, asked));
  if (!got) report_failure(p, texts::ReadErrorText, ExitTrouble);
  p.piece_lengths[p.piece_cursor++] = got.value;
  if (got.value == PieceStep) {
    p.piece_base += PieceStep;
    return PieceResult::More;
  }
  if (got.value == asked && !at_end_of_file(p)) {
    report_failure(p, texts::TooLargeText, ExitNothingPatched);
  }
  return PieceResult::Done;
}

void close_interpreter(Patcher& p) {
  if (p.interpreter_open) (void)p.pc.dos.close(p.interpreter_handle);
  p.interpreter_open = false;
}

std::uint16_t next_piece_length(Patcher& p) {
  if (p.piece_cursor >= p.piece_lengths.size()) return 0;
  return p.piece_lengths[p.piece_cursor++];
}

void rewind_pieces(Patcher& p) {
  p.piece_base = 0;
  p.piece_cursor = 0;
}

bool create_temp_file(Patcher& p) {
  // Under any name, COMMAND.COM itself is never emptied to take the patched copy.
  const auto handle =
      p.pc.dos.create(TempFileName, pc::attribute::Archive, std::span(&p.interpreter_file, 1));
  if (!handle) return false;
  p.temp_file_handle = handle.value;
  p.temp_file_open = true;
  return true;
}

PieceResult write_piece(Patcher& p) {
  const std::uint16_t length = next_piece_length(p);
  if (length == 0) return PieceResult::Done;
  const auto written =
      p.pc.dos.write(p.temp_file_handle, p.file_image.subspan(p.piece_base, length));
  p.piece_base += PieceStep;
  // A short count means a full disk.
  if (!written || written.value < length) report_failure(p, texts::WriteErrorText, ExitTrouble);
  return PieceResult::More;
}

bool commit_temp_file(Patcher& p) {
  return p.pc.dos.commit(p.temp_file_handle).ok();
}

bool close_temp_file(Patcher& p) {
  if (!p.temp_file_open) return true;
  // A failed close has still released the handle.
  p.temp_file_open = false;
  return p.pc.dos.close(p.temp_file_handle).ok();
}

void delete_backup(Patcher& p) {
  // A backup that stays is caught by the rename that follows.
  (void)p.pc.dos.remove(BackupName);
}

bool rename_file(Patcher& p, std::string_view from, std::string_view to) {
  return p.pc.dos.rename(from, to).ok();
}

}  // namespace dirmend
