// The options that apply to the next file loaded: set by the command line's options and reset
// between files.
#pragma once

#include <cstdint>

namespace wyr {

// How the next file is loaded. Copied as a whole.
struct LoadOptions {
  const char* language;  // null: chosen from the name; "": no highlighting; else a language name
  const char* title;     // title of the next window; "." the file name (for every window)
  int16_t read_only;     // LOAD_READ_ONLY, LOAD_WRITABLE or 0
  int16_t scratch;       // -1 the file is a scratch file
  int16_t tab_size;      // -1 the settings' tabs; 0 no tab expansion; 1..80 physical tab size
  int16_t binary_mode;   // BINARY_FORCE or BINARY_DETECT
  int16_t binary_len;    // record length; negative: binary files load without asking; SKIP_BINARY
  int16_t macro_key;     // 0, or the key whose macro plays after each load
  int16_t load_all;      // load every remaining file at once
  int16_t encoding;      // ENCODING_AUTO (the settings'), ENCODING_UTF8 or ENCODING_8BIT
};

constexpr int16_t BINARY_FORCE = 2;
constexpr int16_t BINARY_DETECT = 3;
constexpr int16_t SKIP_BINARY = 1040;  // binary_len that skips binary files
// Key values no keystroke produces, which hold the macro of the "e" option.
constexpr int16_t MACRO_KEY_ALL = 0x11C;  // "-e": after every later load
constexpr int16_t MACRO_KEY_ONE = 0x129;  // "+e": after the next load

constexpr LoadOptions kInitialLoadOptions = {nullptr, nullptr, 0, 0, -1, BINARY_DETECT, 64, 0, 0, 0};

extern LoadOptions current_options;  // for the next file to load
extern LoadOptions default_options;  // what current_options returns to

}  // namespace wyr
