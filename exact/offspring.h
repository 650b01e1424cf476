// Expectations of the group process without the capacity limit: the
// expected number of faces shown by exactly c of n dice, the expected number
// of group rolls of each size, the flux through large groups (which decides
// how many group sizes the exact law must keep), the mean and variance of
// the result, and the Perron root rho of the mean offspring matrix.
#ifndef EXACT_OFFSPRING_H_
#define EXACT_OFFSPRING_H_

#include <cstdint>
#include <map>
#include <vector>

#include "exact/binomial_window.h"

namespace exact {

// One setting's group process. Roll sizes after the first roll are c + extra
// for a child of c >= 2 dice.
struct GroupProcess {
  std::vector<double> probability;  // p_f, f = 1..faces, index 0 unused
  std::int32_t extra = 0;           // >= 0
  std::int32_t dice = 0;            // the first roll
  bool correction = false;          // the first-pass rule applies (2 <= dice <= faces)
  std::int32_t faces() const { return static_cast<std::int32_t>(probability.size()) - 1; }
};

class Offspring {
 public:
  explicit Offspring(const GroupProcess& process);

  // e_n(c) = sum_f C(n, c) p_f^c (1 - p_f)^(n - c) where it is not
  // negligible (zero outside the window).
  const BinomialWindow& expectedCounts(std::int32_t n);
  // sum over c > k of e_n(c).
  double countsAbove(std::int32_t n, std::int32_t k);
  // The probability that the first roll shows every face at most once.
  double distinctProbability() const { return distinct_; }

  // Expected number of child groups above maxChild ever formed before the
  // first such group: it bounds the probability that dropping them changes
  // anything. +infinity when the truncated process does not die out.
  double flux(std::int32_t maxChild);
  // The smallest child size bound with flux below `threshold`, at most
  // `limit` (returned when none below it qualifies). When the truncated
  // process stops dying out, the bound at which it first does so.
  std::int32_t chooseMaxChild(double threshold, std::int32_t limit);

  // Perron root of the mean offspring matrix over roll sizes, children up to
  // maxChild. 0 when no group can form.
  double perronRoot(std::int32_t maxChild);
  // rho of the whole process: the Perron root on a matrix grown until growing
  // it further changes the root by less than 1e-12. It depends on the faces,
  // the extra dice and the face law only, never on the first roll.
  double settledPerronRoot();

  struct Moments {
    double mean = 0.0;
    double variance = 0.0;
    bool finite = true;  // false when the truncated process does not die out
  };
  // Mean and variance of the trial's result without the capacity limit,
  // children above maxChild dropped (their effect is bounded by flux()).
  Moments moments(std::int32_t maxChild);

 private:
  // Solves x_c = b_c + sum_(c') e_(c+E)(c') x_(c') for c = 2..maxChild
  // (only the c marked in `only`, a set closed under taking children, when
  // given); false when it diverges (the truncated process does not die out).
  bool solveRolls(std::int32_t maxChild, const std::vector<double>& source,
                  std::vector<double>& solution, const std::vector<char>* only = nullptr);
  // Faces of equal probability behave alike: a fair die has one class, the
  // engine's law two.
  struct FaceClass {
    double probability = 0.0;
    std::int32_t faces = 0;
    // Over the class, the sum of d E[sum of the faces | c dice show g] / dc.
    double slopeSum = 0.0;
  };
  std::vector<FaceClass> classes_;
  GroupProcess process_;
  std::map<std::int32_t, BinomialWindow> counts_;
  double distinct_ = 0.0;
};

}  // namespace exact

#endif  // EXACT_OFFSPRING_H_
