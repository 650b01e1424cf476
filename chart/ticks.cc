/*
 * Chooses round axis steps and writes tick labels: roundStep picks 1, 2 or 5 times a power of ten,
 * niceTicks lays whole multiples of it over a range, powerTicks spaces powers of ten, and the
 * format functions write numbers through std::to_chars, which ignores the locale.
 */
#include "chart/ticks.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>

namespace chart {
namespace {

// 1, 2 or 5 times 10^exponent, kept apart so the decimals come out exact.
struct Step {
  int mantissa;
  int exponent;
  double value() const { return mantissa * std::pow(10.0, exponent); }
};

Step roundStep(double raw) {
  // Tries 1, 2 and 5 in the decade of raw, then in the next; raw 0.21 has exponent -1 and yields
  // 0.5, while raw 7 passes 5 and yields 10.
  int exponent = static_cast<int>(std::floor(std::log10(raw)));
  for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
    for (int mantissa : {1, 2, 5}) {
      Step step{mantissa, exponent};
      // A little slack, so that 0.2 / 1 is not pushed to 0.5 by rounding.
      if (step.value() >= raw * (1 - 1e-9)) return step;
    }
  }
  return Step{1, exponent};
}

}  // namespace

Ticks niceTicks(double low, double high, int target, double minStep) {
  assert(low <= high && target >= 1 && minStep >= 0);
  double span = high - low;
  if (span <= 0) {
    low -= 0.5;
    high += 0.5;
    span = 1;
  }
  Step step = roundStep(std::max(span / target, minStep));
  Ticks ticks;
  ticks.step = step.value();
  // A step of 0.02 has exponent -2, so labels get two decimals; steps of 1 or more get none.
  ticks.decimals = std::max(0, -step.exponent);
  // Multiples counted in whole steps, so that 0.1 + 0.2 drift never shows.
  double first = std::ceil(low / ticks.step - 1e-9);
  double last = std::floor(high / ticks.step + 1e-9);
  // With low 3.5, high 24.5, target 10 and minStep 1 the step is 5, k runs from 1 to 4 and the
  // ticks are 5, 10, 15 and 20.
  for (double k = first; k <= last; ++k) {
    ticks.values.push_back(step.exponent >= 0
                               ? k * ticks.step
                               : k * step.mantissa /
                                     std::pow(10.0, -step.exponent));
  }
  return ticks;
}

Ticks powerTicks(int bottom, int top, int target) {
  assert(bottom < top && target >= 1);
  // every is ceil((top - bottom) / target), and lowest steps down from top in whole strides;
  // bottom -7, top 0, target 6 gives every 2 and lowest -8.
  int every = (top - bottom + target - 1) / target;
  int lowest = top - every * ((top - bottom + every - 1) / every);
  Ticks ticks;
  ticks.step = std::pow(10.0, every);
  for (int e = lowest; e <= top; e += every) {
    ticks.values.push_back(std::pow(10.0, e));
  }
  return ticks;
}

std::string formatPowerOfTen(double power) {
  int exponent = static_cast<int>(std::lround(std::log10(power)));
  if (exponent >= -4 && exponent <= 6) {
    return formatFixed(power, std::max(0, -exponent));
  }
  return "1e" + std::to_string(exponent);
}

std::string formatFixed(double value, int decimals) {
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // Text made only of '-', '0' and '.' is a negative zero, so -0.0001 at two decimals gives "0.00"
  // instead of "-0.00".
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') {
    text.erase(0, 1);
  }
  return text;
}

std::string formatSignificant(double value, int digits) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              std::chars_format::general, digits);
  return std::string(buffer, result.ptr);
}

}  // namespace chart
