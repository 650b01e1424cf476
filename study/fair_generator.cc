/*
 * Produces fair die faces in batches. Each block restarts a PCG64 stream from the seed and the
 * block index. makeFaces turns one accepted 64-bit draw into batchSize_ faces by taking a uniform
 * number below faces^batchSize_ and reading its base-faces digits.
 */
#include "study/fair_generator.h"

#include <random>

namespace study {

namespace {

constexpr std::uint64_t kBatchRange = std::uint64_t{1} << 48;

}  // namespace

void FairGenerator::startBlock(std::uint64_t seed, std::uint64_t blockIndex) {
  // std::seed_seq is defined word for word by the C++ standard, so a seed
  // gives the same streams with every compiler and library.
  std::seed_seq sequence{static_cast<std::uint32_t>(seed),
                         static_cast<std::uint32_t>(seed >> 32),
                         static_cast<std::uint32_t>(blockIndex),
                         static_cast<std::uint32_t>(blockIndex >> 32)};
  engine_ = pcg64(sequence);
  nextFace_ = madeFaces_ = 0;
}

void FairGenerator::makeFaces(std::int32_t faces) {
  if (faces != batchFaces_) {
    const auto range = static_cast<std::uint64_t>(faces);
    powers_[0] = 1;
    int size = 0;
    // With 6 faces the loop stops at 6^18 ≈ 1.0e14 ≤ 2^48, giving 18 faces per draw unless
    // kMaxBatch is lower.
    while (size < kMaxBatch && powers_[size] <= kBatchRange / range) {
      powers_[size + 1] = powers_[size] * range;
      ++size;
    }
    size -= size % kChains;
    batchFaces_ = faces;
    batchSize_ = size;
    const std::uint64_t product = powers_[size];
    // (2^64 − product) mod product equals 2^64 mod product.
    threshold_ = (0 - product) % product;
  }
  const unsigned __int128 range = static_cast<std::uint64_t>(faces);
  int made = 0;
  while (made + batchSize_ <= kMadeAtOnce) {
    std::uint64_t draw;
    do {
      draw = engine_();
    } while (draw * powers_[batchSize_] < threshold_);
    const int chain = batchSize_ / kChains;
    std::uint64_t low[kChains];
    // Chain j skips j·chain digits by multiplying with faces^(j·chain) mod 2^64. Each step's high
    // word is the next digit plus one, and the low word carries on.
    for (int j = 0; j < kChains; ++j) low[j] = draw * powers_[j * chain];
    for (int i = 0; i < chain; ++i) {
      for (int j = 0; j < kChains; ++j) {
        unsigned __int128 step = low[j] * range;
        faces_[made + j * chain + i] =
            static_cast<std::int32_t>(step >> 64) + 1;
        low[j] = static_cast<std::uint64_t>(step);
      }
    }
    made += batchSize_;
  }
  madeFaces_ = made;
  nextFace_ = 0;
}

}  // namespace study
