// Comparison runs over small snapshot pairs: reference texts built line by line, the two
// picks made by keys, and the result rows read back from the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/compare_commands.h"
#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace test {

// A file line in reference form.
inline std::string entry(std::string name, std::string ext, const std::string& size,
                         const std::string& date = "01-02-99", const std::string& time = " 3:04p") {
  name.resize(8, ' ');
  ext.resize(3, ' ');
  return name + " " + ext + std::string(14 - size.size(), ' ') + size + " " + date + " " + time;
}
inline std::string header(const std::string& location) {
  return "Directory of " + location;
}
// Lines joined with CR LF, each ended by it.
inline std::string lines(const std::vector<std::string>& all) {
  std::string text;
  for (const std::string& line : all) text += line + "\r\n";
  return text;
}

struct CompareRig : DriftdetRig {
  using DriftdetRig::DriftdetRig;

  // DD1.REF is the older file, DD2.REF the newer; keys: the command's letter keys.
  void write(const std::string& older, const std::string& newer) {
    dir.write("DD1.REF", older);
    dir.write("DD2.REF", newer);
  }
  // The option keys, then OLDer DD1.REF and NEWer DD2.REF (the picker's first two records).
  void pick_both(const std::string& option) {
    script.type(option).key(pc::keys::Enter).key(pc::keys::Down).key(pc::keys::Enter);
  }
  // Runs a command to its end; true when it ended through return_to_menu.
  bool run(void (*command)(data_area::Driftdet&)) { return left_to_menu(command); }

  const data_area::CompareRun& state() const { return dd.command.run; }
  // Row r holds exactly these runs from column 0 (empty string when it does).
  std::string row(int r, const std::vector<test::Run>& runs) const {
    return row_mismatch(pc.video, r, 0, runs);
  }
  std::string row_text(int r) const { return test::row_text(pc.video, r); }
};

}  // namespace test
