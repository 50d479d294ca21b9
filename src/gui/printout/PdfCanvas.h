#pragma once

#include <QColor>
#include <QPageLayout>
#include <QString>
#include <string>
#include <vector>

#include "gui/printout/PageCanvas.h"
#include "gui/printout/PdfFile.h"
#include "gui/printout/PdfFonts.h"

class QIODevice;

namespace kvd507::gui {

// The pages written straight into a PDF file: a cell's text is one text operator drawn with the
// widths it was laid out with, and the page's content is compressed by libdeflate. Qt's own
// writer spells every glyph's place apart and compresses with zlib's default level, which made a
// long printout several times slower. What this writer cannot draw, a character that its font
// has no glyph for or a font that is not TrueType, it leaves out and finish() fails;
// beyondReach() tells, and Qt's writer, which finds another font and embeds any kind, must draw
// the printout instead.
class PdfCanvas : public PageCanvas {
 public:
  // `layout` is the page (size and margins, portrait); `resolution` the device pixels per inch
  // the printout was laid out in.
  PdfCanvas(QIODevice& out, const QPageLayout& layout, int resolution, QString title);

  void startPage(bool landscape) override;
  void text(GlyphText& font, QStringView text, QPointF at) override;
  void line(QPointF from, QPointF to, QColor color) override;
  bool finish() override;

  bool beyondReach() const { return beyondReach_; }

 private:
  void endPage();

  PdfFile file_;
  PdfFonts fonts_;
  QPageLayout layout_;
  double scale_;  // points per device pixel
  QString title_;
  int resources_;
  int pageTree_;
  std::vector<int> pages_;
  bool inPage_ = false;
  std::string graphics_;  // the page's lines
  std::string text_;      // the page's text, drawn over them
  const GlyphText* font_ = nullptr;
  QColor stroke_;
  bool beyondReach_ = false;
};

}  // namespace kvd507::gui
