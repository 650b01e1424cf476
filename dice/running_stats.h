// Count, sum, sum of squares and extremes of a series of doubles, without
// keeping the series; mean, population variance and standard deviation on
// request. Every step is one double operation rounded to nearest.
#ifndef DICE_RUNNING_STATS_H_
#define DICE_RUNNING_STATS_H_

namespace dice {

class RunningStats {
 public:
  void reset() { *this = RunningStats(); }
  // The first value becomes both extremes, whatever its sign.
  void add(double value);
  // Adds the series of `other`, as if its values had been added here: the
  // count and the extremes exactly, the sums within their rounding (exactly
  // while every partial sum is a whole number below 2^53, as trial results
  // are).
  void merge(const RunningStats& other);

  double getCount() const { return count_; }
  double getMinimum() const { return minimum_; }  // 0 while empty
  double getMaximum() const { return maximum_; }  // 0 while empty
  double getSum() const { return sum_; }
  double getSumOfSquares() const { return sumOfSquares_; }
  // The default not-a-number while empty (0 / 0).
  double getMean() const;
  // sumOfSquares / count - mean^2; the default not-a-number while empty.
  double getVariance() const;
  // Not guarded: a variance below 0 (rounding) gives the default not-a-number.
  double getStandardDeviation() const;

 private:
  double sum_ = 0;
  double count_ = 0;
  double minimum_ = 0;
  double maximum_ = 0;
  double sumOfSquares_ = 0;
};

}  // namespace dice

#endif  // DICE_RUNNING_STATS_H_
