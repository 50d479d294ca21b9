#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "rows/KeyIndex.h"

namespace kvd507::rows {
namespace {

TEST(KeyIndex, GivesTheLatestRowOfAHashAndTheOneBeforeIt) {
  KeyIndex index;
  EXPECT_EQ(index.find(7), KeyIndex::kNone);
  EXPECT_EQ(index.add(7, 0), KeyIndex::kNone);
  EXPECT_EQ(index.add(8, 1), KeyIndex::kNone);
  EXPECT_EQ(index.add(7, 2), 0U);
  EXPECT_EQ(index.find(7), 2U);
  EXPECT_EQ(index.find(8), 1U);
  EXPECT_EQ(index.find(9), KeyIndex::kNone);
  index.clear();
  EXPECT_EQ(index.find(7), KeyIndex::kNone);
  EXPECT_EQ(index.add(7, 5), KeyIndex::kNone);

  // A copy has slots of its own; the slots go with a moved index, and the one moved from is
  // empty and can be used again.
  KeyIndex copy(index);
  copy.add(8, 9);
  EXPECT_EQ(copy.find(7), 5U);
  EXPECT_EQ(index.find(8), KeyIndex::kNone);
  KeyIndex moved(std::move(index));
  EXPECT_EQ(moved.find(7), 5U);
  EXPECT_EQ(index.find(7), KeyIndex::kNone);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(index.add(7, 6), KeyIndex::kNone);
  KeyIndex assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.find(7), 5U);
}

struct Spread {
  const char* name;
  std::function<std::size_t(std::size_t)> hashOf;
};

void PrintTo(const Spread& spread, std::ostream* out) {
  *out << spread.name;
}

class KeyIndexSpreadTest : public testing::TestWithParam<Spread> {};

// Every hash stays findable through growth, however the hashes fall on the slots.
TEST_P(KeyIndexSpreadTest, FindsEveryRowAfterGrowing) {
  const auto& hashOf = GetParam().hashOf;
  constexpr std::size_t kRows = 100'000;
  KeyIndex index;
  for (std::size_t row = 0; row < kRows; ++row) {
    ASSERT_EQ(index.add(hashOf(row), row), KeyIndex::kNone) << row;
  }
  for (std::size_t row = 0; row < kRows; ++row) ASSERT_EQ(index.find(hashOf(row)), row) << row;
  EXPECT_EQ(index.find(hashOf(kRows)), KeyIndex::kNone);
}

INSTANTIATE_TEST_SUITE_P(
    Hashes, KeyIndexSpreadTest,
    testing::Values(Spread{"Consecutive", [](std::size_t i) { return i; }},
                    Spread{"HighBitsOnly", [](std::size_t i) { return i << 40; }},
                    Spread{"SameLowBits", [](std::size_t i) { return (i << 20) | 0xABCDE; }},
                    Spread{
                        "OfTexts",
                        [](std::size_t i) { return std::hash<std::string>{}(std::to_string(i)); }}),
    [](const testing::TestParamInfo<Spread>& test) { return test.param.name; });

}  // namespace
}  // namespace kvd507::rows
