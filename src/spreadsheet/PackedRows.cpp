#include "spreadsheet/PackedRows.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kvd507::spreadsheet {
namespace {

// A buffer this large (a batch of rows with long texts) is given back rather than kept.
constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

struct RowHeader {
  std::uint32_t number;
  std::uint32_t repeat;
  std::uint32_t columns;  // the row's cells, filled or not
  std::uint32_t filled;   // the cells that follow
};

// A filled cell; the text of a Text or Error cell that was not viewed follows it.
struct CellHeader {
  std::uint32_t index;  // into RawRow::cells
  RawCell::Kind kind;
  bool viewed;
  bool percent;
  std::uint64_t textSize;
  double number;
  const char* viewedText;
};

static_assert(std::is_trivially_copyable_v<RowHeader> && std::is_trivially_copyable_v<CellHeader>);

bool carriesText(const RawCell& cell) {
  return cell.kind == RawCell::Kind::Text || cell.kind == RawCell::Kind::Error;
}

template <typename Header>
void put(std::string& buffer, const Header& header) {
  buffer.append(reinterpret_cast<const char*>(&header), sizeof header);
}

template <typename Header>
Header take(const std::string& buffer, std::size_t& at) {
  Header header;
  std::memcpy(&header, buffer.data() + at, sizeof header);
  at += sizeof header;
  return header;
}

}  // namespace

void PackedRows::clear() {
  if (buffer_.capacity() > kKeptBytes) {
    std::string().swap(buffer_);
  } else {
    buffer_.clear();
  }
}

void PackedRows::append(const RawRow& row) {
  RowHeader header{row.number, row.repeat, static_cast<std::uint32_t>(row.cells.size()), 0};
  const std::size_t headerAt = buffer_.size();
  put(buffer_, header);
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    const RawCell& cell = row.cells[i];
    if (cell.kind == RawCell::Kind::Empty) continue;
    const bool ownText = carriesText(cell) && !cell.viewed;
    const bool viewedText = carriesText(cell) && cell.viewed;
    const std::string_view text = carriesText(cell) ? cell.textView() : std::string_view();
    put(buffer_, CellHeader{static_cast<std::uint32_t>(i), cell.kind, viewedText, cell.percent,
                            text.size(), cell.number, viewedText ? text.data() : nullptr});
    if (ownText) buffer_.append(text);
    ++header.filled;
  }
  std::memcpy(buffer_.data() + headerAt, &header, sizeof header);
}

bool PackedRows::read(std::size_t& at, RawRow& row) const {
  if (at >= buffer_.size()) return false;
  const auto header = take<RowHeader>(buffer_, at);
  row.number = header.number;
  row.repeat = header.repeat;
  // The row's own cells are reused, strings and all: they stay in this thread's cache.
  if (row.cells.size() > header.columns) row.cells.resize(header.columns);
  for (RawCell& cell : row.cells) cell.clear();
  row.cells.resize(header.columns);
  for (std::uint32_t i = 0; i < header.filled; ++i) {
    const auto packed = take<CellHeader>(buffer_, at);
    RawCell& cell = row.cells[packed.index];
    cell.kind = packed.kind;
    cell.percent = packed.percent;
    cell.number = packed.number;
    if (packed.viewed) {
      cell.viewed = true;
      cell.viewedText = std::string_view(packed.viewedText, packed.textSize);
    } else if (cell.kind == RawCell::Kind::Text) {
      // Viewed where it lies: copying every text out again cost the rows' thread more than
      // anything else it did with a row.
      cell.viewed = true;
      cell.viewedText = std::string_view(buffer_.data() + at, packed.textSize);
      at += packed.textSize;
    } else if (carriesText(cell)) {
      cell.text.assign(buffer_.data() + at, packed.textSize);
      at += packed.textSize;
    }
  }
  return true;
}

}  // namespace kvd507::spreadsheet
