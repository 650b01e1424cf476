// One line of a text report: the label padded to a column, then the value.
#ifndef DICELAB_REPORT_LINE_H_
#define DICELAB_REPORT_LINE_H_

#include <string>

#include "dicelab/text_columns.h"

namespace dicelab {

// Values start in the same column in every report, in every language.
inline constexpr std::size_t kReportLabelWidth = 17;

// Appends "LABEL   VALUE\n" to `*text`, the value at kReportLabelWidth.
inline void addReportLine(std::string* text, const char* label,
                          const std::string& value) {
  *text += padToColumns(label, kReportLabelWidth) + value + "\n";
}

}  // namespace dicelab

#endif  // DICELAB_REPORT_LINE_H_
