#include "rows/Text.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>

namespace kvd507::rows {
namespace {

bool isBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}
bool isAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}
bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The capitals of `text` by ICU, appended to `upper`.
void icuUpperCase(std::string_view text, std::string& upper) {
  icu::StringByteSink<std::string> sink(&upper, static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  // "" is the root locale: Lithuanian or Turkish rules of a user's locale do not apply.
  icu::CaseMap::utf8ToUpper("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())),
                            sink, nullptr, status);
  if (U_FAILURE(status)) throw std::bad_alloc();  // ICU fails here only when memory runs out
}

// The capitals of one character of two bytes (U+0080 to U+07FF) as ICU makes them; `size` is 0
// until they are made. Without a language's own rules a character's capitals do not depend on
// the characters around it, so ICU is asked once per character and thread, not once per name.
struct TwoByteUpper {
  std::uint8_t size = 0;
  std::array<char, 15> bytes{};
};
constexpr unsigned kFirstTwoByte = 0x80;
constexpr unsigned kPastTwoByte = 0x800;
using TwoByteUppers = std::array<TwoByteUpper, kPastTwoByte - kFirstTwoByte>;

bool isLeadOfTwo(unsigned char c) {
  return c >= 0xC2 && c <= 0xDF;  // 0xC0 and 0xC1 would start overlong forms
}

// The thread's capitals, made as they are first needed.
TwoByteUppers& twoByteUppers() {
  thread_local std::unique_ptr<TwoByteUppers> uppers;
  if (!uppers) uppers = std::make_unique<TwoByteUppers>();
  return *uppers;
}

const TwoByteUpper* twoByteUpper(TwoByteUppers& uppers, char lead, char trail) {
  const unsigned code = ((static_cast<unsigned char>(lead) & 0x1Fu) << 6u) |
                        (static_cast<unsigned char>(trail) & 0x3Fu);
  TwoByteUpper& upper = uppers[code - kFirstTwoByte];
  if (upper.size == 0) {
    const std::array<char, 2> character{lead, trail};
    std::string made;
    icuUpperCase(std::string_view(character.data(), character.size()), made);
    if (made.empty() || made.size() > upper.bytes.size()) return nullptr;
    std::copy(made.begin(), made.end(), upper.bytes.begin());
    upper.size = static_cast<std::uint8_t>(made.size());
  }
  return &upper;
}

// The most bytes the capitals of a two-byte character may take here (Unicode's longest, for
// U+0390 and U+03B0, take six); one with more goes to ICU with its text.
constexpr std::size_t kMostCapitalBytes = 6;

// The capitals of a text of ASCII and well-formed two-byte characters into `upper`; false,
// with `upper` unfinished, for any other text.
bool upperCaseTwoByteText(std::string_view text, std::string& upper) {
  TwoByteUppers& uppers = twoByteUppers();
  // Room for the most the capitals can take (six bytes for two), written through a pointer and
  // cut to size after.
  upper.resize(text.size() * (kMostCapitalBytes / 2));
  char* out = upper.data();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (isAscii(c)) {
      *out++ = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      continue;
    }
    if (!isLeadOfTwo(static_cast<unsigned char>(c)) || i + 1 == text.size() ||
        !isContinuationByte(text[i + 1])) {
      return false;
    }
    const TwoByteUpper* capitals = twoByteUpper(uppers, c, text[i + 1]);
    if (capitals == nullptr || capitals->size > kMostCapitalBytes) return false;
    out = std::copy_n(capitals->bytes.data(), capitals->size, out);
    ++i;
  }
  upper.resize(static_cast<std::size_t>(out - upper.data()));
  return true;
}

}  // namespace

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

void makeControlsSpaces(std::string& text) {
  for (char& c : text) {
    const bool control = static_cast<unsigned char>(c) < 32;
    if (control && c != '\n' && c != '\r' && c != '\t') c = ' ';
  }
}

std::string upperCase(std::string_view text) {
  std::string upper(text);
  makeUpperCase(upper);
  return upper;
}

void makeUpperCase(std::string& text) {
  // Every name of a workbook comes through here; one of ASCII alone needs no call into ICU,
  // nor one of the two-byte letters Lithuanian and its neighbours add.
  if (std::all_of(text.begin(), text.end(), [](char c) { return isAscii(c); })) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return;
  }
  // The capitals are made in a buffer kept by the thread and copied back, so that a name costs
  // no allocation once the buffers are large enough.
  thread_local std::string upper;
  upper.clear();
  if (!upperCaseTwoByteText(text, upper)) {
    upper.clear();
    icuUpperCase(text, upper);
  }
  text.assign(upper);
}

std::string escapeName(std::string_view text) {
  // Most names have nothing to escape: they are copied as they are.
  // (A loop of its own: find_first_of would look each byte up in the list with a call.)
  if (std::none_of(text.begin(), text.end(), [](char c) { return c == '&' || c == '"'; })) {
    return std::string(text);
  }
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    if (!isContinuationByte(c)) ++count;
  }
  return count;
}

std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  std::size_t seen = 0;
  while (end < text.size()) {
    if (!isContinuationByte(text[end])) {
      if (seen == count) break;
      ++seen;
    }
    ++end;
  }
  return text.substr(0, end);
}

std::string quotedValue(std::string_view text) {
  if (characterCount(text) <= kQuotedCharacters) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(firstCharacters(text, kQuotedCharacters)) + "…\"";
}

}  // namespace kvd507::rows
