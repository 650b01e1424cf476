/*
 * Runs dicelab check: it reads the run folder, works out the setting the engine actually played
 * after its corrections, and gets a reference law for valid trials. That law is the full exact
 * law, or only its mean and sd from cheap figures when the full computation is too large. It then
 * tests the histogram of results against that law with checkAgreement and writes the report in the
 * chosen format. Ctrl+C is caught only while the law is computed, and the exit status follows the
 * agreement verdict.
 */
#include "dicelab/check_command.h"

#include <cmath>
#include <optional>

#include "common/file_system.h"
#include "dicelab/check_report.h"
#include "dicelab/dice_notation.h"
#include "dicelab/interrupt.h"
#include "dicelab/number_format.h"
#include "dicelab/run_folder_text.h"
#include "dicelab/shared_options.h"
#include "dicelab/translation.h"
#include "exact/exact_law.h"
#include "study/agreement_check.h"
#include "study/exact_setting.h"
#include "study/reference_law.h"

namespace dicelab {

namespace {

// The three ways referenceLaw can end; run maps each one to its own exit status.
enum class LawOutcome { kReady, kOutOfReach, kInterrupted };

// Estimated computing time, in seconds, from which the computation is announced on the error
// stream.
constexpr double kAnnouncedSeconds = 2.0;

// The law a run of `trials` valid trials is checked against. A law without
// the capacity limit serves only while the run cannot tell it from the law
// of valid trials: less than one capacity error expected in all.
LawOutcome referenceLaw(const exact::Setting& setting,
                        const std::atomic<bool>& interrupted,
                        std::uint64_t trials, ProgramStreams& streams,
                        study::ReferenceLaw* reference, CheckRecord* record,
                        std::string* error) {
  // The cancel flag lets computeExactLaw stop on Ctrl+C; the same options feed the cost estimate,
  // so both see the same setting.
  exact::Options options;
  options.cancel = &interrupted;
  exact::CostEstimate cost = exact::estimateCost(setting, options);
  if (!cost.tooLarge()) {
    // Never a silent wait: a long computation is announced.
    if (cost.seconds >= kAnnouncedSeconds) {
      streams.err << "dicelab: "
                  << trFormat("computing the exact law of {}, about {} s",
                              settingName(record->played),
                              formatSignificant(cost.seconds, 1))
                  << "\n"
                  << std::flush;
    }
    std::optional<exact::ExactLaw> law = exact::computeExactLaw(setting, options);
    // An empty result is taken as a stop through the cancel flag.
    if (!law) return LawOutcome::kInterrupted;
    // The bounds are stored first; for an exact method both are then set to pFail, so the report
    // prints one figure instead of a range.
    record->failure = {law->failMethod == exact::FailMethod::kExact,
                       law->pFailLow, law->pFailHigh};
    if (law->failMethod == exact::FailMethod::kExact) {
      record->failure.low = record->failure.high = law->pFail;
    }
    // The law serves only if a valid trial is possible, its moments were computed, and
    // standsForValidTrials accepts pFailHigh for this many trials. The reference is then the law
    // conditioned on valid trials.
    if (law->anyValidTrial && law->momentsComputed &&
        study::standsForValidTrials(law->failMethod, law->pFailHigh, trials)) {
      *reference = study::conditionedOnValid(*law);
      record->exactMean = law->mean;
      record->exactSd = law->sd;
      return LawOutcome::kReady;
    }
  } else {
    // Too large for the full law: only the mean and sd are known. tableCompared is set to false,
    // so the chi-square line reports that test as not made.
    exact::CheapFigures cheap = exact::cheapFigures(setting, options);
    record->failure = {false, cheap.pFailLow, cheap.pFailHigh};
    // A non-finite cheap mean cannot serve as a reference, even when the failure bound is small
    // enough.
    if (cheap.momentsComputed && std::isfinite(cheap.mean) &&
        study::standsForValidTrials(exact::FailMethod::kBounds, cheap.pFailHigh,
                                    trials)) {
      record->tableCompared = false;
      reference->mean = record->exactMean = cheap.mean;
      reference->sd = record->exactSd = cheap.sd;
      return LawOutcome::kReady;
    }
  }
  *error = trFormat(
      "the law of a valid trial of {} is out of reach (P(fail) between {} and "
      "{}); compare the run with dicelab simulate --law engine instead",
      settingName(record->played), formatSignificant(record->failure.low, 3),
      formatSignificant(record->failure.high, 3));
  return LawOutcome::kOutOfReach;
}

}  // namespace

// The folder is a positional argument that defaults to "."; the format option's help describes
// what the CSV output holds.
CheckCommand::CheckCommand(CLI::App& command) : command_(&command) {
  command_
      ->add_option("folder", folder_,
                   tr("The folder of stat.dat and data.dat; the current one "
                      "unless given"))
      ->type_name("DIR");
  addFormatOption(*command_, &format_, nullptr,
                  tr("the classes of the chi-square test, with their "
                     "observed and expected counts"));
}

ExitStatus CheckCommand::run(ProgramStreams& streams) {
  common::DirectoryFileSystem files;
  dice::RunFolder run;
  if (std::optional<dice::RunFolderFault> fault = dice::readRunFolder(
          files, folder_, dice::RunReading::kResultsAndClasses, &run)) {
    reportFailure(streams, runFolderFaultText(*fault, folder_));
    return fault->fault == dice::RunFault::kBusy ? ExitStatus::kFolderBusy
                                                 : ExitStatus::kUnusableInput;
  }
  const study::ResultHistogram results = resultHistogramOf(run);
  std::string error;

  CheckRecord record;
  record.folder = folder_;
  // The class table is looked up for every run; its text is built only when s_data.dat is present,
  // matching the report, which shows the line only then.
  record.classTable = dice::findClassWidth(run);
  if (record.classTable.table != dice::ClassTable::kAbsent) {
    record.classTableText = classTableText(record.classTable, run, folder_);
  }
  record.entered = run.settings;
  // The engine corrects what it cannot play.
  record.played = dice::engineSettingsOf(run.settings);
  // The corrections are kept for the report's corrections line, for example "faces 250 played as
  // 100".
  record.corrections = dice::correctSettings(record.played);
  // The correction rule stays on only where correctionRuleApplies accepts this dice count, faces
  // and extra dice.
  record.played.correctionRule =
      record.played.correctionRule &&
      dice::correctionRuleApplies(record.played.diceCount, record.played.faces,
                                  record.played.extraDice);
  const exact::Setting setting =
      study::exactSetting(record.played, study::FaceLaw::kEngine);

  // Ctrl+C is caught only around the law computation and released right after it, before the
  // outcome is examined.
  const std::atomic<bool>& interrupted = catchInterrupt();
  study::ReferenceLaw law;
  // The number of results in the files is the trial count that decides whether a law without the
  // capacity limit can stand in.
  LawOutcome outcome = referenceLaw(setting, interrupted, results.total(),
                                    streams, &law, &record, &error);
  releaseInterrupt();
  if (outcome == LawOutcome::kInterrupted) {
    reportFailure(streams,
                  tr("interrupted before the exact law was complete"));
    return interruptedStatus();
  }
  if (outcome == LawOutcome::kOutOfReach) {
    reportFailure(streams, error);
    return ExitStatus::kUnusableInput;
  }
  record.agreement = study::checkAgreement(results, law);

  if (!writeReport(streams, formatCheckReport(record, format_))) {
    return ExitStatus::kOutputFailed;
  }
  // The report is written before the verdict sets the exit status; a failed write takes precedence
  // over a disagreement.
  return record.agreement.agrees ? ExitStatus::kDone : ExitStatus::kDisagrees;
}

}  // namespace dicelab
