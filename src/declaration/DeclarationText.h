#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "declaration/DeclarationWriter.h"
#include "declaration/XmlText.h"
#include "rows/PaymentRow.h"

namespace kvd507::declaration {

// Gathers the declaration's text in a buffer that is handed to the sink whenever it fills.
class DeclarationText {
 public:
  // Where the text goes in the file: its start gets the byte-order mark.
  enum class Place { kStart, kFurtherOn };

  explicit DeclarationText(ByteSink& sink, Place place = Place::kStart) : sink_(sink) {
    text_.reserve(kBufferBytes + kBufferBytes / 4);
    if (place == Place::kStart) text_ += "\xEF\xBB\xBF";
  }

  void line(std::size_t spaces, std::string_view text) {
    text_.append(spaces, ' ');
    text_ += text;
    text_ += "\r\n";
    flushIfFull();
  }

  void field(std::size_t spaces, std::string_view name, std::string_view value,
             Ampersand ampersand = Ampersand::kEscaped) {
    text_.append(spaces, ' ');
    text_ += "<Field Name=\"";
    text_ += name;
    text_ += "\">";
    appendXmlText(text_, value, ampersand);
    text_ += "</Field>\r\n";
    flushIfFull();
  }

  // One field of a row slot, opened by `opening` (`        <Field Name="L8-3">`), with the
  // amounts' decimal points made commas.
  void slotField(std::string_view opening, std::string_view value, std::size_t cell) {
    text_ += opening;
    // The name cell holds its "&" escaped already, as the sheet readers leave it.
    const Ampersand ampersand =
        cell == rows::cell::kText ? Ampersand::kAlreadyEscaped : Ampersand::kEscaped;
    const std::size_t valueStart = text_.size();
    appendXmlText(text_, value, ampersand);
    if (cell == rows::cell::kAmount || cell == rows::cell::kSecondAmount) {
      // Escaping writes a "." wherever the value has one, and never one of its own, so making
      // the written points commas is making the value's points commas before escaping it.
      std::replace(text_.begin() + static_cast<std::ptrdiff_t>(valueStart), text_.end(), '.', ',');
    }
    text_ += "</Field>\r\n";
    flushIfFull();
  }

  // Text made elsewhere, which follows what was written here: handed on as it is.
  void writeTaking(std::string& bytes) {
    if (!text_.empty()) flush();
    sink_.writeTaking(bytes);
  }

  // Called after each line, so that every piece ends with one.
  void flushIfFull() {
    if (text_.size() >= kBufferBytes) flush();
  }

  void flush() {
    sink_.writeTaking(text_);
    text_.reserve(kBufferBytes + kBufferBytes / 4);
  }

 private:
  static constexpr std::size_t kBufferBytes = std::size_t{64} * 1024;

  ByteSink& sink_;
  std::string text_;
};

}  // namespace kvd507::declaration
