/*
 * Keeps the running count, sums and extremes behind RunningStats and derives the mean, variance
 * and deviation from them on request. merge folds in another series as if its values had been
 * added one by one.
 */
#include "dice/running_stats.h"

#include <cmath>

#include "common/ieee_double.h"

namespace dice {

void RunningStats::add(double value) {
  // The first value seeds both extremes, so a negative series never keeps the initial 0 as its
  // maximum.
  if (count_ == 0) minimum_ = maximum_ = value;
  if (minimum_ > value) minimum_ = value;
  if (maximum_ < value) maximum_ = value;
  sum_ += value;
  sumOfSquares_ += std::pow(value, 2.0);
  count_ += 1;
}

void RunningStats::merge(const RunningStats& other) {
  if (other.count_ == 0) return;
  // Copying wholesale lets the other series' extremes replace the empty side's zeros.
  if (count_ == 0) {
    *this = other;
    return;
  }
  if (minimum_ > other.minimum_) minimum_ = other.minimum_;
  if (maximum_ < other.maximum_) maximum_ = other.maximum_;
  sum_ += other.sum_;
  sumOfSquares_ += other.sumOfSquares_;
  count_ += other.count_;
}

double RunningStats::getMean() const { return common::divide(sum_, count_); }

double RunningStats::getVariance() const {
  double meanOfSquares = common::divide(sumOfSquares_, count_);
  double mean = getMean();
  double variance = meanOfSquares - std::pow(mean, 2.0);
  // Only an empty series gets here with a not-a-number; keep its sign bit.
  return std::isnan(variance) ? common::defaultNan() : variance;
}

double RunningStats::getStandardDeviation() const {
  return common::squareRoot(getVariance());
}

}  // namespace dice
