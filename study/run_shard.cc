/*
 * Turns a share into its blocks and its trials.
 */
#include "study/run_shard.h"

#include <algorithm>

#include "study/block_runner.h"

namespace study {

BlockSpan blocksOfShard(std::uint64_t trials, Shard shard) {
  // Rounds up, so a partial last block counts.
  const std::uint64_t blocks = (trials + kBlockTrials - 1) / kBlockTrials;
  // Up to 10^15 / kBlockTrials blocks times 10^6 shares: within 64 bits.
  return {blocks * (shard.index - 1) / shard.count,
          blocks * shard.index / shard.count};
}

std::uint64_t trialsOfShard(std::uint64_t trials, Shard shard) {
  const BlockSpan span = blocksOfShard(trials, shard);
  // Clamping at trials trims the partial block from the last share.
  return std::min(span.end * kBlockTrials, trials) -
         std::min(span.first * kBlockTrials, trials);
}

}  // namespace study
