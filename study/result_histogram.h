// How often each whole-number result occurred. Results are integers, so the
// histogram is the whole sample: exact order statistics come from it, and its
// memory follows the span from the smallest to the largest result, never the
// number of trials.
#ifndef STUDY_RESULT_HISTOGRAM_H_
#define STUDY_RESULT_HISTOGRAM_H_

#include <cstdint>
#include <vector>

namespace study {

class ResultHistogram {
 public:
  void add(std::int64_t result) {
    // One unsigned comparison covers both ends of the span.
    std::uint64_t slot = static_cast<std::uint64_t>(result - base_);
    if (slot < counts_.size()) {
      ++counts_[slot];
    } else {
      addOutside(result, 1);
    }
    ++total_;
  }
  void add(std::int64_t result, std::uint64_t count);
  // Adds every count of `other`.
  void merge(const ResultHistogram& other);
  // Empties the histogram, keeping its memory for the next use.
  void clear();

  std::uint64_t total() const { return total_; }
  bool empty() const { return total_ == 0; }
  // REQUIRES: !empty().
  std::int64_t minimum() const;
  std::int64_t maximum() const;

  // Calls visit(result, count) for every result that occurred, ascending.
  template <class Visit>
  void forEach(Visit&& visit) const {
    for (std::size_t i = 0; i < counts_.size(); ++i) {
      if (counts_[i] != 0) {
        visit(base_ + static_cast<std::int64_t>(i), counts_[i]);
      }
    }
  }

 private:
  void addOutside(std::int64_t result, std::uint64_t count);

  std::int64_t base_ = 0;  // the result counted in counts_[0]
  std::vector<std::uint64_t> counts_;
  std::uint64_t total_ = 0;
};

}  // namespace study

#endif  // STUDY_RESULT_HISTOGRAM_H_
