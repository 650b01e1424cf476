// The K-th of N shares of a run: a stretch of its blocks that a process,
// anywhere, plays alone; since a block's trials depend on the seed and its
// number only, the shares' results merge into exactly those of the whole run.
//
// Share K holds blocks floor((K - 1) B / N) up to floor(K B / N), B the
// run's blocks: the shares are contiguous, cover every block once and differ
// by one block at most. With more shares than blocks some are empty.
#ifndef STUDY_RUN_SHARD_H_
#define STUDY_RUN_SHARD_H_

#include <cstdint>

namespace study {

inline constexpr std::uint64_t kMaxShards = 1000000;

struct Shard {
  std::uint64_t index = 1;  // K, from 1
  std::uint64_t count = 1;  // N

  friend bool operator==(const Shard&, const Shard&) = default;
};

struct BlockSpan {
  std::uint64_t first = 0;
  std::uint64_t end = 0;  // the block after the last
};

// REQUIRES: 1 <= shard.index <= shard.count <= kMaxShards; trials at most
// 10^15.
BlockSpan blocksOfShard(std::uint64_t trials, Shard shard);

// The trials of the share's blocks.
std::uint64_t trialsOfShard(std::uint64_t trials, Shard shard);

}  // namespace study

#endif  // STUDY_RUN_SHARD_H_
