#include "dicelab/fair_generator.h"

#include <random>

namespace dicelab {

void FairGenerator::startBlock(std::uint64_t seed, std::uint64_t blockIndex) {
  // std::seed_seq is defined word for word by the C++ standard, so a seed
  // gives the same streams with every compiler and library.
  std::seed_seq sequence{static_cast<std::uint32_t>(seed),
                         static_cast<std::uint32_t>(seed >> 32),
                         static_cast<std::uint32_t>(blockIndex),
                         static_cast<std::uint32_t>(blockIndex >> 32)};
  engine_ = pcg64(sequence);
}

}  // namespace dicelab
