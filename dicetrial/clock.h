// The calendar clock that seeds the dice. Abstract so that tests can pin the
// seed and repeat a run exactly.
#ifndef DICETRIAL_CLOCK_H_
#define DICETRIAL_CLOCK_H_

#include <cstdint>
#include <ctime>

namespace dicetrial {

class Clock {
 public:
  virtual ~Clock() = default;
  // Whole seconds since 1970-01-01 00:00:00 UTC.
  virtual std::int64_t secondsSinceEpoch() = 0;
};

class SystemClock : public Clock {
 public:
  std::int64_t secondsSinceEpoch() override { return std::time(nullptr); }
};

}  // namespace dicetrial

#endif  // DICETRIAL_CLOCK_H_
