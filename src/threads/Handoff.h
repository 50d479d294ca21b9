#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace kvd507::threads {

// Hands batches of work from a producing thread to a consuming one, at most `ahead` of them
// waiting at a time. Used batches go back to the producer to be filled again, so that their
// storage circulates instead of being allocated for every batch.
//
// A side that has to wait sleeps until the other has made room for, or filled, about half of
// `ahead` batches, not one: then the faster side is woken once for every few batches instead of
// for each. Waking a thread costs tens of microseconds on a virtual machine, and a sheet passes
// thousands of batches. A batch marked `last` wakes the consumer at once.
template <typename Batch>
class Handoff {
 public:
  explicit Handoff(std::size_t ahead)
      : ahead_(ahead == 0 ? 1 : ahead), roomAgain_(ahead_ / 2), readyEnough_((ahead_ + 1) / 2) {}

  // Producer: a batch to fill (one handed back, or a new one), once there is room for it;
  // nothing once stop() is called.
  std::optional<Batch> batchToFill() {
    std::unique_lock lock(mutex_);
    if (ready_.size() >= ahead_) {
      room_.wait(lock, [this] { return stopping_ || ready_.size() <= roomAgain_; });
    }
    if (stopping_) return std::nullopt;
    if (spare_.empty()) return Batch{};
    Batch batch = std::move(spare_.back());
    spare_.pop_back();
    return batch;
  }

  // Producer: hands a filled batch over.
  void deliver(Batch batch) {
    bool wake = false;
    {
      const std::lock_guard lock(mutex_);
      lastDelivered_ = lastDelivered_ || batch.last;
      ready_.push_back(std::move(batch));
      wake = ready_.size() >= readyEnough_ || lastDelivered_;
    }
    if (wake) filled_.notify_one();
  }

  // Producer: fills batches with `fill(Batch&)` and hands them over, one after the other, until
  // one comes back marked `last` or stop() is called.
  template <typename Fill>
  void produce(Fill fill) {
    for (;;) {
      std::optional<Batch> batch = batchToFill();
      if (!batch) return;
      fill(*batch);
      const bool last = batch->last;
      deliver(std::move(*batch));
      if (last) return;
    }
  }

  // Producer: whether to stop filling as soon as it can.
  bool stopping() const { return stopRequested_.load(std::memory_order_relaxed); }

  // Consumer: gives back the batch it is done with and waits for the next one.
  Batch exchange(Batch used) {
    std::unique_lock lock(mutex_);
    spare_.push_back(std::move(used));
    if (ready_.empty()) {
      filled_.wait(lock, [this] { return ready_.size() >= readyEnough_ || lastDelivered_; });
    }
    Batch batch = std::move(ready_.front());
    ready_.pop_front();
    const bool wake = ready_.size() <= roomAgain_;
    lock.unlock();
    if (wake) room_.notify_one();
    return batch;
  }

  // Either side: no more batches are to be filled; a producer waiting for room wakes up.
  void stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      stopRequested_ = true;
    }
    room_.notify_all();
  }

 private:
  std::size_t ahead_;
  std::size_t roomAgain_;    // a producer waiting for room goes on once no more than this wait
  std::size_t readyEnough_;  // a consumer waiting for a batch goes on once this many wait
  std::mutex mutex_;
  std::condition_variable room_;    // the producer waits on it
  std::condition_variable filled_;  // the consumer waits on it
  std::deque<Batch> ready_;         // filled, oldest first
  std::vector<Batch> spare_;        // handed back
  bool lastDelivered_ = false;      // nothing more will be filled
  bool stopping_ = false;
  std::atomic<bool> stopRequested_ = false;  // stopping_, read without the lock
};

}  // namespace kvd507::threads
