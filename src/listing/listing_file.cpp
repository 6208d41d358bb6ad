#include "listing/listing_file.h"

#include <algorithm>

#include "data_area/driftdet.h"

namespace listing {

void get_listing_stamp(data_area::Driftdet& dd) {
  const auto stamp = dd.pc.dos.get_stamp(dd.files.list.handle);
  if (stamp) dd.files.listing_stamp = stamp.value;
}

void set_output_stamp(data_area::Driftdet& dd) {
  // No DOS stamp is all zeros (month 0): the listing's stamp could not be got, and the new
  // file keeps its own rather than a made-up date.
  if (dd.files.listing_stamp == pc::DosStamp{}) return;
  (void)dd.pc.dos.set_stamp(dd.files.output_handle, dd.files.listing_stamp);
}

bool delete_listing(data_area::Driftdet& dd) {
  // Only the file that was copied goes: a listing put in its place since, or one that has
  // grown or shrunk since it was opened, is kept.
  const auto now = dd.pc.dos.file_info(data_area::ListingName);
  if (!now || now.value != dd.files.listing_file) return false;
  return dd.pc.dos.remove(data_area::ListingName).ok();
}

std::string_view dos_name(std::span<const std::uint8_t> name) {
  const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
  return {reinterpret_cast<const char*>(name.data()), static_cast<std::size_t>(end - name.begin())};
}

}  // namespace listing
