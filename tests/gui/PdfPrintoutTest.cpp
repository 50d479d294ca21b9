#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gui/DeclarationPrint.h"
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

}  // namespace
}  // namespace kvd507::test
