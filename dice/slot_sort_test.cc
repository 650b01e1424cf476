#include "dice/slot_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace dice {
namespace {

// Regions as a pass leaves them: dice of groups up to count / 2 with faces,
// and empty slots among them; every size around the switch between the two
// ways, up to a full table of 10000 dice with extra dice.
TEST(SlotSortTest, GivesTheDescendingOrderAtEverySize) {
  std::mt19937 random(301);
  const std::int32_t capacity = 50000;
  SlotSorter sorter(capacity);
  for (std::int32_t count :
       {0, 1, 2, 23, 24, 25, 26, 50, 101, 1000, 9999, capacity}) {
    for (std::int32_t faces : {2, 6, 100}) {
      std::uniform_int_distribution<std::int32_t> group(1,
                                                        std::max(1, count / 2));
      std::uniform_int_distribution<std::int32_t> face(1, faces);
      std::vector<std::int32_t> slots(static_cast<std::size_t>(count));
      for (std::int32_t& slot : slots) {
        slot =
            random() % 8 == 0 ? 0 : group(random) * kGroupUnit + face(random);
      }
      std::vector<std::int32_t> expected = slots;
      std::sort(expected.begin(), expected.end(), std::greater<std::int32_t>());
      sorter.sortDescending(slots.data(), count);
      ASSERT_EQ(slots, expected) << count << " dice of " << faces << " faces";
    }
  }
}

}  // namespace
}  // namespace dice
