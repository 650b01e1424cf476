/*
 * Writes a FrequencyTable as one midpoint,count line per non-empty class and reads such lines
 * back. readFrequencyFile calls readFrequencyLine until it stops returning kLine, then decides
 * from that last result and the stream's state.
 */
#include "dice/frequency_file.h"

#include "common/text_input.h"

namespace dice {

namespace {

bool isSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
         c == '\f';
}

}  // namespace

void writeFrequencyFile(common::OutputStream& out, const FrequencyTable& table) {
  // Fixed notation prints midpoints and counts as 17.000000, the form shown in the file's
  // description.
  out.setFixedNotation();
  for (std::int32_t k = 0; k < table.classCount(); ++k) {
    // Empty classes are skipped, so the class count cannot be recovered from the lines alone.
    if (table.count(k) == 0.0) continue;
    out << table.midpoint(k) << ',' << table.count(k);
    out.endLine();
  }
}

FrequencyLineRead readFrequencyLine(common::InputStream& in,
                                    FrequencyLine* line) {
  while (isSpace(in.peek())) in.get();
  if (in.peek() == common::InputStream::kEnd) return FrequencyLineRead::kEnd;
  if (!common::readDouble(in, &line->midpoint) || in.get() != ',' ||
      !common::readDouble(in, &line->count)) {
    return FrequencyLineRead::kDamaged;
  }
  // Only a line end or the end of input may follow the count, so "5,1x" and "5,1 2" are damaged.
  int after = in.peek();
  if (after != '\n' && after != common::InputStream::kEnd) {
    return FrequencyLineRead::kDamaged;
  }
  return FrequencyLineRead::kLine;
}

std::optional<std::vector<FrequencyLine>> readFrequencyFile(
    common::InputStream& in) {
  std::vector<FrequencyLine> lines;
  FrequencyLine line;
  FrequencyLineRead read;
  while ((read = readFrequencyLine(in, &line)) == FrequencyLineRead::kLine) {
    lines.push_back(line);
  }
  // A source that failed ends the input early: what was read is not the file.
  if (read == FrequencyLineRead::kDamaged || in.bad()) return std::nullopt;
  return lines;
}

}  // namespace dice
