#pragma once

#include <QColor>
#include <QPointF>
#include <QStringView>

namespace kvd507::gui {

class GlyphText;

// What the printout draws its pages on: a printer or Qt's PDF writer through QPainter, or a PDF
// written directly. Places are in device pixels from the top left of the printable area.
class PageCanvas {
 public:
  virtual ~PageCanvas() = default;

  // Ends the page before, if any, and starts the next one.
  virtual void startPage(bool landscape) = 0;
  // One line of text in `font`, its baseline's left end at `at`.
  virtual void text(GlyphText& font, QStringView text, QPointF at) = 0;
  // A hairline.
  virtual void line(QPointF from, QPointF to, QColor color) = 0;
  // Ends the last page; false when anything could not be drawn.
  virtual bool finish() = 0;
};

}  // namespace kvd507::gui
