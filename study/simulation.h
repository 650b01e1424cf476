// A batch of trials of one setting under one law, played on several threads
// (one for the engine's law, whose single stream cannot be split), gathered
// into a histogram of the valid results and a count of capacity errors.
#ifndef STUDY_SIMULATION_H_
#define STUDY_SIMULATION_H_

#include <atomic>
#include <cstdint>
#include <span>

#include "dice/engine_settings.h"
#include "study/block_runner.h"
#include "study/face_law.h"
#include "study/result_histogram.h"
#include "study/run_shard.h"
#include "study/sample_summary.h"

namespace study {

// What a finished (or interrupted) simulation leaves.
struct SimulationRecord {
  dice::EngineSettings settings;
  FaceLaw law = FaceLaw::kFair;
  std::uint64_t seed = 0;
  std::uint64_t requestedTrials = 0;  // of the whole run
  // The share of the run's blocks played; the figures cover it alone.
  Shard shard{};
  bool interrupted = false;  // the figures cover the first summary.trials
  int threads = 1;  // that played: fewer than asked when some could not start
  double elapsedSeconds = 0;
  ResultHistogram validResults;
  SampleSummary summary;
};

struct SimulationRequest {
  dice::EngineSettings settings;  // REQUIRES: within the engine's limits
  FaceLaw law = FaceLaw::kFair;
  // The fair law derives a stream per block from all 64 bits; the engine's
  // law seeds its generator with the seed modulo 2^32, as the calendar
  // second seeds dicetrial.
  std::uint64_t seed = 0;
  std::uint64_t trials = 0;
  int threads = 1;  // REQUIRES: 1 for FaceLaw::kEngine
  // Plays this share of the run alone. REQUIRES: the whole run for
  // FaceLaw::kEngine, and a run that records no valid results in order.
  Shard shard{};
};

// Receives the results of the valid trials in trial order, in pieces, on the
// thread that runs the simulation.
class ResultSink {
 public:
  virtual ~ResultSink() = default;
  virtual void takeResults(std::span<const std::int64_t> validInOrder) = 0;
};

// Runs the trials, stopping soon after `stop` turns true: the record then
// covers the first trials only, and says so. `observer` (may be null) hears
// the progress; `sink` (may be null) gets every valid result.
SimulationRecord runSimulation(const SimulationRequest& request,
                               const std::atomic<bool>& stop,
                               RunObserver* observer, ResultSink* sink);

}  // namespace study

#endif  // STUDY_SIMULATION_H_
