// Count, sum, sum of squares and extremes of a series of doubles, without
// keeping the series; mean, population variance and standard deviation on
// request. Every step is one double operation rounded to nearest.
#ifndef DICETRIAL_RUNNING_STATS_H_
#define DICETRIAL_RUNNING_STATS_H_

class RunningStats {
 public:
  void reset() { *this = RunningStats(); }
  // The first value becomes both extremes, whatever its sign.
  void add(double value);

  double getCount() const { return count_; }
  double getMinimum() const { return minimum_; }  // 0 while empty
  double getMaximum() const { return maximum_; }  // 0 while empty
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

// The three series of a dicetrial run, fed by valid trials only.
struct RunStatistics {
  RunningStats resultStats;     // the trial results
  RunningStats totalDiceStats;  // dice rolled per trial
  RunningStats maxDiceStats;    // the largest pass per trial

  void reset() {
    resultStats.reset();
    totalDiceStats.reset();
    maxDiceStats.reset();
  }
  void addTrial(double result, double totalDice, int maxDice) {
    resultStats.add(result);
    totalDiceStats.add(totalDice);
    maxDiceStats.add(maxDice);
  }
};

#endif  // DICETRIAL_RUNNING_STATS_H_
