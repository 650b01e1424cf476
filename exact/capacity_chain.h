// The exact law of a trial under the engine's capacity limit, followed pass
// by pass as a population chain.
//
// The state between two group rolls is the multiset of the roll sizes still
// to come in this pass and the multiset of the next pass's roll sizes (each
// c + extra) found so far. A group roll moves one roll size from the first
// to the second, or fails the trial when the second one's total exceeds the
// capacity; an empty first multiset starts the next pass, and two empty ones
// end the trial. The law of a group roll (children -> face sums) is computed
// once per size.
//
// Because every group roll adds at least 2 to the result, the series of
// P(r, valid) fills degree by degree in one sweep over the chain; the total
// masses (P(fail), P(valid), the moments of a valid result beyond R) come
// from iterating the chain until the mass still running is negligible.
// States that would receive less than `pruneMass` when first reached are not
// followed; their mass is reported as unresolved.
#ifndef EXACT_CAPACITY_CHAIN_H_
#define EXACT_CAPACITY_CHAIN_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "exact/offspring.h"

namespace exact {

struct ChainLimits {
  std::int64_t maxStates = 400000;  // give up (empty result) beyond this
  double pruneMass = 1e-24;
  double settledMass = 1e-20;       // stop once the running mass is below this
};

struct ChainLaw {
  std::vector<double> valid;  // P(result = r, valid), r = 0..degree
  double pValid = 0.0;
  double pFail = 0.0;
  double unresolved = 0.0;    // pruned or still running when the iteration stopped
  double validFirst = 0.0;    // E[result; valid]
  double validSecond = 0.0;   // E[result^2; valid]
  std::int64_t states = 0;
};

// The series runs to `degree`, raised (to at most maxDegree) until at most
// `tailEps` of the valid mass lies beyond it; tailEps = 1 keeps `degree`.
// REQUIRES: process.extra >= 1, 2 <= process.dice <= capacity <= 250.
// Empty when *cancel becomes true or the chain outgrows limits.maxStates.
std::optional<ChainLaw> capacityChain(const GroupProcess& process, std::int32_t capacity,
                                      std::int32_t degree, double tailEps = 1.0,
                                      std::int32_t maxDegree = 1000000,
                                      const ChainLimits& limits = {},
                                      const std::atomic<bool>* cancel = nullptr,
                                      const std::function<void(double)>& progress = {});

}  // namespace exact

#endif  // EXACT_CAPACITY_CHAIN_H_
