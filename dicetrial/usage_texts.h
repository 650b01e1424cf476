// What dicetrial says about its command line: --help, --version and a
// usage error, in code page 932 as all its texts.
#ifndef DICETRIAL_USAGE_TEXTS_H_
#define DICETRIAL_USAGE_TEXTS_H_

#include "common/command_line.h"

namespace dicetrial {

extern const common::CommandLineTexts kUsageTexts;

}  // namespace dicetrial

#endif  // DICETRIAL_USAGE_TEXTS_H_
