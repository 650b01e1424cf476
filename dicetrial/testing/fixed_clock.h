// A clock that always shows the same second: a run seeded from it repeats.
#ifndef DICETRIAL_TESTING_FIXED_CLOCK_H_
#define DICETRIAL_TESTING_FIXED_CLOCK_H_

#include <cstdint>

#include "dicetrial/clock.h"

namespace dicetrial {

class FixedClock : public Clock {
 public:
  explicit FixedClock(std::int64_t seconds) : seconds_(seconds) {}
  std::int64_t secondsSinceEpoch() override { return seconds_; }

 private:
  std::int64_t seconds_;
};

}  // namespace dicetrial

#endif  // DICETRIAL_TESTING_FIXED_CLOCK_H_
