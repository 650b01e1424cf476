// s_data.dat, the frequency table dicefreq leaves: its one writer and its one
// reader.
//
// One line per class that holds a result, in ascending order of class: the
// class midpoint and its count, both in fixed notation, joined by ",", each
// line ended with a line end. Empty classes have no line.
#ifndef DICE_FREQUENCY_FILE_H_
#define DICE_FREQUENCY_FILE_H_

#include <optional>
#include <vector>

#include "common/input_stream.h"
#include "common/output_stream.h"
#include "dice/frequency_table.h"

namespace dice {

struct FrequencyLine {
  double midpoint = 0;
  double count = 0;

  friend bool operator==(const FrequencyLine&, const FrequencyLine&) = default;
};

// Writes the lines of `table` and leaves `out` in fixed notation.
void writeFrequencyFile(common::OutputStream& out, const FrequencyTable& table);

// Every line of a frequency file, in order. Empty when anything else is
// found: a line that is not two numbers joined by ",", or text after them.
std::optional<std::vector<FrequencyLine>> readFrequencyFile(
    common::InputStream& in);

enum class FrequencyLineRead { kLine, kEnd, kDamaged };
// Reads the next line of a frequency file into *line, for a reader that must
// tell which line is damaged. Blank lines are skipped. kEnd when the input
// ends (a source that failed ends it too: see in.bad()); kDamaged for a line
// that is not two numbers joined by ",", or has text after them.
FrequencyLineRead readFrequencyLine(common::InputStream& in,
                                    FrequencyLine* line);

}  // namespace dice

#endif  // DICE_FREQUENCY_FILE_H_
