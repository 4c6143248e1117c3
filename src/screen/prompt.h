// Prompts: questions asked on one screen row (a line of text, a number, a letter, a key), the
// line editor they and the dialog fields share, and the messages shown on a row.
//
// Every prompt saves the row it uses and restores it afterwards. Keys are read through
// next_prompt_key, so that a playing macro can answer. Esc (and no key at all, when the
// keyboard has gone) abandons a prompt with -1 and leaves the caller's data as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "config/keymap_stroke.h"
#include "core/message_text.h"
#include "screen/history.h"

namespace wyr {

struct MacroRecord;
struct WindowRecord;

// Longest answer to a file-name question, and to any other question.
int answer_limit(const PromptHistory* h);
constexpr int ANSWER_MAX = 159;

// ---- Messages ----

// The text from column 0 in the MessageLine colour (at most ncols - 1 characters), the rest of
// the row blanked in the Text colour, the cursor after the text.
void show_message(std::string_view text, int row);

// shorten, build_message and build_question: core/message_text.h.

// The line prompt that is open, so that a help screen or a message can put it back.
struct OpenPrompt {
  const char* label;  // null when no line prompt is open
  int row;
  int col;            // first column of the input area
};
extern OpenPrompt open_prompt;
// Show the open prompt's label again (after something drew over its row).
void redraw_prompt_label();

// ---- Questions ----

// Ask for a line of text. The buffer (size bytes) holds the default and receives the answer.
// In the file-name history an answer "~/..." has the "~" replaced by $HOME. The answer's length,
// or -1 when abandoned (the buffer is then unchanged).
int prompt_line(const char* label, int row, char* buffer, int size, PromptHistory* h);

// A whole number in the text: blanks around it, an optional sign, then digits of the base (letters
// from 10 on) and nothing else, from min to max. Empty when it is one (*value then holds it),
// else the message that says what is accepted: "not a number" ("not a number in base 2" for
// another base) or "out of range 1 - 80".
std::string number_problem(std::string_view text, int base, long long min, long long max, long long* value);
// Whether the text is a decimal whole number as above, of any size.
bool is_whole_number(std::string_view text);

// Ask for a decimal number from min to max. The default shown is *value (nothing when it is -1).
// An answer that is no such number is refused with the message that says why, and asked for
// again with the answer as typed. 0 with *value set, or -1 when abandoned or left empty (*value
// is then unchanged).
int prompt_number_in(const char* label, int row, long* value, long min, long max, PromptHistory* h);
// The same for any number a long holds.
int prompt_number(const char* label, int row, long* value, PromptHistory* h);

// ask_choice flags.
constexpr int CHOICE_LIST = 1;   // show the keys after the text: "Text? (y/n): "
constexpr int CHOICE_MACRO = 2;  // a playing macro may answer
constexpr int CHOICE_ENTER = 4;  // Enter gives the first choice's result
constexpr int CHOICE_ESC = 8;    // Esc gives -1
struct Choice {
  char key;  // upper case
  int result;
};
// Ask for one of the letters. Other keys are ignored. The chosen result, or -1 (Esc with
// CHOICE_ESC, or no key at all).
int ask_choice(const char* text, int row, int flags, std::span<const Choice> choices);

// Show the text and read one key (through next_prompt_key; nothing is shown when a playing macro
// gives the key). While recording, the key that plays the recording is refused. The key, or Esc
// when no key will come.
Stroke ask_key(const char* text, int row);

// ---- The line editor ----

// Edit the text in buffer (size bytes, the default on entry) in a field of width cells at
// (col, row): the text in MessageLine, the rest filled with fill in attr. The history (may be
// null) gives LineUp/LineDown and ScrollUpLine/ScrollDnLine their entries, the longest answer
// (answer_limit) and, for file names and commands, Tab completion. On Enter the answer goes to
// the buffer and the history and its length is returned; Esc gives -1 with the buffer unchanged.
int edit_line(int col, int row, int width, uint8_t attr, char fill, char* buffer, int size, PromptHistory* h);

// Copy the word (or, with string, the blank-delimited string) under the window's cursor to `at`,
// a place in a zero-terminated text: inserted (the rest moves right) in insert mode, written over
// the text otherwise. At most room characters are copied. Nothing when the cursor is at or past
// the end of its line or on a delimiter. The number of characters copied.
int copy_word_at_cursor(const WindowRecord* w, char* at, int room, bool string);

// ---- Keys ----

// The key every prompt reads: from a playing macro, else the keyboard.
Stroke next_prompt_key();

// What prompts need from parts of the editor that come later. Each may be left null.
struct PromptHooks {
  // Macro playback and recording: replaces the keyboard read of next_prompt_key. It gives a
  // playing macro's next stroke, reads the keyboard when the macro pauses or ends, and records
  // what the keyboard gave while recording. Null: the keyboard (read_key).
  Stroke (*macro_key)() = nullptr;
  // A playing macro will give the next prompt key (ask_key then shows nothing).
  bool (*macro_answers)() = nullptr;
  // The macro that is playing, or null (dialogs reset their check boxes for playback).
  const MacroRecord* (*playing_macro)() = nullptr;
  // The help screen of the current command, shown from inside a prompt (F1).
  void (*help)() = nullptr;
  // Words for CopyWord in a window that shows syntax colours: the language's word characters.
  bool (*syntax_word_char)(const WindowRecord* w, uint8_t c) = nullptr;
};
extern PromptHooks prompt_hooks;

// Install the screen half of show_warning. Called once at start-up.
void prompts_install();

}  // namespace wyr
