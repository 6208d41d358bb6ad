#include "pc/mapped_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

namespace pc {
namespace {

// The pages read are let go this many bytes at a time.
constexpr std::uint64_t LetGoBytes = 1 << 20;

// A signal handler reaches nothing but what the process holds for it: the handler that stood
// before this one, and the size of a page, set once when the handler is put in place.
struct BusErrorHandler {
  struct sigaction previous {};
  std::uint64_t page_bytes = 4096;
};
BusErrorHandler& bus_error_handler() {
  static BusErrorHandler handler;
  return handler;
}

// The copy under way on this thread: the mapped bytes it reads, and where it goes on when a
// page of them is gone. The handler runs on the thread that touched the page.
struct GuardedCopy {
  const std::uint8_t* begin = nullptr;
  const std::uint8_t* end = nullptr;
  sigjmp_buf* back = nullptr;
};
thread_local GuardedCopy guarded_copy;

void on_bus_error(int signal, siginfo_t* info, void* context) {
  const BusErrorHandler& handler = bus_error_handler();
  const GuardedCopy& copy = guarded_copy;
  const auto* at = static_cast<const std::uint8_t*>(info->si_addr);
  // A page of the mapping that the file no longer holds: the copy gives up. Only memcpy's
  // frames lie between, which hold nothing to be ended.
  if (copy.back != nullptr && copy.begin <= at && at < copy.end) siglongjmp(*copy.back, 1);
  // Not a copy's: as though this handler were not there.
  const struct sigaction& previous = handler.previous;
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
    return;
  }
  // The default action, once the faulting access is made again on return.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigaction(SIGBUS, &plain, nullptr);
}

void put_bus_error_handler_in_place() {
  static std::once_flag once;
  std::call_once(once, [] {
    BusErrorHandler& handler = bus_error_handler();
    handler.page_bytes = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = on_bus_error;
    // Not blocked while handled: a copy leaves the handler by siglongjmp, which keeps the
    // signal mask as it is.
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &handler.previous);
  });
}

std::uint64_t page_floor(std::uint64_t offset) {
  return offset & ~(bus_error_handler().page_bytes - 1);
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::map(int fd, std::uint64_t size) {
  struct stat info {};
  if (size == 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  if (size > static_cast<std::uint64_t>(SIZE_MAX)) return nullptr;
  put_bus_error_handler_in_place();
  void* mapped = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, fd, 0);
  if (mapped == MAP_FAILED) return nullptr;
  return std::make_unique<MappedFile>(
      Key{}, std::span(static_cast<const std::uint8_t*>(mapped), static_cast<std::size_t>(size)));
}

MappedFile::MappedFile(Key /*made by map*/, std::span<const std::uint8_t> bytes) : bytes_(bytes) {
  (void)::madvise(const_cast<std::uint8_t*>(bytes_.data()), bytes_.size(), MADV_SEQUENTIAL);
}

MappedFile::~MappedFile() {
  ::munmap(const_cast<std::uint8_t*>(bytes_.data()), bytes_.size());
}

std::optional<std::size_t> MappedFile::copy(std::uint64_t offset, std::span<std::uint8_t> to) {
  if (offset >= bytes_.size()) return 0;
  const std::size_t count =
      static_cast<std::size_t>(std::min<std::uint64_t>(to.size(), bytes_.size() - offset));
  const std::uint8_t* from = bytes_.data() + offset;
  GuardedCopy& guard = guarded_copy;
  sigjmp_buf back;
  guard.begin = from;
  guard.end = from + count;
  if (sigsetjmp(back, 0) != 0) {
    guard = GuardedCopy{};
    return std::nullopt;
  }
  guard.back = &back;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(to.data(), from, count);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  guard = GuardedCopy{};
  // The pages passed over are let go (they stay in the page cache), and a read that goes
  // back maps them in again.
  const std::uint64_t passed = page_floor(offset + count);
  if (passed >= kept_from_ + LetGoBytes) {
    (void)::madvise(const_cast<std::uint8_t*>(bytes_.data() + kept_from_),
                    static_cast<std::size_t>(passed - kept_from_), MADV_DONTNEED);
    kept_from_ = passed;
  } else if (passed < kept_from_) {
    kept_from_ = page_floor(offset);
  }
  return count;
}

}  // namespace pc
