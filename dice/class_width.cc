#include "dice/class_width.h"

#include <cassert>

#include "dice/frequency_table.h"

namespace dice {

namespace {

// The lines dicefreq writes for `run`'s results in classes of `width`.
std::vector<FrequencyLine> classesOf(const RunFolder& run, std::int32_t width) {
  std::vector<FrequencyLine> lines;
  const double minimum = static_cast<double>(run.minimum);
  std::int64_t open = -1;
  for (std::size_t i = 0; i < run.resultCounts.size(); ++i) {
    if (run.resultCounts[i] == 0) continue;
    auto k = static_cast<std::int64_t>(i) / width;
    if (k != open) {
      lines.push_back(
          {classMidpoint(static_cast<std::int32_t>(k), minimum, width), 0});
      open = k;
    }
    lines.back().count += static_cast<double>(run.resultCounts[i]);
  }
  return lines;
}

}  // namespace

ClassWidthFinding findClassWidth(const RunFolder& run) {
  assert(!run.resultCounts.empty());
  ClassWidthFinding finding;
  if (run.classesFault) {
    finding.table = ClassTable::kUnsound;
    return finding;
  }
  if (run.classes.empty()) return finding;  // kAbsent
  // The minimum is a result, so the first line is the class 0, whose
  // midpoint lies width / 2 (rounded down) above the minimum.
  const double half = run.classes.front().midpoint - static_cast<double>(run.minimum);
  const double span = static_cast<double>(run.maximum - run.minimum);
  for (double candidate : {2 * half, 2 * half + 1}) {
    // dicefreq takes no width of 0 and no table of kMaxClassCount classes.
    if (candidate < 1 || candidate > INT32_MAX ||
        span / candidate >= kMaxClassCount) {
      continue;
    }
    auto width = static_cast<std::int32_t>(candidate);
    if (classesOf(run, width) == run.classes) finding.widths.push_back(width);
  }
  finding.table = finding.widths.empty()       ? ClassTable::kNoWidth
                  : finding.widths.size() == 1 ? ClassTable::kWidthFound
                                               : ClassTable::kSeveralWidths;
  return finding;
}

}  // namespace dice
