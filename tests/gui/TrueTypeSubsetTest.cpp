#include <gtest/gtest.h>

#include <QByteArray>
#include <QPainterPath>
#include <QRawFont>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "gui/printout/TrueTypeSubset.h"
#include "support/TempDir.h"

namespace kvd507::test {
namespace {

// The font the printout draws with; the setup script installs it.
const std::filesystem::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The ogonek that its "Ą" is drawn with, a glyph no character maps to.
constexpr std::size_t kOgonek = 669;

std::uint32_t be(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    value = value << 8U | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

std::map<std::string, std::string> tablesOf(const std::string& font) {
  std::map<std::string, std::string> tables;
  const std::size_t count = be(font, 4, 2);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 12 + 16 * i;
    tables[font.substr(entry, 4)] = font.substr(be(font, entry + 8, 4), be(font, entry + 12, 4));
  }
  return tables;
}

// The length of glyph `g`'s outline in a font with long "loca" offsets.
std::size_t glyphLength(const std::map<std::string, std::string>& tables, std::size_t g) {
  const std::string& loca = tables.at("loca");
  return be(loca, 4 * (g + 1), 4) - be(loca, 4 * g, 4);
}

class TrueTypeSubsetTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kDejaVu)) << kDejaVu;
    font_ = tablesOf(readFile(kDejaVu));
    raw_ = QRawFont(QString::fromStdString(kDejaVu.string()), 20);
    ASSERT_TRUE(raw_.isValid());
  }

  std::string subset(const std::map<std::string, std::string>& tables, const QString& drawn) {
    std::vector<bool> used(be(font_.at("maxp"), 4, 2), false);
    for (const quint32 g : raw_.glyphIndexesForString(drawn)) used[g] = true;
    return gui::subsetTrueType(
        [&tables](std::string_view tag) {
          const auto found = tables.find(std::string(tag));
          return found == tables.end() ? std::string() : found->second;
        },
        used);
  }

  quint32 glyph(QChar c) const { return raw_.glyphIndexesForString(QString(c)).value(0); }

  std::map<std::string, std::string> font_;
  QRawFont raw_;
};

// "Ą" is drawn from "A" and an ogonek: both come with it, and nothing that was not drawn.
TEST_F(TrueTypeSubsetTest, KeepsTheDrawnGlyphsAndThePartsTheyAreMadeOf) {
  const std::string bytes = subset(font_, u"Ą1"_qs);
  ASSERT_FALSE(bytes.empty());
  const auto tables = tablesOf(bytes);
  for (const char* tag : {"glyf", "head", "hhea", "hmtx", "loca", "maxp"}) {
    EXPECT_EQ(tables.count(tag), 1u) << tag;
  }
  EXPECT_EQ(tables.count("cmap"), 0u) << "the PDF picks glyphs by number";
  for (const std::size_t kept : {std::size_t{0}, std::size_t{glyph(u'Ą')}, std::size_t{glyph(u'A')},
                                 kOgonek, std::size_t{glyph(u'1')}}) {
    EXPECT_GT(glyphLength(tables, kept), 0u) << kept;
  }
  for (const QChar dropped : {u'B', u'Ž', u'2'}) {
    EXPECT_EQ(glyphLength(tables, glyph(dropped)), 0u) << QString(dropped).toStdString();
  }
  // The file's checksum comes out as the format's magic number, and Qt loads it.
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < bytes.size(); at += 4) sum += be(bytes, at, 4);
  EXPECT_EQ(sum, 0xB1B0AFBAU);
  const QRawFont loaded(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), 20);
  ASSERT_TRUE(loaded.isValid());
  EXPECT_FALSE(loaded.pathForGlyph(glyph(u'Ą')).isEmpty());
  EXPECT_TRUE(loaded.pathForGlyph(glyph(u'B')).isEmpty());
  EXPECT_LT(bytes.size(), readFile(kDejaVu).size() / 10);
}

// A font whose tables do not fit together gives nothing to embed, and never reads past them.
TEST_F(TrueTypeSubsetTest, RefusesTablesThatDoNotFitTogether) {
  struct Case {
    const char* what;
    std::string tag;
    std::string bytes;
  };
  // Glyph 2 starting before glyph 1, and glyph 1 ending beyond the outlines.
  const bool longOffsets = be(font_.at("head"), 50, 2) != 0;
  const std::size_t entry = longOffsets ? 4 : 2;
  std::string backwards = font_.at("loca");
  backwards.replace(2 * entry, entry, entry, '\0');
  std::string beyond = font_.at("loca");
  beyond.replace(entry * 2, entry, entry, '\x7F');
  const std::vector<Case> cases{
      {"no outlines", "glyf", ""},
      {"no glyph offsets", "loca", ""},
      {"offsets for fewer glyphs than it has", "loca", font_.at("loca").substr(0, 100)},
      {"offsets out of order", "loca", backwards},
      {"an offset beyond the outlines", "loca", beyond},
      {"a header cut short", "head", font_.at("head").substr(0, 20)},
      {"no glyph count", "maxp", std::string(2, '\0')},
  };
  for (const Case& c : cases) {
    auto damaged = font_;
    damaged[c.tag] = c.bytes;
    EXPECT_TRUE(subset(damaged, u"A"_qs).empty()) << c.what;
  }
}

}  // namespace
}  // namespace kvd507::test
