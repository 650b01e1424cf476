/*
 * Copies text, writing each control byte except tab and line feed as a caret pair.
 */
#include "common/visible_controls.h"

namespace common {

void appendControlsVisible(std::string_view text, std::string* shown) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F) {
      shown->push_back('^');
      // 0x01 plus 0x40 gives ^A.
      shown->push_back(byte == 0x7F ? '?' : static_cast<char>(byte + 0x40));
    } else {
      shown->push_back(c);
    }
  }
}

}  // namespace common
