// What dicefreq says about its command line: --help, --version and a usage
// error, in code page 932 as all its texts.
#ifndef DICEFREQ_USAGE_TEXTS_H_
#define DICEFREQ_USAGE_TEXTS_H_

#include "common/command_line.h"

namespace dicefreq {

extern const common::CommandLineTexts kUsageTexts;

}  // namespace dicefreq

#endif  // DICEFREQ_USAGE_TEXTS_H_
