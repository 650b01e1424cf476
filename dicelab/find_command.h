// dicelab find: the settings of a grid of dice, extra dice and the
// correction rule ranked by how close they come to a designer's goals, with
// the figures of compare, exact where cheap and simulated otherwise.
#ifndef DICELAB_FIND_COMMAND_H_
#define DICELAB_FIND_COMMAND_H_

#include <CLI/CLI.hpp>
#include <string>

#include "dicelab/command.h"
#include "dicelab/comparison_report.h"
#include "dicelab/exit_status.h"
#include "dicelab/goal_options.h"
#include "dicelab/program_streams.h"
#include "dicelab/shared_options.h"
#include "study/face_law.h"
#include "study/goal_search.h"

namespace dicelab {

class FindCommand : public Command {
 public:
  // Adds the options to `command`, which must outlive this.
  explicit FindCommand(CLI::App& command);
  // Checks the options, tells a wait of more than a second, computes the
  // grid in order and reports the best settings. Ctrl+C stops after the
  // settings done so far, which are ranked and reported (status 130). No
  // setting meeting the goals is an answer like another: status 0.
  ExitStatus run(ProgramStreams& streams) override;

 private:
  CLI::App* command_;
  GridOptions grid_;
  GoalOptions goals_;
  std::string top_ = "10";
  study::FaceLaw law_ = study::FaceLaw::kFair;
  TableFormat format_ = TableFormat::kText;
  TrialsAndSeed trialsAndSeed_{"100_000", ""};
};

}  // namespace dicelab

#endif  // DICELAB_FIND_COMMAND_H_
