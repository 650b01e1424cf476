// The forms of a command's results on standard output.
#ifndef DICELAB_OUTPUT_FORMAT_H_
#define DICELAB_OUTPUT_FORMAT_H_

namespace dicelab {

enum class OutputFormat {
  kText,  // a short report for a person
  kJson,  // one object on one line
  kCsv,   // a table with a header row
};

}  // namespace dicelab

#endif  // DICELAB_OUTPUT_FORMAT_H_
