#include "scantree/snapshot_names.h"

#include "scantree/short_name.h"

namespace scantree {

bool is_snapshot_name(std::string_view name) {
  const auto key = dos_83_key(name);
  if (!key) return false;
  const std::string_view k(key->data(), key->size());
  return k == "DIR_FILS LST " || (k.starts_with("DD") && k.substr(9) == "REF ");
}

}  // namespace scantree
