// The dice of `--law fair`: PCG64 (pcg_random.hpp) with unbiased faces.
//
// A run is split into blocks of trials, and every block plays from its own
// stream, derived from the run's seed and the block's number alone; so the
// results of a run depend on the seed and the number of trials, never on the
// threads or on the order in which they play the blocks.
#ifndef DICELAB_FAIR_GENERATOR_H_
#define DICELAB_FAIR_GENERATOR_H_

#include <cstdint>

#include <pcg_random.hpp>

namespace dicelab {

class FairGenerator {
 public:
  FairGenerator(std::uint64_t seed, std::uint64_t blockIndex) {
    startBlock(seed, blockIndex);
  }

  // Moves to the first draw of the stream of block `blockIndex`: the state
  // and the stream of PCG64 come from std::seed_seq over the 32-bit halves of
  // the seed and of the block number.
  void startBlock(std::uint64_t seed, std::uint64_t blockIndex);

  std::uint64_t nextDraw() { return engine_(); }

  // A face from 1 to `faces`, every face equally likely: Lemire's
  // multiply-and-reject, which needs a division only on the rare draw that
  // lands in the uneven part. REQUIRES: faces >= 1.
  std::int32_t drawFace(std::int32_t faces) {
    const std::uint64_t range = static_cast<std::uint64_t>(faces);
    unsigned __int128 product =
        static_cast<unsigned __int128>(engine_()) * range;
    std::uint64_t low = static_cast<std::uint64_t>(product);
    if (low < range) {
      const std::uint64_t threshold = (0 - range) % range;  // 2^64 mod range
      while (low < threshold) {
        product = static_cast<unsigned __int128>(engine_()) * range;
        low = static_cast<std::uint64_t>(product);
      }
    }
    return static_cast<std::int32_t>(product >> 64) + 1;
  }

 private:
  pcg64 engine_;
};

}  // namespace dicelab

#endif  // DICELAB_FAIR_GENERATOR_H_
