// The dice of `--law fair`: PCG64 (pcg_random.hpp) with unbiased faces.
//
// A run is split into blocks of trials, and every block plays from its own
// stream, derived from the run's seed and the block's number alone; so the
// results of a run depend on the seed and the number of trials, never on the
// threads or on the order in which they play the blocks.
//
// Faces come in batches, k from one 64-bit draw x (k the largest multiple of
// 4 with F^k <= 2^48): Lemire's multiply-and-reject over the range F^k, whose
// result floor(x F^k / 2^64) is read as k base-F digits, the faces. With
// low_0 = x, the product low_i * F has digit i + 1 in its high 64 bits and
// low_(i+1) = x F^(i+1) mod 2^64 in its low ones; four such chains, started
// at x F^(jk/4) mod 2^64, run side by side so that their multiplications
// overlap. Lemire's test looks at x F^k mod 2^64 and rejects the draw
// (before any of its faces is made) when it is below 2^64 mod F^k, at most
// once in 2^16 draws. So every face is exactly uniform and independent of
// the others, and one generator step serves k faces. Faces are made a few
// hundred at a time and handed out one by one.
#ifndef STUDY_FAIR_GENERATOR_H_
#define STUDY_FAIR_GENERATOR_H_

#include <array>
#include <cstdint>
#include <pcg_random.hpp>

namespace study {

class FairGenerator {
 public:
  FairGenerator(std::uint64_t seed, std::uint64_t blockIndex) {
    startBlock(seed, blockIndex);
  }

  // Moves to the first draw of the stream of block `blockIndex`: the state
  // and the stream of PCG64 come from std::seed_seq over the 32-bit halves of
  // the seed and of the block number. Faces left from the last batch go.
  void startBlock(std::uint64_t seed, std::uint64_t blockIndex);

  std::uint64_t nextDraw() { return engine_(); }

  // A face from 1 to `faces`, every face equally likely. A batch serves one
  // number of faces; asking for another starts a new batch.
  // REQUIRES: 1 <= faces <= 4096.
  std::int32_t drawFace(std::int32_t faces) {
    if (nextFace_ == madeFaces_ || faces != batchFaces_) makeFaces(faces);
    return faces_[nextFace_++];
  }

 private:
  static constexpr int kMaxBatch = 48;  // 2^48 = 2^k for two faces
  static constexpr int kChains = 4;
  static constexpr int kMadeAtOnce = 256;

  void makeFaces(std::int32_t faces);

  pcg64 engine_;
  std::int32_t batchFaces_ = 0;
  int batchSize_ = 0;  // k
  int nextFace_ = 0;
  int madeFaces_ = 0;
  std::array<std::int32_t, kMadeAtOnce> faces_{};
  std::uint64_t threshold_ = 0;  // 2^64 mod F^k
  // F^0 ... F^k; powers_[1] is F.
  std::array<std::uint64_t, kMaxBatch + 1> powers_{};
};

}  // namespace study

#endif  // STUDY_FAIR_GENERATOR_H_
