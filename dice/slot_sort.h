// Sorts the live region of the engine's slot table in descending order.
//
// Every sort of the same slots gives the same table, since equal slots are
// identical; this one picks the cheapest way by size. A handful of dice take
// an insertion sort. A larger region takes two counting passes, by face and
// then by group, which cost in proportion to the dice rather than to
// n log n comparisons that the random faces make unpredictable.
#ifndef DICE_SLOT_SORT_H_
#define DICE_SLOT_SORT_H_

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dice/engine_settings.h"

namespace dice {

// A slot is one die: group number x kGroupUnit + face (0 before its roll), 0
// for an empty slot. Sorting slots in descending order lists the groups from
// the highest number down and the faces of a group from the highest down.
inline constexpr std::int32_t kGroupUnit = 1000;
inline constexpr std::int32_t slotFace(std::int32_t slot) {
  return slot % kGroupUnit;
}
inline constexpr std::int32_t slotGroup(std::int32_t slot) {
  return slot / kGroupUnit;
}

class SlotSorter {
 public:
  // Up to `capacity` slots, in groups of two dice or more (group 1 may hold
  // a single die). Allocates its buffers here, once.
  explicit SlotSorter(std::int32_t capacity)
      : scratch_(static_cast<std::size_t>(capacity) + 1),
        groupStarts_(static_cast<std::size_t>(capacity) / 2 + 2) {}

  // REQUIRES: count <= capacity; faces up to kMaxFaces.
  void sortDescending(std::int32_t* first, std::int32_t count) {
    if (count <= kInsertionLimit) {
      insertionSort(first, count);
    } else {
      countingSort(first, count);
    }
  }

 private:
  static constexpr std::int32_t kInsertionLimit = 24;

  static void insertionSort(std::int32_t* first, std::int32_t count) {
    for (std::int32_t i = 1; i < count; ++i) {
      std::int32_t value = first[i];
      std::int32_t j = i;
      for (; j > 0 && first[j - 1] < value; --j) first[j] = first[j - 1];
      first[j] = value;
    }
  }

  void countingSort(std::int32_t* first, std::int32_t count) {
    std::int32_t* scratch = scratch_.data();
    std::array<std::int32_t, kMaxFaces + 1> faceStarts{};
    std::int32_t maxGroup = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      ++faceStarts[static_cast<std::size_t>(slotFace(first[i]))];
      maxGroup = std::max(maxGroup, slotGroup(first[i]));
    }
    assert(static_cast<std::size_t>(maxGroup) < groupStarts_.size());
    // The highest face first; the pass keeps the order of equal faces.
    std::int32_t position = 0;
    for (std::int32_t face = kMaxFaces; face >= 0; --face) {
      std::int32_t n = faceStarts[static_cast<std::size_t>(face)];
      faceStarts[static_cast<std::size_t>(face)] = position;
      position += n;
    }
    for (std::int32_t i = 0; i < count; ++i) {
      scratch[faceStarts[static_cast<std::size_t>(slotFace(first[i]))]++] =
          first[i];
    }
    std::int32_t* groupStarts = groupStarts_.data();
    std::fill(groupStarts, groupStarts + maxGroup + 1, 0);
    for (std::int32_t i = 0; i < count; ++i)
      ++groupStarts[slotGroup(scratch[i])];
    position = 0;
    for (std::int32_t group = maxGroup; group >= 0; --group) {
      std::int32_t n = groupStarts[group];
      groupStarts[group] = position;
      position += n;
    }
    for (std::int32_t i = 0; i < count; ++i) {
      first[groupStarts[slotGroup(scratch[i])]++] = scratch[i];
    }
  }

  std::vector<std::int32_t> scratch_;
  std::vector<std::int32_t> groupStarts_;
};

}  // namespace dice

#endif  // DICE_SLOT_SORT_H_
