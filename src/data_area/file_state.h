// FileState: the handles, open flags and positions of the three file channels. The menu
// cycle value-initialises it (FileState{}) at every turn, so every field must start at zero.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/dos.h"

namespace data_area {

// The listing a reference file is made from, in the current directory.
inline constexpr std::string_view ListingName = "DIR_FILS.LST";

// A file read through a block of memory a piece at a time, and where its reader stands.
struct ReadChannel {
  pc::Handle handle = 0;
  bool open = false;
  std::uint16_t pos = 0;   // next byte to hand out
  std::uint16_t end = 0;   // valid bytes from the last fill
  bool last_fill = false;  // the file has nothing more
  // Pieces read so far: a position in the block names the same byte only while this stays.
  std::uint32_t fills = 0;
};

struct FileState {
  // The list channel: the ScannedFile of a comparison, or DIR_FILS.LST, read through
  // ListBlock.
  ReadChannel list;
  // The search channel: the SearchedFile of a comparison, read through SearchBuffer.
  ReadChannel search;

  // The output channel: a reference file or a report, collected in OutputBlock.
  std::uint16_t output_fill = 0;  // bytes waiting
  pc::Handle output_handle = 0;
  bool output_open = false;

  // Text bytes of the line the last reader put in LineBuffer, up to its first end byte.
  std::uint16_t line_length = 0;

  // DIR_FILS.LST's date and time, kept from reading to setting.
  pc::DosStamp listing_stamp{};

  // Which files the listing and the OutputFile are, as opened and as created: the listing is
  // deleted only while its name still stands for what was read, and an unfinished reference
  // only while its name still stands for the file written.
  pc::FileInfo listing_file{};
  pc::FileInfo output_file{};
};

}  // namespace data_area
