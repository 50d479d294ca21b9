#pragma once

#include <cstddef>
#include <vector>

namespace kvd507::gui {

class GlyphText;
class PdfFile;

// The fonts of a PDF written directly. Each GlyphText is a font of its own in the PDF, with the
// widths the printout was laid out with; the glyphs that any of them took from one font file
// are embedded once, as a subset, with the characters they stand for, so that the PDF's text
// can be searched and copied.
class PdfFonts {
 public:
  // The number of `font` among the page resources' fonts, /F0, /F1...
  std::size_t add(const GlyphText& font);
  // Writes the fonts and, as object `resources`, the resource dictionary every page uses.
  // False when a font file cannot be embedded.
  bool write(PdfFile& file, int resources) const;

 private:
  std::vector<const GlyphText*> fonts_;
};

}  // namespace kvd507::gui
