#include "gui/printout/PdfFonts.h"

#include <QByteArray>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <string>

#include "gui/printout/GlyphText.h"
#include "gui/printout/PdfFile.h"
#include "gui/printout/TrueTypeSubset.h"

namespace kvd507::gui {
namespace {

void hex4(std::string& out, std::uint32_t value) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) {
    out += kHex[value >> static_cast<unsigned>(shift) & 0xFU];
  }
}

std::string number(double value) {
  return std::to_string(std::lround(value));
}

std::string ref(int object) {
  return std::to_string(object) + " 0 R";
}

// One font file and the glyphs its sizes drew.
struct FontFile {
  QRawFont raw;
  std::map<std::uint32_t, char16_t> characters;  // by glyph
  std::string name;                              // as the PDF names it, with the subset's tag
};

std::string postScriptName(const QRawFont& raw) {
  std::string name;
  for (const QChar c : raw.familyName()) {
    if (c.isLetterOrNumber() && c.unicode() < 128) name += static_cast<char>(c.unicode());
  }
  if (raw.weight() >= QFont::Bold) name += "-Bold";
  return name;
}

// The map from glyphs back to characters.
std::string toUnicode(const FontFile& font) {
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  auto next = font.characters.begin();
  while (next != font.characters.end()) {
    // At most a hundred to a block.
    const auto count = std::min<std::size_t>(
        100, static_cast<std::size_t>(std::distance(next, font.characters.end())));
    map += std::to_string(count) + " beginbfchar\n";
    for (std::size_t i = 0; i < count; ++i, ++next) {
      map += '<';
      hex4(map, next->first);
      map += "> <";
      hex4(map, next->second);
      map += ">\n";
    }
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return map;
}

std::string descriptor(const FontFile& font, int file) {
  const QRawFont& raw = font.raw;
  const double scale = 1000 / raw.pixelSize();
  const QByteArray head = raw.fontTable("head");
  auto at = [&head](int offset) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(head[offset]) << 8U |
                                     static_cast<unsigned char>(head[offset + 1]));
  };
  // Units per em: 16 to 16384 in any font a viewer draws.
  const double units = std::max<std::uint16_t>(16, static_cast<std::uint16_t>(at(18)));
  const double box = 1000 / units;
  return "<< /Type /FontDescriptor /FontName /" + font.name + " /Flags 32 /FontBBox [" +
         number(at(36) * box) + " " + number(at(38) * box) + " " + number(at(40) * box) + " " +
         number(at(42) * box) + "] /ItalicAngle 0 /Ascent " + number(raw.ascent() * scale) +
         " /Descent " + number(-raw.descent() * scale) + " /CapHeight " +
         number(raw.capHeight() * scale) + " /StemV 80 /FontFile2 " + ref(file) + " >>";
}

// The widths of the glyphs `size` drew, in thousandths of its size: its own advances. Runs of
// glyphs numbered one after the other share an entry: "3 [612 318] 36 [684]".
std::string widths(const GlyphText& size) {
  std::vector<GlyphText::UsedGlyph> used = size.usedGlyphs();
  std::sort(used.begin(), used.end(),
            [](const auto& a, const auto& b) { return a.index < b.index; });
  const double scale = 1000 / size.rawFont().pixelSize();
  std::string out = "[";
  bool inRun = false;
  std::uint32_t last = 0;
  for (const GlyphText::UsedGlyph& glyph : used) {
    if (inRun && glyph.index == last) continue;  // two characters drawn with one glyph
    if (inRun && glyph.index == last + 1) {
      out += ' ';
    } else {
      out += (inRun ? "] " : "") + std::to_string(glyph.index) + " [";
      inRun = true;
    }
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(),
                                   glyph.advance * scale, std::chars_format::fixed, 3)
                         .ptr;
    out.append(digits.data(), end);
    last = glyph.index;
  }
  out += inRun ? "]]" : "]";
  return out;
}

}  // namespace

std::size_t PdfFonts::add(const GlyphText& font) {
  const auto found = std::find(fonts_.begin(), fonts_.end(), &font);
  if (found != fonts_.end()) return static_cast<std::size_t>(found - fonts_.begin());
  fonts_.push_back(&font);
  return fonts_.size() - 1;
}

bool PdfFonts::write(PdfFile& file, int resources) const {
  std::vector<FontFile> files;
  std::vector<std::size_t> fileOf;
  for (const GlyphText* size : fonts_) {
    const QRawFont& raw = size->rawFont();
    auto same = std::find_if(files.begin(), files.end(), [&raw](const FontFile& f) {
      return f.raw.familyName() == raw.familyName() && f.raw.styleName() == raw.styleName();
    });
    if (same == files.end()) {
      files.push_back({raw, {}, {}});
      same = files.end() - 1;
    }
    for (const GlyphText::UsedGlyph& glyph : size->usedGlyphs()) {
      same->characters.emplace(glyph.index, glyph.character);
    }
    fileOf.push_back(static_cast<std::size_t>(same - files.begin()));
  }

  std::vector<int> descriptors;
  std::vector<int> maps;
  for (std::size_t f = 0; f < files.size(); ++f) {
    FontFile& font = files[f];
    // A subset's tag: six capital letters, one set of glyphs each.
    font.name =
        std::string("KVDAA") + static_cast<char>('A' + f % 26) + "+" + postScriptName(font.raw);
    std::vector<bool> used;
    for (const auto& [glyph, character] : font.characters) {
      if (glyph >= used.size()) used.resize(glyph + 1);
      used[glyph] = true;
    }
    const std::string subset = subsetTrueType(
        [&font](std::string_view tag) {
          const QByteArray table = font.raw.fontTable(std::string(tag).c_str());
          return std::string(table.constData(), static_cast<std::size_t>(table.size()));
        },
        used);
    if (subset.empty()) return false;
    const int fontFile = file.reserve();
    file.stream(fontFile, "/Length1 " + std::to_string(subset.size()), subset);
    descriptors.push_back(file.reserve());
    file.object(descriptors.back(), descriptor(font, fontFile));
    maps.push_back(file.reserve());
    file.stream(maps.back(), "", toUnicode(font));
  }

  std::string dictionary = "<< /ProcSet [/PDF /Text] /Font <<";
  for (std::size_t n = 0; n < fonts_.size(); ++n) {
    const std::size_t f = fileOf[n];
    const int cid = file.reserve();
    file.object(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + files[f].name +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement "
                         "0 >> /FontDescriptor " +
                         ref(descriptors[f]) + " /CIDToGIDMap /Identity /DW 0 /W " +
                         widths(*fonts_[n]) + " >>");
    const int type0 = file.reserve();
    file.object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + files[f].name +
                           " /Encoding /Identity-H /DescendantFonts [" + ref(cid) +
                           "] /ToUnicode " + ref(maps[f]) + " >>");
    dictionary += " /F" + std::to_string(n) + " " + ref(type0);
  }
  file.object(resources, dictionary + " >> >>");
  return true;
}

}  // namespace kvd507::gui
