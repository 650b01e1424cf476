/*
 * Checks that a run state written by formatRunState reads back unchanged through readRunState, and
 * that text which does not hold together is refused with the expected problem and field. Each case
 * starts from a real share of a small run: share() plays it, and replaced() edits one spot of its
 * good text so that one check should fail. The round trip also writes the record it read back and
 * compares that text with the first.
 */
#include "dicelab/run_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace dicelab {
namespace {

// Plays one share of a fixed 40000-trial run with faces 6, extra 2 and one thread, as the rows
// below expect. The seed is the largest 64-bit value, and the atomic flag handed to runSimulation
// is never set.
study::SimulationRecord share(study::Shard shard, bool rule = false) {
  std::atomic<bool> never{false};
  study::SimulationRequest request{{6, 3, 2, rule}, study::FaceLaw::kFair,
                                   18446744073709551615u, 40000, 1, shard};
  return study::runSimulation(request, never, nullptr, nullptr);
}

// Changes only the first occurrence of `from`. If it is missing, the EXPECT records a failure and
// the text comes back unchanged, so a mistyped row fails instead of quietly testing the good text.
std::string replaced(std::string text, const std::string& from,
                     const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(RunStateTest, WhatIsWrittenIsReadBack) {
  // Share 2 of 3 without the rule, and the only share of a one-share run with the rule asked for.
  for (const study::SimulationRecord& record :
       {share({2, 3}), share({1, 1}, true)}) {
    RunStateReading reading = readRunState(formatRunState(record));
    ASSERT_EQ(reading.problem, RunStateProblem::kNone) << reading.field;
    const study::SimulationRecord& back = reading.record;
    EXPECT_EQ(back.settings, record.settings);
    EXPECT_EQ(back.law, record.law);
    EXPECT_EQ(back.seed, record.seed);
    EXPECT_EQ(back.requestedTrials, record.requestedTrials);
    EXPECT_EQ(back.shard, record.shard);
    EXPECT_EQ(back.interrupted, record.interrupted);
    EXPECT_EQ(back.threads, record.threads);
    // A double compared exactly, so the written text must keep every digit needed to read back the
    // same value.
    EXPECT_EQ(back.elapsedSeconds, record.elapsedSeconds);
    EXPECT_EQ(back.summary.trials, record.summary.trials);
    EXPECT_EQ(back.summary.failed, record.summary.failed);
    EXPECT_EQ(back.summary.mean, record.summary.mean);
    EXPECT_EQ(back.summary.percentiles, record.summary.percentiles);
    // The same histogram, written again, is the same text.
    EXPECT_EQ(formatRunState(back), formatRunState(record));
  }
}

TEST(RunStateTest, WhatDoesNotHoldTogetherIsRefusedWithItsField) {
  const std::string good = formatRunState(share({2, 3}));
  // Built from the share's own played count, so the row below that raises "played" to the whole
  // run's 40000 finds its text whatever the share played; the share is played again with the same
  // request to get it.
  const std::string played = "\"played\":" +
                             std::to_string(share({2, 3}).summary.trials);
  struct Row {
    std::string text;
    RunStateProblem problem;
    std::string field;
  };
  // Each row changes one thing. The field is expected to be empty unless the problem is kDamaged.
  // "\"failed\":" gains a leading 1, so a count of 0 reads as 10 and the counts no longer add up
  // to "played", which is reported as "distribution". Shard [4,3] names a share past the count,
  // and [0,3] a share below 1.
  const std::vector<Row> rows = {
      {"", RunStateProblem::kNotAState, ""},
      {"[1,2]", RunStateProblem::kNotAState, ""},
      {replaced(good, "dicelab-run-state", "other"), RunStateProblem::kNotAState, ""},
      {good.substr(0, good.size() / 2), RunStateProblem::kNotAState, ""},
      {replaced(good, "\"version\":1", "\"version\":2"),
       RunStateProblem::kUnknownVersion, ""},
      {replaced(good, "\"fair_law_revision\":2", "\"fair_law_revision\":1"),
       RunStateProblem::kOtherRevision, ""},
      {replaced(good, "\"law\":\"fair\"", "\"law\":\"loaded\""),
       RunStateProblem::kDamaged, "law"},
      {replaced(good, "\"faces\":6", "\"faces\":101"), RunStateProblem::kDamaged,
       "setting"},
      {replaced(good, "\"extra\":2", "\"extra\":5"), RunStateProblem::kDamaged,
       "setting"},
      {replaced(good, "\"trials\":40000", "\"trials\":0"),
       RunStateProblem::kDamaged, "trials"},
      {replaced(good, "\"shard\":[2,3]", "\"shard\":[4,3]"),
       RunStateProblem::kDamaged, "shard"},
      {replaced(good, "\"shard\":[2,3]", "\"shard\":[0,3]"),
       RunStateProblem::kDamaged, "shard"},
      // More trials than the share holds.
      {replaced(good, played, "\"played\":40000"), RunStateProblem::kDamaged,
       "played"},
      // Counts that do not add up to the trials played.
      {replaced(good, "\"failed\":", "\"failed\":1"), RunStateProblem::kDamaged,
       "distribution"},
      {replaced(good, "\"distribution\":[", "\"distribution\":[[9,0],"),
       RunStateProblem::kDamaged, "distribution"},
      {replaced(good, "\"threads\":1", "\"threads\":0"),
       RunStateProblem::kDamaged, "threads"},
  };
  // Both the problem and the field must match, so a refusal that names the wrong field fails too.
  for (const Row& row : rows) {
    RunStateReading reading = readRunState(row.text);
    EXPECT_EQ(reading.problem, row.problem) << row.text;
    EXPECT_EQ(reading.field, row.field) << row.text;
  }
}

}  // namespace
}  // namespace dicelab
