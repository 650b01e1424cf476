// The word a mistyped one was most likely meant to be, for "did you mean
// ...?": the nearest by edit distance, if it is near enough to be a slip
// of the keyboard rather than another word.
#ifndef DICELAB_NEAREST_WORD_H_
#define DICELAB_NEAREST_WORD_H_

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace dicelab {

// The number of single-character insertions, deletions, substitutions and
// swaps of two neighbours that turn `a` into `b` (each character changed
// at most once), byte by byte and case-sensitive.
std::size_t editDistance(std::string_view a, std::string_view b);

// The first of `words` nearest `typed`, among those within a third of their
// own length of it (at least 1): "simulat" and "smiulate" give "simulate",
// "plto" gives "plot", "hello" nothing. Empty when none is near, or when
// `typed` is one of `words`.
std::optional<std::string_view> nearestWord(
    std::string_view typed, const std::vector<std::string_view>& words);

}  // namespace dicelab

#endif  // DICELAB_NEAREST_WORD_H_
