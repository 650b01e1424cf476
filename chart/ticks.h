// Round tick values for a chart axis: steps of 1, 2 or 5 times a power of
// ten, and their labels in a text that never depends on the locale.
#ifndef CHART_TICKS_H_
#define CHART_TICKS_H_

#include <string>
#include <vector>

namespace chart {

struct Ticks {
  double step = 1;
  // Decimals a label needs to show every tick of this step exactly.
  int decimals = 0;
  // Every multiple of `step` from low to high, both included, ascending.
  std::vector<double> values;
};

// About `target` ticks over [low, high], the step never below `minStep`
// (1 keeps the ticks of whole-number results on whole numbers; 0 for none).
// A step of 1, 2 or 5 times 10^e is the smallest of those at or above
// (high - low) / target. REQUIRES: low <= high, both finite, target >= 1,
// minStep >= 0. An empty span is taken as a span of 1 around `low`.
Ticks niceTicks(double low, double high, int target, double minStep = 0);

// Ticks at 10^e, every k-th power so that there are at most about
// `target` + 1 of them: 10^top the highest, the lowest at or below
// 10^bottom; `step` is the factor k powers apart. REQUIRES: bottom < top,
// target >= 1.
Ticks powerTicks(int bottom, int top, int target);

// The label of the tick 10^e: plain from 0.0001 to 1000000 ("0.001",
// "1000"), else "1e-9", "1e7". REQUIRES: `power` is 10^e for a whole e.
std::string formatPowerOfTen(double power);

// `value` with exactly `decimals` decimals, "-0" written as "0".
// Examples: (0.05, 2) -> "0.05", (250000, 0) -> "250000". REQUIRES: finite.
std::string formatFixed(double value, int decimals);

// `value` rounded to `digits` significant digits, in the shortest of plain
// and exponent form, as %g would write it in the C locale but with no
// padded exponent. Examples: (8.1234e-5, 2) -> "8.1e-05", (14.2857, 4) ->
// "14.29". REQUIRES: finite, 1 <= digits <= 17.
std::string formatSignificant(double value, int digits);

}  // namespace chart

#endif  // CHART_TICKS_H_
