// Every program that writes a file, with each host situation under the name it writes: C's
// DDn.REF, the report path, DIRMEND's COMMAND.$$$ and SCANTREE's --output. Whatever stands
// there, the input of the same command stays whole and nothing blocks; the output is either a
// complete new regular file, or refused with the program's message and left as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "dirmend/flow.h"
#include "dirmend/image.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"
#include "support/finish_within.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using pc::keys::Down;
using pc::keys::Enter;
using pc::keys::Space;

enum class Situation {
  Regular,
  ReadOnly,
  LinkToInput,
  HardLinkToInput,
  LinkToDevNull,
  Fifo,
  Directory,
};

const char* name_of(Situation s) {
  static constexpr std::array names{"regular file",       "read-only file",    "link to the input",
                                    "hard link to input", "link to /dev/null", "FIFO",
                                    "directory"};
  return names[static_cast<std::size_t>(s)];
}

constexpr std::array AllSituations{Situation::Regular,       Situation::ReadOnly,
                                   Situation::LinkToInput,   Situation::HardLinkToInput,
                                   Situation::LinkToDevNull, Situation::Fifo,
                                   Situation::Directory};

const std::string OlderOutput = "an older output\r\n";

// Puts the situation under `output`; `input` is the file the writer reads.
void make(Situation s, const fs::path& output, const fs::path& input) {
  switch (s) {
    case Situation::Regular:
    case Situation::ReadOnly:
      std::ofstream(output, std::ios::binary) << OlderOutput;
      if (s == Situation::ReadOnly) fs::permissions(output, fs::perms::owner_read);
      return;
    case Situation::LinkToInput:
      fs::create_symlink(input, output);
      return;
    case Situation::HardLinkToInput:
      fs::create_hard_link(input, output);
      return;
    case Situation::LinkToDevNull:
      fs::create_symlink("/dev/null", output);
      return;
    case Situation::Fifo:
      ASSERT_EQ(::mkfifo(output.c_str(), 0644), 0);
      return;
    case Situation::Directory:
      fs::create_directory(output);
      return;
  }
}

// The DOS programs ask about a name that opens as a regular file before they replace it.
bool asked_about(Situation s) {
  return s == Situation::Regular || s == Situation::ReadOnly || s == Situation::LinkToInput ||
         s == Situation::HardLinkToInput;
}

// What one run of a writer showed: the screen when it ended or paused, or its stderr.
struct Shown {
  std::string text;
  int status = 0;
};

struct Writer {
  const char* name;
  std::string output;  // relative to the run's directory
  std::string input;
  std::string input_bytes;
  // Whether a hard link to the input is written: a new file renamed into place leaves the
  // input under its other name alone.
  bool writes_over_hard_link = false;
  // Whether a complete run consumes its input (C deletes the listing, DIRMEND renames it).
  bool consumes_input = false;
  std::string refusal;     // the message of a refused output
  int refused_status = 0;  // and the exit status then
  // Runs the program in `dir`; `written`: the outcome the row expects, so that the keys
  // follow the screens the program then shows.
  std::function<Shown(const test::TempDir& dir, Situation s, bool written)> run;
  // Checks a complete output.
  std::function<void(const test::TempDir& dir)> check_written;
};

bool is_regular(const test::TempDir& dir, std::string_view name) {
  return fs::symlink_status(dir / name).type() == fs::file_type::regular;
}

std::string crlf(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string Listing = crlf({
    " Volume in drive C is WORKDISK",
    "",
    "Directory of C:\\",
    "",
    "COMMAND  COM        54,645 05-31-94   6:22a",
    "        1 file(s)         54,645 bytes",
});
const std::string ListingReference =
    crlf({"Directory of C:\\", "COMMAND  COM        54,645 05-31-94  6:22a"});
const std::string Older = crlf({"Directory of C:\\", "CONFIG   SYS           412 11-02-98 12:40p"});
const std::string Newer =
    crlf({"Directory of C:\\", "CONFIG   SYS           412 11-02-98 12:40p", "Directory of C:\\NEW",
          "README   TXT         1,234 01-02-99  3:04p"});
const std::string NewReport = crlf({"\"New\" Locations (unless \"Old LOC\") & Files", "", "C:\\NEW",
                                    "README   TXT         1,234 01-02-99  3:04p"});

// DRIFTDET with a key script; the screen at the script's check is what it showed.
Shown run_driftdet(const test::TempDir& dir, const std::function<void(pc::KeyScript&)>& keys,
                   const std::function<void(pc::KeyScript&)>& after) {
  pc::KeyScript script;
  Shown shown;
  keys(script);
  script.check([&](const pc::Video& video) { shown.text = pc::screen_dump(video); });
  after(script);
  script.type("X");
  pc::Pc pc(script, {.current_directory = dir.str()});
  shown.status = shell::run_driftdet(pc);
  EXPECT_TRUE(script.empty());
  return shown;
}

const std::string CreateError = "Error creating \"DDx.REF\" or report file";

Writer create_reference_writer() {
  return {
      .name = "C's DDn.REF",
      .output = "DD1.REF",
      .input = "DIR_FILS.LST",
      .input_bytes = Listing,
      .consumes_input = true,
      .refusal = CreateError,
      .run =
          [](const test::TempDir& dir, Situation s, bool) {
            return run_driftdet(
                dir,
                [&](pc::KeyScript& script) {
                  script.type("CB").key(Enter);
                  if (asked_about(s)) script.type("Y");
                },
                [](pc::KeyScript& script) { script.key(Space); });
          },
      .check_written =
          [](const test::TempDir& dir) {
            EXPECT_TRUE(is_regular(dir, "DD1.REF"));
            EXPECT_EQ(dir.read("DD1.REF"), ListingReference);
            EXPECT_FALSE(dir.exists("DIR_FILS.LST"));
          },
  };
}

Writer report_writer() {
  return {
      .name = "the report",
      .output = "REPORT.TXT",
      .input = "DD1.REF",
      .input_bytes = Older,
      .refusal = CreateError,
      .run =
          [](const test::TempDir& dir, Situation s, bool written) {
            dir.write("DD2.REF", Newer);
            return run_driftdet(
                dir,
                [&](pc::KeyScript& script) {
                  script.type("RREPORT.TXT").key(Enter);
                  if (asked_about(s)) script.type("Y");
                  script.type("N2").keys({Enter, Down, Enter});
                },
                [&](pc::KeyScript& script) {
                  script.key(Space);
                  if (written) script.key(Space);  // the totals page
                });
          },
      .check_written =
          [](const test::TempDir& dir) {
            EXPECT_TRUE(is_regular(dir, "REPORT.TXT"));
            EXPECT_EQ(dir.read("REPORT.TXT"), NewReport);
            EXPECT_EQ(dir.read("DD2.REF"), Newer);
          },
  };
}

constexpr std::size_t MatchAt = 1000;
std::string interpreter() {
  std::string image = dirmend_test::filler(70'000);
  dirmend_test::place(image, MatchAt);
  return image;
}

Writer dirmend_writer() {
  return {
      .name = "DIRMEND's COMMAND.$$$",
      .output = "COMMAND.$$$",
      .input = "COMMAND.COM",
      .input_bytes = interpreter(),
      .consumes_input = true,
      .refusal = "<<< Write Error (Open Write or Writing) >>>",
      .refused_status = dirmend::ExitTrouble,
      .run =
          [](const test::TempDir& dir, Situation, bool) {
            pc::KeyScript script;
            script.key(Enter);
            pc::Pc pc(script, {.current_directory = dir.str()});
            Shown shown;
            shown.status = dirmend::run(pc);
            shown.text = pc::screen_dump(pc.video);
            return shown;
          },
      // The patched copy has become COMMAND.COM, the original COMMAND.BAK.
      .check_written =
          [](const test::TempDir& dir) {
            EXPECT_TRUE(is_regular(dir, "COMMAND.COM"));
            EXPECT_TRUE(dir.read("COMMAND.COM") == dirmend_test::patched(interpreter(), MatchAt));
            EXPECT_TRUE(dir.read("COMMAND.BAK") == interpreter());
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "COMMAND.$$$")));
          },
  };
}

// scantree in a child process; a run that blocks is ended by the alarm and fails the row.
Shown run_scantree(const test::TempDir& dir) {
  const std::string err = (dir / "stderr").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(e, 2);
    ::alarm(30);
    if (::chdir(dir.str().c_str()) != 0) ::_exit(126);
    ::execl(SCANTREE_BINARY, SCANTREE_BINARY, "-q", "-o", "DIR_FILS.LST", "tree",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Shown shown{dir.read("stderr"), WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)};
  fs::remove(err);
  return shown;
}

Writer scantree_writer() {
  return {
      .name = "SCANTREE's --output",
      .output = "DIR_FILS.LST",
      .input = "tree/input.txt",
      .input_bytes = "a file of the tree\n",
      .writes_over_hard_link = true,
      .refusal = "cannot replace 'DIR_FILS.LST': it is",
      .refused_status = 2,
      .run = [](const test::TempDir& dir, Situation, bool) { return run_scantree(dir); },
      .check_written =
          [](const test::TempDir& dir) {
            EXPECT_TRUE(is_regular(dir, "DIR_FILS.LST"));
            const std::string listing = dir.read("DIR_FILS.LST");
            EXPECT_NE(listing.find("INPUT    TXT            19 "), std::string::npos) << listing;
            EXPECT_TRUE(listing.ends_with(" bytes free\r\n")) << listing;
          },
  };
}

TEST(OutputNames, NoHostSituationTurnsAWriteIntoTheLossOfAnInput) {
  for (const Writer& writer :
       {create_reference_writer(), report_writer(), dirmend_writer(), scantree_writer()}) {
    for (const Situation s : AllSituations) {
      SCOPED_TRACE(std::string(writer.name) + " over a " + name_of(s));
      test::TempDir dir;
      fs::create_directories((dir / writer.input).parent_path());
      dir.write(writer.input, writer.input_bytes);
      make(s, dir / writer.output, dir / writer.input);
      const fs::file_type kind = fs::symlink_status(dir / writer.output).type();
      const bool written = s == Situation::Regular ||
                           (s == Situation::HardLinkToInput && writer.writes_over_hard_link);

      Shown shown;
      test::finish_within(30, std::string(writer.name) + " over a " + name_of(s),
                          [&] { shown = writer.run(dir, s, written); });

      if (written) {
        EXPECT_EQ(shown.text.find(writer.refusal), std::string::npos) << shown.text;
        writer.check_written(dir);
      } else {
        EXPECT_NE(shown.text.find(writer.refusal), std::string::npos) << shown.text;
        EXPECT_EQ(fs::symlink_status(dir / writer.output).type(), kind);
        if (s == Situation::ReadOnly) {
          EXPECT_EQ(dir.read(writer.output), OlderOutput);
        }
      }
      if (!(written && writer.consumes_input)) {
        EXPECT_TRUE(dir.read(writer.input) == writer.input_bytes) << "the input was changed";
      }
      EXPECT_TRUE(fs::is_character_file("/dev/null"));
      EXPECT_EQ(shown.status, written ? 0 : writer.refused_status);
    }
  }
}

}  // namespace
