#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gui/printout/DeclarationPrint.h"
#include "gui/printout/GlyphText.h"
#include "gui/printout/PdfCanvas.h"
#include "runs/DeclarationContent.h"
#include "support/ShellRun.h"
#include "support/TempDir.h"

namespace kvd507::test {
namespace {

std::filesystem::path writePdf(const TempDir& dir, const std::filesystem::path& declaration) {
  const std::filesystem::path pdf = dir / "forma.pdf";
  QString error;
  EXPECT_TRUE(gui::writeDeclarationPdf(runs::readDeclarationContent(declaration),
                                       QString::fromStdString(pdf.string()), ',', error))
      << error.toStdString();
  return pdf;
}

// The PDF written directly reads in a PDF reader without a complaint: every font embedded, as
// a subset, with the characters behind its glyphs, so that the text can be found and copied.
TEST(PdfPrintout, EmbedsItsFontsAsSubsetsWithTheirCharacters) {
  TempDir dir;
  const std::filesystem::path pdf =
      writePdf(dir, dataFile("declaration_long_codes_names_addresses.ffdata"));
  const std::vector<std::vector<std::string>> readers{
      {"pdfinfo", pdf.string()},
      {"pdftotext", pdf.string(), "-"},
      {"pdffonts", pdf.string()},
      {"pdftoppm", "-r", "20", "-png", pdf.string(), (dir / "page").string()}};
  for (const auto& reader : readers) {
    const Result read = runProgram(
        reader[0], std::vector<std::string>(reader.begin() + 1, reader.end()), dir.path());
    EXPECT_EQ(read.status, 0) << reader[0];
    EXPECT_EQ(read.err, "") << reader[0];
  }
  const Result fonts = runProgram("pdffonts", {pdf.string()}, dir.path());
  std::stringstream lines(fonts.out);
  int listed = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("DejaVuSans") == std::string::npos) continue;
    ++listed;
    EXPECT_THAT(line, testing::HasSubstr("CID TrueType      Identity-H       yes yes yes"));
  }
  EXPECT_GE(listed, 2) << fonts.out;
  // Two subsets of a few dozen glyphs, not the fonts' 700 KB each.
  EXPECT_LT(std::filesystem::file_size(pdf), 100'000u);
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::stringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A printer is drawn on through QPainter, a PDF file directly: the pages hold the same words in
// the same order, on as many pages of the same sizes.
TEST(PdfPrintout, APrinterGetsThePagesThePdfHas) {
  TempDir dir;
  const std::filesystem::path declaration =
      dataFile("declaration_long_codes_names_addresses.ffdata");
  const std::filesystem::path direct = writePdf(dir, declaration);
  const std::filesystem::path printed = dir / "printed.pdf";
  {
    QPdfWriter printer(QString::fromStdString(printed.string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setResolution(300);
    EXPECT_EQ(gui::paintDeclaration(printer, runs::readDeclarationContent(declaration), ','), 3);
  }
  auto pages = [&dir](const std::filesystem::path& pdf) {
    return runProgram("pdfinfo", {"-f", "1", "-l", "3", pdf.string()}, dir.path()).out;
  };
  auto sizes = [](const std::string& info) {
    std::vector<std::string> lines;
    std::stringstream in(info);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("Page ") && line.find("size") != std::string::npos)
        lines.push_back(line);
    }
    return lines;
  };
  const std::vector<std::string> directSizes = sizes(pages(direct));
  EXPECT_EQ(directSizes.size(), 3u);
  EXPECT_EQ(directSizes, sizes(pages(printed)));
  auto words = [&dir](const std::filesystem::path& pdf) {
    return wordsOf(runProgram("pdftotext", {pdf.string(), "-"}, dir.path()).out);
  };
  EXPECT_EQ(words(direct), words(printed));
}

// A name with a character the print fonts have no glyph for is printed as well: Qt's own
// writer draws that printout, finding the character in another font.
TEST(PdfPrintout, ANameInAScriptThePrintFontsLackIsPrintedAsWell) {
  TempDir dir;
  std::string text = readFile(dataFile("declaration_long_codes_names_addresses.ffdata"));
  const std::string name = "ŽYDRŪNAS ŠLIŪPAS";
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
    text.replace(at, name.size(), "ŽYDRŪNAS 王");
  }
  const std::filesystem::path declaration = dir / "forma.ffdata";
  writeFile(declaration, text);
  const std::filesystem::path pdf = writePdf(dir, declaration);
  EXPECT_THAT(runProgram("pdfinfo", {pdf.string()}, dir.path()).out,
              testing::HasSubstr("Producer:        Qt"));
  const Result read = runProgram("pdftotext", {"-layout", pdf.string(), "-"}, dir.path());
  for (const char* part : {"KONSTANTINAS ALEKSANDRAVIČIUS-ŽEMAITIS", "ŽYDRŪNAS", "1 iš 3"}) {
    EXPECT_THAT(read.out, testing::HasSubstr(part));
  }
}

// Text drawn without having been measured first: a character the font lacks is left out and
// the canvas says the printout is beyond it, so that it is not taken for a whole PDF.
TEST(PdfPrintout, TheCanvasRefusesACharacterItsFontLacks) {
  TempDir dir;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(9);
  for (const bool lacking : {false, true}) {
    gui::GlyphText text(font);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
    gui::PdfCanvas canvas(pdf, page, 300, QStringLiteral("bandymas"));
    canvas.startPage(false);
    canvas.text(text, u"Ąžuolas", QPointF(0, 50));
    if (lacking) canvas.text(text, u"王", QPointF(0, 100));
    EXPECT_EQ(canvas.finish(), !lacking);
    EXPECT_EQ(canvas.beyondReach(), lacking);
    if (lacking) continue;
    writeFile(dir / "a.pdf", std::string_view(pdf.data().constData(),
                                              static_cast<std::size_t>(pdf.data().size())));
    const Result read = runProgram("pdftotext", {(dir / "a.pdf").string(), "-"}, dir.path());
    EXPECT_EQ(read.err, "");
    EXPECT_THAT(read.out, testing::HasSubstr("Ąžuolas"));
  }
}

}  // namespace
}  // namespace kvd507::test
