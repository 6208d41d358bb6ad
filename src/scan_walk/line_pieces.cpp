#include "scan_walk/line_pieces.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>

namespace scan_walk {
namespace {

constexpr std::size_t PieceLines = 4096;

enum class State : std::uint8_t { Waiting, Making, Made, Failed };

}  // namespace

FileLineMaker& LineMakers::of(std::size_t worker) {
  std::unique_ptr<FileLineMaker>& maker = makers_.at(worker);
  if (!maker) maker = std::make_unique<FileLineMaker>(settings_);
  return *maker;
}

// What the tasks on the pool share with the taker. A task that runs after its piece was taken
// touches nothing else.
struct LinePieces::Shared {
  Shared(const FileEntries& files, LineMakers& makers)
      : files(files),
        makers(makers),
        pieces((files.order.size() + PieceLines - 1) / PieceLines),
        states(pieces.size()) {}

  const FileEntries& files;
  LineMakers& makers;
  std::vector<LinePiece> pieces;
  std::vector<std::atomic<State>> states;
  std::mutex mutex;
  std::condition_variable made;

  bool claim(std::size_t k) {
    State waiting = State::Waiting;
    return states[k].compare_exchange_strong(waiting, State::Making);
  }
  void make(std::size_t k, FileLineMaker& maker) {
    LinePiece& piece = pieces[k];
    const std::size_t begin = k * PieceLines;
    const std::size_t end = std::min(files.order.size(), begin + PieceLines);
    for (std::size_t n = begin; n < end; ++n) {
      const std::uint32_t i = files.order[n];
      const scan_names::EntryDetails* details = files.details.empty() ? nullptr : &files.details[i];
      const auto start = static_cast<std::uint32_t>(piece.text.size());
      if (maker.append(piece.text, files.entries[i], details)) {
        piece.digests.push_back(
            {.start = start, .end = static_cast<std::uint32_t>(piece.text.size()), .entry = i});
      }
    }
  }
  void finish(std::size_t k, State state) {
    const std::lock_guard lock(mutex);
    states[k].store(state);
    made.notify_all();
  }
};

LinePieces::LinePieces(WorkPool& pool, const FileEntries& files, LineMakers& makers,
                       FileLineMaker& own)
    : pool_(pool), own_(own), shared_(std::make_shared<Shared>(files, makers)) {}

LinePieces::~LinePieces() {
  // Every piece not taken is claimed here, so that no task begins one after this returns.
  Shared& s = *shared_;
  std::unique_lock lock(s.mutex);
  for (std::size_t k = 0; k < s.pieces.size(); ++k) {
    if (s.claim(k)) continue;
    s.made.wait(lock, [&] { return s.states[k].load() != State::Making; });
  }
}

std::size_t LinePieces::count() const {
  return shared_->pieces.size();
}

LinePiece LinePieces::take(std::size_t k) {
  Shared& s = *shared_;
  // A few pieces ahead, one for each thread of the pool.
  for (const std::size_t ahead = std::min(s.pieces.size(), k + 1 + pool_.size());
       submitted_ < ahead; ++submitted_) {
    if (submitted_ <= k) continue;  // made here
    try {
      pool_.submit(
          [shared = shared_, piece = submitted_](std::size_t worker) {
            if (!shared->claim(piece)) return;
            try {
              shared->make(piece, shared->makers.of(worker));
              shared->finish(piece, State::Made);
            } catch (const std::bad_alloc&) {
              shared->pieces[piece] = {};
              shared->finish(piece, State::Failed);
            }
          },
          WorkPool::Urgency::Urgent);
    } catch (const std::bad_alloc&) {
      break;  // the pieces not submitted are made here
    }
  }
  if (!s.claim(k)) {
    std::unique_lock lock(s.mutex);
    s.made.wait(lock, [&] { return s.states[k].load() != State::Making; });
    if (s.states[k].load() == State::Made) return std::move(s.pieces[k]);
  }
  // Not begun elsewhere, or given up there for want of memory.
  s.pieces[k] = {};
  try {
    s.make(k, own_);
  } catch (...) {
    // Claimed here and never made: the end of this object must not wait for it.
    s.pieces[k] = {};
    s.finish(k, State::Failed);
    throw;
  }
  s.states[k].store(State::Made);
  return std::move(s.pieces[k]);
}

}  // namespace scan_walk
