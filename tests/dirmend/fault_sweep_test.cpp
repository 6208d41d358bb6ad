// DIRMEND's whole work with one DOS fault at every call in turn: the run counts its calls
// once, then each call of each kind fails in a run of its own. After every fault: no crash,
// the failure's text where the screen layout puts it, and the unpatched interpreter still on
// disk as COMMAND.COM or COMMAND.BAK.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "dirmend/flow.h"
#include "image.h"
#include "pc/faults.h"
#include "pc/key_script.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace {

using namespace dirmend_test;
using pc::DosCall;

constexpr std::size_t MatchAt = 70'000;  // in the second piece of two
const std::string OldBackup = "an older backup";

// What a run leaves: the screen's result rows and the three files.
struct Outcome {
  std::string row8, row14;
  int bells = 0;
  std::optional<std::string> com, bak, temp;
  int status = 0;
};

struct Session {
  std::string image;
  bool old_backup;

  // One whole run; `fault` fails the nth call of its kind.
  Outcome run(std::optional<std::pair<DosCall, unsigned>> fault,
              std::array<unsigned, pc::DosCallKinds>* counts = nullptr) const {
    test::TempDir dir;
    dir.write("COMMAND.COM", image);
    if (old_backup) dir.write("COMMAND.BAK", OldBackup);
    pc::KeyScript script;
    script.key(pc::keys::Enter);
    pc::Pc pc(script, pc::PcSettings{.current_directory = dir.str()});
    if (fault) pc.dos.faults().fail(fault->first, fault->second);
    const int status = dirmend::run(pc);
    if (counts) {
      for (const DosCall call : pc::AllDosCalls) {
        (*counts)[static_cast<std::size_t>(call)] = pc.dos.faults().count(call);
      }
    }
    const auto file = [&](std::string_view name) -> std::optional<std::string> {
      if (!dir.exists(name)) return std::nullopt;
      return dir.read(name);
    };
    return Outcome{test::row_text(pc.video, 8),
                   test::row_text(pc.video, 14),
                   script.bells(),
                   file("COMMAND.COM"),
                   file("COMMAND.BAK"),
                   file("COMMAND.$$$"),
                   status};
  }
};

constexpr std::string_view Fixed =
    "\"COMMAND.COM\" was fixed. Original is \"COMMAND.BAK\".  "
    "Usually two or more";
constexpr std::string_view NotPresent = "<<< \"COMMAND.COM\" NOT present >>>";
constexpr std::string_view ReadError = "<<< Read Error occurred >>>";
constexpr std::string_view WriteError = "<<< Write Error (Open Write or Writing) >>>";
constexpr std::string_view RenameError = "<<< ReNaming file Error! >>>";

void expect_fault_outcome(const Session& s, DosCall call, unsigned nth, const Outcome& r) {
  const std::string patched_image = patched(s.image, MatchAt);
  const std::optional<std::string> old_bak = s.old_backup ? std::optional(OldBackup) : std::nullopt;

  // Whatever happened, the unpatched interpreter is still there under one of its names.
  EXPECT_TRUE(r.com == s.image || r.bak == s.image) << "the original is lost";

  // Which call failed decides the text and the files; the calls come in this order: open,
  // reads, close of COMMAND.COM, create, writes, commit, close of COMMAND.$$$, delete of
  // COMMAND.BAK, the two renames.
  const bool first_close = call == DosCall::Close && nth == 1;
  if (first_close || (call == DosCall::Delete && !s.old_backup)) {
    // Ignored: COMMAND.COM was read whole, and a missing backup cannot be deleted anyway.
    EXPECT_EQ(r.row8, Fixed);
    EXPECT_EQ(r.row14, "");
    EXPECT_EQ(r.bells, 0);
    EXPECT_EQ(r.com, patched_image);
    EXPECT_EQ(r.bak, s.image);
    EXPECT_EQ(r.temp, std::nullopt);
    EXPECT_EQ(r.status, dirmend::ExitPatched);
    return;
  }
  EXPECT_EQ(r.bells, 1);
  // Only a COMMAND.COM that cannot be opened leaves nothing patched without an error.
  EXPECT_EQ(r.status, call == DosCall::Open ? dirmend::ExitNothingPatched : dirmend::ExitTrouble);
  switch (call) {
    case DosCall::Open:
    case DosCall::Read:
      EXPECT_EQ(r.row8, call == DosCall::Open ? NotPresent : ReadError);
      EXPECT_EQ(r.com, s.image);
      EXPECT_EQ(r.bak, old_bak);
      EXPECT_EQ(r.temp, std::nullopt);
      return;
    case DosCall::Create:
      EXPECT_EQ(r.row8, Fixed);
      EXPECT_EQ(r.row14, WriteError);
      EXPECT_EQ(r.com, s.image);
      EXPECT_EQ(r.bak, old_bak);
      EXPECT_EQ(r.temp, std::nullopt);
      return;
    case DosCall::Write:
    case DosCall::Commit:
    case DosCall::Close:
      EXPECT_EQ(r.row8, Fixed);
      EXPECT_EQ(r.row14, WriteError);
      EXPECT_EQ(r.com, s.image);
      EXPECT_EQ(r.bak, old_bak);
      ASSERT_TRUE(r.temp.has_value());  // partly or wholly written, never taken for the real one
      if (call != DosCall::Write) {
        EXPECT_EQ(r.temp, patched_image);
      }
      return;
    case DosCall::Delete:
      // The old backup stays, so the first rename is refused.
      EXPECT_EQ(r.row14, RenameError);
      EXPECT_EQ(r.com, s.image);
      EXPECT_EQ(r.bak, OldBackup);
      EXPECT_EQ(r.temp, patched_image);
      return;
    case DosCall::Rename:
      EXPECT_EQ(r.row8, Fixed);
      EXPECT_EQ(r.row14, RenameError);
      EXPECT_EQ(r.temp, patched_image);
      if (nth == 1) {
        EXPECT_EQ(r.com, s.image);
        EXPECT_EQ(r.bak, std::nullopt);
      } else {
        EXPECT_EQ(r.com, std::nullopt);
        EXPECT_EQ(r.bak, s.image);
      }
      return;
  }
}

class DirmendFaultSweep : public ::testing::TestWithParam<bool> {};

TEST_P(DirmendFaultSweep, EveryCallFailsOnceInTurn) {
  std::string image = filler(100'000);
  place(image, MatchAt);
  const Session session{image, GetParam()};

  std::array<unsigned, pc::DosCallKinds> counts{};
  const Outcome clean = session.run(std::nullopt, &counts);
  ASSERT_EQ(clean.row8, Fixed);
  ASSERT_EQ(clean.com, patched(image, MatchAt));
  ASSERT_EQ(clean.status, dirmend::ExitPatched);
  // Two pieces read and written; both renames; the commit before them.
  EXPECT_EQ(counts[static_cast<std::size_t>(DosCall::Read)], 2u);
  EXPECT_EQ(counts[static_cast<std::size_t>(DosCall::Write)], 2u);
  EXPECT_EQ(counts[static_cast<std::size_t>(DosCall::Rename)], 2u);
  EXPECT_EQ(counts[static_cast<std::size_t>(DosCall::Commit)], 1u);

  int runs = 0;
  for (const DosCall call : pc::AllDosCalls) {
    for (unsigned nth = 1; nth <= counts[static_cast<std::size_t>(call)]; ++nth) {
      SCOPED_TRACE(std::string(pc::dos_call_name(call)) + " call " + std::to_string(nth) +
                   " fails");
      expect_fault_outcome(session, call, nth, session.run(std::pair{call, nth}));
      ++runs;
    }
  }
  EXPECT_GE(runs, 11);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAnOldBackup, DirmendFaultSweep, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OldBackup" : "NoBackup"; });

}  // namespace
