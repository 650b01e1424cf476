// How fast the law of the result decays: the radius of convergence z0 of its
// probability generating function, and from it the first guess of the
// bound R that leaves a tail of at most eps.
#ifndef EXACT_TAIL_RADIUS_H_
#define EXACT_TAIL_RADIUS_H_

#include <cstdint>

#include "exact/offspring.h"

namespace exact {

// z0 > 1 for a process that dies out (P(r) falls like z0^-r up to a power
// of r), 1 when it does not, +infinity when no group can form (the law is a
// polynomial). Children above maxChild are dropped. For real z > 1 the
// monotone fixed-point iteration of the group laws converges exactly when
// z < z0; z0 is found by bisection to a relative accuracy of about 1e-3 in
// ln z0, from below.
double tailRadius(const GroupProcess& process, std::int32_t maxChild);

// mean + ln(1/eps) / ln(z0), rounded up, plus a small margin.
// REQUIRES: radius > 1, 0 < eps < 1.
std::int64_t tailDegreeGuess(double mean, double radius, double eps);

}  // namespace exact

#endif  // EXACT_TAIL_RADIUS_H_
