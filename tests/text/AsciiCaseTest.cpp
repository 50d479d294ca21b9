#include <gtest/gtest.h>

#include "text/AsciiCase.h"

namespace kvd507::text {
namespace {

TEST(AsciiCase, OnlyAsciiLettersMatchInEitherCase) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"Workbook", "WORKBOOK", true},
      {"nustatymai", "NUSTATYMAI", true},
      {"UTF-8", "utf-8", true},
      {"", "", true},
      {"Book", "Books", false},
      {"a[", "A{", false},  // '[' and '{' are not letters
      {"š", "Š", false},    // the letters of other alphabets keep their case
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equalsIgnoringAsciiCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace kvd507::text
