// Faults that tests inject into the virtual DOS: the Nth call of a kind fails.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pc {

// The DOS calls that can be made to fail.
enum class DosCall : std::uint8_t { Open, Create, Read, Write, Close, Delete, Rename, Commit };
inline constexpr std::size_t DosCallKinds = 8;
inline constexpr std::array<DosCall, DosCallKinds> AllDosCalls{
    DosCall::Open,  DosCall::Create, DosCall::Read,   DosCall::Write,
    DosCall::Close, DosCall::Delete, DosCall::Rename, DosCall::Commit};

// The kind's name as the enumeration spells it ("Open", ...).
std::string_view dos_call_name(DosCall call);

class FaultPlan {
 public:
  // The nth call of this kind from now on (1 = the next one) fails. For Write the call
  // writes only half of the bytes (a full disk); the others fail without doing anything,
  // except Close, which closes the file and then reports the failure.
  void fail(DosCall call, unsigned nth = 1);
  // The nth call of this kind from now on ends the process with SIGKILL before it does
  // anything: a kill at exactly that moment, for a test that runs the program in a child.
  void kill(DosCall call, unsigned nth = 1);
  // Right before the nth call of this kind from now on is carried out, `action` runs: a test
  // changes a host file there (truncates a file being read, ...). The call then goes on.
  void before(DosCall call, unsigned nth, std::function<void()> action);
  // Counts the call and tells whether it is to fail.
  bool next_fails(DosCall call);
  // How many calls of this kind were made since the start.
  unsigned count(DosCall call) const { return counts_[index(call)]; }

 private:
  static std::size_t index(DosCall call) { return static_cast<std::size_t>(call); }
  struct Planned {
    DosCall call;
    unsigned at;  // the count at which the call fails
    bool kill = false;
    std::function<void()> action;  // with an action the call does not fail
  };
  std::array<unsigned, DosCallKinds> counts_{};
  std::vector<Planned> planned_;
};

}  // namespace pc
