// The probability of each face of one die, as integer weights over a common
// denominator so that the same law serves floating point and exact rationals.
#ifndef EXACT_FACE_LAW_H_
#define EXACT_FACE_LAW_H_

#include <cstdint>
#include <vector>

namespace exact {

enum class FaceLaw {
  kFair,    // every face 1/faces: real dice at a table
  kEngine,  // the engine's generator: draw % faces + 1 over 0..32767
};

struct FaceWeights {
  // weight[f] for f = 1..faces; weight[0] is 0 so that faces index directly.
  std::vector<std::int64_t> weight;
  std::int64_t total = 1;  // the common denominator: faces, or 32768
};

// REQUIRES: faces >= 1.
// Fair: weight 1 each over `faces`. Engine: the generator's draws are uniform
// on 0..32767 over its full period, so face f has weight
// floor(32768 / faces) + [f - 1 < 32768 mod faces] over 32768.
FaceWeights faceWeights(std::int32_t faces, FaceLaw law);

// weight[f] / total as doubles, index 0 unused (0).
std::vector<double> faceProbabilities(const FaceWeights& weights);

}  // namespace exact

#endif  // EXACT_FACE_LAW_H_
