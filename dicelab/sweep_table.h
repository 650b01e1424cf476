// The forms of a sweep's table: text for a person, JSON and CSV for programs.
#ifndef DICELAB_SWEEP_TABLE_H_
#define DICELAB_SWEEP_TABLE_H_

#include <string>

#include "dicelab/output_format.h"
#include "study/sweep.h"

namespace dicelab {

// CSV: "faces,dice,extra,rule,law,method,mean,sd,median,p_fail,rho,mean_se,
// p_fail_se,p_fail_upper,most_fail" and one row per setting, every column in
// every row; rule and most_fail 0 or 1; a figure that is missing (the
// standard errors and bound of an exact row) is empty. When the rule was
// asked for, then "rule_not_applied": why it cannot act in the row
// ("more_dice_than_faces", "no_matching"), empty where it acts. Then per
// target (targetKey) the chance, its standard error and 95% interval
// ("_stderr", "_ci95_low", "_ci95_high"; empty when exact), all four empty
// in a row without a valid trial. JSON: one object on one line: law, seed,
// trials, interrupted, rows (each an object with the CSV's fixed columns as
// keys, rule and most_fail true or false, a missing figure null;
// rule_not_applied only where the rule was asked for and cannot act; chances
// as chancesJson gives them when targets were asked for). Text, in the
// reader's language: the grid and the simulation's size and seed, then the
// table in aligned columns, a simulated mean and P(fail) as "value ±
// standard error", a P(fail) of no failure seen as "< bound", a column per
// target headed by targetHeading, and a note where most trials fail or the
// rule cannot act.
std::string formatSweep(const study::SweepTable& table, OutputFormat format);

}  // namespace dicelab

#endif  // DICELAB_SWEEP_TABLE_H_
