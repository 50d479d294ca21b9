#include "gui/printout/PdfCanvas.h"

#include <QRawFont>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "gui/printout/GlyphText.h"

namespace kvd507::gui {
namespace {

// A place or a size to a hundredth of a device pixel, which is finer than any printer draws.
void appendNumber(std::string& out, double value) {
  const long long hundredths = std::llround(value * 100);
  std::array<char, 32> digits{};
  auto* end = std::to_chars(digits.data(), digits.data() + digits.size(), hundredths / 100).ptr;
  if (hundredths < 0 && hundredths > -100) {
    out += '-';
  }
  out.append(digits.data(), end);
  long long rest = std::llabs(hundredths % 100);
  if (rest != 0) {
    out += '.';
    out += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) out += static_cast<char>('0' + rest % 10);
  }
}

// Numbers one after the other, a space between them.
void appendNumbers(std::string& out, std::initializer_list<double> values) {
  bool first = true;
  for (const double value : values) {
    if (!first) out += ' ';
    appendNumber(out, value);
    first = false;
  }
}

void appendGlyph(std::string& out, quint32 index) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  out += kHex[index >> 12U & 0xFU];
  out += kHex[index >> 8U & 0xFU];
  out += kHex[index >> 4U & 0xFU];
  out += kHex[index & 0xFU];
}

}  // namespace

PdfCanvas::PdfCanvas(QIODevice& out, const QPageLayout& layout, int resolution, QString title)
    : file_(out),
      layout_(layout),
      scale_(72.0 / resolution),
      title_(std::move(title)),
      resources_(file_.reserve()),
      pageTree_(file_.reserve()) {}

void PdfCanvas::startPage(bool landscape) {
  if (inPage_) endPage();
  inPage_ = true;
  layout_.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  graphics_.clear();
  text_.clear();
  font_ = nullptr;
  stroke_ = Qt::black;
  // Device pixels from the printable area's top left, y downwards, as the printout draws.
  const QRectF page = layout_.fullRectPoints();
  const QRectF paint = layout_.paintRect(QPageLayout::Point);
  graphics_ += "q ";
  appendNumbers(graphics_, {scale_, 0, 0, -scale_, paint.left(), page.height() - paint.top()});
  graphics_ += " cm 0 w\n";
}

void PdfCanvas::text(GlyphText& font, QStringView text, QPointF at) {
  if (!font.covers(text) || (text.contains(u' ') && font.glyphIndex(u' ') == 0)) {
    beyondReach_ = true;
    return;
  }
  if (&font != font_) {
    font_ = &font;
    text_ += "/F" + std::to_string(fonts_.add(font)) + ' ';
    appendNumber(text_, font.rawFont().pixelSize());
    text_ += " Tf\n";
  }
  // The text's own matrix turns it upright again in the page's downward y.
  text_ += "1 0 0 -1 ";
  appendNumbers(text_, {at.x(), at.y()});
  text_ += " Tm <";
  for (const QChar c : text) appendGlyph(text_, font.glyphIndex(c));
  text_ += "> Tj\n";
}

void PdfCanvas::line(QPointF from, QPointF to, QColor color) {
  if (color != stroke_) {
    stroke_ = color;
    appendNumbers(graphics_, {color.redF(), color.greenF(), color.blueF()});
    graphics_ += " RG\n";
  }
  appendNumbers(graphics_, {from.x(), from.y()});
  graphics_ += " m ";
  appendNumbers(graphics_, {to.x(), to.y()});
  graphics_ += " l S\n";
}

void PdfCanvas::endPage() {
  inPage_ = false;
  graphics_ += "BT\n";
  graphics_ += text_;
  graphics_ += "ET\nQ\n";
  const int content = file_.reserve();
  file_.stream(content, "", graphics_);
  const QRectF page = layout_.fullRectPoints();
  std::string object = "<< /Type /Page /Parent " + std::to_string(pageTree_) + " 0 R /MediaBox [";
  appendNumbers(object, {0, 0, page.width(), page.height()});
  object += "] /Resources " + std::to_string(resources_) + " 0 R /Contents " +
            std::to_string(content) + " 0 R >>";
  pages_.push_back(file_.reserve());
  file_.object(pages_.back(), object);
}

bool PdfCanvas::finish() {
  if (inPage_) endPage();
  if (pages_.empty() || beyondReach_) return false;
  if (!fonts_.write(file_, resources_)) {
    beyondReach_ = true;
    return false;
  }
  std::string tree = "<< /Type /Pages /Count " + std::to_string(pages_.size()) + " /Kids [";
  for (const int page : pages_) tree += std::to_string(page) + " 0 R ";
  tree += "] >>";
  file_.object(pageTree_, tree);
  const int catalog = file_.reserve();
  file_.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pageTree_) + " 0 R >>");
  const int info = file_.reserve();
  file_.object(info, "<< /Title " + pdfTextString(title_.toStdU16String()) +
                         " /Creator (kvd507) /Producer (kvd507) >>");
  return file_.finish(catalog, info);
}

}  // namespace kvd507::gui
