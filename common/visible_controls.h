// Text that came from a file or from the user, on its way to a terminal:
// shown so that it cannot drive the terminal (clear it, retitle it, move
// the cursor).
#ifndef COMMON_VISIBLE_CONTROLS_H_
#define COMMON_VISIBLE_CONTROLS_H_

#include <string>
#include <string_view>

namespace common {

// Appends `text` to `*shown` with each control character as cat -v shows it:
// ^@ to ^_ and ^? for the bytes 0x00 to 0x1F and 0x7F, but tab and line feed
// as they are. Bytes from 0x80 up pass unchanged: they belong to the
// characters of the text's encoding.
void appendControlsVisible(std::string_view text, std::string* shown);

}  // namespace common

#endif  // COMMON_VISIBLE_CONTROLS_H_
