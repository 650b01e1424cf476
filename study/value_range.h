// A range of whole numbers, both ends included.
#ifndef STUDY_VALUE_RANGE_H_
#define STUDY_VALUE_RANGE_H_

#include <cstdint>

namespace study {

struct ValueRange {
  std::int32_t first = 0;
  std::int32_t last = 0;  // first <= last

  friend bool operator==(const ValueRange&, const ValueRange&) = default;
};

}  // namespace study

#endif  // STUDY_VALUE_RANGE_H_
