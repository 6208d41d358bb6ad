// A whole DRIFTDET session with one DOS fault at every call in turn: a reference file is
// created from DIR_FILS.LST, then New, Missing and Changed runs compare it with an older one,
// each with the report on. The session is counted once without faults; then each call of each
// kind fails in a session of its own. After every fault: no crash, a beep and the error path's
// message for whatever failed, DIR_FILS.LST still there unless a complete reference was made
// from it, DD2.REF either complete or not there, and every report either complete or its run
// said it failed.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pc/faults.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"
#include "support/temp_dir.h"

namespace {

using pc::DosCall;
using pc::Key;

const std::string Older =
    "Directory of C:\\\r\n"
    "COMMAND  COM        54,645 05-31-94  6:22a\r\n"
    "CONFIG   SYS           412 11-02-98 12:40p\r\n"
    "Directory of C:\\DOS\r\n"
    "EDIT     COM           413 05-31-94  6:22a\r\n"
    "OLD      TXT            99 01-01-98  1:00a\r\n"
    "Directory of C:\\GONE\r\n"
    "X        DAT             1 01-01-98  1:00a\r\n";

const std::string Listing =
    " Volume in drive C is WORKDISK\r\n"
    " Volume Serial Number is 0A1B-2C3D\r\n"
    "\r\n"
    "Directory of C:\\\r\n"
    "\r\n"
    "DOS            <DIR>       03-14-98   9:05a\r\n"
    "COMMAND  COM        54,645 05-31-94   6:22a\r\n"
    "CONFIG   SYS         1,412 11-03-98  12:40p\r\n"
    "        2 file(s)         56,057 bytes\r\n"
    "\r\n"
    "Directory of C:\\DOS\r\n"
    "\r\n"
    "EDIT     COM           413 05-31-94   6:22a\r\n"
    "ANNUAL~1 DOC         1,024  07-04-98   3:15p Annual report.doc\r\n"
    "        2 file(s)          1,437 bytes\r\n"
    "\r\n"
    "Directory of C:\\NEW\r\n"
    "\r\n"
    "README   TXT         1,234 01-02-99   3:04p\r\n"
    "\r\n"
    "Total files listed:\r\n"
    "        5 file(s)         58,728 bytes\r\n"
    "                     211,304,448 bytes free\r\n";

// The session's commands; each is typed only from the main menu, so a command that fails half
// way never spills its keys into the next one.
struct Step {
  std::string name;
  std::vector<Key> keys;
  bool report = false;  // a comparison run with the report on
};

std::vector<Key> typed(std::string_view text) {
  std::vector<Key> keys;
  for (const char c : text) keys.push_back(pc::keys::typed(c));
  return keys;
}

std::vector<Key> join(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Step> session_steps() {
  using namespace pc::keys;
  // The picker lists DD1.REF, then DD2.REF: the first is the OLDer file, the second the NEWer.
  const std::vector<Key> picks{Enter, Down, Enter};
  const std::vector<Key> report = join(typed("RREPORT.TXT"), {Enter});
  return {
      {"create", join(typed("CB"), {Up, Enter})},  {"report for New", report},
      {"New", join(typed("N2"), picks), true},     {"report for Missing", report},
      {"Missing", join(typed("M2"), picks), true}, {"report for Changed", report},
      {"Changed", join(typed("DC"), picks), true},
  };
}

// Answers the program from what the screen shows: a key for every prompt, the next command
// at the main menu, Esc where a command's keys are used up, X when the session is done.
class SessionDriver : public pc::Frontend {
 public:
  struct StepResult {
    bool summary_shown = false;         // "A report file was created,"
    std::optional<std::string> report;  // REPORT.TXT as the summary found it
    std::vector<std::string> errors;    // error messages shown after a beep
  };

  SessionDriver(std::vector<Step> steps, const test::TempDir& dir) : steps_(steps), dir_(dir) {}

  Key wait_key(const pc::Video& video) override {
    if (++keys_ > 2000) throw std::runtime_error("the session does not end");
    const std::string screen = pc::screen_dump(video);
    const auto shows = [&](std::string_view text) {
      return screen.find(text) != std::string::npos;
    };
    if (bell_pending_) {
      bell_pending_ = false;
      for (const std::string_view message :
           {"Error reading file,", "Error creating \"DDx.REF\" or report file",
            "Error Writing to \"DDx.REF\" or report file",
            "Error Opening one of the selected files!",
            "\"DIR_FILS.LST\" unfound in current directory", "Over 4,500 (apx) files in a dir."}) {
        if (shows(message)) current().errors.emplace_back(message);
      }
    }
    if (shows(" A report file was created,")) {
      current().summary_shown = true;
      current().report =
          dir_.exists("REPORT.TXT") ? std::optional(dir_.read("REPORT.TXT")) : std::nullopt;
    }
    if (shows("File exist, replace it?")) return pc::keys::typed('Y');
    if (shows(" PRESS A KEY ") || shows("Press space bar for report")) return pc::keys::Space;
    if (shows("eXit  V1.8009")) {  // the main menu: the next command
      if (next_step_ == steps_.size()) return pc::keys::typed('X');
      pending_.assign(steps_[next_step_].keys.begin(), steps_[next_step_].keys.end());
      ++next_step_;
    }
    if (pending_.empty()) return pc::keys::Esc;
    const Key key = pending_.front();
    pending_.pop_front();
    return key;
  }
  void bell(const pc::Video&) override { bell_pending_ = true; }

  const std::vector<StepResult>& results() const { return results_; }

 private:
  StepResult& current() {
    results_.resize(steps_.size());
    return results_[next_step_ == 0 ? 0 : next_step_ - 1];
  }

  std::vector<Step> steps_;
  const test::TempDir& dir_;
  std::size_t next_step_ = 0;
  std::deque<Key> pending_;
  std::vector<StepResult> results_ = std::vector<StepResult>(steps_.size());
  bool bell_pending_ = false;
  int keys_ = 0;
};

struct SessionOutcome {
  std::vector<SessionDriver::StepResult> steps;
  std::map<std::string, std::optional<std::string>> files;
  std::array<unsigned, pc::DosCallKinds> counts{};
};

SessionOutcome run_session(std::optional<std::pair<DosCall, unsigned>> fault) {
  test::TempDir dir;
  dir.write("DD1.REF", Older);
  dir.write("DIR_FILS.LST", Listing);
  SessionDriver driver(session_steps(), dir);
  pc::Pc pc(driver, pc::PcSettings{.current_directory = dir.str()});
  if (fault) pc.dos.faults().fail(fault->first, fault->second);
  EXPECT_EQ(shell::run_driftdet(pc), 0);
  SessionOutcome outcome{driver.results(), {}, {}};
  for (const char* name : {"DD1.REF", "DD2.REF", "DIR_FILS.LST", "REPORT.TXT"}) {
    outcome.files[name] = dir.exists(name) ? std::optional(dir.read(name)) : std::nullopt;
  }
  for (const DosCall call : pc::AllDosCalls) {
    outcome.counts[static_cast<std::size_t>(call)] = pc.dos.faults().count(call);
  }
  return outcome;
}

TEST(DriftdetFaultSweep, EveryCallOfAWholeSessionFailsOnceInTurn) {
  const std::vector<Step> steps = session_steps();
  const SessionOutcome clean = run_session(std::nullopt);
  // The clean session: a complete reference, no listing, three complete reports, no error.
  ASSERT_TRUE(clean.files.at("DD2.REF").has_value());
  const std::string reference = *clean.files.at("DD2.REF");
  ASSERT_FALSE(clean.files.at("DIR_FILS.LST").has_value());
  std::map<std::string, std::string> reports;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_TRUE(clean.steps[i].errors.empty()) << steps[i].name;
    if (!steps[i].report) continue;
    ASSERT_TRUE(clean.steps[i].summary_shown) << steps[i].name;
    ASSERT_TRUE(clean.steps[i].report.has_value()) << steps[i].name;
    reports[steps[i].name] = *clean.steps[i].report;
  }
  EXPECT_NE(reports["New"].find("C:\\NEW"), std::string::npos) << reports["New"];
  EXPECT_NE(reports["Missing"].find("C:\\GONE"), std::string::npos) << reports["Missing"];
  EXPECT_NE(reports["Changed"].find("CONFIG   SYS"), std::string::npos) << reports["Changed"];

  int sessions = 0;
  for (const DosCall call : pc::AllDosCalls) {
    for (unsigned nth = 1; nth <= clean.counts[static_cast<std::size_t>(call)]; ++nth) {
      SCOPED_TRACE(std::string(pc::dos_call_name(call)) + " call " + std::to_string(nth) +
                   " fails");
      const SessionOutcome faulty = run_session(std::pair{call, nth});
      ++sessions;
      const auto& listing = faulty.files.at("DIR_FILS.LST");
      const auto& made = faulty.files.at("DD2.REF");
      // The listing is gone only when the reference made from it is whole.
      if (!listing.has_value()) {
        EXPECT_EQ(made, reference) << "the listing is deleted but its reference is not whole";
      } else {
        EXPECT_EQ(listing, Listing) << "the listing was changed";
      }
      EXPECT_EQ(faulty.files.at("DD1.REF"), Older) << "the older reference was changed";
      // No half reference is ever left to be offered as a snapshot, and a missing one was
      // reported as failed.
      if (made.has_value()) {
        EXPECT_EQ(made, reference) << "an incomplete DD2.REF was left behind";
      } else {
        EXPECT_FALSE(faulty.steps[0].errors.empty()) << "no DD2.REF and no message";
      }
      for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = faulty.steps[i];
        if (!steps[i].report) continue;
        if (step.summary_shown) {
          // Complete: what the run said it wrote. With the same files it is the clean report.
          ASSERT_TRUE(step.report.has_value()) << steps[i].name << ": no report file";
          if (made == reference) {
            EXPECT_EQ(*step.report, reports[steps[i].name]) << steps[i].name;
          }
          EXPECT_TRUE(step.errors.empty()) << steps[i].name << ": both a summary and an error";
        }
      }
      // Every failure of the session showed its message: a step that ended neither with its
      // summary nor quietly as the clean session did said why.
      for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].report && !faulty.steps[i].summary_shown && made == reference &&
            faulty.steps[i - 1].errors.empty()) {
          EXPECT_FALSE(faulty.steps[i].errors.empty())
              << steps[i].name << ": the run ended without its report and without a message";
        }
      }
    }
  }
  EXPECT_GT(sessions, 20);
}

}  // namespace
