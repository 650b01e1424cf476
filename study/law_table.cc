/*
 * Turns one row of a comparison into a table of P(r) and P(result >= r) for valid trials, from its
 * exact law when that has a valid trial, else from its simulated histogram, and cuts such a table
 * short at kReadableTail.
 */
#include "study/law_table.h"

#include <algorithm>

#include "exact/law_tail.h"

namespace study {

std::vector<LawRow> validTrialLaw(const SettingFigures& row) {
  std::vector<LawRow> rows;
  if (row.law && row.law->anyValidTrial) {
    const exact::ExactLaw& law = *row.law;
    // The suffix sums of the exact report, so that both cut alike.
    const std::vector<double> above = exact::atLeastProbabilities(law);
    // An empty table or one without mass gives no rows, which also keeps the division below off
    // zero.
    if (above.empty() || above.front() <= 0) return rows;
    const double whole = above.front();
    rows.resize(law.probability.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
      rows[k].result = law.firstResult + static_cast<std::int64_t>(k);
      rows[k].probability = law.probability[k] / whole;
      // whole is the table's mass with its tail; the min holds rounding so that no P(>= r) exceeds
      // 1.
      rows[k].atLeast = std::min(1.0, above[k] / whole);
    }
  } else if (row.simulation && row.simulation->summary.valid > 0) {
    const ResultHistogram& results = row.simulation->validResults;
    const double valid = static_cast<double>(results.total());
    std::vector<std::uint64_t> counts;
    results.forEach([&](std::int64_t result, std::uint64_t count) {
      rows.push_back({result, static_cast<double>(count) / valid, 0.0});
      counts.push_back(count);
    });
    // Counts, not shares, are summed, so that the first row is exactly 1.
    std::uint64_t above = 0;
    // From the largest result down, so each row's sum holds every larger result's count.
    for (std::size_t k = rows.size(); k-- > 0;) {
      above += counts[k];
      rows[k].atLeast = static_cast<double>(above) / valid;
    }
  }
  return rows;
}

std::vector<LawRow> shortTable(const std::vector<LawRow>& law) {
  // Drops rows from the end while their P(>= r) is under the cut; a table of no rows stays empty.
  std::size_t end = law.size();
  while (end > 0 && law[end - 1].atLeast < exact::kReadableTail) --end;
  return std::vector<LawRow>(law.begin(), law.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace study
