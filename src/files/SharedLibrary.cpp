#include "files/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

#include "errors/Error.h"

namespace kvd507::files {
namespace {

// What the loader said of its last failure, or `fallback` when it kept it to itself.
std::string loaderReason(const char* fallback) {
  const char* reason = ::dlerror();
  return reason != nullptr ? reason : fallback;
}

}  // namespace

SharedLibrary::SharedLibrary(std::string soname)
    : soname_(std::move(soname)), handle_(::dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    throw Error(ErrorKind::kMissingLibrary, {},
                soname_ + " cannot be loaded: " + loaderReason("not found"));
  }
}

void* SharedLibrary::symbol(const char* name) const {
  ::dlerror();  // forgets an earlier failure, so that the one read below is this look-up's
  void* address = ::dlsym(handle_, name);
  if (address == nullptr) {
    throw Error(ErrorKind::kMissingLibrary, {},
                soname_ + " has no " + name + ": " + loaderReason("no such symbol"));
  }
  return address;
}

}  // namespace kvd507::files
