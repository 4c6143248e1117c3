// Playing macros back: each stroke goes through the key map and the dispatcher exactly as a
// typed key would; a stroke that plays another macro suspends this one on a stack, a stroke
// that plays the macro itself starts it over (until a command fails, the breakpoint line is
// reached or Control-Break is pressed); prompts take their answers from the macro.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "config/keymap.h"
#include "config/macro_record.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/warning.h"
#include "edit/markers.h"
#include "edit/movement.h"
#include "macro/macro.h"
#include "macro/macro_state.h"
#include "platform/console_device.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/prompt.h"
#include "text/lines.h"

namespace wyr {

namespace {

// The block a UsesBlock macro put aside while it plays.
struct SavedBlock {
  FileRecord* file = nullptr;  // null: none was marked
  int32_t type = 0, bc = 0, ec = 0;
  int32_t br = 0, er = 0;
};

// What a pass of a macro that plays itself could have changed: where the cursor is, in which
// window and file, how long its line and its file are. A pass that leaves all of it as one of the
// last few passes left it goes round in a circle for ever.
struct Footprint {
  const WindowRecord* window = nullptr;
  const FileRecord* file = nullptr;
  int32_t line = 0, length = 0;
  int32_t column = 0, line_length = 0;
  bool operator==(const Footprint&) const = default;
};

Footprint footprint(const WindowRecord* w) {
  Footprint f;
  f.window = w;
  f.file = w->file_info;
  f.line = w->rline;
  f.length = w->file_info->length;
  f.column = w->rcol;
  int len = 0;
  line_text(w->ll, &len);
  f.line_length = static_cast<int32_t>(len);
  return f;
}

// One macro being played: where it is, its macro mark and the block it put aside.
struct Level {
  MacroRecord* macro = nullptr;
  int index = 0;
  Marker mark{};
  SavedBlock block;
  // The footprints of its last passes, when it plays itself.
  static constexpr int kRemembered = 8;
  std::array<Footprint, kRemembered> passes{};
  int passes_known = 0;
  int next_pass = 0;
};

struct Player {
  bool playing = false;
  Level current;
  std::vector<Level> stack;  // the macros suspended by the one playing
  int32_t insert = 0, smart_tab = 0, indent = 0;  // the modes before playback
};
Player player;
int reentry = 0;  // plays started while another plays

// The macros of the keys that Repeat repeats (held meanwhile; a Repeat inside a repeated macro
// adds one), and whether the last stroke, which plays the macro itself, is left out.
struct Repeated {
  MacroRecord* macro;
  bool trimmed;
};
std::vector<Repeated> repeats;

int stroke_count(const MacroRecord* m) {
  if (!m) return 0;
  for (const Repeated& r : repeats)
    if (r.trimmed && r.macro == m && m->count > 1) return m->count - 1;
  return m->count;
}

bool file_is_open(const FileRecord* f) {
  for (const FileRecord* x = state.file_list; x; x = x->next)
    if (x == f) return true;
  return false;
}

void halt(const char* why) {
  show_warning(WARN_WARNING, disp.message_line, std::string("Macro execution halted:  ") + why);
}

void put_block_aside(Level& l) {
  l.block = SavedBlock{};
  FileRecord* f = state.marked ? state.marked_file : nullptr;
  if (!f) return;
  l.block = {f, f->block_type, f->block_bc, f->block_ec, f->block_br, f->block_er};
  f->block_type = BLOCK_NONE;
  state.marked = 0;
  state.marked_file = nullptr;
  f->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
}

void restore_block(const Level& l) {
  if (state.marked && state.marked_file) {
    // What the macro marked goes.
    state.marked_file->block_type = BLOCK_NONE;
    state.marked_file->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
    state.marked = 0;
    state.marked_file = nullptr;
  }
  FileRecord* f = l.block.file;
  if (!f || !file_is_open(f)) return;
  f->block_type = l.block.type;
  f->block_bc = l.block.bc;
  f->block_ec = l.block.ec;
  f->block_br = l.block.br;
  f->block_er = l.block.er;
  if (f->block_type > BLOCK_NONE) {
    state.marked = 1;
    state.marked_file = f;
  }
  f->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
}

// The macro's own modes and flags take over.
void apply_modes(const MacroRecord* m) {
  mode.insert = m->insert;
  mode.smart_tab = m->smart_tabs;
  mode.indent = m->indent;
  state.macro_flags = m->flags;
}

void enter(MacroRecord* m) {
  hold_macro(m);
  player.current = Level{};
  player.current.macro = m;
  state.macro_mark.set = 0;
  apply_modes(m);
  if (m->flags & MACRO_USES_BLOCK) put_block_aside(player.current);
}

// A macro ran to its end: its block comes back, the cursor goes to its macro mark.
void finish_level(Level& l) {
  if (l.macro && (l.macro->flags & MACRO_USES_BLOCK)) restore_block(l);
  if (state.macro_mark.set && state.window) go_to_macro_mark(state.window);
  unhold_macro(l.macro);
  l.macro = nullptr;
}

// The next suspended macro resumes where it left off.
bool resume_suspended() {
  if (player.stack.empty()) return false;
  player.current = player.stack.back();
  player.stack.pop_back();
  state.macro_mark = player.current.mark;
  apply_modes(player.current.macro);
  return true;
}

// Playback stopped early: the suspended macros go without resuming.
void discard_all() {
  unhold_macro(player.current.macro);
  player.current.macro = nullptr;
  for (Level& l : player.stack) unhold_macro(l.macro);
  player.stack.clear();
}

// The window's cursor is on its file's breakpoint line.
bool at_breakpoint(const WindowRecord* w) {
  const FileRecord* f = w->file_info;
  return f->breakpoint && w->rline == f->breakpoint;
}

// The strokes until the end, or until playback stops: 0 at the end, -1 when it stopped.
int run() {
  for (;;) {
    Level& c = player.current;
    if (c.index >= stroke_count(c.macro)) {
      finish_level(c);
      if (!resume_suspended()) return 0;
      continue;
    }
    WindowRecord* w = state.window;
    if (!w || state.stop) return -1;
    update_screen(w);
    ceh_flag = 0;
    key_ready();  // takes a Ctrl+C from the waiting keys as a break, shows progress
    if (console_break()) return -1;

    const Stroke s = text_stroke_as_key(macro_stroke(*c.macro, c.index));
    int command = lookup_key(s);
    MacroRecord* found = key_map.current_macro;
    if (clear_match_highlight() && w->visible) draw_cursor_line(w);
    ++c.index;

    if (command == cmd::PseudoMacro) {
      // The pair in front of the cursor plays its macro, the pair staying where it is; without one
      // the stroke does nothing.
      const Stroke pair = macro::pair_before_cursor(w);
      found = pair ? macro::pair_macro(pair) : nullptr;
      if (!found) continue;
      command = cmd::Macro;
    }
    if (command == cmd::Macro) {
      if (!found || found->count <= 0) continue;
      if (found == c.macro) {
        // It plays itself: from its start again, until the breakpoint line is reached.
        if (at_breakpoint(w)) {
          c.index = stroke_count(c.macro);
          continue;
        }
        const Footprint now = footprint(w);
        for (int i = 0; i < c.passes_known; ++i) {
          if (c.passes[static_cast<size_t>(i)] == now) {
            halt("the macro plays itself and changes nothing");
            return -1;
          }
        }
        c.passes[static_cast<size_t>(c.next_pass)] = now;
        c.next_pass = (c.next_pass + 1) % Level::kRemembered;
        c.passes_known = std::min(c.passes_known + 1, Level::kRemembered);
        c.index = 0;
        continue;
      }
      if (static_cast<int>(player.stack.size()) >= MACRO_MAX_NESTING) {
        halt("Internal stack overflow");
        return -1;
      }
      c.mark = state.macro_mark;
      player.stack.push_back(c);
      enter(found);
      continue;
    }

    macro::end_prompt_pause();
    state.key_pressed = s;
    if (dispatch_command(w, static_cast<cmd::CommandId>(command)) != 0 || state.stop) return -1;
  }
}

}  // namespace

namespace macro {

int play(MacroRecord* m) {
  if (!m || m->count <= 0) return 0;
  if (m->flags & MACRO_NEED_BLOCK) {
    const FileRecord* f = state.marked ? state.marked_file : nullptr;
    if (!f || f->block_type <= BLOCK_NONE) {
      show_warning(WARN_WARNING, disp.message_line, "Macro requires a block to be marked");
      return -1;
    }
    const uint16_t need = f->block_type == BLOCK_BOX    ? MACRO_NEED_BOX
                          : f->block_type == BLOCK_LINE ? MACRO_NEED_LINE
                                                        : MACRO_NEED_STREAM;
    if (!(m->flags & need)) {
      show_warning(WARN_WARNING, disp.message_line, "Macro requires a different type of block");
      return -1;
    }
  }
  if (reentry >= MACRO_MAX_REENTRY) {
    halt("Internal stack overflow");
    return -1;
  }

  // A macro that plays already (this one started from a prompt or by the loader) waits.
  Player outer = std::move(player);
  const Marker outer_mark = state.macro_mark;
  ++reentry;
  player = Player{};
  player.playing = true;
  player.insert = mode.insert;
  player.smart_tab = mode.smart_tab;
  player.indent = mode.indent;
  state.macro_executing = 1;
  enter(m);
  const int result = run();
  if (result != 0) discard_all();
  mode.insert = player.insert;
  mode.smart_tab = player.smart_tab;
  mode.indent = player.indent;
  player = std::move(outer);
  --reentry;
  state.macro_mark = outer_mark;
  state.macro_executing = player.playing ? 1 : 0;
  state.macro_flags = player.playing && player.current.macro ? player.current.macro->flags : 0;
  if (!player.playing) {
    end_prompt_pause();
    draw_mode_line();
  }
  return result;
}

}  // namespace macro

bool macro_playing() { return player.playing; }

const MacroRecord* playing_macro() { return player.playing ? player.current.macro : nullptr; }

bool macro_answers() {
  if (!player.playing || macro::prompt_paused()) return false;
  const Level& c = player.current;
  if (c.index >= stroke_count(c.macro)) return false;
  MacroRecord* current = key_map.current_macro;
  const bool pause = lookup_key(macro_stroke(*c.macro, c.index)) == cmd::Pause;
  key_map.current_macro = current;
  return !pause;
}

Stroke macro_prompt_key() {
  if (player.playing && !macro::prompt_paused()) {
    Level& c = player.current;
    if (c.index < stroke_count(c.macro)) {
      const Stroke s = text_stroke_as_key(macro_stroke(*c.macro, c.index++));
      MacroRecord* current = key_map.current_macro;
      const bool pause = lookup_key(s) == cmd::Pause;
      key_map.current_macro = current;
      if (!pause) return s;
      // The user answers this command's questions.
      macro::pause_prompt();
    }
  }
  Stroke key = static_cast<Stroke>(read_key());
  if (mode.recording && !player.playing && !macro::prompt_paused()) {
    macro::record_prompt_stroke(key);
    MacroRecord* current = key_map.current_macro;
    const bool pause = key != 0 && lookup_key(key) == cmd::Pause;
    key_map.current_macro = current;
    if (pause) {
      // The answer will be typed when the macro plays.
      macro::pause_prompt();
      key = static_cast<Stroke>(read_key());
    }
  }
  return key;
}

int play_key_macro(WindowRecord*, int32_t key) {
  if (lookup_key(key) != cmd::Macro) return 0;
  return macro::play(key_map.current_macro);
}

void begin_repeat(MacroRecord* m, Stroke key) {
  hold_macro(m);
  repeats.push_back({m, m && m->count > 1 && macro_stroke(*m, m->count - 1) == key});
}

void end_repeat() {
  if (repeats.empty()) return;
  unhold_macro(repeats.back().macro);
  repeats.pop_back();
}

int play_macro_command(WindowRecord* w, cmd::CommandId command) {
  if (command == cmd::PseudoMacro) {
    if (macro::pressing_recording_key(state.key_pressed)) {
      macro::stop_recording(w, true);
      return 0;
    }
    const Stroke pair = w ? macro::pair_before_cursor(w) : 0;
    MacroRecord* m = pair ? macro::pair_macro(pair) : nullptr;
    if (!m) return w ? macro::complete_tag(w) : -1;
    key_map.current_macro = m;
    return macro::play(m);
  }
  if (macro::pressing_recording_key(state.key_pressed)) {
    macro::stop_recording(w, true);
    return 0;
  }
  return macro::play(key_map.current_macro);
}

int play_pair_macro(WindowRecord*, Stroke pair) {
  MacroRecord* m = macro::pair_macro(pair);
  if (!m) return -1;
  key_map.current_macro = m;
  return macro::play(m);
}

int set_breakpoint_command(WindowRecord* w, cmd::CommandId) {
  if (!w || !w->ll->next) return -1;  // the line after the last
  FileRecord* f = w->file_info;
  f->breakpoint = f->breakpoint == w->rline ? 0 : w->rline;
  f->dirty |= DIRTY_CURRENT | DIRTY_OTHERS;
  return 0;
}

void reset_macros() {
  if (player.playing) discard_all();
  player = Player{};
  reentry = 0;
  while (!repeats.empty()) end_repeat();
  macro::reset_recorder();
  macro::end_prompt_pause();
}

}  // namespace wyr
