/*
 * Maps results to fixed-width classes counted from a minimum, and counts how many fall in each.
 * classIndex and classMidpoint hold the shared arithmetic that classWidth's rebuilding of tables
 * also uses.
 */
#include "dice/frequency_table.h"

#include <cassert>
#include <cstddef>

namespace dice {


std::optional<std::int32_t> truncatedDifference(double value,
                                                double minValue) {
  double difference = value - minValue;
  // Truncation toward zero lands in the 32-bit range exactly for the
  // differences strictly between -2^31 - 1 and 2^31; the negated test also
  // turns away infinities and not-a-numbers.
  if (!(difference > -2147483649.0 && difference < 2147483648.0)) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(difference);
}

std::optional<std::int32_t> classIndex(double result, double minValue,
                                       std::int32_t classWidth) {
  assert(classWidth >= 1);
  std::optional<std::int32_t> difference = truncatedDifference(result, minValue);
  if (!difference) return std::nullopt;
  // Both steps truncate toward zero, so a result less than one width below the minimum lands in
  // class 0: with minimum 0 and width 4, -3.5 gives -3, and -3 / 4 = 0.
  return *difference / classWidth;
}

double classMidpoint(std::int32_t k, double minValue, std::int32_t classWidth) {
  // Adds half the width, rounded down: class 2 of width 5 from 15 is 10 + 15 + 2 = 27.
  return (static_cast<double>(k * classWidth) + minValue) +
         static_cast<double>(classWidth / 2);
}

FrequencyTable::FrequencyTable(double minValue, std::int32_t classWidth,
                               std::int32_t divisionCount)
    : minValue_(minValue), classWidth_(classWidth) {
  assert(classWidth >= 1);
  assert(divisionCount >= 0 && divisionCount < kMaxClassCount);
  // There are divisionCount + 1 classes, so index divisionCount is the last one add accepts.
  counts_.assign(static_cast<std::size_t>(divisionCount) + 1, 0.0);
}

bool FrequencyTable::add(double result) {
  std::optional<std::int32_t> k = classIndex(result, minValue_, classWidth_);
  // A result outside the classes is not counted, and false tells the caller so.
  if (!k || *k < 0 || static_cast<std::size_t>(*k) >= counts_.size()) {
    return false;
  }
  counts_[static_cast<std::size_t>(*k)] += 1.0;
  return true;
}

}  // namespace dice
