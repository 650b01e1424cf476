#include "dicelab/text_columns.h"

#include <utf8.h>

namespace dicelab {

namespace {

// The wide and fullwidth blocks of Unicode's East Asian Width property, in
// the coarse form terminals apply.
bool isWide(char32_t code) {
  return (code >= 0x1100 && code <= 0x115F) ||   // Hangul initial jamo
         (code >= 0x2E80 && code <= 0x303E) ||   // CJK radicals, punctuation
         (code >= 0x3041 && code <= 0x33FF) ||   // kana, CJK compatibility
         (code >= 0x3400 && code <= 0x4DBF) ||   // CJK extension A
         (code >= 0x4E00 && code <= 0x9FFF) ||   // CJK unified ideographs
         (code >= 0xA000 && code <= 0xA4CF) ||   // Yi
         (code >= 0xAC00 && code <= 0xD7A3) ||   // Hangul syllables
         (code >= 0xF900 && code <= 0xFAFF) ||   // CJK compatibility
         (code >= 0xFE30 && code <= 0xFE4F) ||   // CJK compatibility forms
         (code >= 0xFF00 && code <= 0xFF60) ||   // fullwidth forms
         (code >= 0xFFE0 && code <= 0xFFE6) ||   // fullwidth signs
         (code >= 0x20000 && code <= 0x3FFFD);   // CJK extensions B and on
}

}  // namespace

std::size_t terminalColumns(std::string_view text) {
  if (!utf8::is_valid(text.begin(), text.end())) return text.size();
  std::size_t columns = 0;
  for (auto it = text.begin(); it != text.end();) {
    columns += isWide(utf8::unchecked::next(it)) ? 2 : 1;
  }
  return columns;
}

std::string padToColumns(std::string_view text, std::size_t columns) {
  std::string padded(text);
  std::size_t taken = terminalColumns(text);
  if (taken < columns) padded.append(columns - taken, ' ');
  return padded;
}

}  // namespace dicelab
