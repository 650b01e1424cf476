#include "dice/frequency_table.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>


namespace dice {

namespace {

TEST(FrequencyTableTest, ClassIndexIncludesTheLowerBoundAndTruncatesTowardZero) {
  struct Row {
    double result;
    double minValue;
    std::int32_t classWidth;
    std::optional<std::int32_t> index;
  };
  const Row rows[] = {
      {4, 4, 3, 0},     {6, 4, 3, 0},     {7, 4, 3, 1},
      {6.99, 4, 3, 0},  {10, 4, 3, 2},    {14, 4, 3, 3},
      // Less than one width below the minimum still truncates into class 0;
      // a full width below it leaves the table.
      {3.5, 4, 3, 0},   {2, 4, 3, 0},     {1, 4, 3, -1},
      {-5, -5, 4, 0},   {5, -5, 4, 2},
      // The difference must fit 32 bits before it is truncated, so nothing
      // far off ever wraps around into the table.
      {2147483647.9, 0, 1, 2147483647}, {2147483648.0, 0, 1, std::nullopt},
      {4294967296.0 + 4, 4, 1, std::nullopt},
      {-2147483648.9, 0, 1, -2147483648}, {-2147483649.0, 0, 1, std::nullopt},
      {std::numeric_limits<double>::infinity(), 0, 1, std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(classIndex(row.result, row.minValue, row.classWidth), row.index)
        << row.result << " from " << row.minValue << " by " << row.classWidth;
  }
}

TEST(FrequencyTableTest, MidpointAddsTheTruncatedHalfWidth) {
  struct Row {
    std::int32_t k;
    double minValue;
    std::int32_t classWidth;
    double midpoint;
  };
  const Row rows[] = {
      {0, 4, 3, 5},      {3, 4, 3, 14},    {0, 4, 4, 6},
      {1, 3, 5, 10},     {5, 4, 1, 9},     {0, 4, 100, 54},
      {0, -5, 4, -3},    {1, 0, 1073741824, 1610612736},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(classMidpoint(row.k, row.minValue, row.classWidth), row.midpoint)
        << "class " << row.k << " from " << row.minValue << " by "
        << row.classWidth;
  }
}

TEST(FrequencyTableTest, CountsEveryResultInItsClass) {
  FrequencyTable table(4, 3, 3);
  EXPECT_EQ(table.classCount(), 4);
  for (double result : {4.0, 14.0, 11.0, 10.0, 6.99}) EXPECT_TRUE(table.add(result));
  const double counts[] = {2, 0, 2, 1};
  for (std::int32_t k = 0; k < 4; ++k) EXPECT_EQ(table.count(k), counts[k]) << k;
  EXPECT_EQ(table.midpoint(3), 14);
}

TEST(FrequencyTableTest, AResultOutsideTheTableCountsNothing) {
  FrequencyTable table(4, 3, 3);
  EXPECT_FALSE(table.add(1));   // class -1
  EXPECT_FALSE(table.add(16));  // class 4, one past the last
  EXPECT_TRUE(table.add(15));   // the last class reaches beyond the maximum
  for (std::int32_t k = 0; k < 3; ++k) EXPECT_EQ(table.count(k), 0) << k;
  EXPECT_EQ(table.count(3), 1);
}

}  // namespace

}  // namespace dice
