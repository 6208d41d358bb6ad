// The file lines of a large directory made from its entries in pieces of a few thousand lines,
// on the threads of the pool a few pieces ahead of the listing's writer, which takes them in
// order (and makes a piece itself where no thread has begun it). Only the pieces ahead are held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scan_walk/directory_block.h"
#include "scan_walk/file_lines.h"
#include "scan_walk/work_pool.h"

namespace scan_walk {

// One maker of lines for each thread of a pool, made when first needed.
class LineMakers {
 public:
  LineMakers(FileLineSettings settings, std::size_t threads)
      : settings_(settings), makers_(threads) {}
  FileLineMaker& of(std::size_t worker);
  FileLineSettings settings() const { return settings_; }

 private:
  FileLineSettings settings_;
  std::vector<std::unique_ptr<FileLineMaker>> makers_;
};

struct LinePiece {
  // A line that holds a place holder for a digest: where it starts and ends in `text`, its entry.
  struct DigestLine {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t entry = 0;
  };
  std::string text;
  std::vector<DigestLine> digests;
};

class LinePieces {
 public:
  // `files`, `makers` and `own` (the maker of the thread that takes the pieces) must outlive
  // this.
  LinePieces(WorkPool& pool, const FileEntries& files, LineMakers& makers, FileLineMaker& own);
  LinePieces(const LinePieces&) = delete;
  LinePieces& operator=(const LinePieces&) = delete;
  // Waits for the pieces begun on other threads.
  ~LinePieces();

  std::size_t count() const;
  // Piece number `k`, made; taken once each, in order.
  LinePiece take(std::size_t k);

 private:
  struct Shared;
  WorkPool& pool_;
  FileLineMaker& own_;
  std::shared_ptr<Shared> shared_;
  std::size_t submitted_ = 0;
};

}  // namespace scan_walk
