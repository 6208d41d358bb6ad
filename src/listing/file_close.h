// Closing the channels' files; each does nothing when its file is not open and clears the
// open flag either way.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace listing {

void close_scanned_file(data_area::Driftdet& dd);
// True when the file is closed without error (or was not open): the create-reference
// command keeps the listing when the new file's close fails.
bool close_output(data_area::Driftdet& dd);
void close_searched_file(data_area::Driftdet& dd);
// All three, as the menu cycle closes them: the ScannedFile (or DIR_FILS.LST), the OutputFile,
// the SearchedFile.
void close_channel_files(data_area::Driftdet& dd);

}  // namespace listing
