#include "exact/exact_law.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "exact/brute_force.h"
#include "exact/capacity_bounds.h"
#include "exact/capacity_chain.h"
#include "exact/offspring.h"
#include "exact/trial_series.h"

namespace exact {
namespace {

std::string describe(const Setting& s) {
  return std::to_string(s.dice) + "D" + std::to_string(s.faces) + " E=" + std::to_string(s.extra) +
         (s.rule ? " rule" : "") + (s.law == FaceLaw::kEngine ? " engine" : " fair");
}

std::vector<Rational> rationalProbabilities(const Setting& s) {
  const FaceWeights weights = faceWeights(s.faces, s.law);
  std::vector<Rational> p(s.faces + 1, Rational(0));
  for (std::int32_t f = 1; f <= s.faces; ++f) p[f] = Rational(weights.weight[f], weights.total);
  return p;
}

GroupProcess processOf(const Setting& s) {
  GroupProcess process;
  process.probability = faceProbabilities(faceWeights(s.faces, s.law));
  process.extra = s.extra;
  process.dice = s.dice;
  process.correction = s.rule && s.extra >= 0 && s.dice >= 2 && s.dice <= s.faces;
  return process;
}

// Relative agreement for a probability computed in floating point.
void expectClose(double computed, double exact, double relative, const std::string& where) {
  EXPECT_NEAR(computed, exact, relative * exact + 1e-300) << where;
}

TEST(FaceLawTest, EngineWeightsFavourTheLowFacesByTheRemainder) {
  const FaceWeights six = faceWeights(6, FaceLaw::kEngine);
  EXPECT_EQ(six.total, 32768);
  EXPECT_EQ(six.weight, (std::vector<std::int64_t>{0, 5462, 5462, 5461, 5461, 5461, 5461}));
  const FaceWeights hundred = faceWeights(100, FaceLaw::kEngine);
  EXPECT_EQ(hundred.weight[68], 328);
  EXPECT_EQ(hundred.weight[69], 327);
  const FaceWeights fair = faceWeights(4, FaceLaw::kFair);
  EXPECT_EQ(fair.total, 4);
  EXPECT_EQ(fair.weight, (std::vector<std::int64_t>{0, 1, 1, 1, 1}));
}

// Small settings across every branch: no dice, one die, no matching, the rule
// on and off (and with more dice than faces), extra dice up to faces - 2,
// both face laws.
const std::vector<Setting> kSmallSettings = {
    {2, 0, 0, false, FaceLaw::kFair},   {3, 1, 1, false, FaceLaw::kFair},
    {3, 3, -1, true, FaceLaw::kFair},   {2, 2, 0, false, FaceLaw::kFair},
    {2, 3, 0, true, FaceLaw::kFair},    {3, 2, 0, true, FaceLaw::kFair},
    {3, 3, 1, false, FaceLaw::kFair},   {3, 3, 1, true, FaceLaw::kEngine},
    {4, 2, 2, false, FaceLaw::kFair},   {4, 4, 1, true, FaceLaw::kFair},
    {4, 3, 2, true, FaceLaw::kEngine},  {6, 2, 4, false, FaceLaw::kFair},
    {6, 3, 0, true, FaceLaw::kEngine},  {5, 4, 3, false, FaceLaw::kFair},
};

TEST(BruteForceTest, RecursionWithoutTheLimitEqualsEveryDrawSequenceExactly) {
  const std::int32_t degree = 13;
  for (const Setting& s : kSmallSettings) {
    const EnumeratedLaw enumerated = enumerateTrials(s, false, degree);
    const TrialShape shape{s.faces, s.dice, s.extra, s.rule,
                           std::max(2, (degree - s.extra) / 2), degree};
    const auto series = trialSeries<Rational>(shape, rationalProbabilities(s));
    ASSERT_TRUE(series.has_value());
    for (std::int32_t r = 0; r <= degree; ++r) {
      EXPECT_EQ((*series)[r], enumerated.probability[r]) << describe(s) << " r=" << r;
    }
  }
}

TEST(BruteForceTest, PopulationChainEqualsEveryDrawSequenceWithTheLimit) {
  const std::int32_t degree = 14;
  const std::vector<Setting> settings = {
      {5, 2, 3, false, FaceLaw::kFair}, {5, 2, 3, true, FaceLaw::kEngine},
      {5, 2, 3, true, FaceLaw::kFair},  {2, 3, 0, false, FaceLaw::kFair},
      {6, 2, 4, false, FaceLaw::kFair}, {6, 2, 4, true, FaceLaw::kFair},
  };
  for (const Setting& s : settings) {
    const EnumeratedLaw enumerated = enumerateTrials(s, true, degree);
    if (s.extra < 1) {
      EXPECT_EQ(enumerated.fail, 0) << describe(s);
      continue;
    }
    const auto chain = capacityChain(processOf(s), tableCapacity(s), degree);
    ASSERT_TRUE(chain.has_value());
    for (std::int32_t r = 0; r <= degree; ++r) {
      expectClose(chain->valid[r], enumerated.probability[r].convert_to<double>(), 1e-13,
                  describe(s) + " r=" + std::to_string(r));
    }
    const double fail = enumerated.fail.convert_to<double>();
    EXPECT_GT(fail, 0.0) << describe(s) << ": the limit must matter here";
    EXPECT_GE(chain->pFail, fail * (1 - 1e-13)) << describe(s);
    EXPECT_LE(chain->pFail, fail + enumerated.beyond.convert_to<double>()) << describe(s);
    EXPECT_NEAR(chain->pFail + chain->pValid + chain->unresolved, 1.0, 1e-13) << describe(s);
  }
}

TEST(BruteForceTest, ComputedLawAgreesWithTheEngineOnItsBasis) {
  const std::int32_t degree = 13;
  for (const Setting& s : kSmallSettings) {
    const auto law = computeExactLaw(s, Options{});
    ASSERT_TRUE(law.has_value());
    const EnumeratedLaw enumerated = enumerateTrials(s, true, degree);
    // Without the limit the table may exceed P(r, valid) by up to P(fail).
    const double allowance = law->basis == Basis::kWithoutLimit ? law->pFailHigh : 0.0;
    for (std::int64_t r = 0; r <= std::min<std::int64_t>(degree, law->lastResult()); ++r) {
      const double computed = r < law->firstResult ? 0.0 : law->probability[r - law->firstResult];
      const double exact = enumerated.probability[r].convert_to<double>();
      EXPECT_LE(std::abs(computed - exact), 1e-12 * exact + allowance) << describe(s) << " r=" << r;
    }
  }
}

TEST(ExactLawTest, MeansWithoutExtraDiceAreTheRationalsOfTheRecursion) {
  struct Row {
    Setting setting;
    double mean;
  };
  const std::vector<Row> rows = {
      {{6, 2, 0, false}, 42.0 / 5},
      {{6, 2, 0, true}, 1211.0 / 90},
      {{6, 4, 0, false}, 4572.0 / 215},
      {{100, 3, 0, false}, 1700.0 / 11},
  };
  for (const Row& row : rows) {
    const auto law = computeExactLaw(row.setting, Options{});
    ASSERT_TRUE(law.has_value());
    EXPECT_NEAR(law->mean, row.mean, 1e-13 * row.mean) << describe(row.setting);
    // The mean of the table agrees up to what lies beyond it.
    double tableMean = 0.0;
    for (std::size_t k = 0; k < law->probability.size(); ++k) {
      tableMean += (law->firstResult + static_cast<double>(k)) * law->probability[k];
    }
    EXPECT_NEAR(tableMean, row.mean, 1e-9 * row.mean) << describe(row.setting);
    EXPECT_EQ(cheapFigures(row.setting, Options{}).mean, law->mean);
  }
}

TEST(ExactLawTest, MassesAddUpAndTheMomentsMatchTheTable) {
  const std::vector<Setting> settings = {
      {6, 4, 1, false}, {6, 2, 2, true}, {10, 3, 2, false, FaceLaw::kEngine},
      {6, 5, 0, true},  {6, 2, 3, false}, {20, 3, -1, false},
  };
  for (const Setting& s : settings) {
    Options options;
    options.tailEps = 1e-13;
    const auto law = computeExactLaw(s, options);
    ASSERT_TRUE(law.has_value());
    long double total = law->droppedTail + law->pFail + law->unresolved;
    double first = 0.0, second = 0.0, valid = 0.0;
    for (std::size_t k = 0; k < law->probability.size(); ++k) {
      const double r = law->firstResult + static_cast<double>(k);
      total += law->probability[k];
      valid += law->probability[k];
      first += r * law->probability[k];
      second += r * r * law->probability[k];
    }
    EXPECT_LE(law->droppedTail, options.tailEps) << describe(s);
    EXPECT_NEAR(static_cast<double>(total), 1.0, 1e-12) << describe(s);
    if (law->basis == Basis::kWithoutLimit) {
      EXPECT_LE(law->pFailHigh, options.tailEps) << describe(s);
    }
    const double mean = first / valid;
    EXPECT_NEAR(law->mean, mean, 1e-8 * mean) << describe(s);
    EXPECT_NEAR(law->sd, std::sqrt(second / valid - mean * mean), 1e-7 * law->sd) << describe(s);
    ASSERT_TRUE(law->percentiles[4].has_value());
    double below = 0.0;
    for (std::int64_t r = law->firstResult; r < *law->percentiles[4]; ++r) {
      below += law->probability[r - law->firstResult];
    }
    EXPECT_LT(below, 0.5 * (valid + law->droppedTail)) << describe(s);
  }
}

TEST(ExactLawTest, ChainWithoutABindingLimitIsTheRecursion) {
  const Setting s{4, 3, 1, true};
  const std::int32_t degree = 40;
  // A pass of more than `degree` dice already takes the result past it.
  const auto chain = capacityChain(processOf(s), degree + 1, degree);
  ASSERT_TRUE(chain.has_value());
  const TrialShape shape{s.faces, s.dice, s.extra, s.rule, (degree - s.extra) / 2, degree};
  const auto series = trialSeries<double>(shape, processOf(s).probability);
  ASSERT_TRUE(series.has_value());
  for (std::int32_t r = 0; r <= degree; ++r) {
    expectClose(chain->valid[r], (*series)[r], 1e-13, "r=" + std::to_string(r));
  }
}

TEST(ExactLawTest, BoundsBracketTheExactProbabilityOfTheCapacityError) {
  const std::vector<Setting> settings = {{6, 4, 1, false}, {6, 3, 2, false}, {6, 2, 3, true}};
  for (const Setting& s : settings) {
    GroupProcess process = processOf(s);
    Offspring offspring(process);
    const std::int32_t child = offspring.chooseMaxChild(1e-20, tableCapacity(s) - s.extra);
    const auto bounds = capacityFailBounds(process, tableCapacity(s), child, offspring.flux(child));
    const auto chain = capacityChain(process, tableCapacity(s), 10);
    ASSERT_TRUE(bounds.has_value() && chain.has_value());
    EXPECT_LE(bounds->low, chain->pFail) << describe(s);
    EXPECT_GE(bounds->high, chain->pFail + chain->unresolved) << describe(s);
    EXPECT_GT(bounds->low, 0.0) << describe(s);
  }
}

// One method per setting: the law and the cheap figures give the same P(fail)
// the same way, and a value below what the chain resolves (7d12 with the rule,
// about 1e-36) is a bound, never an exact 0.
TEST(ExactLawTest, PFailHasOneMethodAndIsNeverAnExactZeroThatIsNot) {
  struct Row {
    Setting setting;
    FailMethod method;
  };
  for (const Row& row : {Row{{12, 7, 1, true, FaceLaw::kEngine}, FailMethod::kBounds},
                         Row{{6, 6, 1, false}, FailMethod::kBounds},
                         Row{{6, 3, 3, false}, FailMethod::kExact},
                         Row{{6, 3, 0, true}, FailMethod::kExact}}) {
    const auto law = computeExactLaw(row.setting, Options{});
    ASSERT_TRUE(law.has_value());
    const CheapFigures cheap = cheapFigures(row.setting, Options{});
    EXPECT_EQ(law->failMethod, row.method) << describe(row.setting);
    EXPECT_EQ(cheap.failMethod, law->failMethod) << describe(row.setting);
    EXPECT_EQ(cheap.pFail, law->pFail) << describe(row.setting);
    EXPECT_EQ(cheap.pFailLow, law->pFailLow) << describe(row.setting);
    EXPECT_EQ(cheap.pFailHigh, law->pFailHigh) << describe(row.setting);
    EXPECT_LE(law->pFailLow, law->pFail) << describe(row.setting);
    EXPECT_LE(law->pFail, law->pFailHigh) << describe(row.setting);
    if (row.setting.extra >= 1) {
      // Some trial can fail: never an exact 0.
      EXPECT_GT(law->pFailLow, 0.0) << describe(row.setting);
    } else {
      EXPECT_EQ(law->pFail, 0.0) << describe(row.setting);
    }
  }
}

TEST(ExactLawTest, CriticalityFollowsThePerronRoot) {
  Options options;
  options.capacityLimit = false;
  for (std::int32_t faces : {2, 6, 20}) {
    const auto law = computeExactLaw(Setting{faces, 3, 0, false}, options);
    ASSERT_TRUE(law.has_value());
    EXPECT_NEAR(law->rho, 1.0 / faces, 1e-13) << faces;
  }
  const CheapFigures engine = cheapFigures(Setting{6, 3, 0, false, FaceLaw::kEngine}, options);
  EXPECT_NEAR(engine.rho, (2.0 * 5462 * 5462 + 4.0 * 5461 * 5461) / (32768.0 * 32768.0), 1e-15);
  EXPECT_FALSE(cheapFigures(Setting{6, 4, 1, false}, options).critical);
  EXPECT_TRUE(cheapFigures(Setting{6, 4, 3, false}, options).critical);
  EXPECT_EQ(cheapFigures(Setting{6, 1, 4, false}, options).rho, 0.0);
}

// rho belongs to the faces and the extra dice: a matrix cut at a size taken
// from the first roll once gave another value for every number of dice and
// called supercritical settings subcritical.
TEST(ExactLawTest, PerronRootIsTheSameForEveryNumberOfDice) {
  struct Boundary {
    std::int32_t faces, lastSubcritical;
  };
  Options unlimited;
  unlimited.capacityLimit = false;
  for (const Boundary& b : {Boundary{4, 1}, Boundary{6, 2}, Boundary{10, 3},
                            Boundary{20, 5}, Boundary{100, 13}}) {
    for (std::int32_t extra : {b.lastSubcritical, b.lastSubcritical + 1}) {
      const double rho = cheapFigures(Setting{b.faces, 2, extra, false}, unlimited).rho;
      // 7 dice are more than d4 and d6 have faces: the first roll always
      // holds a group. (d100's root is slow to settle near 1: one more N.)
      for (std::int32_t dice : {3, 7}) {
        if (b.faces == 100 && dice == 7) continue;
        const CheapFigures figures = cheapFigures(Setting{b.faces, dice, extra, false}, unlimited);
        EXPECT_NEAR(figures.rho, rho, 1e-12) << dice << "d" << b.faces << "e" << extra;
        EXPECT_EQ(figures.critical, extra > b.lastSubcritical)
            << dice << "d" << b.faces << "e" << extra << " rho " << figures.rho;
      }
    }
  }
  // The capacity limit leaves rho alone.
  const CheapFigures limited = cheapFigures(Setting{6, 3, 2, false}, Options{});
  EXPECT_NEAR(limited.rho, cheapFigures(Setting{6, 3, 2, false}, unlimited).rho, 1e-15);
  // Figures found by simulation of the group process, not by this code.
  EXPECT_NEAR(cheapFigures(Setting{5, 3, 3, false}, unlimited).rho, 1.43, 0.02);
  for (std::int32_t faces = 91; faces <= 96; ++faces) {
    EXPECT_TRUE(cheapFigures(Setting{faces, 3, 13, false}, unlimited).critical) << faces;
  }
}

TEST(ExactLawTest, EveryTrialFailingLeavesNoTableOrMean) {
  // Two dice always hold a group under the rule, and 2 + 13 dice overflow a
  // table of 10.
  const auto law = computeExactLaw(Setting{100, 2, 13, true}, Options{});
  ASSERT_TRUE(law.has_value());
  EXPECT_FALSE(law->anyValidTrial);
  EXPECT_EQ(law->failMethod, FailMethod::kExact);
  EXPECT_EQ(law->pFail, 1.0);
  EXPECT_TRUE(law->probability.empty());
  for (const auto& percentile : law->percentiles) EXPECT_FALSE(percentile.has_value());
  EXPECT_TRUE(std::isfinite(law->mean));
}

// Binomial coefficients overflow doubles beyond about a thousand dice; the
// moments must not. The references come from other computations: exact
// fractions of the d2 recursion (second moments over the two counts), and
// the mean system solved to 40 digits with the matrix in full.
TEST(ExactLawTest, MomentsOfLargePoolsAreFiniteAndRight) {
  Options unlimited;
  unlimited.capacityLimit = false;
  const CheapFigures hundred = cheapFigures(Setting{2, 100, 0, false}, unlimited);
  EXPECT_NEAR(hundred.mean, 1195.406179338174933, 1e-13 * 1195.4);
  EXPECT_NEAR(hundred.sd * hundred.sd, 1176.292140241309710, 1e-12 * 1176.3);
  const CheapFigures thousand = cheapFigures(Setting{6, 1000, 2, false}, unlimited);
  EXPECT_NEAR(thousand.mean, 61584.55978009885864, 1e-12 * 61584.6);
  for (const Setting& large : {Setting{2, 1030, 0, false}, Setting{100, 10000, 1, false},
                               Setting{10, 3000, 1, false, FaceLaw::kEngine}}) {
    const CheapFigures figures = cheapFigures(large, Options{});
    EXPECT_TRUE(figures.momentsComputed) << describe(large);
    // Every die adds at least its face, and the spread is of the order of
    // the square root of the dice.
    EXPECT_TRUE(std::isfinite(figures.mean) && figures.mean > large.dice * (large.faces + 1) / 2.0)
        << describe(large);
    EXPECT_TRUE(std::isfinite(figures.sd) && figures.sd > std::sqrt(large.dice)) << describe(large);
  }
}

TEST(ExactLawTest, CancelStopsAndProgressRisesToTheEnd) {
  std::atomic<bool> cancel{true};
  Options options;
  options.cancel = &cancel;
  EXPECT_FALSE(computeExactLaw(Setting{10, 10, 2, false}, options).has_value());

  cancel = false;
  std::vector<double> seen;
  options.progress = [&seen](double fraction) { seen.push_back(fraction); };
  ASSERT_TRUE(computeExactLaw(Setting{6, 4, 1, false}, options).has_value());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 1.0);
  for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_GE(seen[k], seen[k - 1]);
}

}  // namespace
}  // namespace exact
