#include "chart/ticks.h"

#include <gtest/gtest.h>

#include <vector>

namespace chart {
namespace {

struct TickCase {
  double low;
  double high;
  int target;
  double minStep;
  std::vector<std::string> labels;
};

TEST(NiceTicks, StepsOfOneTwoOrFiveWithExactLabels) {
  const TickCase cases[] = {
      {0, 1, 5, 0, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {0, 0.11, 6, 0, {"0.00", "0.02", "0.04", "0.06", "0.08", "0.10"}},
      {0, 0.3, 3, 0, {"0.0", "0.1", "0.2", "0.3"}},
      // 2.1 a tick rounds up to 5, never down to 2: labels never crowd.
      {3.5, 24.5, 10, 1, {"5", "10", "15", "20"}},
      {3.5, 57.5, 10, 1, {"10", "20", "30", "40", "50"}},
      {0, 250000, 6, 0, {"0", "50000", "100000", "150000", "200000", "250000"}},
      // A step of 7 rounds up to 10, not to 5.
      {0, 70, 10, 0, {"0", "10", "20", "30", "40", "50", "60", "70"}},
      // Whole-number results keep whole ticks however narrow the span.
      {0.5, 2.5, 10, 1, {"1", "2"}},
      {-0.35, 0.35, 7, 0, {"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"}},
      // An empty span still gets a tick.
      {5, 5, 10, 1, {"5"}},
      {0,
       1e-5,
       5,
       0,
       {"0.000000", "0.000002", "0.000004", "0.000006", "0.000008",
        "0.000010"}},
  };
  for (const TickCase& row : cases) {
    Ticks ticks = niceTicks(row.low, row.high, row.target, row.minStep);
    std::vector<std::string> labels;
    for (double value : ticks.values)
      labels.push_back(formatFixed(value, ticks.decimals));
    EXPECT_EQ(labels, row.labels)
        << row.low << ".." << row.high << " /" << row.target;
  }
}

struct PowerCase {
  int bottom;
  int top;
  int target;
  std::vector<std::string> labels;
};

TEST(PowerTicks, EveryKthPowerOfTenFromTheBottom) {
  const PowerCase cases[] = {
      {-1, 0, 6, {"0.1", "1"}},
      {-4, 0, 6, {"0.0001", "0.001", "0.01", "0.1", "1"}},
      {-6, 0, 6, {"1e-6", "1e-5", "0.0001", "0.001", "0.01", "0.1", "1"}},
      // Seven powers for six ticks: every second, down from the top.
      {-7, 0, 6, {"1e-8", "1e-6", "0.0001", "0.01", "1"}},
      {-15, 0, 6, {"1e-15", "1e-12", "1e-9", "1e-6", "0.001", "1"}},
      {0, 8, 4, {"1", "100", "10000", "1000000", "1e8"}},
  };
  for (const PowerCase& row : cases) {
    Ticks ticks = powerTicks(row.bottom, row.top, row.target);
    std::vector<std::string> labels;
    for (double value : ticks.values) labels.push_back(formatPowerOfTen(value));
    EXPECT_EQ(labels, row.labels) << row.bottom << ".." << row.top;
  }
}

TEST(NumberText, FixedAndSignificantForms) {
  EXPECT_EQ(formatFixed(0.05, 2), "0.05");
  EXPECT_EQ(formatFixed(-0.0001, 2), "0.00");
  EXPECT_EQ(formatFixed(-1.5, 1), "-1.5");
  EXPECT_EQ(formatFixed(1e7, 0), "10000000");
  EXPECT_EQ(formatSignificant(8.1234e-5, 2), "8.1e-05");
  EXPECT_EQ(formatSignificant(14.2857, 4), "14.29");
  EXPECT_EQ(formatSignificant(0.125, 2), "0.12");  // an exact tie goes to even
  EXPECT_EQ(formatSignificant(57, 15), "57");
  EXPECT_EQ(formatSignificant(1234567, 15), "1234567");
}

}  // namespace
}  // namespace chart
