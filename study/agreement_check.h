// Whether a sample of valid results agrees with a reference law: the z-score
// of the sample mean, and a chi-square test over classes of results.
//
// Classes: results are taken in ascending order and gathered into a class
// until its expected count reaches kMinExpectedCount, so that a value common
// enough has a class of its own and rare values are pooled with their
// neighbours. The last class runs to infinity and holds the law's mass beyond
// its table; when it falls short of the minimum it joins the class before.
// The statistic has (classes - 1) degrees of freedom, since nothing is
// estimated from the sample; its p-value comes from Boost.Math.
//
// A result that the law rules out (below its first result, of probability
// exactly 0, or beyond its table when nothing lies there) enters no class: it
// is counted apart and is enough to reject the sample.
#ifndef STUDY_AGREEMENT_CHECK_H_
#define STUDY_AGREEMENT_CHECK_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "study/result_histogram.h"

namespace study {

inline constexpr double kMinExpectedCount = 20.0;
// A sample agrees when p >= kMinPValue and |z| < kMaxMeanZ.
inline constexpr double kMinPValue = 0.001;
inline constexpr double kMaxMeanZ = 4.0;

// The law of the result of a valid trial.
struct ReferenceLaw {
  std::int64_t firstResult = 0;
  // P(result = r) for r = firstResult, firstResult + 1, ...; may be empty
  std::vector<double> probability;
  // P(result > the last r of the table); with the table, a total of 1.
  double beyond = 0.0;
  double mean = 0.0;
  double sd = 0.0;
};

struct ResultClass {
  std::int64_t low = 0;
  std::optional<std::int64_t> high;  // empty: no upper end
  std::uint64_t observed = 0;
  double expected = 0.0;
};

struct Agreement {
  std::uint64_t trials = 0;
  double sampleMean = 0.0;
  // (sample mean - law mean) / (law sd / sqrt(trials)); 0 when the law has
  // no spread (its only result is then the only one not ruled out).
  double meanZ = 0.0;
  std::vector<ResultClass> classes;
  double chiSquare = 0.0;
  int degreesOfFreedom = 0;
  std::optional<double> pValue;  // empty with fewer than two classes
  std::uint64_t ruledOut = 0;    // results the law gives no chance
  std::optional<std::int64_t> firstRuledOut;
  bool agrees = false;
};

// REQUIRES: !sample.empty(); the entries of law.probability and law.beyond
// non-negative. A law with no table (probability empty) is checked on its
// mean alone: no class, no chi-square, nothing ruled out.
Agreement checkAgreement(const ResultHistogram& sample,
                         const ReferenceLaw& law);

}  // namespace study

#endif  // STUDY_AGREEMENT_CHECK_H_
