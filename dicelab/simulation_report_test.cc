/*
 * Checks the three report forms against one small hand-checked record and edge cases of the
 * failure note and of empty samples. smallRecord builds an interrupted engine-law run of 12
 * trials, 10 valid and 2 capacity errors. The tests copy it and reset interrupted, validResults
 * and summary as each case needs, always recomputing the summary with summarizeSample so the
 * figures stay consistent with the results.
 */
#include "dicelab/simulation_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace dicelab {
namespace {

// The hand-checked sample of sample_summary_test: results 1, 2, 2, 3, 3, 3,
// 4, 4, 4, 4 and 2 capacity errors, interrupted at 12 of 20 trials.
study::SimulationRecord smallRecord() {
  study::SimulationRecord record;
  // As the expected name 4d6e1 shows: 6 faces, 4 dice, 1 extra die, rule off.
  record.settings = {6, 4, 1, false};
  record.law = study::FaceLaw::kEngine;
  // 2^32 + 5: the law line must show the 32-bit 5, while the seed line and JSON keep 4294967301.
  record.seed = (1ull << 32) + 5;
  record.requestedTrials = 20;
  record.interrupted = true;
  record.threads = 1;
  record.elapsedSeconds = 0.25;
  // add(r, r) records result r r times: 1 once up to 4 four times, 10 results with mean 3.
  for (int r = 1; r <= 4; ++r) record.validResults.add(r, r);
  // 2 failures among 12 played; requestedTrials of 20 lets the first line read "12 of 20".
  record.summary = study::summarizeSample(record.validResults, 2, 12);
  return record;
}

TEST(SimulationReportTest, TextForAPerson) {
  // Worked figures: P(fail) 2/12 ≈ 0.17 with error sqrt(p(1−p)/12) ≈ 0.11; sd sqrt(10/9) ≈ 1.054;
  // mean error 1.054/sqrt(10) ≈ 0.33; the interval 2.35 to 3.65 is about 1.96 errors each side of
  // 3; rate 12/0.25 = 48.
  EXPECT_EQ(formatTextReport(smallRecord()),
            "interrupted      after 12 of 20 trials; the figures cover those\n"
            "setting          4d6e1: 1 extra die per surviving group, correction rule off\n"
            "law              engine (dicetrial's generator seeded with 5)\n"
            "trials           12\n"
            "valid            10\n"
            "capacity errors  2\n"
            "P(fail)          0.17 ± 0.11 (standard error)\n"
            "note             Mean, sd and percentiles are of valid trials only: "
            "2 of 12 trials (16.67%) failed.\n"
            "mean             3.00 ± 0.33 (standard error)\n"
            "95% interval     2.35 to 3.65\n"
            "sd               1.054\n"
            "min              1\n"
            "max              4\n"
            "percentiles      1%: 1   5%: 1   10%: 1   25%: 2   50%: 3\n"
            "                 75%: 4   90%: 4   95%: 4   99%: 4\n"
            "seed             4294967301\n"
            "elapsed          0.250 s (48 trials/s)\n");
}

TEST(SimulationReportTest, JsonAndCsvForPrograms) {
  study::SimulationRecord record = smallRecord();
  nlohmann::json json = nlohmann::json::parse(formatJsonReport(record));
  EXPECT_EQ(json["law"], "engine");
  EXPECT_EQ(json["seed"], 4294967301u);
  EXPECT_EQ(json["trials"], 12);
  EXPECT_EQ(json["requested_trials"], 20);
  EXPECT_EQ(json["interrupted"], true);
  EXPECT_EQ(json["valid"], 10);
  EXPECT_EQ(json["failed"], 2);
  EXPECT_DOUBLE_EQ(json["p_fail"].get<double>(), 2.0 / 12);
  EXPECT_DOUBLE_EQ(json["mean"].get<double>(), 3.0);
  EXPECT_DOUBLE_EQ(json["sd"].get<double>(), std::sqrt(10.0 / 9));
  EXPECT_DOUBLE_EQ(json["mean_stderr"].get<double>(), std::sqrt(1.0 / 9));
  EXPECT_EQ(json["min"], 1);
  EXPECT_EQ(json["max"], 4);
  EXPECT_EQ(json["percentiles"],
            nlohmann::json::parse(R"({"1":1,"5":1,"10":1,"25":2,"50":3,)"
                                  R"("75":4,"90":4,"95":4,"99":4})"));
  EXPECT_EQ(json["distribution"],
            nlohmann::json::parse("[[1,1],[2,2],[3,3],[4,4]]"));
  EXPECT_EQ(json["setting"],
            nlohmann::json::parse(
                R"({"name":"4d6e1","dice":4,"faces":6,"extra":1,"rule":false})"));

  // Probability is count over 10; at_least is the share at or above each result, 10, 9, 7 and 4 of
  // 10.
  EXPECT_EQ(formatCsvReport(record),
            "result,count,probability,at_least\n"
            "1,1,0.1,1\n"
            "2,2,0.2,0.9\n"
            "3,3,0.3,0.7\n"
            "4,4,0.4,0.4\n");
}

// Above 1% of failed trials the figures of valid trials say so, with the
// count; at 1% or below, or with no valid trial to describe, nothing.
TEST(SimulationReportTest, ValidTrialsNoteAboveOnePercentFailed) {
  struct Row {
    std::uint64_t failed, valid;
    const char* note;  // null: none
  };
  // 101 of 10,000 (1.01%) is just above the threshold; 100 of 10,000 is exactly 1% and gets no
  // note; 3 failures with no valid trial get none since there is no mean.
  const Row rows[] = {
      {101, 9899, "101 of 10,000 trials (1.010%) failed."},
      {100, 9900, nullptr},
      {0, 3000, nullptr},
      {3, 0, nullptr},
  };
  for (const Row& row : rows) {
    study::SimulationRecord record = smallRecord();
    record.interrupted = false;
    record.validResults.clear();
    // A valid count of 0 leaves the results empty, so the summary has no mean.
    if (row.valid > 0) record.validResults.add(8, row.valid);
    record.summary =
        study::summarizeSample(record.validResults, row.failed, row.failed + row.valid);
    const std::string text = formatTextReport(record);
    const std::size_t note = text.find("\nnote             Mean, sd and percentiles are "
                                       "of valid trials only: ");
    if (row.note == nullptr) {
      EXPECT_EQ(note, std::string::npos) << row.failed << "\n" << text;
    } else {
      EXPECT_NE(text.find(std::string("only: ") + row.note + "\n"), std::string::npos)
          << text;
      EXPECT_NE(note, std::string::npos) << text;
    }
  }
}

TEST(SimulationReportTest, NoValidTrialAndNoFailure) {
  study::SimulationRecord record = smallRecord();
  record.interrupted = false;
  record.validResults.clear();
  // Every one of 3 trials failed, so no figure of valid trials exists.
  record.summary = study::summarizeSample(record.validResults, 3, 3);
  std::string text = formatTextReport(record);
  EXPECT_NE(text.find("mean             none (no valid trial)\n"), std::string::npos);
  EXPECT_EQ(text.find("percentiles"), std::string::npos);
  nlohmann::json json = nlohmann::json::parse(formatJsonReport(record));
  EXPECT_TRUE(json["mean"].is_null());
  EXPECT_TRUE(json["percentiles"].is_null());
  // No valid result leaves only the header.
  EXPECT_EQ(formatCsvReport(record), "result,count,probability,at_least\n");

  record.validResults.add(8, 3000);
  record.summary = study::summarizeSample(record.validResults, 0, 3000);
  text = formatTextReport(record);
  // 3/3000 = 0.001, printed to two significant digits as 0.0010.
  EXPECT_NE(text.find("P(fail)          0 (below 0.0010 with 95% confidence)\n"),
            std::string::npos);
  // 3000 equal results give a standard error of 0 that is still present, so the ± form is used.
  EXPECT_NE(text.find("mean             8 ± 0 (standard error)\n"), std::string::npos);
}

}  // namespace
}  // namespace dicelab
