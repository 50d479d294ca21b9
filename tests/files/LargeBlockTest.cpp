#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "files/LargeBlock.h"

namespace kvd507::files {
namespace {

// Small blocks from the heap, large ones mapped on a huge-page boundary: every byte of either
// can be written and read back, and a block moved keeps its bytes.
TEST(LargeBlock, EveryByteIsUsableAndMovesWithTheBlock) {
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{4096}, (std::size_t{1} << 20) - 1,
        std::size_t{1} << 20, LargeBlock::kHugePage + 1, 3 * LargeBlock::kHugePage}) {
    SCOPED_TRACE(size);
    LargeBlock block(size);
    ASSERT_EQ(block.size(), size);
    ASSERT_NE(block.data(), nullptr);
    if (size >= (std::size_t{1} << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % LargeBlock::kHugePage, 0U);
    }
    for (std::size_t i = 0; i < size; ++i) block.data()[i] = static_cast<char>(i * 7);
    LargeBlock moved(std::move(block));
    EXPECT_EQ(block.data(), nullptr);  // NOLINT(bugprone-use-after-move): moved from is empty
    LargeBlock assigned;
    assigned = std::move(moved);
    ASSERT_EQ(assigned.size(), size);
    bool same = true;
    for (std::size_t i = 0; i < size; ++i)
      same = same && assigned.data()[i] == static_cast<char>(i * 7);
    EXPECT_TRUE(same);
  }
}

}  // namespace
}  // namespace kvd507::files
