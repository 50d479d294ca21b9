#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "files/LargeBlock.h"
#include "rows/TextArena.h"

namespace kvd507::rows {
namespace {

constexpr std::size_t kBlock = files::LargeBlock::kHugePage;

struct Placed {
  const char* at;
  std::string text;
};

// Texts of every size that matters, each filled with its own letter, stay whole and apart
// however the arena lays them out: a first one larger than the first block, texts before and
// after a block fills, one of exactly a block, one of half a block (a block of its own), one
// larger than any block.
TEST(TextArena, KeepsEveryTextWholeAndApart) {
  const std::vector<std::size_t> sizes{
      (16 << 10) + 1, 0, 1,          15,         16 << 10, 100,           kBlock / 2, 3,
      kBlock,         7, kBlock - 1, 2 * kBlock, 1,        kBlock / 2 - 1};
  TextArena arena;
  std::vector<Placed> placed;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    std::string text(sizes[i], static_cast<char>('a' + i));
    char* room = arena.allocate(text.size());
    if (!text.empty()) std::memcpy(room, text.data(), text.size());
    placed.push_back({room, std::move(text)});
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    EXPECT_EQ(std::string(placed[i].at, placed[i].text.size()), placed[i].text) << i;
  }
}

// A text of half a block or more has a block of its own: the free end of the block before it
// goes on holding the small texts that follow.
TEST(TextArena, ALargeTextLeavesTheFreeEndForTheNextSmallOnes) {
  TextArena arena;
  const char* first = arena.allocate(10);
  arena.allocate(kBlock / 2);
  EXPECT_EQ(arena.allocate(10), first + 10);
}

TEST(TextArena, MovingKeepsTheTextsAndEmptiesTheArenaMovedFrom) {
  TextArena arena;
  char* room = arena.allocate(5);
  std::memcpy(room, "ąb", 3);
  TextArena moved(std::move(arena));
  EXPECT_EQ(moved.allocate(1), room + 5);
  // The arena moved from starts afresh: what it gives is not in the block that moved.
  char* other = arena.allocate(5);  // NOLINT(bugprone-use-after-move)
  std::memcpy(other, "xyzzy", 5);
  EXPECT_EQ(std::string(room, 3), "ąb");
}

}  // namespace
}  // namespace kvd507::rows
