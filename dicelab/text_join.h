// One string from several pieces, in one allocation. Used instead of chains
// of operator+, which GCC 12 at -O3 flags with false -Wrestrict warnings.
#ifndef DICELAB_TEXT_JOIN_H_
#define DICELAB_TEXT_JOIN_H_

#include <initializer_list>
#include <string>
#include <string_view>

namespace dicelab {

inline std::string joinText(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (std::string_view piece : pieces) text += piece;
  return text;
}

}  // namespace dicelab

#endif  // DICELAB_TEXT_JOIN_H_
