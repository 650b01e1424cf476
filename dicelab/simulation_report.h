// The three forms of a simulation's results (text for a person, JSON and CSV
// for programs). Pure functions of the run's record; numbers never depend on
// the locale.
#ifndef DICELAB_SIMULATION_REPORT_H_
#define DICELAB_SIMULATION_REPORT_H_

#include <cstdint>
#include <string>

#include "dice/engine_settings.h"
#include "dicelab/output_format.h"
#include "study/simulation.h"

namespace dicelab {

// "4d6, 1 extra die per surviving group, correction rule off", in the
// user's language; every report names its setting so.
std::string describeSetting(const dice::EngineSettings& settings);

// Text: one "label  value" line per figure, the setting and law first, the
// seed, the elapsed time and the rate last; an interrupted run says so on
// its first line.
std::string formatTextReport(const study::SimulationRecord& record);

// One JSON object on one line: law, seed, trials, requested_trials,
// interrupted, valid, failed, p_fail, p_fail_stderr, mean, mean_stderr,
// mean_ci95 ([low, high]), sd, min, max, percentiles (keyed "1" ... "99"),
// distribution ([result, count] pairs, ascending), setting (dice, faces,
// extra, rule), threads, elapsed_seconds, trials_per_second. A figure the
// sample cannot give is null.
std::string formatJsonReport(const study::SimulationRecord& record);

// "result,count,probability,at_least" and one row per result that occurred,
// ascending; probability and at_least are shares of the valid trials.
std::string formatCsvReport(const study::SimulationRecord& record);

std::string formatReport(const study::SimulationRecord& record,
                         OutputFormat format);

}  // namespace dicelab

#endif  // DICELAB_SIMULATION_REPORT_H_
