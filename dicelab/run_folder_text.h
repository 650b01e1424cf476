// dicelab's words for what dice's reader finds wrong with a run's folder,
// and the run's results in the form the study takes them.
#ifndef DICELAB_RUN_FOLDER_TEXT_H_
#define DICELAB_RUN_FOLDER_TEXT_H_

#include <string>

#include "dice/class_width.h"
#include "dice/run_folder.h"
#include "study/result_histogram.h"

namespace dicelab {

// One line, in the user's language, naming the file as `folder`/name and
// saying what is wrong with it and, where it helps, what to do.
std::string runFolderFaultText(const dice::RunFolderFault& fault,
                               const std::string& folder);

// What `finding` says of the run's s_data.dat, in the user's language:
// "./s_data.dat in classes of 5", or why no width is taken (the fault of an
// unsound table).
// REQUIRES: finding.table is not kAbsent.
std::string classTableText(const dice::ClassWidthFinding& finding,
                           const dice::RunFolder& run,
                           const std::string& folder);

// Every result data.dat held. REQUIRES: `run` was read with its results.
study::ResultHistogram resultHistogramOf(const dice::RunFolder& run);

}  // namespace dicelab

#endif  // DICELAB_RUN_FOLDER_TEXT_H_
