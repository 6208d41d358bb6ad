// FileState: the handles, open flags and positions of the three file channels. The menu
// cycle value-initialises it (FileState{}) at every turn, so every field must start at zero.
#pragma once

#include "pc/dos.h"

namespace listing {

struct FileState {
  // The list channel's file: the ScannedFile of a comparison, or DIR_FILS.LST.
  pc::Handle scanned_handle = 0;
  bool scanned_open = false;
  // The SearchedFile of a comparison.
  pc::Handle searched_handle = 0;
  bool searched_open = false;
  // The OutputFile: a reference file or a report.
  pc::Handle output_handle = 0;
  bool output_open = false;
  // The channels' positions, fill counts and last-fill flags go here.
};

}  // namespace listing
