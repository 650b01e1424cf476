/*
 * Builds the simulate command line that replays a record's trials: the setting name, the trial
 * count and the seed, then the engine-law flag when that law was used, then one flag per target in
 * the order given. Only a first share with at least one trial gets a command; any other record
 * yields an empty string.
 */
#include "dicelab/rerun_command.h"

#include <fmt/format.h>

#include "dicelab/dice_notation.h"

namespace dicelab {

std::string rerunCommand(const study::SimulationRecord& record,
                         const std::vector<study::ResultTarget>& targets) {
  // A later share's trials are not the run's first ones, which --trials and --seed replay from the
  // start, and a record with zero trials has nothing to replay.
  if (record.shard.index != 1 || record.summary.trials == 0) return {};
  // Plain digits, never grouped or translated: the line is to be typed back.
  std::string command =
      fmt::format("dicelab simulate {} --trials {} --seed {}",
                  settingName(record.settings), record.summary.trials,
                  record.seed);
  if (record.law == study::FaceLaw::kEngine) command += " --law engine";
  for (const study::ResultTarget& target : targets) {
    switch (target.kind) {
      case study::TargetKind::kAtLeast:
        command += fmt::format(" --at-least {}", target.low);
        break;
      case study::TargetKind::kAtMost:
        command += fmt::format(" --at-most {}", target.high);
        break;
      case study::TargetKind::kBetween:
        command += fmt::format(" --between {}..{}", target.low, target.high);
        break;
    }
  }
  return command;
}

}  // namespace dicelab
