/*
 * Turns an exact law's table into probabilities of at least each result, and counts the prefix of
 * rows that a floor keeps.
 */
#include "exact/law_tail.h"

#include <algorithm>

namespace exact {

std::vector<double> atLeastProbabilities(const ExactLaw& law) {
  std::vector<double> values(law.probability.size());
  long double sum = law.droppedTail;
  // Summed in long double from the largest result down, starting from the mass beyond the table.
  for (std::size_t k = law.probability.size(); k-- > 0;) {
    sum += law.probability[k];
    values[k] = static_cast<double>(sum);
  }
  return values;
}

std::size_t readableRowCount(const ExactLaw& law, double tail) {
  if (law.probability.empty()) return 0;
  const std::vector<double> atLeast = atLeastProbabilities(law);
  // The first r below `tail`; the values never grow, so a binary search.
  auto cut = std::partition_point(atLeast.begin(), atLeast.end(),
                                  [tail](double value) { return value >= tail; });
  // If even the first row's value is below the floor, as with 0.0005, one row is still kept.
  return std::max<std::size_t>(1, static_cast<std::size_t>(cut - atLeast.begin()));
}

}  // namespace exact
