// Recording: RecordMacro asks for the key that will play the recording back, and from then on
// every key the main loop dispatches, and every key typed into a prompt, goes into the macro
// until RecordMacro is pressed again or the key being recorded into is pressed.
#include <new>
#include <vector>

#include "config/keymap.h"
#include "config/macro_record.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "edit/markers.h"
#include "macro/macro.h"
#include "macro/macro_state.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/prompt.h"

namespace wyr {

namespace {

struct Recorder {
  Stroke key = 0;          // the key pressed to play it back (for a pair, the PseudoMacro key)
  Stroke target = 0;       // the key, two-key sequence or pseudo-macro pair that gets the macro
  bool pseudo = false;
  KeyContext* context = nullptr;  // where a sequence or pair is bound
  std::vector<Stroke> strokes;
  int room = 0;
  int8_t insert = 1, smart_tabs = 1, indent = 1;  // the modes when the recording started
};
Recorder rec;

// The command a key stands for, leaving the current macro as it was.
int command_of(Stroke key) {
  MacroRecord* current = key_map.current_macro;
  const int command = lookup_key(key);
  key_map.current_macro = current;
  return command;
}

// Where the target's macro is kept: the single-key macro table or a node of the context; null
// when the target is not bound to a macro (any more).
MacroRecord** bound_macro(Stroke target, bool pseudo, KeyContext& context) {
  if (!pseudo && !is_two_key(target)) {
    if (!is_named_key(target)) return nullptr;
    const size_t m = static_cast<size_t>(modifier_index(target)), i = static_cast<size_t>(key_index(target));
    return key_map.commands[m][i] == cmd::Macro ? &key_map.macros[m][i] : nullptr;
  }
  KeyNode* node = find_node(&context.root, target);
  return node && node->command == cmd::Macro ? &node->macro : nullptr;
}

// Bind a (new) record to the target. 0, or -1 when memory ran out.
int bind_target(MacroRecord* m, Stroke target, bool pseudo, KeyContext& context) {
  if (!pseudo && !is_two_key(target)) return bind_key_macro(target, m);
  KeyNode* node = bind_sequence(context, target, cmd::Macro);
  if (!node) return -1;
  node->macro = m;
  return 0;
}

void refuse(const char* what) {
  show_warning(WARN_WARNING, disp.message_line, std::string("Cannot assign a recording to this ") + what);
}

void append(Stroke s) {
  if (rec.room <= 0) {
    show_warning(WARN_WARNING, disp.message_line, "No more room in recording buffer");
    return;
  }
  rec.strokes.push_back(s);
  --rec.room;
  draw_recording_field();
}

// BackSpace right after a recorded character takes the character back.
bool takes_back(int command) {
  if (command != cmd::BackSpace || rec.strokes.empty() || !is_character(rec.strokes.back())) return false;
  rec.strokes.pop_back();
  ++rec.room;
  draw_recording_field();
  return true;
}

bool never_recorded(int command) {
  return command == cmd::RecordMacro || command == cmd::SaveMacro || command == cmd::LoadMacro ||
         command == cmd::ClearAllMacros || command == cmd::PullDown;
}

}  // namespace

Stroke recording_key() { return mode.recording ? rec.key : 0; }

void record_answer(Stroke key) {
  if (!macro_playing() && !macro::prompt_paused()) macro::record_prompt_stroke(key);
}
int recording_room() { return mode.recording ? rec.room : 0; }

void record_stroke(Stroke key, int command) {
  macro::end_prompt_pause();  // a command begins: a pause in the last one's prompts is over
  if (!mode.recording || key == 0 || is_no_key(key)) return;
  if (key == KEY_TEXT) {  // a character beyond code page 437: the recording keeps which one
    append(text_stroke(typed_text()));
    return;
  }
  if (command == 0 && !is_character(key)) return;  // a key without a command
  if (command == cmd::Help || never_recorded(command)) return;
  if (takes_back(command)) return;
  append(command != 0 && command != cmd::Macro ? command_stroke(command) : key);
}

namespace macro {

void record_prompt_stroke(Stroke key) {
  if (!mode.recording || key == 0 || is_no_key(key)) return;
  if (is_character(key)) {
    append(key);
    return;
  }
  if (key == KEY_TEXT) {
    append(text_stroke(typed_text()));
    return;
  }
  // Keys go in as they are: Enter, Esc and the F keys of dialogs mean themselves in prompts.
  const int command = command_of(key);
  if (command == 0 || never_recorded(command)) return;
  if (takes_back(command)) return;
  append(key);
}

bool pressing_recording_key(Stroke key) { return mode.recording && key == rec.key; }

void reset_recorder() { rec = Recorder{}; }

void stop_recording(WindowRecord* w, bool by_key) {
  mode.recording = 0;
  end_prompt_pause();
  KeyContext& context = rec.context ? *rec.context : key_map.global;
  // Ended with the PseudoMacro key, which went in as the last stroke: the pair plays itself
  // again, as "Macro" makes it in a file (its two characters, then PseudoMacro).
  if (by_key && rec.pseudo && !rec.strokes.empty() && rec.strokes.back() == command_stroke(cmd::PseudoMacro)) {
    rec.strokes.pop_back();
    rec.strokes.push_back((rec.target >> 8) & 0xFF);
    rec.strokes.push_back(rec.target & 0xFF);
    rec.strokes.push_back(command_stroke(cmd::PseudoMacro));
  }
  MacroRecord** slot = bound_macro(rec.target, rec.pseudo, context);
  if (rec.strokes.empty()) {
    // Nothing recorded: the key, sequence or pair loses its macro.
    if (slot) {
      if (!rec.pseudo && !is_two_key(rec.target)) {
        bind_key(rec.target, 0);
      } else {
        release_macro(*slot);
        *slot = nullptr;
        if (KeyNode* node = find_node(&context.root, rec.target)) node->command = 0;
      }
    }
  } else {
    MacroRecord* m = slot ? *slot : nullptr;
    bool fresh = false;
    if (!m) {
      // A binding made while recording took the record away: a new one takes its place.
      m = new_macro();
      fresh = true;
    }
    if (!m || set_macro_strokes(m, rec.strokes.data(), static_cast<int>(rec.strokes.size())) != 0 ||
        (fresh && bind_target(m, rec.target, rec.pseudo, context) != 0)) {
      if (fresh) free_macro(m);
      show_warning(WARN_WARNING, disp.message_line, "Out of memory");
    } else {
      m->insert = rec.insert;
      m->smart_tabs = rec.smart_tabs;
      m->indent = rec.indent;
      if (m->count > 1 && state.macro_mark.set && w) go_to_macro_mark(w);
    }
  }
  rec = Recorder{};
  draw_mode_line();
  show_status_word(STATUS_NONE);
}

}  // namespace macro

int record_macro_command(WindowRecord* w, cmd::CommandId) {
  if (mode.recording) {
    macro::stop_recording(w, false);
    return 0;
  }
  state.keys_only = 1;
  key_map.whole_keys = true;  // a key that holds a one-stroke macro can take a recording too
  const Stroke key = ask_key("Press the key that will play back this recording : ", disp.message_line);
  key_map.whole_keys = false;
  if (state.stop || key == 0 || key == key::Esc || is_no_key(key)) return -1;
  KeyContext& context = macro_context();
  int command;
  if (is_two_key(key)) {
    const KeyNode* node = find_node(context.two_keys(), key);
    command = node ? node->command : 0;
  } else {
    command = command_of(key);
  }
  if (command == cmd::AbortCommand) return -1;
  if (key <= KEY_NAMED || is_command_stroke(key) ||
      (command != 0 && command != cmd::Macro && command != cmd::PseudoMacro)) {
    refuse("key");
    return -1;
  }
  Stroke target = key;
  const bool pseudo = command == cmd::PseudoMacro;
  if (pseudo) {
    target = w ? macro::pair_before_cursor(w) : 0;
    if (!target) {
      refuse("combination");
      return -1;
    }
  }

  MacroRecord** slot = bound_macro(target, pseudo, context);
  MacroRecord* m = slot ? *slot : nullptr;
  if (m) {
    static constexpr Choice yes_no[] = {{'Y', 1}, {'N', 2}};
    if (ask_choice("Overwrite recording?", disp.message_line, CHOICE_LIST | CHOICE_ESC, yes_no) != 1) return -1;
    // The record stays (with its flags); its strokes go.
    set_macro_strokes(m, nullptr, 0);
  } else {
    m = new_macro();
    if (!m || bind_target(m, target, pseudo, context) != 0) {
      free_macro(m);
      show_warning(WARN_WARNING, disp.message_line, "Out of memory");
      return -1;
    }
  }

  rec = Recorder{};
  for (int room = MACRO_MAX_STROKES; room > 0; room /= 2) {
    try {
      rec.strokes.reserve(static_cast<size_t>(room));
      rec.room = room;
      break;
    } catch (const std::bad_alloc&) {
    }
  }
  if (rec.room == 0) {
    show_warning(WARN_WARNING, disp.message_line, "Out of memory");
    return -1;
  }
  rec.key = key;
  rec.target = target;
  rec.pseudo = pseudo;
  rec.context = &context;
  rec.insert = static_cast<int8_t>(mode.insert != 0);
  rec.smart_tabs = static_cast<int8_t>(mode.smart_tab != 0);
  rec.indent = static_cast<int8_t>(mode.indent != 0);
  state.macro_mark.set = 0;  // so that a mark set while recording is known
  mode.recording = 1;
  draw_mode_line();
  return 0;
}

}  // namespace wyr
