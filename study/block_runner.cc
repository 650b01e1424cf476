/*
 * Schedules blocks through a ring of slots. Workers take block indices in ascending order from
 * nextJob, each block placed in slot index modulo the ring size, and mark it done with finish.
 * Meanwhile collect, on the calling thread, takes the slots in index order and passes each tally
 * to the consumer. A worker waits while the ring holds as many uncollected blocks as it has slots,
 * so collect must be running for the run to progress. One mutex guards the counters and slot
 * states, and one condition variable wakes both sides.
 */
#include "study/block_runner.h"

#include <chrono>

namespace study {

namespace {

constexpr auto kObserverPeriod = std::chrono::milliseconds(100);

}  // namespace

namespace {

// Without an end block the plan runs to ceil(trials / kBlockTrials): 40000 trials give 3 blocks.
std::uint64_t endOfPlan(const BlockRunPlan& plan) {
  return plan.endBlock.value_or((plan.trials + kBlockTrials - 1) /
                                kBlockTrials);
}

// Blocks number at most 10^15 / kBlockTrials: the product cannot overflow.
std::uint64_t trialsBefore(std::uint64_t block, std::uint64_t trials) {
  return std::min(block * kBlockTrials, trials);
}

}  // namespace

// planTrials_ counts only the trials from firstBlock to the end block. Both the stopped flag and
// the progress reports are measured against it.
BlockSchedule::BlockSchedule(const BlockRunPlan& plan,
                             const std::atomic<bool>& stop)
    : plan_(plan),
      stop_(stop),
      endBlock_(endOfPlan(plan)),
      planTrials_(trialsBefore(endBlock_, plan.trials) -
                  trialsBefore(plan.firstBlock, plan.trials)),
      // Enough blocks in hand that a thread seldom waits for a slower one.
      slots_(static_cast<std::size_t>(3 * std::max(plan.threads, 1) + 1)),
      handedOut_(plan.firstBlock),
      collected_(plan.firstBlock) {}

std::uint64_t BlockSchedule::trialsOfBlock(std::uint64_t index) const {
  // Only the run's last block is short: of 40000 trials, block 2 holds 40000 - 32768 = 7232. Call
  // it only for indices below the run's block count, where the subtraction cannot wrap.
  return std::min(kBlockTrials, plan_.trials - index * kBlockTrials);
}

BlockJob* BlockSchedule::nextJob() {
  std::unique_lock lock(mutex_);
  // A worker waits only while the ring is full, when the slot for handedOut_ still holds the
  // uncollected block collected_. Reusing that slot would overwrite a tally not yet taken. stop_
  // itself is never notified, so a waiting worker sees it only when collect notifies.
  changed_.wait(lock, [this] {
    return closing_ || handedOut_ >= endBlock_ ||
           stop_.load(std::memory_order_relaxed) ||
           handedOut_ < collected_ + slots_.size();
  });
  if (closing_ || handedOut_ >= endBlock_ ||
      stop_.load(std::memory_order_relaxed)) {
    return nullptr;
  }
  std::uint64_t index = handedOut_++;
  Slot& slot = slotOf(index);
  slot.state = SlotState::kPlaying;
  slot.tally.index = index;
  // The slot held an earlier block, so its tally is reset. The job points into the slot and stays
  // valid until collect moves past this index.
  slot.tally.trials = 0;
  slot.tally.failed = 0;
  slot.tally.validResults.clear();
  slot.tally.validInOrder.clear();
  slot.job = BlockJob{index,    trialsOfBlock(index), plan_.record, &stop_,
                      &played_, &slot.tally};
  return &slot.job;
}

void BlockSchedule::finish(BlockJob* job) {
  {
    std::lock_guard lock(mutex_);
    slotOf(job->index).state = SlotState::kFinished;
  }
  changed_.notify_all();
}

BlockRunOutcome BlockSchedule::collect(BlockConsumer& consumer,
                                       RunObserver* observer) {
  BlockRunOutcome outcome;
  auto lastReport = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  while (collected_ < endBlock_ && !failure_) {
    Slot& slot = slotOf(collected_);
    if (slot.state == SlotState::kFinished) {
      // The slot stays out of the workers' reach until collected_ moves on.
      lock.unlock();
      consumer.takeBlock(slot.tally);
      lock.lock();
      outcome.trials += slot.tally.trials;
      bool cutShort = slot.tally.trials < trialsOfBlock(collected_);
      slot.state = SlotState::kFree;
      ++collected_;
      changed_.notify_all();
      // A block played short means the stop came mid-block. Later blocks, even finished ones, are
      // left untaken so that the trials taken stay an unbroken first stretch.
      if (cutShort) break;
      continue;
    }
    // A stopped run ends at the first block that was never handed out.
    if (stop_.load(std::memory_order_relaxed)) {
      changed_.notify_all();  // workers waiting for a slot give up
      // Blocks still being played are waited for and taken; the loop ends once every handed-out
      // block is collected.
      if (collected_ >= handedOut_) break;
    }
    // The timed wait lets the loop see the stop flag and report progress even when no worker
    // notifies.
    changed_.wait_for(lock, kObserverPeriod);
    auto now = std::chrono::steady_clock::now();
    if (observer != nullptr && now - lastReport >= kObserverPeriod) {
      lastReport = now;
      lock.unlock();
      observer->trialsPlayed(played_.load(std::memory_order_relaxed),
                             planTrials_);
      lock.lock();
    }
  }
  // Workers still waiting in nextJob return null once closing_ is set.
  closing_ = true;
  changed_.notify_all();
  // A failure that ended collection early also shows here as stopped.
  outcome.stopped = outcome.trials < planTrials_;
  return outcome;
}

void BlockSchedule::fail(std::exception_ptr failure) {
  {
    std::lock_guard lock(mutex_);
    // Later failures are dropped, so the first one is what rethrowFailure throws.
    if (!failure_) failure_ = failure;
    closing_ = true;
  }
  changed_.notify_all();
}

void BlockSchedule::rethrowFailure() {
  std::lock_guard lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace study
