// The three forms of a simulation's results (text for a person, JSON and CSV
// for programs). Pure functions of the run's record; numbers never depend on
// the locale.
#ifndef DICELAB_SIMULATION_REPORT_H_
#define DICELAB_SIMULATION_REPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "dice/engine_settings.h"
#include "dicelab/dice_notation.h"
#include "dicelab/output_format.h"
#include "study/chance.h"
#include "study/simulation.h"

namespace dicelab {

// Text: one "label  value" line per figure, the setting and law first, the
// seed, the elapsed time and the rate last; an interrupted run says so on
// its first line.
// `idle` tells why a correction rule asked for was not applied.
// `chances` (may be null: none asked for) are of the valid results.
std::string formatTextReport(const study::SimulationRecord& record,
                             IdleRule idle = IdleRule::kNone,
                             const std::vector<study::Chance>* chances = nullptr);

// One JSON object on one line: law, seed, trials, requested_trials,
// interrupted, valid, failed, p_fail, p_fail_stderr, mean, mean_stderr,
// mean_ci95 ([low, high]), sd, min, max, percentiles (keyed "1" ... "99"),
// chances (see chanceJson; [] when none asked for), distribution ([result,
// count] pairs, ascending), setting (dice, faces,
// extra, rule and name, the notation), threads, elapsed_seconds, trials_per_second. A figure the
// sample cannot give is null.
std::string formatJsonReport(const study::SimulationRecord& record,
                             IdleRule idle = IdleRule::kNone,
                             const std::vector<study::Chance>* chances = nullptr);

// "result,count,probability,at_least" and one row per result that occurred,
// ascending; probability and at_least are shares of the valid trials. With
// chances asked for (`chances` not null), the chances instead (chancesCsv).
std::string formatCsvReport(const study::SimulationRecord& record,
                            const std::vector<study::Chance>* chances = nullptr);

std::string formatReport(const study::SimulationRecord& record,
                         OutputFormat format, IdleRule idle = IdleRule::kNone,
                         const std::vector<study::Chance>* chances = nullptr);

}  // namespace dicelab

#endif  // DICELAB_SIMULATION_REPORT_H_
