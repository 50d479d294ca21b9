#include "rows/RowTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "errors/Error.h"
#include "rows/Amount.h"

namespace kvd507::rows {
namespace {

constexpr std::array<std::size_t, 6> kKeyCells{cell::kIdentifier, cell::kText,  cell::kLetter,
                                               cell::kCode,       cell::kNMark, cell::kDMark};

// The cells a table packs end to end, in this order: all but the amounts, which merging
// rewrites and which are kept apart. The key's cells come first, so that a row's key is
// compared without finding where its other cells lie.
constexpr std::array<std::size_t, 12> kPackedCells{
    cell::kIdentifier, cell::kText,           cell::kLetter,         cell::kCode,
    cell::kNMark,      cell::kDMark,          cell::kIdentifierKind, cell::kColumnText,
    cell::kFirstExtra, cell::kFirstExtra + 1, cell::kFirstExtra + 2, cell::kFirstExtra + 3};
static_assert(kPackedCells.size() + 2 == std::tuple_size_v<PaymentRow> &&
              cell::kFirstExtra + 3 == std::tuple_size_v<PaymentRow> - 1);
static_assert(std::equal(kKeyCells.begin(), kKeyCells.end(), kPackedCells.begin()));

std::size_t textOf(const RowView& row) {
  std::size_t size = 0;
  for (const std::string_view text : row) size += text.size();
  return size;
}

}  // namespace

std::size_t RowTable::keyHash(const RowView& row) {
  std::size_t hash = 0;
  for (const std::size_t c : kKeyCells) {
    // Each cell's own hash mixed in turn, so that texts running together ("1" "0" against
    // "10" "") hash apart as a rule; equal hashes are compared cell by cell anyway.
    hash ^=
        std::hash<std::string_view>{}(row[c]) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  }
  return hash;
}

bool RowTable::sameKey(const StoredRow& stored, const RowView& row) {
  std::uint32_t start = 0;
  for (std::size_t i = 0; i < kKeyCells.size(); ++i) {
    const std::string_view text(stored.text + start, stored.ends[i] - start);
    if (text != row[kKeyCells[i]]) return false;
    start = stored.ends[i];
  }
  return true;
}

RowView RowTable::operator[](std::size_t index) const {
  const StoredRow& row = rows_[index];
  RowView::Cells cells;
  std::uint32_t start = 0;
  for (std::size_t i = 0; i < kPackedCells.size(); ++i) {
    cells[kPackedCells[i]] = std::string_view(row.text + start, row.ends[i] - start);
    start = row.ends[i];
  }
  cells[cell::kAmount] = row.amounts[0];
  cells[cell::kSecondAmount] = row.amounts[1];
  return RowView(cells);
}

RowTable::RowTable(const RowTable& other)
    : amounts_(other.amounts_),
      byKeyHash_(other.byKeyHash_),
      sameHashBefore_(other.sameHashBefore_),
      textLimit_(other.textLimit_),
      textSize_(other.textSize_) {
  for (std::size_t index = 0; index < other.size(); ++index) {
    rows_.push_back(pack(other[index], Amounts(other.rows_[index].amounts)));
  }
}

RowTable& RowTable::operator=(const RowTable& other) {
  if (this != &other) *this = RowTable(other);
  return *this;
}

void RowTable::clear() {
  rows_.clear();
  text_.clear();
  amounts_.clear();
  byKeyHash_.clear();
  sameHashBefore_.clear();
  textSize_ = 0;
}

void RowTable::reserveText(std::size_t size) const {
  if (size > textLimit_ - textSize_) {
    throw Error(ErrorKind::kTooMuchText, {},
                "the rows would hold over " + std::to_string(textLimit_) + " bytes of text",
                textLimit_);
  }
}

AmountValues RowTable::valuesOf(const RowView& row) {
  return {countedAmount(row[cell::kAmount]), countedAmount(row[cell::kSecondAmount])};
}

std::optional<std::size_t> RowTable::firstWithKey(std::size_t hash, const RowView& row) const {
  for (std::size_t index = byKeyHash_.find(hash); index != kNoRow; index = sameHashBefore_[index]) {
    if (sameKey(rows_[index], row)) return index;
  }
  return std::nullopt;
}

RowTable::StoredRow RowTable::pack(const RowView& row, Amounts&& amounts) {
  std::size_t size = 0;
  for (const std::size_t c : kPackedCells) size += row[c].size();
  char* to = text_.allocate(size);
  StoredRow stored{to, {}, std::move(amounts)};
  std::uint32_t end = 0;
  for (std::size_t i = 0; i < kPackedCells.size(); ++i) {
    const std::string_view text = row[kPackedCells[i]];
    if (!text.empty()) std::memcpy(to + end, text.data(), text.size());
    end += static_cast<std::uint32_t>(text.size());
    stored.ends[i] = end;
  }
  return stored;
}

std::optional<std::size_t> RowTable::add(const RowView& row, Amounts&& amounts,
                                         const AmountValues& values, std::size_t size,
                                         std::size_t hash, bool keyIsNew) {
  const std::optional<std::size_t> first = keyIsNew ? std::nullopt : firstWithKey(hash, row);
  StoredRow stored = pack(row, std::move(amounts));
  // A later row with a key already held stays out of the chains: merges go to the first.
  sameHashBefore_.push_back(first ? kNoRow : byKeyHash_.add(hash, rows_.size()));
  amounts_.push_back(values);
  rows_.push_back(std::move(stored));
  textSize_ += size;
  return first;
}

std::optional<std::size_t> RowTable::append(PaymentRow row) {
  const RowView view(row);
  const std::size_t size = textOf(view);
  reserveText(size);
  const AmountValues values = valuesOf(view);
  const std::size_t hash = keyHash(view);
  return add(view, {std::move(row[cell::kAmount]), std::move(row[cell::kSecondAmount])}, values,
             size, hash);
}

void RowTable::appendAll(RowTable&& other) {
  reserveText(other.textSize_);
  amounts_.reserve(rows_.size() + other.rows_.size());
  sameHashBefore_.reserve(rows_.size() + other.rows_.size());
  for (std::size_t index = 0; index < other.rows_.size(); ++index) {
    const RowView view = other[index];
    const std::size_t size = textOf(view);
    const std::size_t hash = keyHash(view);
    add(view, std::move(other.rows_[index].amounts), other.amounts_[index], size, hash);
  }
  other.clear();
}

void RowTable::setAmount(StoredRow& row, std::size_t which, std::string text) {
  textSize_ = textSize_ - row.amounts[which].size() + text.size();
  row.amounts[which] = std::move(text);
}

bool RowTable::merge(const RowView& row, char decimalSeparator) {
  return mergeInto(keyHash(row), row, valuesOf(row), decimalSeparator);
}

bool RowTable::mergeOrAppend(PaymentRow&& row, char decimalSeparator) {
  const AmountValues values = valuesOf(row);
  return mergeOrAppend(std::move(row), values, decimalSeparator);
}

bool RowTable::mergeOrAppend(PaymentRow&& row, const AmountValues& values, char decimalSeparator) {
  const RowView view(row);
  const std::size_t hash = keyHash(view);
  if (mergeInto(hash, view, values, decimalSeparator)) return true;
  const std::size_t size = textOf(view);
  reserveText(size);
  add(view, {std::move(row[cell::kAmount]), std::move(row[cell::kSecondAmount])}, values, size,
      hash, true);
  return false;
}

bool RowTable::mergeInto(std::size_t hash, const RowView& row, const AmountValues& values,
                         char decimalSeparator) {
  const std::optional<std::size_t> index = firstWithKey(hash, row);
  if (!index) return false;
  StoredRow& target = rows_[*index];
  // Each sum is printed, and goes on as what its text reads: sums have always been kept as
  // text. They are a few characters long; they are counted but never refused.
  AmountValues& sums = amounts_[*index];
  PrintedAmount sum = printAmount(sums[0] + values[0], decimalSeparator);
  setAmount(target, 0, std::move(sum.text));
  sums[0] = sum.value;
  PrintedAmount secondSum = printAmount(sums[1] + values[1], decimalSeparator);
  setAmount(target, 1, std::move(secondSum.text));
  sums[1] = secondSum.value;
  return true;
}

}  // namespace kvd507::rows
