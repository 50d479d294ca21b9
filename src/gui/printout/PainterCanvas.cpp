#include "gui/printout/PainterCanvas.h"

#include <QPagedPaintDevice>
#include <algorithm>

#include "gui/printout/GlyphText.h"

namespace kvd507::gui {

void PainterCanvas::startPage(bool landscape) {
  if (failed_) return;
  const auto orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (!started_) {
    // The first page's orientation must be set before painting begins.
    device_.setPageOrientation(orientation);
    started_ = true;
    failed_ = !painter_.begin(&device_);
    return;
  }
  flush();
  device_.setPageOrientation(orientation);
  failed_ = !device_.newPage();
}

void PainterCanvas::text(GlyphText& font, QStringView text, QPointF at) {
  if (failed_) return;
  font.add(painter_, text, at);
  if (std::find(waiting_.begin(), waiting_.end(), &font) == waiting_.end()) {
    waiting_.push_back(&font);
  }
}

void PainterCanvas::line(QPointF from, QPointF to, QColor color) {
  if (failed_) return;
  painter_.setPen(QPen(color, 0));
  painter_.drawLine(from, to);
}

void PainterCanvas::flush() {
  for (GlyphText* font : waiting_) font->flush(painter_);
  waiting_.clear();
}

bool PainterCanvas::finish() {
  if (!started_ || failed_) return false;
  flush();
  return painter_.end();
}

}  // namespace kvd507::gui
