/*
 * Checks rerunCommand against a table of records. The rows cover the fair and engine laws, the
 * largest 64-bit seed, a negative extra, all three target kinds in order, and the two records that
 * get no command: a second share and a record without trials.
 */
#include "dicelab/rerun_command.h"

#include <gtest/gtest.h>

namespace dicelab {
namespace {

TEST(RerunCommandTest, TheTrialsCoveredWithWhatDecidesTheFigures) {
  using study::ResultTarget;
  // One record's inputs and the exact command expected. Only the fields that rerunCommand reads
  // are filled in; the rest of the record keeps its defaults.
  struct Row {
    dice::EngineSettings settings;
    study::FaceLaw law;
    std::uint64_t seed;
    std::uint64_t trials;
    study::Shard shard;
    std::vector<ResultTarget> targets;
    const char* command;  // "" for none
  };
  // Settings are {faces, dice, extra, rule}: 6 faces, 4 dice, extra 1 and the rule on give 4d6e1r,
  // extra -1 gives 5d10e-1, and extra 0 drops the e part, as in 3d6.
  const Row rows[] = {
      {{6, 4, 1, false}, study::FaceLaw::kFair, 42, 3276800, {1, 1}, {},
       "dicelab simulate 4d6e1 --trials 3276800 --seed 42"},
      {{6, 4, 1, true}, study::FaceLaw::kEngine, 18446744073709551615u, 16384,
       {1, 1}, {},
       "dicelab simulate 4d6e1r --trials 16384 --seed 18446744073709551615 "
       "--law engine"},
      {{10, 5, -1, false}, study::FaceLaw::kFair, 0, 1000000, {1, 1},
       {ResultTarget::atLeast(40), ResultTarget::atMost(10),
        ResultTarget::between(12, 18)},
       "dicelab simulate 5d10e-1 --trials 1000000 --seed 0 --at-least 40 "
       "--at-most 10 --between 12..18"},
      // The first share's blocks are the run's first; another's are not.
      {{6, 3, 0, false}, study::FaceLaw::kFair, 7, 32768, {1, 4}, {},
       "dicelab simulate 3d6 --trials 32768 --seed 7"},
      {{6, 3, 0, false}, study::FaceLaw::kFair, 7, 32768, {2, 4}, {}, ""},
      // Stopped before the first block was taken: no trial to repeat.
      {{6, 3, 0, false}, study::FaceLaw::kFair, 7, 0, {1, 1}, {}, ""},
  };
  // A fresh record per row, so no field carries over from the previous row.
  for (const Row& row : rows) {
    study::SimulationRecord record;
    record.settings = row.settings;
    record.law = row.law;
    record.seed = row.seed;
    record.summary.trials = row.trials;
    record.shard = row.shard;
    EXPECT_EQ(rerunCommand(record, row.targets), row.command);
  }
}

}  // namespace
}  // namespace dicelab
