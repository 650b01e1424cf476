/*
 * Tests a histogram of results against a reference law. The sample mean gives a z-score. When the
 * law has a table, a ClassBuilder first sorts every result into a per-value count, the beyond
 * count or the ruled-out tally, and then pools the counts into classes in ascending order.
 * checkAgreement sums the chi-square over those classes and takes its p-value from Boost's
 * chi-squared complement. The builder writes straight into the Agreement it is given, so the
 * classes and ruled-out counts exist only after build().
 */
#include "study/agreement_check.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <cassert>
#include <cmath>

namespace study {

namespace {

// Gathers the sample into the law's classes, counting what the law rules out.
class ClassBuilder {
 public:
  ClassBuilder(const ResultHistogram& sample, const ReferenceLaw& law,
               Agreement* agreement)
      : law_(law),
        agreement_(agreement),
        trials_(static_cast<double>(sample.total())) {
    // There is one counter per table entry, indexed by result minus firstResult. The builder
    // therefore needs a non-empty table, which checkAgreement ensures before constructing it.
    counts_.assign(law.probability.size(), 0);
    const std::int64_t last = lastResult();
    sample.forEach([&](std::int64_t result, std::uint64_t count) {
      if (result < law.firstResult) {
        ruleOut(result, count);
      } else if (result > last) {
        // A result above the table goes to the open last class only when the law puts mass there.
        // Otherwise, like a result below the table or of probability 0, it enters no class and is
        // ruled out.
        if (law.beyond > 0.0) {
          beyondCount_ += count;
        } else {
          ruleOut(result, count);
        }
      } else if (probabilityOf(result) == 0.0) {
        ruleOut(result, count);
      } else {
        counts_[static_cast<std::size_t>(result - law.firstResult)] = count;
      }
    });
  }

  void build() {
    std::vector<ResultClass>& classes = agreement_->classes;
    ResultClass open{law_.firstResult, std::nullopt, 0, 0.0};
    for (std::size_t i = 0; i < counts_.size(); ++i) {
      open.observed += counts_[i];
      open.expected += trials_ * law_.probability[i];
      // A class closes on the first value that brings its expected count to 20. With two dice and
      // 360 trials, 2 expects 10 and 3 another 20, so the class {2,3} closes at 30 expected.
      if (open.expected >= kMinExpectedCount) {
        std::int64_t result = law_.firstResult + static_cast<std::int64_t>(i);
        open.high = result;
        classes.push_back(open);
        open = ResultClass{result + 1, std::nullopt, 0, 0.0};
      }
    }
    open.observed += beyondCount_;
    open.expected += trials_ * law_.beyond;
    // The open tail stands alone only when it reaches the minimum or no class closed before it.
    // Otherwise it merges into the last class, which loses its upper end. With 360 two-dice
    // trials, 12 expects only 10, so the final class runs from 11 with no upper end.
    if (open.expected >= kMinExpectedCount || classes.empty()) {
      classes.push_back(open);
    } else {
      ResultClass& previous = classes.back();
      previous.high.reset();
      previous.observed += open.observed;
      previous.expected += open.expected;
    }
  }

 private:
  std::int64_t lastResult() const {
    return law_.firstResult +
           static_cast<std::int64_t>(law_.probability.size()) - 1;
  }
  double probabilityOf(std::int64_t result) const {
    return law_
        .probability[static_cast<std::size_t>(result - law_.firstResult)];
  }
  void ruleOut(std::int64_t result, std::uint64_t count) {
    if (!agreement_->firstRuledOut) agreement_->firstRuledOut = result;
    agreement_->ruledOut += count;
  }

  const ReferenceLaw& law_;
  Agreement* agreement_;
  double trials_;
  std::vector<std::uint64_t> counts_;
  std::uint64_t beyondCount_ = 0;
};

double sampleMean(const ResultHistogram& sample) {
  // Exact integer sums while they fit; results are far below 2^40 in practice.
  long double sum = 0;
  sample.forEach([&sum](std::int64_t result, std::uint64_t count) {
    sum += static_cast<long double>(result) * static_cast<long double>(count);
  });
  // The non-empty sample asserted by checkAgreement keeps this division away from zero.
  return static_cast<double>(sum / static_cast<long double>(sample.total()));
}

}  // namespace

Agreement checkAgreement(const ResultHistogram& sample,
                         const ReferenceLaw& law) {
  assert(!sample.empty());
  Agreement agreement;
  agreement.trials = sample.total();
  agreement.sampleMean = sampleMean(sample);
  // With no spread the z-score stays 0, leaving the verdict to the ruled-out count and the
  // chi-square.
  if (law.sd > 0.0) {
    agreement.meanZ = (agreement.sampleMean - law.mean) /
                      (law.sd / std::sqrt(static_cast<double>(sample.total())));
  }

  if (!law.probability.empty()) {
    ClassBuilder builder(sample, law, &agreement);
    builder.build();
  }
  for (const ResultClass& resultClass : agreement.classes) {
    double difference =
        static_cast<double>(resultClass.observed) - resultClass.expected;
    agreement.chiSquare += difference * difference / resultClass.expected;
  }
  // Without a table there are no classes, so this is -1. A single class gives 0. In both cases no
  // p-value is computed and the chi-square takes no part in the verdict.
  agreement.degreesOfFreedom = static_cast<int>(agreement.classes.size()) - 1;
  if (agreement.degreesOfFreedom >= 1) {
    boost::math::chi_squared distribution(agreement.degreesOfFreedom);
    agreement.pValue = boost::math::cdf(
        boost::math::complement(distribution, agreement.chiSquare));
  }
  // For example, 67 heads in 100 fair throws give a chi-square of 11.56 and p below 0.001. The
  // sample is rejected even though z is only 3.4.
  agreement.agrees = agreement.ruledOut == 0 &&
                     std::abs(agreement.meanZ) < kMaxMeanZ &&
                     (!agreement.pValue || *agreement.pValue >= kMinPValue);
  return agreement;
}

}  // namespace study
