#include "spreadsheet/xls/GsfLibrary.h"

#include "files/SharedLibrary.h"

namespace kvd507::spreadsheet::xls {
namespace {

GsfLibrary load() {
  // The soname the build found (CMakeLists.txt): the one the headers describe.
  static const files::SharedLibrary library(KVD507_GSF_SONAME);
  GsfLibrary gsf{
      library.function<decltype(::gsf_init)>("gsf_init"),
      library.function<decltype(::gsf_input_stdio_new_FILE)>("gsf_input_stdio_new_FILE"),
      library.function<decltype(::gsf_infile_msole_new)>("gsf_infile_msole_new"),
      library.function<decltype(::gsf_infile_num_children)>("gsf_infile_num_children"),
      library.function<decltype(::gsf_infile_name_by_index)>("gsf_infile_name_by_index"),
      library.function<decltype(::gsf_infile_child_by_index)>("gsf_infile_child_by_index"),
      library.function<decltype(::gsf_input_size)>("gsf_input_size"),
      library.function<decltype(::gsf_input_read)>("gsf_input_read"),
      // GLib's own, found through libgsf, which needs them.
      library.function<decltype(::g_object_unref)>("g_object_unref"),
      library.function<decltype(::g_error_free)>("g_error_free"),
      library.function<decltype(::g_log_set_default_handler)>("g_log_set_default_handler"),
  };
  gsf.init();
  return gsf;
}

}  // namespace

const GsfLibrary& gsfLibrary() {
  // Made once, by the first thread that gets here; a failed load is tried again next time.
  static const GsfLibrary gsf = load();
  return gsf;
}

}  // namespace kvd507::spreadsheet::xls
