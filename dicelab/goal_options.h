// find's goals as the command line gives them (--mean M, --median M,
// --at-least X --chance P, --p-fail-below Q), in the order they were given,
// and as the reports name them.
#ifndef DICELAB_GOAL_OPTIONS_H_
#define DICELAB_GOAL_OPTIONS_H_

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "study/goal_search.h"

namespace dicelab {

// The texts as given, each option's in its order.
struct GoalOptions {
  std::vector<std::string> mean;
  std::vector<std::string> median;
  std::vector<std::string> atLeast;
  std::vector<std::string> chance;
  std::vector<std::string> failBelow;
};

// Adds the five options to `command`, each as often as wanted.
void addGoalOptions(CLI::App& command, GoalOptions* options);

// The goals in the order their options stand on the parsed command line of
// `command`; the k-th --at-least pairs with the k-th --chance and stands
// where the --at-least stands. Reads M as a number from 0 up ("50",
// "12.5", "1e3"), X as a whole number from 0 to 2^31-1, and P and Q as a
// probability: a number from 0 to 1 ("0.75") or a percentage from 0% to
// 100% ("75%"); Q must be above 0. On failure puts a one-line message naming
// the option in `*error`: a value out of its range or not a number, an
// --at-least without its --chance or the other way round, no goal at all.
bool resolveGoals(const CLI::App& command, const GoalOptions& options,
                  std::vector<study::Goal>* goals, std::string* error);

// "mean near 50", "median near 12", "P(result >= 40) at least 75%",
// "P(fail) below 1%", in the user's language.
std::string goalText(const study::Goal& goal);


}  // namespace dicelab

#endif  // DICELAB_GOAL_OPTIONS_H_
