// The trace of a dicetrial run: the groups of every pass, the survivors, the
// correction, the capacity error and the trial total on the console, with a
// key pause after every pass in StepByStep mode. A trial engine observer.
#ifndef DICETRIAL_CONSOLE_TRACE_H_
#define DICETRIAL_CONSOLE_TRACE_H_

#include <cstdint>
#include <span>

#include "common/console.h"
#include "dice/trial_engine.h"

namespace dicetrial {

enum DisplayMode : std::int32_t {
  kStepByStep = 0,   // everything shown, a key pause after every pass
  kDisplayOnly = 1,  // everything shown, no pauses (also any unknown value)
  kResultOnly = 2,   // nothing shown
};

class ConsoleTrace : public dice::TrialObserver {
 public:
  // `console` must outlive the trace. `displayMode` is the answer as entered.
  ConsoleTrace(common::Console& console, std::int32_t displayMode)
      : console_(console), displayMode_(displayMode) {}

  // Whether the trace shows or does anything at all; a run in ResultOnly
  // mode plays its trials with no observer.
  bool active() const { return displayMode_ != kResultOnly; }

  void trialStarted(std::int32_t tableCapacity);
  void passRolled(std::span<const std::int32_t> slots, std::int32_t diceRolled);
  void faceCorrected(std::int32_t position, std::int32_t oldFace,
                     std::int32_t newFace);
  void groupsSurvived(std::int32_t groups);
  void capacityExceeded(std::int32_t tableCapacity);
  void passEnded();
  void trialEnded(const dice::TrialOutcome& outcome);

 private:
  common::Console& console_;
  std::int32_t displayMode_;
};

}  // namespace dicetrial

#endif  // DICETRIAL_CONSOLE_TRACE_H_
