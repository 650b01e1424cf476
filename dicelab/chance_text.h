// The chances of targets (--at-least, --at-most, --between) as the reports
// show them: a percentage and "1 in N" for a person, plain numbers for
// programs. Pure functions; numbers never depend on the locale.
#ifndef DICELAB_CHANCE_TEXT_H_
#define DICELAB_CHANCE_TEXT_H_

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study/chance.h"

namespace dicelab {

// "at least 40", "at most 10", "from 12 to 18", in the user's language.
std::string targetText(const study::ResultTarget& target);

// "at_least_40", "at_most_10", "between_12_18": a CSV column's name.
std::string targetKey(const study::ResultTarget& target);

// ">=40", "<=10", "12..18": a target in the few characters of a table's
// heading, the same in every language.
std::string targetHeading(const study::ResultTarget& target);

// A percentage of 4 significant digits: "12.35%", "0.001234%", "0%", "100%".
std::string percentText(double probability);

// "1 in 8.1", "1 in 1,235" (the user's grouping of digits); "never" for 0.
std::string oneInText(double probability);

// Exact: "12.35% (1 in 8.1)". Sampled: "12.35% ± 0.03% (95% interval
// 12.29% to 12.41%; 1 in 8.1)".
std::string chanceText(const study::Chance& chance);

// A table's cell: exact "12.35%"; sampled "12.35% ± 0.03%", its standard
// error, or the bare percentage where that is 0.
std::string chanceCellText(const study::Chance& chance);

// Appends one "chance" report line per chance.
void addChanceLines(std::string* text, const std::vector<study::Chance>& chances);

// {"target": "at_least"|"at_most"|"between", "from", "to" (null where open),
// "probability", "stderr", "ci95" ([low, high]), "hits", "valid"}; the last
// four null for an exact chance.
nlohmann::ordered_json chanceJson(const study::Chance& chance);
nlohmann::ordered_json chancesJson(const std::vector<study::Chance>& chances);

// "target,from,to,probability,stderr,ci95_low,ci95_high" and one row per
// chance; an open end or a figure an exact chance has not is empty.
std::string chancesCsv(const std::vector<study::Chance>& chances);

}  // namespace dicelab

#endif  // DICELAB_CHANCE_TEXT_H_
