/*
 * Tests the blank-padded upper-case key, so "dir_fils.lst" and "dd1.ref" both pass, while an
 * invalid 8.3 name fails.
 */
#include "scan_names/snapshot_names.h"

#include "scan_names/short_name.h"

namespace scan_names {

bool is_snapshot_name(std::string_view name) {
  const auto key = dos_83_key(name);
  if (!key) return false;
  const std::string_view k(key->data(), key->size());
  return k == "DIR_FILS LST " || (k.starts_with("DD") && k.substr(9) == "REF ");
}

}  // namespace scan_names
