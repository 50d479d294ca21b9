#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kvd507::gui {

// A TrueType font cut down to the glyphs a PDF draws, for embedding: the glyphs keep their
// numbers (the PDF names glyphs by number), every other glyph is left empty, and only the
// tables a PDF viewer draws with are kept. `table` gives a table of the font by its tag ("glyf"),
// empty when the font has none. `used[g]` is true for every glyph drawn; the glyphs a composite
// glyph is made of are kept with it, and glyph 0 always. Empty when the font is not TrueType
// outlines (no "glyf" or "loca") or its tables do not fit together.
std::string subsetTrueType(const std::function<std::string(std::string_view tag)>& table,
                           const std::vector<bool>& used);

}  // namespace kvd507::gui
