/*
 * Takes one growth run from its two input files to an exit status. Both inputs are opened and
 * checked before anything is measured, and the rows are rendered in full as one string before any
 * output is handed on. A step that fails ends the run through troubled(), so an outcome with a
 * trouble holds no rows and no text and keeps the default status ExitTrouble.
 */
#include "commands/growth_command.h"

#include <array>
#include <cstring>
#include <utility>

#include "commands/growth_format.h"
#include "commands/input_file.h"
#include "commands/list_lines.h"
#include "commands/whole_file.h"

namespace commands {
namespace {

GrowthOutcome troubled(Trouble trouble) {
  GrowthOutcome outcome;
  outcome.trouble = std::move(trouble);
  return outcome;
}

Trouble failure_trouble(const GrowthFailure& failure, const GrowthCommand& command) {
  const std::string& file = failure.file == GrowthFile::Older ? command.older : command.newer;
  switch (failure.kind) {
    case GrowthFailure::Kind::OutOfOrder:
      return {file, "locations out of order: " + text_for_people(failure.location) +
                        " comes after " + text_for_people(failure.after)};
    case GrowthFailure::Kind::Read:
      break;
  }
  // The error number was stored with the failure, so calls made since the read cannot change the
  // message as they could change errno.
  return {file, "read error: " + std::string(std::strerror(failure.error))};
}

}  // namespace

GrowthOutcome run_growth(const GrowthCommand& command, const Context& context) {
  std::optional<Trouble> trouble;
  auto older = open_input(context, command.older, trouble);
  if (!older) return troubled(*trouble);
  auto newer = open_input(context, command.newer, trouble);
  if (!newer) return troubled(*trouble);
  for (const Input* input : {&*older, &*newer}) {
    if (auto refused = no_listing(*input)) return troubled(*refused);
  }

  GrowthOutcome outcome;
  outcome.growth = measure_growth(older->file.fd, newer->file.fd, command.options);
  if (outcome.growth.failure) {
    return troubled(failure_trouble(*outcome.growth.failure, command));
  }
  std::string text = command.format == GrowthFormat::Json ? growth_json_lines(outcome.growth.rows)
                                                          : growth_table(outcome.growth.rows);
  if (command.output == "-") {
    outcome.standard_output = std::move(text);
  } else {
    const std::array<ReadFile, 2> reading{older->read, newer->read};
    if (auto failed = write_whole_file(context, command.output, text, reading)) {
      return troubled(*failed);
    }
  }
  // Only the first row, the top, decides the status; limits on the rows below it do not affect it.
  outcome.status = outcome.growth.drifted() ? ExitFound : ExitNothing;
  return outcome;
}

}  // namespace commands
