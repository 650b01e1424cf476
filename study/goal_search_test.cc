/*
 * Checks which settings a grid holds, how rankByGoals ranks, filters and flags hand-built rows,
 * and how searchGoals runs a small grid of exact laws and honours a stop. The helpers build a row
 * of figures from a few numbers and print a grid or a ranking as one string, so that each case
 * compares a single text.
 */
#include "study/goal_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace study {
namespace {

// Writes each setting as dice, "d", faces, "e", extra dice and "r" when the rule is on,
// space-separated: six six-sided dice, no extra and the rule give "6d6e0r".
std::string names(const std::vector<dice::EngineSettings>& grid) {
  std::string text;
  for (const dice::EngineSettings& s : grid) {
    text += (text.empty() ? "" : " ") + std::to_string(s.diceCount) + "d" +
            std::to_string(s.faces) + "e" + std::to_string(s.extraDice) +
            (s.correctionRule ? "r" : "");
  }
  return text;
}

TEST(GoalSearchTest, GridHasTheRuleOnlyWhereItCanAct) {
  struct Row {
    RuleChoice rule;
    const char* grid;
  };
  // 7d6 has more dice than faces and e-1 matches nothing: no rule there.
  const Row rows[] = {
      {RuleChoice::kOff, "6d6e-1 6d6e0 7d6e-1 7d6e0"},
      {RuleChoice::kOn, "6d6e-1 6d6e0r 7d6e-1 7d6e0"},
      {RuleChoice::kBoth, "6d6e-1 6d6e0 6d6e0r 7d6e-1 7d6e0"},
  };
  // kBoth lists a setting without the rule just before the same setting with it.
  for (const Row& row : rows) {
    EXPECT_EQ(names(gridSettings(6, {6, 7}, {-1, 0}, row.rule)), row.grid);
  }
}

// A row of figures as compare gives it: exact unless a standard error of
// the mean is given.
SettingFigures figures(std::int32_t dice, double mean, std::int64_t median,
                       double pFail, double chance,
                       std::optional<double> meanError = std::nullopt) {
  SettingFigures row;
  row.settings = {6, dice, 0, false};
  row.exact = !meanError;
  row.trials = row.exact ? 0 : 10000;
  row.mean = Figure{mean, meanError};
  row.median = median;
  // A simulated row gets 10000 trials, a P(fail) standard error of 0.001 and a chance interval of
  // chance +- 0.01, so dice 5's 0.80 holds goals from 0.79 to 0.81.
  row.pFail = Figure{pFail, row.exact ? std::nullopt : std::optional(0.001)};
  Chance c;
  c.target = ResultTarget::atLeast(10);
  c.probability = chance;
  if (!row.exact) {
    c.interval = Interval{chance - 0.01, chance + 0.01};
    c.standardError = 0.005;
  }
  row.chances.push_back(c);
  return row;
}

// The dice count of each ranked row in rank order, each followed by a space, with "?" for an
// uncertain one; no ranked row gives "".
std::string rankedDice(const GoalSearch& search) {
  std::string text;
  for (const RankedSetting& row : search.ranked) {
    text += std::to_string(row.figures.settings.diceCount) +
            (row.uncertain() ? "?" : "") + " ";
  }
  return text;
}

TEST(GoalSearchTest, RanksByTheFirstGoalThenTheNextAndFiltersByThresholds) {
  // dice: mean, median, P(fail), P(>= 10); dice 5 is simulated, its mean
  // 20 +- 1.96 * 0.5 holding 20.5 and its chance's interval 0.79..0.81.
  const std::vector<SettingFigures> rows = {
      figures(1, 10.0, 10, 0.0, 0.50),
      figures(2, 19.0, 18, 0.02, 0.70),
      figures(3, 21.0, 22, 0.0, 0.90),
      figures(4, 30.0, 30, 0.0, 0.99),
      figures(5, 20.0, 20, 0.0, 0.80, 0.5),
  };
  struct Row {
    std::vector<Goal> goals;
    const char* ranked;
    std::size_t leftOut;
  };
  // The distances of dice 1 to 5 to mean20 are 10.5, 1.5, 0.5, 9.5, 0.5, and to median19 9, 1, 3,
  // 11, 1.
  const Goal mean20 = {GoalKind::kMean, 20.5};
  const Goal median19 = {GoalKind::kMedian, 19};
  // P(fail) below 0.01 drops only dice 2 (0.02) and gives each kept row distance 0, so the mean
  // alone orders the rest. Chance at least 0.7 also drops dice 1 (0.50); the chance distances 0.2,
  // 0.29, 0.1 put 5 first, now certain, as 0.7 lies outside 0.79..0.81. No row reaches 1.0, the
  // best being 0.99.
  const Row cases[] = {
      // |20 - 20.5| = |21 - 20.5|: the grid's order breaks the tie.
      {{mean20}, "3 5? 2 4 1 ", 0},
      // The median breaks the mean's tie: |20 - 19| < |22 - 19|.
      {{mean20, median19}, "5? 3 2 4 1 ", 0},
      // And the mean the median's: |20 - 20.5| < |19 - 20.5|.
      {{median19, mean20}, "5? 2 3 1 4 ", 0},
      {{{GoalKind::kFailBelow, 0.01}, mean20}, "3 5? 4 1 ", 1},
      // At least 80%: the one that just reaches it first; 5 is uncertain.
      {{{GoalKind::kChanceAtLeast, 0.8, 10}}, "5? 3 4 ", 2},
      {{{GoalKind::kFailBelow, 0.01}, {GoalKind::kChanceAtLeast, 0.7, 10}},
       "5 3 4 ", 2},
      {{{GoalKind::kChanceAtLeast, 1.0, 10}}, "", 5},
  };
  // computed counts every row given, whether ranked or left out.
  for (const Row& row : cases) {
    const GoalSearch search = rankByGoals(rows, row.goals);
    EXPECT_EQ(rankedDice(search), row.ranked) << row.ranked;
    EXPECT_EQ(search.leftOut, row.leftOut) << row.ranked;
    EXPECT_EQ(search.computed, rows.size());
  }
}

TEST(GoalSearchTest, UncertaintyOfSimulatedFiguresAboutEachGoal) {
  SettingFigures simulated = figures(5, 20.0, 20, 0.0, 0.80, 0.5);
  // A row without mean, median or chance stands for a setting with no valid trial: each case
  // leaves it out and never counts it as uncertain.
  SettingFigures noValidTrial = figures(6, 0, 0, 1.0, 0);
  noValidTrial.mean.reset();
  noValidTrial.median.reset();
  noValidTrial.chances.clear();
  struct Row {
    Goal goal;
    bool uncertain;
  };
  // No trial failed in 10,000: P(fail)'s 95% upper bound is 2.995e-4.
  const Row cases[] = {
      {{GoalKind::kMean, 20.9}, true},
      {{GoalKind::kMean, 21.0}, false},
      {{GoalKind::kChanceAtLeast, 0.795, 10}, true},
      {{GoalKind::kChanceAtLeast, 0.78, 10}, false},
      {{GoalKind::kFailBelow, 2.9e-4}, true},
      {{GoalKind::kFailBelow, 3.1e-4}, false},
  };
  // The mean's interval is 20 +- 1.96 x 0.5, 19.02 to 20.98, so 20.9 lies inside and 21.0 outside;
  // 0.795 lies in the chance's 0.79 to 0.81 and 0.78 below it.
  for (const Row& row : cases) {
    const GoalSearch search = rankByGoals({simulated, noValidTrial}, {row.goal});
    ASSERT_EQ(search.ranked.size(), 1u);
    EXPECT_EQ(search.ranked[0].uncertain(), row.uncertain) << row.goal.value;
    EXPECT_EQ(search.leftOut, 1u);
    EXPECT_EQ(search.leftOutUncertain, 0u);
  }
  // Left out, but by a chance of 80% whose interval 79%..81% holds 80.5%.
  const GoalSearch missed =
      rankByGoals({simulated}, {{GoalKind::kChanceAtLeast, 0.805, 10}});
  EXPECT_EQ(missed.leftOut, 1u);
  EXPECT_EQ(missed.leftOutUncertain, 1u);
  // 0.815 lies above the interval's top of 0.81, so that miss is certain.
  EXPECT_EQ(rankByGoals({simulated}, {{GoalKind::kChanceAtLeast, 0.815, 10}})
                .leftOutUncertain,
            0u);
}

// Keeps the last value of each report and counts the plans; plannedSeconds starts at -1 so that a
// missing plan shows.
class Progress : public GridObserver {
 public:
  void judged(double fraction) override { lastJudged = fraction; }
  void planned(double seconds) override {
    ++plans;
    plannedSeconds = seconds;
  }
  void computed(double fraction) override { lastComputed = fraction; }
  double lastJudged = 0, plannedSeconds = -1, lastComputed = 0;
  int plans = 0;
};

// Two to four six-sided dice, no extra die, with and without the rule; 1000 trials and seed 1
// serve any setting that is simulated.
GoalSearchRequest sixSidedTwoToFour(std::vector<Goal> goals) {
  GoalSearchRequest request;
  request.faces = 6;
  request.dice = {2, 4};
  request.extra = {0, 0};
  request.rule = RuleChoice::kBoth;
  request.goals = std::move(goals);
  request.figures.trials = 1000;
  request.figures.seed = 1;
  return request;
}

// The means of 2d6 (42/5), 2d6r (1211/90) and 4d6 (4572/215) are exact
// rationals; 2d6 reaches 4 unless its first roll is 1 and 2, P = 17/18. The
// grid's laws are computed once, then ranked by other goals.
TEST(GoalSearchTest, GridOfExactLawsAgainstTheirRationals) {
  std::atomic<bool> stop = false;
  Progress progress;
  // A chance goal of 0 keeps every setting, since no probability is below 0, yet makes each row
  // hold P(result >= 4) for the later ranking by that chance.
  const GoalSearch near21 = searchGoals(
      sixSidedTwoToFour({{GoalKind::kMean, 21}, {GoalKind::kChanceAtLeast, 0, 4}}),
      stop, &progress);
  EXPECT_FALSE(near21.interrupted);
  EXPECT_EQ(near21.computed, 6u);  // 2d6, 2d6r, 3d6, 3d6r, 4d6, 4d6r
  ASSERT_EQ(near21.ranked.size(), 6u);
  EXPECT_EQ(near21.ranked[0].figures.settings, (dice::EngineSettings{6, 4, 0, false}));
  // 4d6's mean 4572/215, about 21.27, is nearest 21, and 2d6's 42/5 = 8.4 the farthest.
  EXPECT_NEAR(near21.ranked[0].verdicts[0].distance, 4572.0 / 215 - 21, 1e-12);
  EXPECT_EQ(near21.ranked[5].figures.settings, (dice::EngineSettings{6, 2, 0, false}));
  EXPECT_NEAR(near21.ranked[5].verdicts[0].distance, 21 - 42.0 / 5, 1e-12);
  // One plan per search, and the judged and computed fractions end at 1.
  EXPECT_EQ(progress.plans, 1);
  EXPECT_EQ(progress.lastJudged, 1.0);
  EXPECT_GE(progress.plannedSeconds, 0.0);
  EXPECT_EQ(progress.lastComputed, 1.0);

  // The rows are copied in the first ranking's order, not the grid's.
  std::vector<SettingFigures> rows;
  for (const RankedSetting& row : near21.ranked) rows.push_back(row.figures);
  const GoalSearch near13 = rankByGoals(rows, {{GoalKind::kMean, 13.5}});
  EXPECT_EQ(near13.ranked[0].figures.settings, (dice::EngineSettings{6, 2, 0, true}));
  EXPECT_NEAR(near13.ranked[0].verdicts[0].distance, 13.5 - 1211.0 / 90, 1e-12);

  // A goal just under 17/18 keeps 2d6 and one just over drops it; kept and left out always add up
  // to the six settings.
  for (double chance : {17.0 / 18 - 1e-9, 17.0 / 18 + 1e-9}) {
    const GoalSearch reaching4 =
        rankByGoals(rows, {{GoalKind::kChanceAtLeast, chance, 4}});
    const bool twoDiceKept = std::any_of(
        reaching4.ranked.begin(), reaching4.ranked.end(), [](const RankedSetting& row) {
          return row.figures.settings == dice::EngineSettings{6, 2, 0, false};
        });
    EXPECT_EQ(twoDiceKept, chance < 17.0 / 18) << chance;
    EXPECT_EQ(reaching4.ranked.size() + reaching4.leftOut, 6u);
  }
}

// A stop set before the call leaves nothing computed and marks the search interrupted.
TEST(GoalSearchTest, StoppedBeforeItStartsComputesNothing) {
  std::atomic<bool> stop = true;
  const GoalSearch search =
      searchGoals(sixSidedTwoToFour({{GoalKind::kMean, 21}}), stop, nullptr);
  EXPECT_TRUE(search.interrupted);
  EXPECT_EQ(search.computed, 0u);
  EXPECT_TRUE(search.ranked.empty());
}

}  // namespace
}  // namespace study
