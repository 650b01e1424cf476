// Where a person's view of an exact law ends: P(result >= r) for every row of
// the law's table, and the rows a short table keeps. Beside the law rather
// than in a printer, so that every report that shows a law cuts it at the
// same result.
#ifndef EXACT_LAW_TAIL_H_
#define EXACT_LAW_TAIL_H_

#include <cstddef>
#include <vector>

#include "exact/exact_law.h"

namespace exact {

// One trial in a thousand: results rarer than that, counted from above,
// change no decision a designer makes from a table.
inline constexpr double kReadableTail = 0.001;

// P(result >= r) for r = firstResult .. lastResult(), on the law's basis: the
// mass beyond R plus the suffix sums, summed from the top so that no
// cancellation eats the small values.
std::vector<double> atLeastProbabilities(const ExactLaw& law);

// How many rows of the law's table, from firstResult on, a short table
// shows: every r whose P(result >= r) is at least `tail`. A law with any row
// keeps at least its first, so that a setting whose trials nearly all fail
// still shows where its valid results begin. P(result >= r) never grows with
// r, so the rows kept are a prefix.
std::size_t readableRowCount(const ExactLaw& law, double tail = kReadableTail);

}  // namespace exact

#endif  // EXACT_LAW_TAIL_H_
