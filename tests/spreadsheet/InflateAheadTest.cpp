#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "spreadsheet/WorkbookError.h"
#include "spreadsheet/xlsx/InflateAhead.h"
#include "spreadsheet/xlsx/ZipArchive.h"
#include "support/TempDir.h"
#include "support/XlsxTestFiles.h"

namespace kvd507::spreadsheet::xlsx {
namespace {

constexpr std::uint64_t kLimit = std::uint64_t{1} << 30;
constexpr ZipArchive::Inflater kInflaters[] = {ZipArchive::Inflater::Igzip,
                                               ZipArchive::Inflater::Zlib};

const char* nameOf(ZipArchive::Inflater inflater) {
  return inflater == ZipArchive::Inflater::Igzip ? "igzip" : "zlib";
}

// Several chunks and a piece, with no run long enough to hide a chunk read twice or skipped.
std::string longPart() {
  std::string text;
  for (std::size_t i = 0; text.size() < 5 * InflateAhead::kChunkBytes + 123; ++i) {
    text += "<row r=\"" + std::to_string(i) + "\"/>";
  }
  return text;
}

// Everything `entry` gives, read `step` bytes at a time.
std::string readAll(InflateAhead& entry, std::size_t step) {
  std::string out;
  std::string buffer(step, '\0');
  while (const std::size_t got = entry.read(buffer.data(), step)) out.append(buffer, 0, got);
  return out;
}

class InflateAheadTest : public testing::TestWithParam<std::size_t> {};

TEST_P(InflateAheadTest, GivesThePartAsInflatedWhateverTheReadSize) {
  test::TempDir dir;
  const std::string part = longPart();
  test::writeZip(dir / "a.zip", {{"a.xml", part}, {"b.xml", "second"}});
  for (const ZipArchive::Inflater inflater : kInflaters) {
    SCOPED_TRACE(nameOf(inflater));
    ZipArchive archive(dir / "a.zip", kLimit, inflater);
    InflateAhead entry(archive.open("a.xml", kLimit));
    EXPECT_EQ(readAll(entry, GetParam()), part);
    EXPECT_EQ(entry.read(nullptr, 0), 0U);
  }
}

INSTANTIATE_TEST_SUITE_P(ReadSizes, InflateAheadTest,
                         testing::Values(1, 7, 4096, InflateAhead::kChunkBytes,
                                         InflateAhead::kChunkBytes + 3, 1 << 20),
                         [](const testing::TestParamInfo<std::size_t>& test) {
                           return "Bytes" + std::to_string(test.param);
                         });

TEST(InflateAhead, StoppedEarlyLeavesTheArchiveToAnotherPart) {
  test::TempDir dir;
  test::writeZip(dir / "a.zip", {{"a.xml", longPart()}, {"b.xml", "second"}});
  for (const ZipArchive::Inflater inflater : kInflaters) {
    SCOPED_TRACE(nameOf(inflater));
    ZipArchive archive(dir / "a.zip", kLimit, inflater);
    InflateAhead first(archive.open("a.xml", kLimit));
    char byte = 0;
    ASSERT_EQ(first.read(&byte, 1), 1U);
    first.stop();
    // The rest of the chunk in hand, then nothing.
    EXPECT_EQ(readAll(first, 4096).size(), InflateAhead::kChunkBytes - 1);

    InflateAhead second(archive.open("b.xml", kLimit));
    EXPECT_EQ(readAll(second, 4096), "second");
  }
}

// Adds `delta` to a four-byte field of `part`'s local header and directory entry, at
// `localOffset` and `centralOffset` in either.
void changeField(std::string& zip, const std::string& part, std::size_t localOffset,
                 std::size_t centralOffset, std::int32_t delta) {
  const auto change = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(zip[at + i]);
    value += static_cast<std::uint32_t>(delta);
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const std::string local("PK\x03\x04", 4);
  const std::string central("PK\x01\x02", 4);
  for (std::size_t at = zip.find(local); at != std::string::npos; at = zip.find(local, at + 4)) {
    if (zip.compare(at + 30, part.size(), part) == 0) change(at + localOffset);
  }
  for (std::size_t at = zip.find(central); at != std::string::npos;
       at = zip.find(central, at + 4)) {
    if (zip.compare(at + 46, part.size(), part) == 0) change(at + centralOffset);
  }
}

// What reading the part comes to: the bytes read before it ended or failed, and the failure's
// kind and text, if any. (readAll would lose the bytes before a failure.)
struct Outcome {
  std::string bytes;
  std::optional<ErrorKind> failure;
  std::string text;
};
Outcome outcome(const std::filesystem::path& file, ZipArchive::Inflater inflater) {
  Outcome result;
  try {
    ZipArchive archive(file, kLimit, inflater);
    InflateAhead entry(archive.open("a.xml", kLimit));
    std::string buffer(4096, '\0');
    while (const std::size_t got = entry.read(buffer.data(), buffer.size())) {
      result.bytes.append(buffer, 0, got);
    }
  } catch (const WorkbookError& e) {
    result.failure = e.kind();
    result.text = e.what();
  }
  return result;
}

// ISA-L reads a part as zlib does where the directory is wrong: the sizes it gives are not
// trusted (the entry counts what is inflated) and the CRC is checked once the data has ended.
// Only data cut short is stricter: zlib finishes the last block without its last byte, igzip
// calls that damage. Whatever fails hands out only bytes of the part before it fails.
TEST(InflateAhead, IgzipReadsAPartAsZlibDoes) {
  struct Case {
    const char* what;
    std::size_t localOffset;  // of the field in the local header
    std::size_t centralOffset;
    std::int32_t delta;  // 0: nothing is changed
    bool igzipFails;
    bool zlibFails;
  };
  const Case cases[] = {
      {"intact", 14, 16, 0, false, false},
      {"another CRC", 14, 16, 1, true, true},
      {"a size one byte larger", 22, 24, 1, false, false},
      {"a size one byte smaller", 22, 24, -1, false, false},
      {"a packed size one byte smaller", 18, 20, -1, true, false},
  };
  test::TempDir dir;
  const std::string part = longPart();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = dir / "a.zip";
    test::writeZip(file, {{"a.xml", part}});
    std::string zip = test::readFile(file);
    changeField(zip, "a.xml", c.localOffset, c.centralOffset, c.delta);
    test::writeFile(file, zip);
    for (const ZipArchive::Inflater inflater : kInflaters) {
      SCOPED_TRACE(nameOf(inflater));
      const Outcome got = outcome(file, inflater);
      if (!(inflater == ZipArchive::Inflater::Igzip ? c.igzipFails : c.zlibFails)) {
        EXPECT_FALSE(got.failure) << got.text;
        EXPECT_TRUE(got.bytes == part) << got.bytes.size() << " bytes";
        continue;
      }
      EXPECT_TRUE(got.bytes == part.substr(0, got.bytes.size()));
      EXPECT_EQ(got.failure, ErrorKind::kWorkbookDamaged);
      EXPECT_NE(got.text.find("a.xml is damaged"), std::string::npos) << got.text;
    }
  }
}

// Damaged compressed data fails reading, naming the part, after bytes of the part only.
TEST(InflateAhead, DamagedDataFailsAfterBytesOfThePartOnly) {
  test::TempDir dir;
  const auto file = dir / "a.zip";
  const std::string part = longPart();
  test::writeZip(file, {{"a.xml", part}});
  std::string zip = test::readFile(file);
  const std::size_t data = zip.find("a.xml") + 5 + 1000;  // into the stored data
  for (std::size_t i = data; i < data + 64; ++i) zip[i] = static_cast<char>(~zip[i]);
  test::writeFile(file, zip);
  for (const ZipArchive::Inflater inflater : kInflaters) {
    SCOPED_TRACE(nameOf(inflater));
    const Outcome got = outcome(file, inflater);
    EXPECT_EQ(got.failure, ErrorKind::kWorkbookDamaged);
    EXPECT_NE(got.text.find("a.xml is damaged"), std::string::npos) << got.text;
    EXPECT_LT(got.bytes.size(), part.size());
    EXPECT_TRUE(got.bytes == part.substr(0, got.bytes.size()));
  }
}

TEST(InflateAhead, RefusesAPartBeyondItsLimitAfterTheBytesBefore) {
  test::TempDir dir;
  const std::string part = longPart();
  test::writeZip(dir / "a.zip", {{"a.xml", part}});
  ZipArchive archive(dir / "a.zip", kLimit);
  InflateAhead entry(archive.open("a.xml", 3 * InflateAhead::kChunkBytes));
  std::string got;
  std::string buffer(1000, '\0');
  try {
    for (;;) {
      const std::size_t count = entry.read(buffer.data(), buffer.size());
      ASSERT_NE(count, 0U) << "read to the end past the limit";
      got.append(buffer, 0, count);
    }
  } catch (const WorkbookError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kWorkbookExpands);
  }
  EXPECT_LE(got.size(), 3 * InflateAhead::kChunkBytes);
  EXPECT_EQ(got, part.substr(0, got.size()));
}

}  // namespace
}  // namespace kvd507::spreadsheet::xlsx
