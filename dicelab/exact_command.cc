#include "dicelab/exact_command.h"

#include <chrono>
#include <cmath>
#include <string>

#include "dicelab/chart_file.h"
#include "dicelab/dice_notation.h"
#include "dicelab/exact_report.h"
#include "dicelab/interrupt.h"
#include "dicelab/law_chart.h"
#include "dicelab/number_format.h"
#include "dicelab/text_columns.h"
#include "dicelab/translation.h"
#include "study/exact_setting.h"

namespace dicelab {

namespace {

// A computation shorter than this shows no progress line at all.
constexpr auto kProgressDelay = std::chrono::milliseconds(500);
constexpr auto kProgressStep = std::chrono::milliseconds(100);
// Below 1e-15 the rounding of the sums would decide what is left out.
constexpr double kMinTail = 1e-15;
constexpr double kMaxTail = 0.1;

// "[#####...............]  25%  exact law" on a terminal, rewritten in place
// at most ten times a second once the computation has lasted kProgressDelay.
class ComputeProgress {
 public:
  ComputeProgress(std::ostream& terminal, int width)
      : terminal_(terminal), width_(width), start_(std::chrono::steady_clock::now()) {}

  void show(double fraction) {
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < kProgressDelay || now - last_ < kProgressStep) return;
    last_ = now;
    const int bar = std::max(10, std::min(40, width_ - 20));
    const int filled = static_cast<int>(std::floor(fraction * bar));
    std::string line = "[" + std::string(filled, '#') + std::string(bar - filled, '.') + "] ";
    const std::string percent = std::to_string(static_cast<int>(std::floor(fraction * 100)));
    line += std::string(4 - std::min<std::size_t>(4, percent.size()), ' ') + percent + "%";
    // A line as wide as the terminal would wrap: the label goes first, whole,
    // since a translated one cannot be cut at any byte.
    const std::string label = std::string("  ") + tr("exact law");
    if (static_cast<int>(terminalColumns(line + label)) < width_) {
      line += label;
    } else if (static_cast<int>(line.size()) >= width_) {
      line.resize(std::max(0, width_ - 1));
    }
    terminal_ << '\r' << line << "\x1b[K" << std::flush;
    shown_ = true;
  }
  void erase() {
    if (shown_) terminal_ << "\r\x1b[K" << std::flush;
  }

 private:
  std::ostream& terminal_;
  int width_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point last_{};
  bool shown_ = false;
};

bool writeOut(ProgramStreams& streams, const std::string& text) {
  streams.out << text << std::flush;
  if (streams.out) return true;
  reportFailure(streams, tr("the report could not be written to standard output"));
  return false;
}

}  // namespace

ExactCommand::ExactCommand(CLI::App& app) {
  command_ = app.add_subcommand(
      "exact",
      tr("Compute the exact probability of every result of a setting, the "
         "chance of the capacity error, the mean, sd and percentiles"));
  addSettingOptions(*command_, &setting_);
  addLawOption(*command_, &law_);
  command_
      ->add_option("--tail", tailEps_,
                   tr("Leave at most this probability beyond the last result "
                      "shown, from 1e-15 to 0.1"))
      ->type_name("EPS")
      ->capture_default_str();
  addFormatOption(*command_, &format_);
  addPlotOption(*command_, &plotFile_);
}

ExitStatus ExactCommand::run(ProgramStreams& streams) {
  const std::string name = "dicelab exact";
  dice::EngineSettings settings;
  std::string error;
  if (!resolveSetting(setting_, &settings, &error)) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  if (!(tailEps_ >= kMinTail && tailEps_ <= kMaxTail)) {
    reportUsageError(streams, name,
                     trFormat("--tail must be from 1e-15 to 0.1, not {}",
                              command_->get_option("--tail")->as<std::string>()));
    return ExitStatus::kUsageError;
  }
  if (plotFile_ == "-") {
    reportUsageError(streams, name,
                     "--plot needs a file: standard output takes the report");
    return ExitStatus::kUsageError;
  }
  const exact::Setting setting = study::exactSetting(settings, law_);
  exact::Options options;
  options.tailEps = tailEps_;

  const exact::CostEstimate cost = exact::estimateCost(setting, options);
  if (cost.tooLarge()) {
    reportFailure(streams,
                  trFormat("{} is too large to compute exactly within about a minute "
                           "(estimated {} s); here are the exact mean and the P(fail) "
                           "bounds that stay cheap. dicelab simulate gives the shape.",
                           settingName(settings), formatSignificant(cost.seconds, 2)));
    const exact::CheapFigures figures = exact::cheapFigures(setting, options);
    return writeOut(streams, formatCheapReport(settings, law_, figures, format_))
               ? ExitStatus::kDone
               : ExitStatus::kOutputFailed;
  }

  const std::atomic<bool>& interrupted = catchInterrupt();
  options.cancel = &interrupted;
  std::optional<ComputeProgress> progress;
  if (streams.errTerminalWidth > 0) {
    progress.emplace(streams.err, streams.errTerminalWidth);
    options.progress = [&progress](double fraction) { progress->show(fraction); };
  }
  std::optional<exact::ExactLaw> law = exact::computeExactLaw(setting, options);
  if (progress) progress->erase();
  releaseInterrupt();
  if (!law) {
    reportFailure(streams, tr("interrupted; nothing was computed"));
    return interruptedStatus();
  }
  bool written = true;
  if (!plotFile_.empty()) {
    written =
        writeChart(chartOfLaw(*law, settingName(settings) + ": exact law, " +
                                        study::lawDice(law_)),
                   plotFile_, streams);
  }
  const ExactRecord record{settings, law_, tailEps_, std::move(*law)};
  written = writeOut(streams, formatExactReport(record, format_)) && written;
  return written ? ExitStatus::kDone : ExitStatus::kOutputFailed;
}

}  // namespace dicelab
