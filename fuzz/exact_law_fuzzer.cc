// The exact law of small settings against what any law must satisfy: its
// masses sum to at most 1, the bounds on P(fail) bracket it, and the cheap
// figures' bounds hold the law's own P(fail).
//
// Input: one byte each for the faces (2 to 12), the dice (0 to 8), the extra
// dice (-1 to faces - 2), the flags (rule, the engine's faces, no capacity
// limit, compare with the cheap figures: each costs as much as the law) and
// the tail (1e-3 to 1e-15). Settings whose law would take more
// than a few milliseconds are skipped.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "exact/exact_law.h"
#include "fuzz/fuzz_check.h"

// The targets are test code: every library name they use is spelled plainly.
using namespace exact;

namespace {

// The rounding of sums of many terms.
constexpr double kSlack = 1e-9;
// The estimated cost of the largest law computed: thousands of settings in
// the seconds of a run.
constexpr double kMostSeconds = 0.002;

void checkLaw(const Setting& setting, const Options& options,
              const ExactLaw& law, bool checkCheapFigures) {
  double total = law.droppedTail;
  FUZZ_CHECK(law.droppedTail >= 0.0 && law.droppedTail <= 1.0 + kSlack);
  for (double p : law.probability) {
    FUZZ_CHECK(std::isfinite(p) && p >= 0.0);
    total += p;
  }
  FUZZ_CHECK(total <= 1.0 + kSlack);
  if (law.basis == Basis::kValidTrials && law.failMethod == FailMethod::kExact) {
    FUZZ_CHECK(total + law.pFail <= 1.0 + kSlack);
  }
  FUZZ_CHECK(law.droppedTail <= options.tailEps + kSlack);

  FUZZ_CHECK(0.0 <= law.pFailLow);
  FUZZ_CHECK(law.pFailLow <= law.pFailHigh + kSlack);
  FUZZ_CHECK(law.pFailHigh <= 1.0 + kSlack);
  switch (law.failMethod) {
    case FailMethod::kExact:
      FUZZ_CHECK(law.pFailLow <= law.pFail + kSlack);
      FUZZ_CHECK(law.pFail <= law.pFailHigh + kSlack);
      break;
    case FailMethod::kBounds:
      FUZZ_CHECK(law.pFail == law.pFailHigh);
      break;
    case FailMethod::kNotComputed:
      FUZZ_CHECK(!options.capacityLimit);
      break;
  }
  FUZZ_CHECK(!std::isnan(law.mean));
  FUZZ_CHECK(law.sd >= 0.0);
  std::optional<std::int64_t> previous;
  for (const std::optional<std::int64_t>& percentile : law.percentiles) {
    if (!percentile) continue;
    FUZZ_CHECK(*percentile >= law.firstResult &&
               *percentile <= law.lastResult());
    FUZZ_CHECK(!previous || *previous <= *percentile);
    previous = percentile;
  }

  if (law.failMethod == FailMethod::kExact && checkCheapFigures) {
    CheapFigures cheap = cheapFigures(setting, options);
    FUZZ_CHECK(cheap.pFailLow <= law.pFail + kSlack);
    FUZZ_CHECK(law.pFail <= cheap.pFailHigh + kSlack);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 5) return 0;
  Setting setting;
  setting.faces = 2 + data[0] % 11;
  setting.dice = data[1] % 9;
  setting.extra = -1 + data[2] % setting.faces;
  // The engine keeps the rule only where it can act.
  setting.rule = (data[3] & 1) != 0 && setting.dice <= setting.faces &&
                 setting.extra >= 0;
  setting.law = (data[3] & 2) != 0 ? FaceLaw::kEngine : FaceLaw::kFair;
  Options options;
  options.capacityLimit = (data[3] & 4) == 0;
  options.tailEps = std::pow(10.0, -3.0 - data[4] % 13);
  // Under the sanitizers a law costs many times the estimate.
  if (estimateCost(setting, options).seconds > kMostSeconds) return 0;
  std::optional<ExactLaw> law = computeExactLaw(setting, options);
  FUZZ_CHECK(law.has_value());
  checkLaw(setting, options, *law, (data[3] & 8) != 0);
  return 0;
}
