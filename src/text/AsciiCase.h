#pragma once

#include <algorithm>
#include <string_view>

namespace kvd507::text {

// Whether two names are the same but for the case of ASCII letters, as file formats compare
// names they define in ASCII (a compound file's streams, a settings file's sections and keys,
// XML's "xml" and "UTF-8"). Other bytes, the halves of a UTF-8 letter among them, must be equal.
inline bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace kvd507::text
