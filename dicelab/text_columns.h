// The room a UTF-8 text takes on a terminal, so that reports line up in
// every language.
#ifndef DICELAB_TEXT_COLUMNS_H_
#define DICELAB_TEXT_COLUMNS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace dicelab {

// Two columns for each East Asian wide or fullwidth character (kanji, kana,
// fullwidth forms and punctuation such as "、"), one for any other
// character. A text that is not valid UTF-8 counts one column a byte.
std::size_t terminalColumns(std::string_view text);

// `text` and the spaces that bring it to `columns` columns; `text` alone when
// it is as wide already.
std::string padToColumns(std::string_view text, std::size_t columns);

}  // namespace dicelab

#endif  // DICELAB_TEXT_COLUMNS_H_
