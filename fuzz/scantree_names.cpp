// SCANTREE's name code over arbitrary names: 8.3 keys, aliases, the keys of one directory,
// the names its Locations are written with, and the file lines that carry a long name.
//
// Names decode back to what they were, but for control characters ('?').
//
// Input: names separated by '/' or zero bytes (the two bytes no Linux name holds); a name's
// first byte says whether it is a directory (odd) and is not part of the name.
#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cp437/listing_text.h"
#include "fuzz_support.h"
#include "scan_listing/listing_lines.h"
#include "scan_names/cp437.h"
#include "scan_names/key_assignment.h"
#include "scan_names/location_names.h"
#include "scan_names/short_name.h"

namespace {

using scan_names::ShortKey;

bool is_key_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// Name in 0..7 and extension in 9..11, each left-aligned and blank-padded; blanks at 8 and 12.
void check_key(const ShortKey& key) {
  FUZZ_CHECK(key[8] == ' ' && key[12] == ' ', "a key has its two separating blanks");
  FUZZ_CHECK(key[0] != ' ', "a key's name is never empty");
  for (const auto& [from, to] : {std::pair{0, 8}, std::pair{9, 12}}) {
    bool padding = false;
    for (int i = from; i < to; ++i) {
      if (key[i] == ' ') {
        padding = true;
        continue;
      }
      FUZZ_CHECK(!padding, "a key has no blank inside its name or extension");
      FUZZ_CHECK(is_key_char(key[i]), "a key holds DOS name characters only");
    }
  }
}

// What DRIFTDET must never see in a listing line: a line end, a zero, a path separator.
void check_listing_bytes(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    FUZZ_CHECK(b >= 0x20 && b != 0x7F && b != '\\', "no control byte or backslash is written");
  }
}

std::string decoded(std::string_view text) {
  return cp437::listing_text_to_utf8(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool has_control(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return static_cast<std::uint8_t>(c) < 0x20 || c == 0x7F; });
}

// One line, CR LF at its end and nowhere else, at most 298 characters, read back as a file.
void check_file_line(const std::string& line, const ShortKey& key) {
  FUZZ_CHECK(line.size() >= 2 && line.ends_with("\r\n"), "a line ends with CR LF");
  const std::string_view text(line.data(), line.size() - 2);
  FUZZ_CHECK(text.size() <= scan_listing::MaxLineLength, "a line fits DRIFTDET's line buffer");
  check_listing_bytes(text);
  FUZZ_CHECK(text.substr(0, 13) == std::string_view(key.data(), key.size()),
             "the key stands in columns 0 to 12");
  FUZZ_CHECK(text[0] != ' ' && text[1] != 'i' && text[1] != 'o', "the line is read as a file");
}

// The entries as the previous snapshot of their directory, and every third of them deleted: the
// others keep their keys, and no key of a deleted one is given out.
void check_kept_keys(const std::vector<scan_names::Entry>& entries,
                     scan_names::KeyScratch& scratch) {
  scan_names::PreviousDirectory previous;
  std::vector<scan_names::Entry> kept;
  std::set<ShortKey> deleted;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const scan_names::Entry& e = entries[i];
    std::string written;
    scan_names::append_listed_name(written, e.name);
    if (!e.show_long_name) written = scan_names::dotted_83_name({e.key.data(), e.key.size()});
    previous.add(e.key, written, false, e.show_long_name);
    if (i % 3 == 0) {
      deleted.insert(e.key);
    } else {
      kept.push_back(e);
    }
  }
  previous.seal();
  const std::vector<scan_names::Entry> before = kept;
  scan_names::assign_short_keys(kept, scratch, &previous);
  std::set<ShortKey> keys;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    check_key(kept[i].key);
    FUZZ_CHECK(keys.insert(kept[i].key).second, "kept keys are unique");
    std::string written;
    scan_names::append_listed_name(written, kept[i].name);
    // Names written alike ('?' for what a line cannot hold) are told apart by their order alone.
    if (written.find(scan_names::UnsafeByte) == std::string::npos) {
      FUZZ_CHECK(kept[i].key == before[i].key, "a file keeps its key");
      FUZZ_CHECK(!deleted.contains(kept[i].key), "a deleted file's key goes to no other");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::set<std::string> seen;
  std::vector<std::string> names;
  std::vector<bool> is_directory;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find_first_of(std::string_view("/\0", 2), start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view field = input.substr(start, end - start);
    start = end + 1;
    if (field.empty()) continue;
    const std::string name(field.substr(1));
    if (name.empty() || name == "." || name == ".." || !seen.insert(name).second) continue;
    names.push_back(name);
    is_directory.push_back((static_cast<std::uint8_t>(field[0]) & 1) != 0);
  }

  for (const std::string& name : names) {
    std::string written;
    scan_names::append_cp437(written, name);
    check_listing_bytes(written);
    std::string listed;
    scan_names::append_listed_name(listed, name);
    check_listing_bytes(listed);
    if (!has_control(name)) {
      FUZZ_CHECK(decoded(written) == name, "a name decodes back");
      FUZZ_CHECK(decoded(listed) == name, "a listed name decodes back");
    }

    if (const auto key = scan_names::dos_83_key(name)) {
      check_key(*key);
      FUZZ_CHECK(scan_names::natural_key(name) == *key, "an 8.3 name keeps its own key");
    }
    for (const std::uint32_t number : {0u, 1u, 2u, 10u, 999u, 123'456u, scan_names::MaxAliasNumber,
                                       scan_names::MaxAliasNumber + 1}) {
      const ShortKey alias = scan_names::alias_key(name, number);
      check_key(alias);
      FUZZ_CHECK(alias == scan_names::alias_key(name, number), "an alias depends on nothing else");
    }
  }

  std::vector<scan_names::Entry> entries(names.size());
  std::vector<std::uint32_t> dirs;
  for (std::size_t i = 0; i < names.size(); ++i) {
    entries[i].name = names[i];
    entries[i].kind =
        is_directory[i] ? scan_names::EntryKind::Directory : scan_names::EntryKind::File;
    if (is_directory[i]) dirs.push_back(static_cast<std::uint32_t>(i));
  }
  scan_names::KeyScratch scratch;
  scan_names::assign_short_keys(entries, scratch);
  std::set<ShortKey> keys;
  for (const scan_names::Entry& e : entries) {
    check_key(e.key);
    FUZZ_CHECK(keys.insert(e.key).second, "no two names of a directory share a key");
    FUZZ_CHECK(e.show_long_name || scan_names::is_exact_83_form(e.name, e.key),
               "a name shown by its key alone is exactly that key");

    const scan_listing::DosStamp stamp{{'0', '1', '-', '0', '2', '-', '9', '9'},
                                       {' ', ' ', ' ', '3', ':', '0', '4', 'p'}};
    const std::string_view long_name = e.show_long_name ? e.name : std::string_view{};
    std::string line;
    if (e.kind == scan_names::EntryKind::Directory) {
      scan_listing::append_directory_line(line, e.key, stamp, long_name);
    } else {
      scan_listing::append_file_line(line, e.key, 1234, stamp, long_name);
    }
    check_file_line(line, e.key);
  }

  check_kept_keys(entries, scratch);

  std::string pool;
  std::vector<scan_names::WrittenName> written_of;
  scan_names::order_subdirectories(entries, dirs, pool, written_of);
  std::set<std::string_view> written_names;
  for (std::size_t i = 0; i < dirs.size(); ++i) {
    const std::string_view written = scan_names::written_name(written_of[i], pool);
    check_listing_bytes(written);
    FUZZ_CHECK(!written.empty(), "a Location's last part is never empty");
    FUZZ_CHECK(written_names.insert(written).second, "no two sub-directories give one Location");
    if (i > 0) {
      FUZZ_CHECK(scan_names::written_name(written_of[i - 1], pool) < written,
                 "sub-directories are walked in byte order of their written names");
    }
  }
  return 0;
}
