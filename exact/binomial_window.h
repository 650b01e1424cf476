// The part of a binomial law that is not negligible, for sums over the
// counts of a face among many dice: only about ten standard deviations
// around the mode carry anything, and the probabilities there are found
// without ever forming a binomial coefficient (which overflows doubles
// beyond about a thousand trials).
#ifndef EXACT_BINOMIAL_WINDOW_H_
#define EXACT_BINOMIAL_WINDOW_H_

#include <cstdint>
#include <vector>

namespace exact {

struct BinomialWindow {
  std::int32_t first = 0;           // the smallest count kept
  std::vector<double> probability;  // P(count = first + k)
  std::int32_t last() const {
    return first + static_cast<std::int32_t>(probability.size()) - 1;
  }
  double at(std::int32_t count) const {
    return count < first || count > last() ? 0.0 : probability[count - first];
  }
};

// P(count = c) for `trials` trials of chance q, for every c where it is at
// least `floor` (the mode always). REQUIRES: trials >= 0, 0 < q <= 1,
// floor > 0.
BinomialWindow binomialWindow(std::int32_t trials, double q, double floor = 1e-40);

}  // namespace exact

#endif  // EXACT_BINOMIAL_WINDOW_H_
