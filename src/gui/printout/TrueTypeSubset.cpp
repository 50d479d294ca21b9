#include "gui/printout/TrueTypeSubset.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace kvd507::gui {
namespace {

// Besides the outlines and the header, the tables a viewer needs to draw glyphs picked by
// number: no character map, no names.
constexpr std::array<std::string_view, 6> kCopiedTables{"cvt ", "fpgm", "hhea",
                                                        "hmtx", "maxp", "prep"};
constexpr std::size_t kHeadSize = 54;
constexpr std::size_t kChecksumAdjustment = 8;
constexpr std::size_t kIndexToLocFormat = 50;
constexpr std::uint32_t kChecksumMagic = 0xB1B0AFBA;

std::uint32_t read16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 8U |
                                    static_cast<unsigned char>(bytes[at + 1]));
}

std::uint32_t read32(std::string_view bytes, std::size_t at) {
  return read16(bytes, at) << 16U | read16(bytes, at + 2);
}

void write16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>(value >> 8U & 0xFFU);
  bytes[at + 1] = static_cast<char>(value & 0xFFU);
}

void write32(std::string& bytes, std::size_t at, std::uint32_t value) {
  write16(bytes, at, value >> 16U);
  write16(bytes, at + 2, value & 0xFFFFU);
}

void append16(std::string& bytes, std::uint32_t value) {
  bytes.append(2, '\0');
  write16(bytes, bytes.size() - 2, value);
}

void append32(std::string& bytes, std::uint32_t value) {
  bytes.append(4, '\0');
  write32(bytes, bytes.size() - 4, value);
}

// The sum of the big-endian words of `bytes`, the last one padded with zeros.
std::uint32_t checksum(std::string_view bytes) {
  std::uint32_t sum = 0;
  std::size_t at = 0;
  for (; at + 4 <= bytes.size(); at += 4) sum += read32(bytes, at);
  for (std::size_t shift = 24; at < bytes.size(); ++at, shift -= 8) {
    sum += static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << shift;
  }
  return sum;
}

// Where each glyph starts in "glyf", and where the last ends; nothing when "loca" does not
// describe glyphs that lie in order inside "glyf".
std::optional<std::vector<std::uint32_t>> glyphOffsets(std::string_view loca, std::size_t glyphs,
                                                       bool longOffsets, std::size_t glyfSize) {
  const std::size_t entry = longOffsets ? 4 : 2;
  if (loca.size() < (glyphs + 1) * entry) return std::nullopt;
  std::vector<std::uint32_t> offsets(glyphs + 1);
  for (std::size_t g = 0; g <= glyphs; ++g) {
    offsets[g] = longOffsets ? read32(loca, g * 4) : read16(loca, g * 2) * 2;
    if (offsets[g] > glyfSize || (g > 0 && offsets[g] < offsets[g - 1])) return std::nullopt;
  }
  return offsets;
}

// Marks the glyphs that the composite glyphs among the used ones are drawn from, and theirs.
void addComponents(std::string_view glyf, const std::vector<std::uint32_t>& offsets,
                   std::vector<bool>& used) {
  constexpr std::uint32_t kWords = 0x1, kScale = 0x8, kMore = 0x20, kXyScale = 0x40,
                          kTwoByTwo = 0x80;
  std::vector<std::size_t> waiting;
  for (std::size_t g = 0; g < used.size(); ++g) {
    if (used[g]) waiting.push_back(g);
  }
  while (!waiting.empty()) {
    const std::size_t g = waiting.back();
    waiting.pop_back();
    const std::size_t end = offsets[g + 1];
    std::size_t at = offsets[g];
    if (end - at < 10 || read16(glyf, at) < 0x8000) continue;  // simple or empty
    at += 10;
    std::uint32_t flags = kMore;
    while ((flags & kMore) != 0 && at + 4 <= end) {
      flags = read16(glyf, at);
      const std::size_t component = read16(glyf, at + 2);
      if (component < used.size() && !used[component]) {
        used[component] = true;
        waiting.push_back(component);
      }
      at += 4 + ((flags & kWords) != 0 ? 4 : 2);
      at += (flags & kScale) != 0      ? 2
            : (flags & kXyScale) != 0  ? 4
            : (flags & kTwoByTwo) != 0 ? 8
                                       : 0;
    }
  }
}

// The font file around `tables`, sorted by tag as the format asks.
std::string assemble(std::vector<std::pair<std::string_view, std::string>> tables) {
  std::sort(tables.begin(), tables.end());
  const auto count = static_cast<std::uint32_t>(tables.size());
  std::uint32_t power = 1;
  std::uint32_t log = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  std::string font;
  append32(font, 0x00010000);
  append16(font, count);
  append16(font, power * 16);
  append16(font, log);
  append16(font, count * 16 - power * 16);
  auto offset = static_cast<std::uint32_t>(12 + 16 * tables.size());
  std::size_t headAt = 0;
  for (const auto& [tag, data] : tables) {
    font.append(tag);
    append32(font, checksum(data));
    append32(font, offset);
    append32(font, static_cast<std::uint32_t>(data.size()));
    if (tag == "head") headAt = offset;
    offset += static_cast<std::uint32_t>((data.size() + 3) / 4 * 4);
  }
  for (const auto& table : tables) {
    font += table.second;
    font.append((4 - table.second.size() % 4) % 4, '\0');
  }
  write32(font, headAt + kChecksumAdjustment, kChecksumMagic - checksum(font));
  return font;
}

}  // namespace

std::string subsetTrueType(const std::function<std::string(std::string_view tag)>& table,
                           const std::vector<bool>& used) {
  std::string head = table("head");
  const std::string maxp = table("maxp");
  const std::string loca = table("loca");
  const std::string glyf = table("glyf");
  if (head.size() < kHeadSize || maxp.size() < 6 || loca.empty() || glyf.empty()) return {};
  const std::size_t glyphs = read16(maxp, 4);
  const auto offsets =
      glyphOffsets(loca, glyphs, read16(head, kIndexToLocFormat) != 0, glyf.size());
  if (!offsets || glyphs == 0) return {};

  std::vector<bool> kept(glyphs, false);
  kept[0] = true;
  for (std::size_t g = 0; g < std::min(glyphs, used.size()); ++g) kept[g] = kept[g] || used[g];
  addComponents(glyf, *offsets, kept);

  std::string newGlyf;
  std::string newLoca;
  for (std::size_t g = 0; g < glyphs; ++g) {
    append32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
    if (!kept[g]) continue;
    newGlyf.append(glyf, (*offsets)[g], (*offsets)[g + 1] - (*offsets)[g]);
    newGlyf.append((4 - newGlyf.size() % 4) % 4, '\0');
  }
  append32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
  write16(head, kIndexToLocFormat, 1);
  write32(head, kChecksumAdjustment, 0);

  std::vector<std::pair<std::string_view, std::string>> tables;
  tables.emplace_back("glyf", std::move(newGlyf));
  tables.emplace_back("head", std::move(head));
  tables.emplace_back("loca", std::move(newLoca));
  for (const std::string_view tag : kCopiedTables) {
    if (std::string data = table(tag); !data.empty()) tables.emplace_back(tag, std::move(data));
  }
  return assemble(std::move(tables));
}

}  // namespace kvd507::gui
