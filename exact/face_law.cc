/*
 * Gives each face of one die an integer weight over a common denominator, for a fair die or for
 * the generator's draw-modulo mapping, and converts those weights into doubles.
 */
#include "exact/face_law.h"

namespace exact {

namespace {
constexpr std::int64_t kGeneratorDraws = 32768;
}  // namespace

FaceWeights faceWeights(std::int32_t faces, FaceLaw law) {
  FaceWeights weights;
  weights.weight.assign(faces + 1, 0);
  if (law == FaceLaw::kFair) {
    for (std::int32_t f = 1; f <= faces; ++f) weights.weight[f] = 1;
    weights.total = faces;
    return weights;
  }
  for (std::int32_t f = 1; f <= faces; ++f) {
    // The remainder of 32768 over faces goes one each to the lowest faces: for 6 faces, 32768 = 6
    // × 5461 + 2, so faces 1 and 2 weigh 5462.
    weights.weight[f] = kGeneratorDraws / faces + (f - 1 < kGeneratorDraws % faces ? 1 : 0);
  }
  weights.total = kGeneratorDraws;
  return weights;
}

std::vector<double> faceProbabilities(const FaceWeights& weights) {
  std::vector<double> p(weights.weight.size(), 0.0);
  for (std::size_t f = 1; f < p.size(); ++f) {
    p[f] = static_cast<double>(weights.weight[f]) / static_cast<double>(weights.total);
  }
  return p;
}

}  // namespace exact
