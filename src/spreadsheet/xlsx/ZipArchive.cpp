#include "spreadsheet/xlsx/ZipArchive.h"

#include <zip.h>

#include <cerrno>
#include <utility>

#include "files/RegularFile.h"
#include "spreadsheet/WorkbookError.h"
#include "text/Hex.h"

namespace kvd507::spreadsheet::xlsx {
namespace {

// `systemError`: errno as the failed open left it.
WorkbookError openFailure(const std::string& file, int code, int systemError) {
  const auto error = [&](ErrorKind kind, std::string detail) {
    return WorkbookError(kind, {file}, std::move(detail));
  };
  switch (code) {
    case ZIP_ER_NOZIP:
      return error(ErrorKind::kWorkbookDamaged,
                   "not a zip archive, or a truncated one (its central directory is missing)");
    case ZIP_ER_INCONS:
      return error(ErrorKind::kWorkbookDamaged,
                   "the zip archive is damaged (its directory is inconsistent)");
    case ZIP_ER_OPEN:
    case ZIP_ER_NOENT:
    case ZIP_ER_READ:
      // The archive takes a descriptor of its own, which a process at its limit cannot get.
      if (systemError == EMFILE || systemError == ENFILE) {
        return error(ErrorKind::kTooManyOpenFiles, "the file cannot be read: too many open files");
      }
      return error(ErrorKind::kFileSystem, "the file cannot be read");
    case ZIP_ER_MEMORY:
      return error(ErrorKind::kOutOfMemory, "not enough memory to open the zip archive");
    default: {
      zip_error_t zipError;
      zip_error_init_with_code(&zipError, code);
      std::string text =
          std::string("the zip archive cannot be opened: ") + zip_error_strerror(&zipError);
      zip_error_fini(&zipError);
      return error(ErrorKind::kWorkbookDamaged, std::move(text));
    }
  }
}

// Relationship targets are URIs and may escape characters ("sheet%201.xml") that the zip
// directory stores plainly.
std::optional<std::string> percentDecoded(std::string_view text) {
  if (text.find('%') == std::string_view::npos) return std::nullopt;
  return text::percentDecoded(text);
}

std::string mebibytes(std::uint64_t bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

WorkbookError unreadablePart(const std::string& file, std::string_view part, zip* archive) {
  return {ErrorKind::kWorkbookDamaged,
          {file},
          "the workbook part " + std::string(part) + " cannot be read: " + zip_strerror(archive)};
}

}  // namespace

ZipArchive::ZipArchive(const std::filesystem::path& file, std::uint64_t totalLimit,
                       Inflater inflater)
    : fileName_(file.string()), totalLimit_(totalLimit), inflater_(inflater) {
  files::RegularFile regular = [&] {
    try {
      return files::RegularFile(file);
    } catch (const Error& e) {
      throw WorkbookError(e);
    }
  }();
  int code = 0;
  errno = 0;
  archive_ = zip_fdopen(regular.descriptor(), ZIP_RDONLY, &code);
  if (archive_ == nullptr) throw openFailure(fileName_, code, errno);
  regular.release();  // the archive closed it, keeping a copy of its own
}

ZipArchive::~ZipArchive() {
  zip_discard(archive_);
}

std::optional<std::uint64_t> ZipArchive::locate(std::string_view part) const {
  while (!part.empty() && part.front() == '/') part.remove_prefix(1);
  if (part.empty()) return std::nullopt;
  const std::string name(part);
  zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) {
    if (auto decoded = percentDecoded(name)) {
      index = zip_name_locate(archive_, decoded->c_str(), ZIP_FL_NOCASE);
    }
  }
  if (index < 0) return std::nullopt;
  return static_cast<std::uint64_t>(index);
}

ZipEntry ZipArchive::open(std::string_view part, std::uint64_t limit) {
  const auto index = locate(part);
  if (!index) {
    throw WorkbookError(ErrorKind::kWorkbookPartMissing, {fileName_},
                        "the workbook part " + std::string(part) + " is missing");
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, *index, 0, &stat) == 0 &&
      (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
    throw WorkbookError(ErrorKind::kWorkbookEncrypted, {fileName_},
                        "the workbook part " + std::string(part) + " is encrypted");
  }
  // A DEFLATE part is read as stored and inflated by ISA-L when the directory gives what that
  // needs; the sizes need not be plausible, since nothing is made ready for them and every
  // byte inflated is counted as with zlib.
  const zip_uint64_t needed = ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
  if (inflater_ == Inflater::Igzip && (stat.valid & needed) == needed &&
      stat.comp_method == ZIP_CM_DEFLATE) {
    if (zip_file_t* packed = zip_fopen_index(archive_, *index, ZIP_FL_COMPRESSED)) {
      auto deflate = std::make_unique<DeflateStream>(packed, stat.comp_size, stat.crc);
      return {*this, packed, std::string(part), limit, std::move(deflate)};
    }
  }
  zip_file_t* file = zip_fopen_index(archive_, *index, 0);
  if (file == nullptr) throw unreadablePart(fileName_, part, archive_);
  return {*this, file, std::string(part), limit, nullptr};
}

void ZipArchive::countInflated(std::string_view part, std::size_t bytes) {
  inflated_ += bytes;
  if (inflated_ > totalLimit_) {
    throw WorkbookError(ErrorKind::kWorkbookExpands, {fileName_},
                        "reading the workbook part " + std::string(part) +
                            " inflates the archive beyond " + mebibytes(totalLimit_) +
                            " in all; refusing a file that expands without bound",
                        totalLimit_);
  }
}

ZipEntry::ZipEntry(ZipArchive& archive, zip_file* file, std::string part, std::uint64_t limit,
                   std::unique_ptr<DeflateStream> deflate)
    : archive_(&archive),
      file_(file),
      part_(std::move(part)),
      limit_(limit),
      deflate_(std::move(deflate)) {}

ZipEntry::ZipEntry(ZipEntry&& other) noexcept
    : archive_(other.archive_),
      file_(std::exchange(other.file_, nullptr)),
      part_(std::move(other.part_)),
      limit_(other.limit_),
      inflated_(other.inflated_),
      deflate_(std::move(other.deflate_)) {}

ZipEntry::~ZipEntry() {
  deflate_.reset();  // before the file it reads
  if (file_ != nullptr) zip_fclose(file_);
}

std::size_t ZipEntry::read(char* buffer, std::size_t size) {
  std::size_t bytes = 0;
  if (deflate_) {
    try {
      bytes = deflate_->read(buffer, size);
    } catch (const DeflateStream::Damage& e) {
      throw WorkbookError(ErrorKind::kWorkbookDamaged, {fileName()},
                          "the workbook part " + part_ + " is damaged: " + e.what());
    }
  } else {
    const zip_int64_t got = zip_fread(file_, buffer, size);
    if (got < 0) {
      throw WorkbookError(
          ErrorKind::kWorkbookDamaged, {fileName()},
          "the workbook part " + part_ + " is damaged: " + zip_file_strerror(file_));
    }
    bytes = static_cast<std::size_t>(got);
  }
  count(bytes);
  return bytes;
}

void ZipEntry::count(std::size_t bytes) {
  inflated_ += bytes;
  if (inflated_ > limit_) {
    throw WorkbookError(ErrorKind::kWorkbookExpands, {fileName()},
                        "the workbook part " + part_ + " inflates beyond " + mebibytes(limit_) +
                            "; refusing a file that expands without bound",
                        limit_);
  }
  archive_->countInflated(part_, bytes);
}

}  // namespace kvd507::spreadsheet::xlsx
