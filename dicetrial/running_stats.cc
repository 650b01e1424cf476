/*
 * add keeps only the sums and the extremes. Mean, variance and deviation are derived from them on
 * request, each by dividing by the count of values.
 */
#include "dicetrial/running_stats.h"

#include <cmath>

#include "common/ieee_double.h"

void RunningStats::add(double value) {
  // Both extremes take the first value, so the zeros they hold while empty never beat a real
  // value.
  if (count_ == 0) minimum_ = maximum_ = value;
  if (minimum_ > value) minimum_ = value;
  if (maximum_ < value) maximum_ = value;
  sum_ += value;
  sumOfSquares_ += std::pow(value, 2.0);
  count_ += 1;
}

double RunningStats::getMean() const { return divide(sum_, count_); }

double RunningStats::getVariance() const {
  double meanOfSquares = divide(sumOfSquares_, count_);
  double mean = getMean();
  double variance = meanOfSquares - std::pow(mean, 2.0);
  // Only an empty series gets here with a not-a-number; keep its sign bit.
  return std::isnan(variance) ? defaultNan() : variance;
}

double RunningStats::getStandardDeviation() const {
  return squareRoot(getVariance());
}
