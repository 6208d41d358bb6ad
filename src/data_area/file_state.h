// FileState: the handles, open flags and positions of the three file channels. The menu
// cycle value-initialises it (FileState{}) at every turn, so every field must start at zero.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/dos.h"

namespace listing {

// The listing a reference file is made from, in the current directory.
inline constexpr std::string_view ListingName = "DIR_FILS.LST";

struct FileState {
  // The list channel: the ScannedFile of a comparison, or DIR_FILS.LST, read through
  // ListBlock.
  std::uint16_t list_pos = 0;     // ListPos: next byte to hand out
  std::uint16_t list_end = 0;     // ListEnd: valid bytes from the last fill
  bool list_last_fill = false;    // ListLastFill: the file has nothing more
  pc::Handle scanned_handle = 0;  // ScannedHandle
  bool scanned_open = false;      // ScannedOpen

  // The search channel: the SearchedFile of a comparison, read through SearchBuffer.
  std::uint16_t search_count = 0;  // SearchCount: bytes got by the last fill
  std::uint16_t search_pos = 0;    // SearchPos
  std::uint16_t search_end = 0;    // SearchEnd
  bool search_last_fill = false;   // SearchLastFill
  // Pieces read into SearchBuffer so far: a position there names the same byte only while
  // this stays the same.
  std::uint32_t search_fills = 0;
  pc::Handle searched_handle = 0;  // SearchedHandle
  bool searched_open = false;      // SearchedOpen

  // The output channel: a reference file or a report, collected in OutputBlock.
  std::uint16_t output_fill = 0;  // OutputFill: bytes waiting
  pc::Handle output_handle = 0;   // OutputHandle
  bool output_open = false;       // OutputOpen

  // Text bytes of the line the last reader put in LineBuffer, up to its first end byte.
  std::uint16_t line_length = 0;  // LineLength

  // DIR_FILS.LST's date and time, kept from reading to setting.
  pc::DosStamp listing_stamp{};  // ListingStamp

  // Which files the listing and the OutputFile are, as opened and as created: the listing is
  // deleted only while its name still stands for what was read, and an unfinished reference
  // only while its name still stands for the file written.
  pc::FileInfo listing_file{};
  pc::FileInfo output_file{};
};

}  // namespace listing
