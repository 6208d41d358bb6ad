// Gives every name of one directory its own 8.3 key.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "scan_names/entry.h"
#include "scan_names/key_table.h"
#include "scan_names/previous_directory.h"

namespace scan_names {

// Space reused from one directory to the next.
struct KeyScratch {
  KeyTable table;
  std::vector<std::uint32_t> losers;
  std::vector<std::uint32_t> later;     // entries to be looked up in byte order of their names
  std::vector<std::uint8_t> kept;       // by entry: its key is the previous snapshot's
  std::vector<ShortKey> naturals;       // by entry, where keys are kept
  std::vector<ShortKey> first_aliases;  // by loser: its alias with number 2
  std::string written;
};

// Whether the entries' keys are their natural keys already (made by the threads that looked the
// names up), or are to be made.
enum class NaturalKeys : std::uint8_t { Make, Given };

// Runs task(0) .. task(count - 1), on several threads where it can, and returns when all have
// run: how a large directory's keys are given on more threads than the caller's.
using RunTasks =
    std::function<void(std::size_t count, const std::function<void(std::size_t)>& task)>;

// Sets `key` and `show_long_name` of every entry.
//
// A file that `previous` (the same location in the previous snapshot; may be null or empty)
// lists under the name its line would write, or under its 8.3 name alone, keeps the key it had
// there. Every other name gets its natural key (its own 8.3 form, or its alias with number 1),
// unless a kept key, a key of `previous` or another name of the directory holds that key:
// where names share a natural key, the first in byte order of the names keeps it, and the
// others, in that order, take the lowest alias number from 2 upward that no other name of the
// directory and no file of `previous` has. So a key never depends on unrelated neighbours, a
// key stays with its file while siblings come and go, and a new file never takes a deleted
// file's key. Without `previous` every key is that of those rules alone.
void assign_short_keys(std::span<Entry> entries, KeyScratch& scratch,
                       PreviousDirectory* previous = nullptr,
                       NaturalKeys naturals_are = NaturalKeys::Make, const RunTasks* run = nullptr);

// Sorts `order` (of entries) into byte order of the entries' keys.
void sort_by_key(std::vector<std::uint32_t>& order, std::span<const Entry> entries);

}  // namespace scan_names
