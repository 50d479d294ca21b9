#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/PackedRows.h"

namespace kvd507::spreadsheet {
namespace {

RawRow makeRow(std::uint32_t number, std::vector<RawCell> cells, std::uint32_t repeat = 1) {
  return {number, repeat, std::move(cells)};
}

void expectSameRow(const RawRow& read, const RawRow& written) {
  EXPECT_EQ(read.number, written.number);
  EXPECT_EQ(read.repeat, written.repeat);
  ASSERT_EQ(read.cells.size(), written.cells.size());
  for (std::size_t i = 0; i < written.cells.size(); ++i) {
    SCOPED_TRACE("cell " + std::to_string(i));
    const RawCell& got = read.cells[i];
    const RawCell& want = written.cells[i];
    EXPECT_EQ(got.kind, want.kind);
    if (want.kind == RawCell::Kind::Empty) continue;
    EXPECT_EQ(got.number, want.number);
    EXPECT_EQ(got.percent, want.percent);
    EXPECT_EQ(got.textView(), want.textView());
    // A text is viewed, never copied out: a shared one still where the workbook keeps it.
    EXPECT_EQ(got.viewed, want.kind == RawCell::Kind::Text);
    if (want.viewed) {
      EXPECT_EQ(got.textView().data(), want.textView().data());
    }
  }
}

// The rows are read back into one row, as a sheet reads them, so that what a wide row left
// in it shows up in a narrower one read after it.
TEST(PackedRows, ReadsBackEveryKindOfCellIntoOneReusedRow) {
  const std::string sharedString = "a text the workbook keeps once for many cells";
  const std::string longText(5000, 'x');
  const std::vector<RawRow> rows = {
      makeRow(6, {RawCell::makeNumber(1),
                  RawCell::makeText("Žydrūnas Petraitis"),
                  {},
                  RawCell::makeSharedText(sharedString),
                  RawCell::makePercent(0.15),
                  RawCell::makeDateTime(45000.5),
                  RawCell::makeError("#N/A"),
                  {},
                  RawCell::makeText(longText)}),
      makeRow(7, {}),  // a row with no cells at all
      makeRow(8, {{}, {}, RawCell::makeText("12")}, 3),
      makeRow(11, {RawCell::makeText("")}),  // a text cell with nothing in it
      makeRow(12, {{}, {}, {}, {}, {}, {}, {}, {}, RawCell::makeNumber(-0.0)}),
      makeRow(4'000'000'000U, {RawCell::makeSharedText(sharedString)}),
  };
  PackedRows packed;
  for (const RawRow& row : rows) packed.append(row);

  RawRow read;
  std::size_t at = 0;
  for (const RawRow& row : rows) {
    SCOPED_TRACE("row " + std::to_string(row.number));
    ASSERT_TRUE(packed.read(at, read));
    expectSameRow(read, row);
  }
  EXPECT_FALSE(packed.read(at, read));
  EXPECT_EQ(at, packed.bytes());
}

TEST(PackedRows, ClearedHoldsNoRows) {
  PackedRows packed;
  packed.append(makeRow(6, {RawCell::makeText(std::string(2 << 20, 'y'))}));
  packed.clear();
  EXPECT_EQ(packed.bytes(), 0U);
  RawRow read;
  std::size_t at = 0;
  EXPECT_FALSE(packed.read(at, read));
  packed.append(makeRow(9, {RawCell::makeNumber(2)}));
  ASSERT_TRUE(packed.read(at, read));
  expectSameRow(read, makeRow(9, {RawCell::makeNumber(2)}));
}

}  // namespace
}  // namespace kvd507::spreadsheet
