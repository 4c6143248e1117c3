// The options that apply to the next file loaded: set by the command line's options and reset
// between files.
#pragma once

#include <cstdint>

namespace wyr {

// How the next file is loaded. Copied as a whole.
struct LoadOptions {
  const char* language;  // null: chosen from the name; "": no highlighting; else a language name
  const char* title;     // title of the next window; "." the file name (for every window)
  int32_t read_only;     // LOAD_READ_ONLY, LOAD_WRITABLE or 0
  int32_t scratch;       // -1 the file is a scratch file
  int32_t tab_size;      // -1 the settings' tabs; 0 no tab expansion; 1..80 physical tab size
  int32_t binary_mode;   // BINARY_FORCE or BINARY_DETECT
  int32_t binary_len;    // record length; negative: binary files load without asking; SKIP_BINARY
  int32_t macro_key;     // 0, or the key whose macro plays after each load
  int32_t load_all;      // load every remaining file at once
  int32_t encoding;      // ENCODING_AUTO (the settings'), ENCODING_UTF8 or ENCODING_8BIT
};

constexpr int32_t BINARY_FORCE = 2;
constexpr int32_t BINARY_DETECT = 3;
constexpr int32_t SKIP_BINARY = 1040;  // binary_len that skips binary files
// Key values no keystroke produces, which hold the macro of the "e" option.
constexpr int32_t MACRO_KEY_ALL = 0x11C;  // "-e": after every later load
constexpr int32_t MACRO_KEY_ONE = 0x129;  // "+e": after the next load

constexpr LoadOptions kInitialLoadOptions = {nullptr, nullptr, 0, 0, -1, BINARY_DETECT, 64, 0, 0, 0};

extern LoadOptions current_options;  // for the next file to load
extern LoadOptions default_options;  // what current_options returns to

}  // namespace wyr
