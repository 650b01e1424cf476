/*
 * Suggests the word a mistyped command or option was most likely meant to be. editDistance counts
 * the edits between two strings, and nearestWord applies it to each candidate word, keeping the
 * nearest one that lies within a third of that word's length.
 */
#include "dicelab/nearest_word.h"

#include <algorithm>

namespace dicelab {

std::size_t editDistance(std::string_view a, std::string_view b) {
  // Three rows of the table suffice: a swap looks two rows back.
  std::vector<std::size_t> before(b.size() + 1);
  std::vector<std::size_t> previous(b.size() + 1);
  std::vector<std::size_t> current(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  // Each row i holds the distances from the first i bytes of a to every prefix of b.
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                             previous[j - 1] + change});
      // A swap of neighbours looks back two rows to before[j - 2]. This is why "ca" to "abc" costs
      // 3: a character swapped is never edited again.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::optional<std::string_view> nearestWord(
    std::string_view typed, const std::vector<std::string_view>& words) {
  std::optional<std::string_view> nearest;
  std::size_t nearestDistance = 0;
  for (std::string_view word : words) {
    const std::size_t distance = editDistance(typed, word);
    // An exact match means nothing was mistyped, so no suggestion is given even if a later word is
    // also near.
    if (distance == 0) return std::nullopt;
    // "plot" has size 4, so its reach is 1 and "plto" (1) is close enough. "simulate" has reach 2,
    // so "simul" (3) is too far. The strict < keeps the first word on a tie.
    const std::size_t reach = std::max<std::size_t>(word.size() / 3, 1);
    if (distance <= reach && (!nearest || distance < nearestDistance)) {
      nearest = word;
      nearestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace dicelab
