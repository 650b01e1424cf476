/*
 * Turns find's goal options into study::Goal values and back into report text. addGoalOptions
 * registers five repeatable options whose raw strings collect in GoalOptions. After parsing,
 * resolveGoals walks command.parse_order(). For each occurrence it takes the next unused string of
 * that option, parses it and appends a goal, so the goals keep their command-line order. An
 * --at-least and its --chance are paired by index, and their counts are checked before any goal is
 * built. goalText renders a goal, showing probabilities as percentages.
 */
#include "dicelab/goal_options.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "dicelab/number_format.h"
#include "dicelab/shared_options.h"
#include "dicelab/translation.h"

namespace dicelab {

namespace {

// Plain decimal text, an optional fraction and exponent; no sign, no
// infinity: every value a goal takes is finite and from 0 up.
bool readNumber(std::string_view text, double* value) {
  // The first character must be a digit or '.', so "-5", "+5", "inf" and "nan" are refused before
  // from_chars sees them.
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) ||
                        text[0] == '.')) {
    return false;
  }
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, *value);
  // Succeeds only if from_chars reports no error, used the whole text and gave a finite value.
  // "50x" stops short and fails.
  return failure == std::errc() && stop == end && std::isfinite(*value);
}

bool readMean(const std::string& option, const std::string& text,
              double* value, std::string* error) {
  if (readNumber(text, value)) return true;
  *error = trFormat("{} takes a number from 0 up, such as 50 or 12.5, not '{}'",
                    option, text);
  return false;
}

// "0.75" or "75%"; `aboveZero` refuses 0.
bool readProbability(const std::string& option, const std::string& text,
                     bool aboveZero, double* value, std::string* error) {
  const bool percent = text.ends_with('%');
  double number = 0;
  // The bool counts as 1 when '%' ends the text, so "75%" is read as "75". A lone "%" leaves empty
  // text and fails.
  if (readNumber(std::string_view(text).substr(0, text.size() - percent), &number)) {
    *value = percent ? number / 100 : number;
    // readNumber already refuses a sign, so this check gives the range 0 to 1. With aboveZero set,
    // "0" and "0%" are refused as well.
    if (*value <= 1 && (!aboveZero || *value > 0)) return true;
  }
  *error = aboveZero
               ? trFormat("{} takes a probability above 0: a number up to 1, "
                          "such as 0.01, or a percentage up to 100%, such as "
                          "1%, not '{}'",
                          option, text)
               : trFormat("{} takes a probability: a number from 0 to 1, such "
                          "as 0.75, or a percentage from 0% to 100%, such as "
                          "75%, not '{}'",
                          option, text);
  return false;
}

// The probability as a percentage of at most 6 significant digits, without
// the trailing zeros of percentText: a goal reads as it was typed.
std::string percentOf(double probability) {
  // 0.75 prints as "75%" and 0.0001 as "0.01%"; %g drops the zeros.
  return fmt::format("{:.6g}%", probability * 100);
}

void addRepeated(CLI::App& command, const std::string& name,
                 std::vector<std::string>* texts, const char* type,
                 const std::string& help) {
  // TakeAll keeps the value of every occurrence in order, and allow_extra_args(false) gives each
  // occurrence exactly one value.
  command.add_option(name, *texts, help)
      ->type_name(type)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

}  // namespace

void addGoalOptions(CLI::App& command, GoalOptions* options) {
  addRepeated(command, "--mean", &options->mean, "M",
              tr("Goal: a mean of a valid trial near M; ranks the settings "
                 "by |mean - M|"));
  addRepeated(command, "--median", &options->median, "M",
              tr("Goal: a median near M; ranks the settings by |median - M|"));
  addRepeated(command, "--at-least", &options->atLeast, "X",
              tr("Goal, with --chance P: a chance of at least P that a valid "
                 "trial's result is at least X; keeps only the settings that "
                 "reach it, ranked by |P(result >= X) - P|"));
  addRepeated(command, "--chance", &options->chance, "P",
              tr("The chance the --at-least before it asks for: 0.75 or 75%"));
  addRepeated(command, "--p-fail-below", &options->failBelow, "Q",
              tr("Goal: a chance of the capacity error below Q (0.01 or 1%); "
                 "keeps only the settings that meet it"));
}

bool resolveGoals(const CLI::App& command, const GoalOptions& options,
                  std::vector<study::Goal>* goals, std::string* error) {
  goals->clear();
  // The counts are checked first, so "--at-least 40" without a --chance fails before any value is
  // parsed.
  if (options.atLeast.size() != options.chance.size()) {
    *error = trFormat("--at-least and --chance go in pairs, as --at-least 40 "
                      "--chance 75%, not {} --at-least and {} --chance",
                      options.atLeast.size(), options.chance.size());
    return false;
  }
  // One cursor per text vector: the next unused string of each option.
  std::size_t mean = 0, median = 0, atLeast = 0, failBelow = 0;
  for (const CLI::Option* option : command.parse_order()) {
    const std::string name = option->get_name();
    study::Goal goal;
    // The bound keeps each cursor inside its vector even if parse_order lists more occurrences
    // than there are strings.
    if (name == "--mean" && mean < options.mean.size()) {
      goal.kind = study::GoalKind::kMean;
      if (!readMean(name, options.mean[mean++], &goal.value, error)) return false;
    } else if (name == "--median" && median < options.median.size()) {
      goal.kind = study::GoalKind::kMedian;
      if (!readMean(name, options.median[median++], &goal.value, error)) return false;
    } else if (name == "--at-least" && atLeast < options.atLeast.size()) {
      goal.kind = study::GoalKind::kChanceAtLeast;
      // The same index picks the k-th --chance, and it advances only once both values have parsed.
      // X runs from 0 to INT32_MAX.
      if (!resolveWholeNumber(name, options.atLeast[atLeast], 0, INT32_MAX,
                              &goal.atLeast, error) ||
          !readProbability("--chance", options.chance[atLeast], false,
                           &goal.value, error)) {
        return false;
      }
      ++atLeast;
    } else if (name == "--p-fail-below" && failBelow < options.failBelow.size()) {
      goal.kind = study::GoalKind::kFailBelow;
      if (!readProbability(name, options.failBelow[failBelow++], true,
                           &goal.value, error)) {
        return false;
      }
    } else {
      // Any other option in the parse order adds no goal.
      continue;
    }
    goals->push_back(goal);
  }
  if (goals->empty()) {
    *error = tr("find needs a goal: --mean M, --median M, --at-least X "
                "--chance P or --p-fail-below Q");
    return false;
  }
  return true;
}

std::string goalText(const study::Goal& goal) {
  switch (goal.kind) {
    case study::GoalKind::kMean:
      return trFormat("mean near {}", formatShortest(goal.value));
    case study::GoalKind::kMedian:
      return trFormat("median near {}", formatShortest(goal.value));
    case study::GoalKind::kChanceAtLeast:
      return trFormat("P(result >= {}) at least {}", goal.atLeast,
                      percentOf(goal.value));
    case study::GoalKind::kFailBelow:
      // Breaks to the return after the switch, which also covers any value outside the named
      // kinds.
      break;
  }
  return trFormat("P(fail) below {}", percentOf(goal.value));
}

}  // namespace dicelab
