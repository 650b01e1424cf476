// The classes of one frequency pass: which class a result falls in, the value
// that stands for a class in s_data.dat, and the count of every class.
//
// Class k holds the results x for which T / classWidth is k, T being
// x - minValue truncated toward zero and the division truncated toward zero.
// From minValue upward a class therefore includes its lower bound
// minValue + k * classWidth and excludes its upper bound; a result less than
// one width below minValue still falls in class 0.
#ifndef DICE_FREQUENCY_TABLE_H_
#define DICE_FREQUENCY_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>


namespace dice {

// The most classes a run counts into (512 MiB of counts). A narrower width
// over a wider span is refused rather than left to exhaust the machine.
inline constexpr std::int32_t kMaxClassCount = std::int32_t{1} << 26;

// `value` - `minValue` truncated toward zero, or empty when the truncated
// difference does not fit a 32-bit signed integer (so a far-off value can
// never wrap around into the table).
std::optional<std::int32_t> truncatedDifference(double value, double minValue);

// The class of `result`, empty as for truncatedDifference. The index of
// maxValue is `divisionCount`. REQUIRES: classWidth >= 1.
std::optional<std::int32_t> classIndex(double result, double minValue,
                                       std::int32_t classWidth);

// The value written for class k: (k * classWidth + minValue) +
// classWidth / 2 with the half truncated, so that with whole-number results
// an odd width gives the middle value of the class and an even width the
// upper of its two middle values. REQUIRES: k * classWidth fits 32 bits,
// as it does for every class up to `divisionCount`.
double classMidpoint(std::int32_t k, double minValue, std::int32_t classWidth);

// The count of every class from 0 to `divisionCount`, held as doubles.
class FrequencyTable {
 public:
  // All classes empty. Throws std::bad_alloc when memory runs short.
  // REQUIRES: classWidth >= 1, 0 <= divisionCount < kMaxClassCount.
  FrequencyTable(double minValue, std::int32_t classWidth,
                 std::int32_t divisionCount);

  // Counts `result` in its class. Returns false, counting nothing, when the
  // class lies outside 0 to `divisionCount`.
  bool add(double result);

  // The classes 0 to divisionCount.
  std::int32_t classCount() const {
    return static_cast<std::int32_t>(counts_.size());
  }
  // The results counted in class k. REQUIRES: 0 <= k < classCount().
  double count(std::int32_t k) const {
    return counts_[static_cast<std::size_t>(k)];
  }
  // classMidpoint(k, ...) of this table. REQUIRES: 0 <= k < classCount().
  double midpoint(std::int32_t k) const {
    return classMidpoint(k, minValue_, classWidth_);
  }
  double minValue() const { return minValue_; }
  std::int32_t classWidth() const { return classWidth_; }

 private:
  double minValue_;
  std::int32_t classWidth_;
  std::vector<double> counts_;
};

}  // namespace dice

#endif  // DICE_FREQUENCY_TABLE_H_
