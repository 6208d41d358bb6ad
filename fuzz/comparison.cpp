// Whole comparison runs over two arbitrary files, through the program's own keys on the
// virtual PC: New (option 2), Missing (option 2) and Changed, each with the report on. A run
// either ends with its report complete (title, empty line, result lines, each ended by CR
// LF) or says on the screen why it failed; the compared files are never changed.
//
// Input: two bytes giving the length of the older file (the rest is the newer one), then a
// byte whose bits 0-1 and 2-3 repeat all but the first line of the older and of the newer
// file 1, 10, 100 or 1,000 times (up to 250,000 bytes each), then the two files.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"

namespace {

constexpr std::size_t LargestFile = 250'000;

// The piece's first line once, then the rest of it repeated: a location header with many
// lines below it.
std::string repeated(std::span<const std::uint8_t> piece, int code) {
  static constexpr std::array<std::size_t, 4> Repeats{1, 10, 100, 1000};
  const auto lf = std::find(piece.begin(), piece.end(), std::uint8_t{'\n'});
  const auto body = lf == piece.end() ? lf : lf + 1;
  std::string text(piece.begin(), body);
  for (std::size_t i = 0;
       i < Repeats[code & 3] && text.size() + (piece.end() - body) <= LargestFile; ++i) {
    text.append(body, piece.end());
  }
  return text;
}

struct Command {
  std::string_view keys;  // the menu letter and the option
  std::string_view title;
};
constexpr std::array<Command, 3> Commands{{
    {"N2", "\"New\" Locations (unless \"Old LOC\") & Files"},
    {"M2", "Missing Locations (and their Files) and Files"},
    {"DC", "Changed Files"},
}};

constexpr std::array<std::string_view, 5> Failures{
    "Over 4,500 (apx) files in a dir.", "Error reading file,",
    "Error creating \"DDx.REF\" or report file", "Error Writing to \"DDx.REF\" or report file",
    "Error Opening one of the selected files!"};

void check_report(const std::string& report, std::string_view title) {
  const std::string head = std::string(title) + "\r\n\r\n";
  FUZZ_CHECK(report.starts_with(head), "the report starts with its title and an empty line");
  // Every line ends with CR LF; no other CR LF pair and no lone LF stands inside.
  std::size_t at = 0;
  while (at < report.size()) {
    const std::size_t lf = report.find('\n', at);
    FUZZ_CHECK(lf != std::string::npos, "the report's last line is ended");
    FUZZ_CHECK(lf > at && report[lf - 1] == '\r', "every LF of the report follows a CR");
    at = lf + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::size_t wanted = static_cast<std::size_t>(in.byte()) << 8 | in.byte();
  const std::uint8_t repeats = in.byte();
  const auto older_piece = in.bytes(in.size() == 0 ? 0 : wanted % (in.size() + 1));
  const std::string older = repeated(older_piece, repeats);
  const std::string newer = repeated(in.rest(), repeats >> 2);

  const auto& dir = fuzz::ScratchDir::instance();
  for (const Command& command : Commands) {
    dir.clear();
    dir.write("DD1.REF", older);
    dir.write("DD2.REF", newer);

    pc::KeyScript script;
    bool report_made = false;
    bool failure_shown = false;
    script.type("R").type("REPORT.TXT").key(pc::keys::Enter);
    script.type(command.keys).key(pc::keys::Enter).keys({pc::keys::Down, pc::keys::Enter});
    script.check([&](const pc::Video& video) {
      // What the file lines show proves nothing: they may hold these very texts. A failure
      // beeps before its message; the end of a run does not.
      const std::string screen = pc::screen_dump(video);
      const bool beeped = script.bells() > 0;
      report_made = !beeped && screen.find(" A report file was created,") != std::string::npos;
      for (const std::string_view failure : Failures) {
        if (beeped && screen.find(failure) != std::string::npos) failure_shown = true;
      }
    });
    script.key(pc::keys::Space).key(pc::keys::Space).type("X");
    pc::Pc pc(script, pc::PcSettings{.current_directory = dir.path()});
    FUZZ_CHECK(shell::run_driftdet(pc) == 0, "the exit code is 0");
    FUZZ_CHECK(script.empty(), "the run took the keys of a whole run and the program ended");

    FUZZ_CHECK(report_made != failure_shown, "a run either makes its report or says it failed");
    if (report_made) {
      const auto report = dir.read("REPORT.TXT");
      FUZZ_CHECK(report.has_value(), "the report file is there");
      check_report(*report, command.title);
    }
    FUZZ_CHECK(dir.read("DD1.REF") == older && dir.read("DD2.REF") == newer,
               "the compared files are left as they were");
  }
  return 0;
}
