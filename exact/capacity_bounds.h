// Proven bounds on the probability of the capacity error when the population
// chain is too large. Up to the failure the capped and the uncapped trial
// are the same, so with D_t the dice rolled in pass t of the uncapped trial,
//   max_t P(D_t > C) <= P(fail) <= sum_t P(D_t > C).
// The law of each D_t comes from the group recursion as a series in the
// number of dice, truncated at C with an overflow slot.
#ifndef EXACT_CAPACITY_BOUNDS_H_
#define EXACT_CAPACITY_BOUNDS_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "exact/offspring.h"

namespace exact {

struct FailBounds {
  double low = 0.0;
  double high = 1.0;
};

// The passes stop once the trial is still running with a chance below
// 1e-25 (or a thousandth of the bound so far), which the upper bound adds.
// REQUIRES: process.extra >= 1, process.dice >= 2, capacity >= dice,
// 2 <= maxChild. Children above maxChild (and at most capacity - extra) are
// dropped; `droppedFlux` (Offspring::flux(maxChild)) is added to the upper
// bound for them. Empty when *cancel becomes true.
std::optional<FailBounds> capacityFailBounds(const GroupProcess& process, std::int32_t capacity,
                                             std::int32_t maxChild, double droppedFlux,
                                             const std::atomic<bool>* cancel = nullptr,
                                             const std::function<void(double)>& progress = {});

// Multiply-adds of one pass of the bounds, for the cost estimate.
double capacityBoundsPassWork(const GroupProcess& process, std::int32_t capacity,
                              std::int32_t maxChild);

}  // namespace exact

#endif  // EXACT_CAPACITY_BOUNDS_H_
