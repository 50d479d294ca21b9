#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;
struct libdeflate_compressor;

namespace kvd507::gui {

// Writes a PDF file object by object, in whatever order they come, and its cross-reference
// table at the end. Objects are numbered by reserve() before they are written, so that an
// object can name another one written later (a page its content, the fonts after the pages).
class PdfFile {
 public:
  explicit PdfFile(QIODevice& out);
  ~PdfFile();
  PdfFile(const PdfFile&) = delete;
  PdfFile& operator=(const PdfFile&) = delete;

  int reserve();
  // Writes object `number`: `body` is its value, a dictionary or an array.
  void object(int number, std::string_view body);
  // Writes object `number` as a stream of `data`, compressed; `entries` are its dictionary's
  // entries other than the length and the filter.
  void stream(int number, std::string_view entries, std::string_view data);
  // Writes the cross-reference table and the trailer naming the catalog and the document's
  // information. False when any write failed, or an object reserved was never written.
  bool finish(int catalog, int info);

 private:
  void begin(int number);
  void write(std::string_view bytes);
  void flush();

  QIODevice& out_;
  std::string buffer_;
  std::uint64_t written_ = 0;           // bytes handed to the device, before buffer_
  std::vector<std::uint64_t> offsets_;  // by object number - 1; 0 until written
  std::string compressed_;
  libdeflate_compressor* compressor_;
  bool failed_ = false;
};

// `text` as a PDF text string: UTF-16 with its byte-order mark, in hexadecimal.
std::string pdfTextString(std::u16string_view text);

}  // namespace kvd507::gui
