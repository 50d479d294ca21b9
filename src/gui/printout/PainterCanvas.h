#pragma once

#include <QPainter>
#include <vector>

#include "gui/printout/PageCanvas.h"

class QPagedPaintDevice;

namespace kvd507::gui {

// The pages drawn through QPainter on a printer or Qt's own PDF writer. Each font's text is
// gathered into one glyph run per page.
class PainterCanvas : public PageCanvas {
 public:
  explicit PainterCanvas(QPagedPaintDevice& device) : device_(device) {}

  void startPage(bool landscape) override;
  void text(GlyphText& font, QStringView text, QPointF at) override;
  void line(QPointF from, QPointF to, QColor color) override;
  bool finish() override;

 private:
  void flush();

  QPagedPaintDevice& device_;
  QPainter painter_;
  bool started_ = false;
  bool failed_ = false;
  std::vector<GlyphText*> waiting_;  // the fonts with text not yet drawn
};

}  // namespace kvd507::gui
