// The partial result of a share of a run, as `simulate --shard K/N --format
// state` writes it and `merge` reads it back: one JSON object on one line,
//
//   {"format":"dicelab-run-state","version":1,
//    "setting":{"name":"4d6e1","dice":4,"faces":6,"extra":1,"rule":false},
//    "law":"fair","fair_law_revision":2,"seed":42,"trials":1000000,
//    "shard":[1,4],"played":245760,"interrupted":false,"failed":0,
//    "distribution":[[4,12],[5,40],...],"threads":2,"elapsed_seconds":0.03}
//
// The setting is as reports write it (setting_text.h), with why a rule asked
// for was not applied, so that the merged report says it too. "trials" are
// the whole run's, "played" the trials of the share played;
// the distribution holds the valid results, ascending. Whatever changes the
// meaning of a field changes "version"; a reader refuses a version it does
// not know. The fair law's revision decides the trials of a seed, so parts
// of another revision belong to another run.
#ifndef DICELAB_RUN_STATE_H_
#define DICELAB_RUN_STATE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "dicelab/dice_notation.h"
#include "study/simulation.h"

namespace dicelab {

inline constexpr std::int64_t kRunStateVersion = 1;

std::string formatRunState(const study::SimulationRecord& record,
                           IdleRule idle = IdleRule::kNone);

enum class RunStateProblem {
  kNone,
  kNotAState,       // not JSON, or not an object of this format
  kUnknownVersion,  // `version`
  kOtherRevision,   // of the fair law: `version` holds it
  kDamaged,         // `field` is missing, of the wrong kind or out of range
};

struct RunStateReading {
  RunStateProblem problem = RunStateProblem::kNone;
  std::int64_t version = 0;
  std::string field;
  study::SimulationRecord record;  // with its summary, when no problem
  IdleRule idle = IdleRule::kNone;
};

// Reads a state as formatRunState writes it, and checks that it holds
// together: a setting within the engine's limits, a share of the run, as
// many valid results and capacity errors as trials played.
RunStateReading readRunState(std::string_view text);

}  // namespace dicelab

#endif  // DICELAB_RUN_STATE_H_
