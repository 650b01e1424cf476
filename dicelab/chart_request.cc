/*
 * Adds the chart options to a CLI11 command and turns their texts into a ChartRequest.
 * addChartOptions binds each option to a field of ChartOptionTexts. resolveChartOptions reads
 * those fields after parsing and checks each one. It builds a separate request and copies it to
 * the caller only when every check passes, so a failed call leaves the request unchanged and puts
 * the reason in error. markText and failureText make the labels drawn on the chart.
 */
#include "dicelab/chart_request.h"

#include <charconv>
#include <limits>

#include "dicelab/chance_text.h"
#include "dicelab/shared_options.h"
#include "dicelab/translation.h"
#include "dicelab/value_range.h"

namespace dicelab {
namespace {

// These are the limits for --width in pixels and --scale as a factor, also quoted in the options'
// help.
constexpr std::uint64_t kNarrowest = 100;
constexpr std::uint64_t kWidest = 10000;
constexpr double kLeastScale = 1;
constexpr double kMostScale = 4;

// A plain decimal number, "1", "1.5", "2.25", read the same in every locale.
bool readDecimal(const std::string& text, double* value) {
  // Only digits and dots are let through, so signs, exponents, spaces and words such as inf are
  // refused before from_chars, which reads the same in every locale.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) {
    return false;
  }
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), *value);
  // The end check refuses text left unread: "1.2.3" parses as 1.2 and stops, so it fails, and a
  // lone "." fails in from_chars itself.
  return failure == std::errc() && end == text.data() + text.size();
}

}  // namespace

void addChartOptions(CLI::App& command, ChartOptionTexts* texts) {
  command
      .add_option("--x-range", texts->xRange,
                  tr("Draw only the results from A to B"))
      ->type_name("A..B");
  command.add_flag("--log", texts->log,
                   tr("A logarithmic probability axis, ticks at powers of ten, "
                      "to read the tails"));
  command
      .add_option("--mark", texts->mark,
                  tr("A line where the results X and above begin, labelled "
                     "with P(result >= X)"))
      ->type_name("X");
  command
      .add_option("--width", texts->width,
                  tr("A PNG chart's width in pixels at --scale 1, from 100 to "
                     "10000"))
      ->type_name("PX")
      ->capture_default_str();
  command
      .add_option("--scale", texts->scale,
                  tr("Pixels of a PNG chart per pixel of --width, from 1 to 4 "
                     "(2 for dense screens and print); the file gives its "
                     "density as 96 dpi times this"))
      ->type_name("S")
      ->capture_default_str();
}

bool resolveChartOptions(const ChartOptionTexts& texts, ChartRequest* request,
                         std::string* error) {
  ChartRequest resolved;
  resolved.look.logScale = texts.log;
  // An empty text means the option was not given. --x-range and --mark are both limited to the
  // int32 range.
  if (!texts.xRange.empty()) {
    study::ValueRange range;
    if (!parseValueRange(texts.xRange, "--x-range",
                         std::numeric_limits<std::int32_t>::min(),
                         std::numeric_limits<std::int32_t>::max(), &range, error)) {
      return false;
    }
    resolved.look.xRange = chart::ResultRange{static_cast<double>(range.first),
                                              static_cast<double>(range.last)};
  }
  if (!texts.mark.empty()) {
    std::int64_t mark = 0;
    if (!resolveWholeNumber("--mark", texts.mark, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max(), &mark, error)) {
      return false;
    }
    const std::optional<chart::ResultRange>& range = resolved.look.xRange;
    // The mark is checked against a range only when --x-range was given: --x-range 10..20 with
    // --mark 25 fails.
    if (range && (mark < range->low || mark > range->high)) {
      *error = trFormat("--mark {} lies outside --x-range {}", mark, texts.xRange);
      return false;
    }
    resolved.mark = mark;
    resolved.look.mark = static_cast<double>(mark);
  }
  std::uint64_t width = 0;
  if (!resolveCount("--width", texts.width, kNarrowest, kWidest, &width, error)) {
    return false;
  }
  resolved.png.width = static_cast<int>(width);
  double scale = 0;
  // --scale is always read, so an empty text fails here. For example, "2.5" passes, "0.5" and "5"
  // are out of range, and "2,5" is not a plain decimal.
  if (!readDecimal(texts.scale, &scale) || scale < kLeastScale || scale > kMostScale) {
    *error = trFormat("--scale must be a number from {} to {}, not '{}'", kLeastScale,
                      kMostScale, texts.scale);
    return false;
  }
  resolved.png.scale = scale;
  *request = resolved;
  return true;
}

std::string markText(std::int64_t mark, double probability) {
  // The label uses the character ≥ (U+2265) and the same percentText as the reports, so a mark at
  // 0.25 reads P(result ≥ X) = 25.00%.
  return "P(result \u2265 " + std::to_string(mark) + ") = " + percentText(probability);
}

std::string failureText(double pFail, bool upperBound) {
  // A failure chance at or below kShownFailure gives an empty label. upperBound chooses ≤ for a
  // bound and = for a known value.
  if (pFail <= kShownFailure) return "";
  return std::string(upperBound ? "P(fail) \u2264 " : "P(fail) = ") + percentText(pFail);
}

}  // namespace dicelab
