// The width of the classes of a run's s_data.dat. The file keeps only the
// classes that hold results, so their spacing alone cannot tell the width: a
// width is taken only when the classes dicefreq would make of data.dat with
// it are s_data.dat's, line for line, and no other width does the same.
#ifndef DICE_CLASS_WIDTH_H_
#define DICE_CLASS_WIDTH_H_

#include <cstdint>
#include <vector>

#include "dice/run_folder.h"

namespace dice {

enum class ClassTable {
  kWidthFound,  // exactly one width makes s_data.dat of data.dat
  kAbsent,      // there is no s_data.dat
  kUnsound,     // s_data.dat breaks a rule: see RunFolder::classesFault
  kNoWidth,     // no width makes it: it is the table of another run
  // Two widths make it alike: the results 15 and 35 make the classes 17
  // and 37 in widths of 4 and of 5.
  kSeveralWidths,
};

struct ClassWidthFinding {
  ClassTable table = ClassTable::kAbsent;
  // kWidthFound: the one width; kSeveralWidths: both, ascending.
  std::vector<std::int32_t> widths;
};

// The width of `run`'s classes. Costs one pass over the results for each of
// the two widths at most that can put the minimum in the first class.
// REQUIRES: `run` read with RunReading::kResultsAndClasses.
ClassWidthFinding findClassWidth(const RunFolder& run);

}  // namespace dice

#endif  // DICE_CLASS_WIDTH_H_
