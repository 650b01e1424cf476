// The three forms of a simulation's results (text for a person, JSON and CSV
// for programs). Pure functions of the run's record; numbers never depend on
// the locale.
#ifndef DICELAB_SIMULATION_REPORT_H_
#define DICELAB_SIMULATION_REPORT_H_

#include <cstdint>
#include <string>

#include "dice/engine_settings.h"
#include "dicelab/law.h"
#include "dicelab/output_format.h"
#include "dicelab/result_histogram.h"
#include "dicelab/sample_summary.h"

namespace dicelab {

// What a finished (or interrupted) simulation leaves.
struct SimulationRecord {
  dice::EngineSettings settings;
  Law law = Law::kFair;
  std::uint64_t seed = 0;
  std::uint64_t requestedTrials = 0;
  bool interrupted = false;  // the figures cover the first summary.trials
  int threads = 1;
  double elapsedSeconds = 0;
  ResultHistogram validResults;
  SampleSummary summary;
};

// "4d6, 1 extra die per surviving group, correction rule off", in the
// user's language; every report names its setting so.
std::string describeSetting(const dice::EngineSettings& settings);

// Text: one "label  value" line per figure, the setting and law first, the
// seed, the elapsed time and the rate last; an interrupted run says so on
// its first line.
std::string formatTextReport(const SimulationRecord& record);

// One JSON object on one line: law, seed, trials, requested_trials,
// interrupted, valid, failed, p_fail, p_fail_stderr, mean, mean_stderr,
// mean_ci95 ([low, high]), sd, min, max, percentiles (keyed "1" ... "99"),
// distribution ([result, count] pairs, ascending), setting (dice, faces,
// extra, rule), threads, elapsed_seconds, trials_per_second. A figure the
// sample cannot give is null.
std::string formatJsonReport(const SimulationRecord& record);

// "result,count,probability,at_least" and one row per result that occurred,
// ascending; probability and at_least are shares of the valid trials.
std::string formatCsvReport(const SimulationRecord& record);

std::string formatReport(const SimulationRecord& record, OutputFormat format);

}  // namespace dicelab

#endif  // DICELAB_SIMULATION_REPORT_H_
