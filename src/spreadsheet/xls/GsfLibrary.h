#pragma once

#include <gsf/gsf.h>

namespace kvd507::spreadsheet::xls {

// The functions of libgsf and GLib the .xls reader calls. libgsf is loaded when the first .xls
// is read, not with the program: with the GLib libraries it needs, it took a third of the
// start of every `convert`, .xlsx and .ods too.
struct GsfLibrary {
  decltype(&::gsf_init) init;
  decltype(&::gsf_input_stdio_new_FILE) inputFromFile;
  decltype(&::gsf_infile_msole_new) openCompoundFile;
  decltype(&::gsf_infile_num_children) childCount;
  decltype(&::gsf_infile_name_by_index) childName;
  decltype(&::gsf_infile_child_by_index) child;
  decltype(&::gsf_input_size) inputSize;
  decltype(&::gsf_input_read) inputRead;
  decltype(&::g_object_unref) unref;
  decltype(&::g_error_free) freeError;
  decltype(&::g_log_set_default_handler) setLogHandler;
};

// The library, loaded and initialised on the first call. Throws Error
// (ErrorKind::kMissingLibrary) when it cannot be loaded; a later call tries again.
const GsfLibrary& gsfLibrary();

}  // namespace kvd507::spreadsheet::xls
