// The data area: all of DRIFTDET's state in one object. Nothing lives outside it, so tests
// can run several programs side by side.
//
// Per-command state goes into CommandState (command_state.h), file channel state into
// FileState (file_state.h); both are value-initialised at every menu cycle. State that is
// kept from one command to the next is a member here, with the subsystem's own struct type
// where it has several fields. Each subsystem's record is declared in this folder, so that the
// data area can hold it without depending on the subsystem.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "bytes/byte_marks.h"
#include "console/console.h"
#include "data_area/command_state.h"
#include "data_area/file_state.h"
#include "data_area/line_buffer.h"
#include "location_table/location_table.h"
#include "location_table/lookup_index.h"
#include "pc/pc.h"

namespace compare {
struct ReportedItem;
}

namespace data_area {

inline constexpr std::size_t NameBytes = 120;
inline constexpr std::size_t ScannedNameBytes = 20;
inline constexpr std::size_t SearchBufferBytes = 30000;

struct Driftdet;

// What a subsystem calls in one above it, wired in by the shell when it makes the data area:
// no subsystem includes one above its own.
struct Hooks {
  // The report writer: a full result page into the report (the page flow, with the
  // ReportSwitch on).
  void (*capture_page)(Driftdet& dd);
  // The page flow's drawing of the result lines that a run whose screen nobody reads only
  // recorded (CompareRun::page), onto the page's fresh screen: for a capture that needs it.
  void (*draw_page)(Driftdet& dd);
  // Whoever takes a comparison's results as data: each item the run reports, in the run's
  // order, before it is drawn. None from the menu. With it and the ReportSwitch off, a full
  // page begins afresh without asking to continue: nobody is reading the screen.
  std::function<void(const compare::ReportedItem& item)> reported_item;
};

struct Driftdet {
  Driftdet(pc::Pc& pc_, Hooks hooks_) : pc(pc_), hooks(std::move(hooks_)) {}
  Driftdet(const Driftdet&) = delete;
  Driftdet& operator=(const Driftdet&) = delete;

  pc::Pc& pc;
  const Hooks hooks;

  // Cleared at every menu cycle.
  CommandState command;
  FileState files;
  bool summary_pending = false;

  console::Console console{pc, {summary_pending, command.line_edit, command.digit_text}};

  // Kept from one command to the next (zero-terminated texts).
  bool report_switch = false;
  std::array<std::uint8_t, NameBytes> report_path{};
  std::array<std::uint8_t, NameBytes> searched_file_name{};
  std::array<std::uint8_t, ScannedNameBytes> scanned_file_name{};
  std::array<std::uint8_t, NameBytes> name_scratch{};
  std::uint16_t reference_number = 1;
  std::array<std::uint8_t, 6> reference_digits{'1'};  // its digit text

  // Set at start-up.
  std::string current_dir_text;  // "C:\" and the whole current directory
  std::uint8_t saved_video_mode = 0;

  // The four blocks taken from DOS at start-up, kept until the program ends.
  location_table::LocationTable location_table{pc.extended_memory};  // from 3000h paragraphs
  std::span<std::uint8_t> output_block;                              // 1000h paragraphs
  std::span<std::uint8_t> catalogue_block;                           // 1000h paragraphs
  std::span<std::uint8_t> list_block;                                // 1000h paragraphs
  // The fast file search over the LocationTable; its memory follows the largest table.
  location_table::LookupIndex lookup_index;

  std::array<std::uint8_t, SearchBufferBytes> search_buffer{};
  // Where the lines of the pieces in ListBlock and SearchBuffer end, marked as they are read.
  bytes::ByteMarks list_marks;
  bytes::ByteMarks search_marks;
  std::array<std::uint8_t, LineBufferBytes> line_buffer{};
};

}  // namespace data_area
