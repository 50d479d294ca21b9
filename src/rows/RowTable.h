#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rows/ChunkedVector.h"
#include "rows/IndexIterator.h"
#include "rows/KeyIndex.h"
#include "rows/PaymentRow.h"
#include "rows/RowView.h"
#include "rows/TextArena.h"

namespace kvd507::rows {

// What parseAmount reads from a row's amount and second amount.
using AmountValues = std::array<double, 2>;

// The rows of one appendix, in the order they were added. Once added, a row changes only by
// having another row's amounts merged into it.
//
// A row's cells are kept packed: its texts end to end in blocks of text, and beside them where
// each ends, with only the two amounts, which merging rewrites, as strings of their own. A row
// of fourteen strings took 448 bytes before its first letter: converting 150,000 rows now
// peaks at 36 MB instead of 63, and on a virtual machine every fresh page costs.
//
// The text a table holds is bounded: a workbook can repeat one long shared string in every
// cell of thousands of rows, and a declaration can carry one long value over to every row
// after it, each from a file of a few kilobytes. Real declarations stay far below the bound.
class RowTable {
 public:
  static constexpr std::size_t kDefaultTextLimit = std::size_t{64} << 20;
  // Where a row's cells end is kept in 32 bits.
  static constexpr std::size_t kMostTextLimit = UINT32_MAX;

  RowTable() : RowTable(kDefaultTextLimit) {}
  explicit RowTable(std::size_t textLimit) : textLimit_(std::min(textLimit, kMostTextLimit)) {}
  // A copy packs the rows' texts anew; a move keeps them where they are.
  RowTable(const RowTable& other);
  RowTable& operator=(const RowTable& other);
  RowTable(RowTable&&) noexcept = default;
  RowTable& operator=(RowTable&&) noexcept = default;
  ~RowTable() = default;

  void clear();
  // Throws Error (ErrorKind::kTooMuchText, with the limit) when the row would bring the text
  // held past the limit; the table stays as it was. Tells the first earlier row with the same
  // merge key, if there is one: only rows taken over from a declaration are appended without
  // merging, and such a row never receives amounts (see merge()).
  std::optional<std::size_t> append(PaymentRow row);

  // Throws as append() does when text of this size could not be added; changes nothing.
  void reserveText(std::size_t size) const;
  // Appends every row of `other`, in order, leaving it empty. Throws as append() does, before
  // anything is moved, when the rows would not fit.
  void appendAll(RowTable&& other);

  // Adds the new row's amount and second amount into the first row whose merge key
  // (identifier, text, letter, code, N and D marks) equals its own, and tells whether there was
  // one. A key held by several rows (a declaration may hold one twice) gets the amounts once.
  // Sums are printed with `decimalSeparator`.
  bool merge(const RowView& row, char decimalSeparator);
  // merge(), and append() when no row has the key: what a sheet reader does with each row.
  // Tells whether the row was merged.
  bool mergeOrAppend(PaymentRow&& row, char decimalSeparator);
  // The same, for a caller that printed the row's amounts and knows what they read as:
  // `values` must be what countedAmount reads from them.
  bool mergeOrAppend(PaymentRow&& row, const AmountValues& values, char decimalSeparator);

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  // Bytes of text in all cells of all rows.
  std::size_t textSize() const { return textSize_; }
  // The row's cells as they are now: a merge into the row, or clearing the table, leaves the
  // view behind.
  RowView operator[](std::size_t index) const;
  // What countedAmount reads from the amount and the second amount of the row at `index`.
  double amountValue(std::size_t index) const { return amounts_[index][0]; }
  double secondAmountValue(std::size_t index) const { return amounts_[index][1]; }

  using const_iterator = IndexIterator<RowTable>;
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, rows_.size()}; }

 private:
  using Amounts = std::array<std::string, 2>;  // the amount and the second amount
  // A row as it is kept: every cell but the amounts end to end at `text`, `ends` telling
  // where each stops, in the order of the cells.
  struct StoredRow {
    const char* text;
    std::array<std::uint32_t, std::tuple_size_v<PaymentRow> - 2> ends;
    Amounts amounts;
  };

  static std::size_t keyHash(const RowView& row);
  static bool sameKey(const StoredRow& stored, const RowView& row);
  void setAmount(StoredRow& row, std::size_t which, std::string text);
  static AmountValues valuesOf(const RowView& row);
  StoredRow pack(const RowView& row, Amounts&& amounts);
  // Tells the first earlier row with the row's key, unless the caller knows there is none.
  // The amounts of `row` are `amounts`; what `row` views of them is not read.
  std::optional<std::size_t> add(const RowView& row, Amounts&& amounts, const AmountValues& values,
                                 std::size_t size, std::size_t hash, bool keyIsNew = false);
  std::optional<std::size_t> firstWithKey(std::size_t hash, const RowView& row) const;
  bool mergeInto(std::size_t hash, const RowView& row, const AmountValues& values,
                 char decimalSeparator);

  ChunkedVector<StoredRow, 256> rows_;
  TextArena text_;
  // What the amount cells of each row read as, so that merging never reads a sum back from
  // the text it printed.
  std::vector<AmountValues> amounts_;
  // Rows by the hash of their merge key, so that keys are never copied: a key can be as long
  // as the row's text. Rows taken over from a declaration may share a key, and different keys
  // may share a hash, so a hash can name several rows: the index gives the latest of them and
  // sameHashBefore_ (one entry per row) the one before it, kNoRow ending the chain. No list is
  // allocated per key. Only the first row of each key is in a chain, so that a declaration
  // holding one key a hundred thousand times costs a merge no more than one holding it once.
  static constexpr std::size_t kNoRow = KeyIndex::kNone;
  KeyIndex byKeyHash_;
  std::vector<std::size_t> sameHashBefore_;
  std::size_t textLimit_;
  std::size_t textSize_ = 0;
};

}  // namespace kvd507::rows
