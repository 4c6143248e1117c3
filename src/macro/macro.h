// Keystroke macros: recording keys into a macro bound to a key, a two-key sequence or a
// pseudo-macro pair; playing macros back through the same key map and dispatcher as the
// keyboard, nested, looped and paused; the questions of prompts answered from a playing macro;
// and the macro files (SaveMacro, LoadMacro).
//
// The macros themselves live in the key map (config/keymap.h, config/macro_record.h); the
// configuration reader reads macro definitions and keystroke files (config/config.h).
#pragma once

#include <cstdint>
#include <string>

#include "config/keymap_stroke.h"
#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

struct KeyContext;
struct MacroRecord;

// Nesting: macros that play other macros suspend at most this many players; a macro started
// while another plays (from a prompt, by the loader) may go this many levels deep.
constexpr int MACRO_MAX_NESTING = 100;
constexpr int MACRO_MAX_REENTRY = 16;

// ---- Recording ----

// The recorder's look at every key the main loop dispatches (and, through next_prompt_key, at
// the keys typed into prompts): records it while recording.
void record_stroke(Stroke key, int command);
// A pause inside the prompts of the last command (see Pause) ends with it: the main loop calls
// this before each key it reads.
void end_macro_pause();
// A key read outside the prompts (a menu's pick) goes into the recording being made.
void record_answer(Stroke key);
// The key, sequence or pair being recorded into; 0 when not recording.
Stroke recording_key();
// Strokes the recording in progress can still take.
int recording_room();

// ---- Playing ----

// A macro is playing back.
bool macro_playing();
// The macro playing (the innermost one), or null.
const MacroRecord* playing_macro();
// The next prompt key will come from the playing macro (not from the keyboard).
bool macro_answers();
// What next_prompt_key reads: the playing macro's next stroke, else the keyboard (recorded
// while recording).
Stroke macro_prompt_key();

// Play the pseudo-macro of a pair of characters (picked from a menu): -1 when the pair has none.
int play_pair_macro(WindowRecord* w, Stroke pair);

// Play the macro bound to a key (the loader's "e" option) on the window: 0, or -1 when it
// stopped early.
int play_key_macro(WindowRecord* w, int32_t key);

// Repeat: the key to repeat plays macro m; while repeating, a last stroke that plays m itself
// is left out (so that each repetition plays it once). Call end_repeat afterwards.
void begin_repeat(MacroRecord* m, Stroke key);
void end_repeat();

// The key context that recordings, macro files and ClearAllMacros work on: the current
// window's language when it shows its file with highlighting on, else the global one.
KeyContext& macro_context();

// ---- Commands ----

int record_macro_command(WindowRecord* w, cmd::CommandId);  // RecordMacro
int play_macro_command(WindowRecord* w, cmd::CommandId);    // Macro (PlayBack), PseudoMacro
int pause_command(WindowRecord* w, cmd::CommandId);         // Pause
int clear_all_macros_command(WindowRecord* w, cmd::CommandId);  // ClearAllMacros
int set_breakpoint_command(WindowRecord* w, cmd::CommandId);    // SetBreakPoint
int save_macro_command(WindowRecord* w, cmd::CommandId);    // SaveMacro
int load_macro_command(WindowRecord* w, cmd::CommandId);    // LoadMacro

// ---- Macro files ----

// The text SaveMacro writes for a context (the global one with the single-key macros), with
// the given date text in its header line.
std::string macro_file_text(KeyContext& context, bool global, const char* language, const std::string& date);
// "macros, written %H:%0n, %d %M, %Y" for the current time.
std::string macro_file_date();

// Forget every recording and playback (start-up, tests).
void reset_macros();

}  // namespace wyr
