// The console messages of dicetrial for the corrections of its settings.
#ifndef DICETRIAL_CORRECTION_MESSAGES_H_
#define DICETRIAL_CORRECTION_MESSAGES_H_

#include <vector>

#include "common/output_stream.h"
#include "dice/engine_settings.h"

namespace dicetrial {

// Writes one message, ended with endLine(), per correction, in their order.
void printCorrections(common::OutputStream& out,
                      const std::vector<dice::SettingCorrection>& corrections);

}  // namespace dicetrial

#endif  // DICETRIAL_CORRECTION_MESSAGES_H_
