/*
 * Scales an exact law to the reference law of valid trials and decides when a law may serve as
 * one.
 */
#include "study/reference_law.h"

namespace study {

ReferenceLaw conditionedOnValid(const exact::ExactLaw& law) {
  ReferenceLaw reference;
  reference.firstResult = law.firstResult;
  // The total holds the dropped tail, so the table and beyond sum to 1; mean and sd are copied
  // unscaled.
  double total = law.droppedTail;
  for (double p : law.probability) total += p;
  reference.probability.reserve(law.probability.size());
  for (double p : law.probability) reference.probability.push_back(p / total);
  reference.beyond = law.droppedTail / total;
  reference.mean = law.mean;
  reference.sd = law.sd;
  return reference;
}

bool standsForValidTrials(exact::FailMethod method, double pFailHigh,
                          std::uint64_t trials) {
  // For example pFailHigh 1e-7 over 10^6 trials expects 0.1 errors, below 1, so the law stands.
  return method == exact::FailMethod::kExact ||
         pFailHigh * static_cast<double>(trials) < 1.0;
}

}  // namespace study
