#include "gui/printout/PdfFile.h"

#include <libdeflate.h>

#include <QIODevice>
#include <array>
#include <charconv>

namespace kvd507::gui {
namespace {

// Page content is the same few operators over and over: the fastest level already takes it to
// a fifth, and the higher ones cost several times the time for a few per cent more.
constexpr int kCompressionLevel = 1;
constexpr std::size_t kBufferSize = std::size_t{1} << 20U;

void appendNumber(std::string& out, std::uint64_t value) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

}  // namespace

PdfFile::PdfFile(QIODevice& out)
    : out_(out), compressor_(libdeflate_alloc_compressor(kCompressionLevel)) {
  buffer_.reserve(kBufferSize);
  // The second line's bytes above 127 tell a transfer program that the file is binary.
  write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfFile::~PdfFile() {
  libdeflate_free_compressor(compressor_);
}

int PdfFile::reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

void PdfFile::begin(int number) {
  offsets_[static_cast<std::size_t>(number) - 1] = written_ + buffer_.size();
  appendNumber(buffer_, static_cast<std::uint64_t>(number));
  write(" 0 obj\n");
}

void PdfFile::object(int number, std::string_view body) {
  begin(number);
  write(body);
  write("\nendobj\n");
}

void PdfFile::stream(int number, std::string_view entries, std::string_view data) {
  if (compressor_ == nullptr) {
    failed_ = true;
    return;
  }
  compressed_.resize(libdeflate_zlib_compress_bound(compressor_, data.size()));
  compressed_.resize(libdeflate_zlib_compress(compressor_, data.data(), data.size(),
                                              compressed_.data(), compressed_.size()));
  begin(number);
  write("<< /Length ");
  appendNumber(buffer_, compressed_.size());
  write(" /Filter /FlateDecode ");
  write(entries);
  write(" >>\nstream\n");
  write(compressed_);
  write("\nendstream\nendobj\n");
}

bool PdfFile::finish(int catalog, int info) {
  const std::uint64_t table = written_ + buffer_.size();
  write("xref\n0 ");
  appendNumber(buffer_, offsets_.size() + 1);
  write("\n0000000000 65535 f \n");
  for (const std::uint64_t offset : offsets_) {
    if (offset == 0) failed_ = true;
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), offset).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    buffer_.append(length < 10 ? 10 - length : 0, '0');  // ten digits, as the table's lines are
    buffer_.append(digits.data(), length);
    write(" 00000 n \n");
  }
  write("trailer\n<< /Size ");
  appendNumber(buffer_, offsets_.size() + 1);
  write(" /Root ");
  appendNumber(buffer_, static_cast<std::uint64_t>(catalog));
  write(" 0 R /Info ");
  appendNumber(buffer_, static_cast<std::uint64_t>(info));
  write(" 0 R >>\nstartxref\n");
  appendNumber(buffer_, table);
  write("\n%%EOF\n");
  flush();
  return !failed_;
}

void PdfFile::write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) flush();
}

void PdfFile::flush() {
  if (!failed_ && !buffer_.empty() &&
      out_.write(buffer_.data(), static_cast<qint64>(buffer_.size())) !=
          static_cast<qint64>(buffer_.size())) {
    failed_ = true;
  }
  written_ += buffer_.size();
  buffer_.clear();
}

std::string pdfTextString(std::u16string_view text) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out = "<FEFF";
  for (const char16_t unit : text) {
    for (int shift = 12; shift >= 0; shift -= 4) {
      out += kHex[static_cast<std::size_t>(unit >> static_cast<unsigned>(shift) & 0xFU)];
    }
  }
  out += '>';
  return out;
}

}  // namespace kvd507::gui
