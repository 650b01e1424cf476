/*
 * Keeps counts in one vector indexed from base_; add counts in place when the result falls in the
 * span and otherwise hands it to addOutside, which recentres an empty histogram or widens the
 * span. forEach, minimum and maximum scan that vector.
 */
#include "study/result_histogram.h"

#include <algorithm>
#include <cassert>

namespace study {

void ResultHistogram::add(std::int64_t result, std::uint64_t count) {
  if (count == 0) return;
  // A result below base_ wraps to a huge slot, so one comparison tests both ends.
  std::uint64_t slot = static_cast<std::uint64_t>(result - base_);
  if (slot < counts_.size()) {
    counts_[slot] += count;
  } else {
    addOutside(result, count);
  }
  total_ += count;
}

void ResultHistogram::addOutside(std::int64_t result, std::uint64_t count) {
  if (total_ == 0) {
    // An emptied histogram moves its span to the new result.
    std::fill(counts_.begin(), counts_.end(), 0);
    // A first use allocates 64 slots with the result in the middle: base_ = result - 32.
    if (counts_.empty()) counts_.resize(64);
    base_ = result - static_cast<std::int64_t>(counts_.size() / 2);
    counts_[static_cast<std::size_t>(result - base_)] += count;
    return;
  }
  // Grows to at least twice the span, so that a run of new extremes costs
  // little in all.
  std::int64_t low = std::min(base_, result);
  std::int64_t high =
      std::max(base_ + static_cast<std::int64_t>(counts_.size()) - 1, result);
  std::int64_t span = high - low + 1;
  std::int64_t room =
      std::max<std::int64_t>(span, static_cast<std::int64_t>(counts_.size()));
  // Growing downward keeps the old span at the top: 64 slots from 0 and result -10 give room 74
  // and a base of 63 - 148 + 1 = -84.
  std::int64_t newBase = result < base_ ? high - 2 * room + 1 : low;
  std::vector<std::uint64_t> grown(static_cast<std::size_t>(2 * room), 0);
  std::copy(counts_.begin(), counts_.end(), grown.begin() + (base_ - newBase));
  counts_.swap(grown);
  base_ = newBase;
  counts_[static_cast<std::size_t>(result - base_)] += count;
}

void ResultHistogram::merge(const ResultHistogram& other) {
  other.forEach(
      [this](std::int64_t result, std::uint64_t count) { add(result, count); });
}

// base_ and the size stay; the next result outside them recentres, as total_ is then 0.
void ResultHistogram::clear() {
  std::fill(counts_.begin(), counts_.end(), 0);
  total_ = 0;
}

std::int64_t ResultHistogram::minimum() const {
  assert(!empty());
  std::size_t i = 0;
  while (counts_[i] == 0) ++i;
  return base_ + static_cast<std::int64_t>(i);
}

std::int64_t ResultHistogram::maximum() const {
  assert(!empty());
  std::size_t i = counts_.size() - 1;
  while (counts_[i] == 0) --i;
  return base_ + static_cast<std::int64_t>(i);
}

}  // namespace study
