// The command line that plays again exactly the trials a simulation record
// covers, so that an interrupted run's figures can be had again, or carried
// on from, without guessing its length.
#ifndef DICELAB_RERUN_COMMAND_H_
#define DICELAB_RERUN_COMMAND_H_

#include <optional>
#include <string>
#include <vector>

#include "study/chance.h"
#include "study/simulation.h"

namespace dicelab {

// "dicelab simulate 4d6e1r --trials 3276800 --seed 42", then "--law engine"
// for the engine's law and the targets (in the order given, as
// "--at-least 40", "--at-most 10", "--between 12..18"): what gives the same
// figures. The trials are those the record covers, always the first of its
// run, as a run is played in whole blocks in order. Empty when no such
// command exists: a share of a run other than the first (its blocks are not
// the first), or a record without a trial.
std::string rerunCommand(const study::SimulationRecord& record,
                         const std::vector<study::ResultTarget>& targets);

}  // namespace dicelab

#endif  // DICELAB_RERUN_COMMAND_H_
