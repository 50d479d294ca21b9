#include "files/FaultInFromEnd.h"

#include <sys/mman.h>

namespace kvd507::files {
namespace {

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older headers lack the name
#endif

}  // namespace

FaultInFromEnd::FaultInFromEnd(const LargeBlock& block) {
  if (!block.mapped() || block.size() < kFromBytes) return;
  thread_ = std::thread([this, data = block.data(), size = block.size()] { faultIn(data, size); });
}

FaultInFromEnd::~FaultInFromEnd() {
  stopping_.store(true, std::memory_order_relaxed);
  if (thread_.joinable()) thread_.join();
}

void FaultInFromEnd::faultIn(char* data, std::size_t size) {
  // The owner works from the front; once it has reached the pages this thread is at, they are
  // present already and the call returns at once, so there is no need to know where it is.
  for (std::size_t end = size; end > 0 && !stopping_.load(std::memory_order_relaxed);) {
    // Whole huge pages, so that each call clears one; the block starts on such a boundary.
    const std::size_t start = (end - 1) / LargeBlock::kHugePage * LargeBlock::kHugePage;
    // A kernel without the call (older than 5.14) says so at once; the owner then faults the
    // pages in as it always did.
    if (madvise(data + start, end - start, MADV_POPULATE_WRITE) != 0) return;
    end = start;
  }
}

}  // namespace kvd507::files
