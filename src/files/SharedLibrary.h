#pragma once

#include <string>

namespace kvd507::files {

// A shared library loaded while the program runs, for what only some runs need: a library
// linked with the program is mapped and relocated at every start, however rarely it is used.
// The library stays loaded until the program ends: one that registers types with GLib cannot
// be unloaded.
class SharedLibrary {
 public:
  // Throws Error (ErrorKind::kMissingLibrary, the name and the loader's reason in its detail)
  // when the library cannot be loaded.
  explicit SharedLibrary(std::string soname);

  // The function called `name`, looked up in the library and the libraries it needs. Throws
  // as the constructor does when there is none.
  template <typename Function>
  Function* function(const char* name) const {
    // A symbol's address is an object pointer to dlsym; POSIX makes it callable.
    return reinterpret_cast<Function*>(symbol(name));  // NOLINT(*-reinterpret-cast)
  }

 private:
  void* symbol(const char* name) const;

  std::string soname_;
  void* handle_;
};

}  // namespace kvd507::files
