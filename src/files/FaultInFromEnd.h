#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

#include "files/LargeBlock.h"

namespace kvd507::files {

// Has the system give a fresh block its memory on a thread of its own, from the last huge page
// towards the first, while the owner fills it from the front: the first touch of a fresh page
// makes the kernel clear it, and for a part inflated whole that clearing took longer than the
// inflating. Two cores clearing from both ends halve the wait. Nothing is written into the
// block: the pages are only made present, so the owner's bytes are never touched.
//
// Blocks below kFromBytes, and blocks from the heap, are left to the owner. Destruction stops
// the thread after the page in hand and waits for it.
class FaultInFromEnd {
 public:
  static constexpr std::size_t kFromBytes = std::size_t{8} << 20;

  explicit FaultInFromEnd(const LargeBlock& block);
  FaultInFromEnd(const FaultInFromEnd&) = delete;
  FaultInFromEnd& operator=(const FaultInFromEnd&) = delete;
  ~FaultInFromEnd();

 private:
  void faultIn(char* data, std::size_t size);

  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace kvd507::files
