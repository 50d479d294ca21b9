#include <gtest/gtest.h>

#include <string>

#include "errors/Error.h"
#include "files/SharedLibrary.h"

namespace kvd507::files {
namespace {

TEST(SharedLibrary, CallsAFunctionOfALibraryLoadedOnlyNow) {
  const SharedLibrary library("libm.so.6");
  const auto root = library.function<double(double)>("sqrt");
  EXPECT_EQ(root(6.25), 2.5);
}

// A library or function that is not there is an error naming it, never a crash on the call.
TEST(SharedLibrary, WhatCannotBeLoadedIsAnErrorNamingIt) {
  struct Case {
    const char* name;
    const char* library;
    const char* function;  // nullptr: the library itself fails
  };
  const Case cases[] = {
      {"no such library", "libkvd507-none.so.1", nullptr},
      {"no such function", "libm.so.6", "kvd507_no_such_function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const SharedLibrary library(c.library);
      ASSERT_NE(c.function, nullptr) << "loaded";
      library.function<void()>(c.function);
      FAIL() << "found";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kMissingLibrary);
      EXPECT_NE(e.detail().find(c.library), std::string::npos) << e.detail();
      if (c.function != nullptr) {
        EXPECT_NE(e.detail().find(c.function), std::string::npos) << e.detail();
      }
    }
  }
}

}  // namespace
}  // namespace kvd507::files
