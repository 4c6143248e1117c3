// What the parts of the macro folder share: the pause inside prompts, the pseudo-macro pair in
// front of the cursor, and the recorder's and player's hands on the key map.
#pragma once

#include "config/keymap.h"
#include "config/macro_record.h"
#include "core/records.h"

namespace wyr::macro {

// A Pause met in a prompt (a Pause stroke of a playing macro, or the Pause key typed while
// recording): the keyboard answers, unrecorded, until the command that asked ends. The player
// and the main loop end it before the next command.
bool prompt_paused();
void pause_prompt();
void end_prompt_pause();

// The mode line while paused: "Paused:" and, while a macro plays, the way to halt it. The
// mode line is drawn again by end_prompt_pause or by the caller.
void show_paused();

// The pseudo-macro pair in the two characters before the cursor (both above 0x20), or 0.
Stroke pair_before_cursor(const WindowRecord* w);
// The macro of a pair: the current file's languages first, then the global context. Null when
// the pair has none.
MacroRecord* pair_macro(Stroke pair);
// PseudoMacro without a pseudo-macro: after a less-than sign and a word, in a file whose
// languages include html, the element's closing part goes in after the cursor, the cursor
// staying before it. 0, or -1 when there is nothing to complete.
int complete_tag(WindowRecord* w);

// The recorder's stop: RecordMacro again, or (by_key) the key being recorded into, which the
// recording then holds as its last stroke so that the macro plays itself again.
void stop_recording(WindowRecord* w, bool by_key);
// Whether the key pressed now is the one being recorded into.
bool pressing_recording_key(Stroke key);

// Forget a recording in progress.
void reset_recorder();

// The recorder's look at a key read by a prompt while recording.
void record_prompt_stroke(Stroke key);

// Play a macro on the current window: 0 when it ran to its end, -1 when it was refused or
// stopped early.
int play(MacroRecord* m);

}  // namespace wyr::macro
