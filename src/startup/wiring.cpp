#include "startup/wiring.h"
#include "syntax/syntax.h"
#include "startup/local_trust.h"
#include "startup/batch_script.h"
#include "startup/menu_rules.h"

#include "block/block.h"
#include "block/box_commands.h"
#include "config/colours.h"
#include "edit/editing.h"
#include "edit/line_draw.h"
#include "edit/markers.h"
#include "edit/movement.h"
#include "edit/toggles.h"
#include "edit/undo.h"
#include "macro/macro.h"
#include "search/regex.h"
#include "search/search.h"
#include "config/config.h"
#include "config/keymap.h"
#include "config/keymap_defaults.h"
#include "screen/console.h"
#include "screen/display.h"
#include "screen/help.h"
#include "screen/history.h"
#include "screen/menu.h"
#include "screen/prompt.h"
#include "startup/command_line.h"
#include "startup/command_table.h"
#include "startup/startup.h"
#include "syntax/commands.h"
#include "core/dispatch.h"
#include "core/state.h"
#include "core/window_walk.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "text/emergency.h"
#include "text/line_changes.h"
#include "text/load.h"
#include "text/lines.h"
#include "text/progress.h"
#include "files/save_commands.h"
#include "text/save.h"
#include "tools/tools.h"
#include "windows/windows.h"
#include "windows/workspace.h"

namespace wyr {

namespace {

void redraw_visible_windows() {
  for (WindowRecord* w : all_windows())
    if (w->visible) draw_window_frame(w);
}

}  // namespace

void start_display() {
  select_colour_set();
  clear_screen();
  display_install();
  prompts_install();
}

void set_cursor_for_mode(bool insert) {
  // CursorStyle: bits 0-1 the insert-mode shape, bits 2-3 the overwrite-mode shape.
  disp.cursor_shape[4] = static_cast<int32_t>(mode.cursor_size & 3);
  disp.cursor_shape[3] = static_cast<int32_t>((mode.cursor_size >> 2) & 3);
  set_cursor_shape(disp.cursor_shape[insert ? 4 : 3]);
}

namespace {

int prompt_binary_length(int row, int default_len, int* answer) {
  long value = default_len;
  int r = prompt_number("BINARY line length (0 for text) : ", row, &value, nullptr);
  if (r == 0) *answer = static_cast<int>(value);
  return r;
}

int prompt_file_name(const char* prompt, int row, std::string* answer) {
  char buffer[PATH_LEN + 1] = "";
  int r = prompt_line(prompt, row, buffer, sizeof buffer, history(History::Files));
  if (r < 0) return -1;
  *answer = buffer;
  return 0;
}

int ask_yes_no(const char* question, int row) {
  static constexpr Choice yes_no[] = {{'Y', 1}, {'N', 2}};
  return ask_choice(question, row, CHOICE_LIST | CHOICE_ESC, yes_no) == 1 ? 1 : 0;
}

}  // namespace

void install_subsystems() {

  keymap_hooks.show_status_word = show_status_word;
  on_resize = relayout_windows;

  load_hooks.open_window = window_for_loaded_file;
  save_hooks.save_to = save_to;
  load_hooks.redraw_screen = redraw_all;
  load_hooks.redraw_windows = redraw_visible_windows;
  load_hooks.draw_header = [](WindowRecord* w) { draw_header(w); };
  load_hooks.draw_mode_line = draw_mode_line;
  load_hooks.draw_cwd = draw_cwd_line;
  load_hooks.prompt_binary_length = prompt_binary_length;
  load_hooks.prompt_file_name = prompt_file_name;
  load_hooks.ask_yes_no = ask_yes_no;
  load_hooks.add_file_history = [](const char* name) { history_add(name, history(History::Files)); };
  load_hooks.add_language_history = [](const char* name) { history_add(name, history(History::Languages)); };
  load_hooks.show_message = [](const char* text) { show_message(text, disp.message_line); };
  progress_screen = [](const char* text) {
    if (text) show_message(text, disp.message_line);
    else draw_mode_line();
    console_flush();
  };
  emergency_save_slot = [] { emergency_save_all(); };
  // While a key is waited for: the lines of a big file that went are freed a slice at a time,
  // and the modified files are copied when it is time.
  idle_slot = [](bool keys_came) {
    const bool more = free_deferred_lines(65536);
    const int wait = auto_save_idle(keys_came);
    return more ? 0 : wait;
  };

  window_hooks.load_waiting_file = [] {
    if (state.arg_index < state.argc || state.pending_files) {
      // Not inside a keystroke file that is playing: after it, from the main loop.
      if (state.script_playing) {
        defer_waiting_file();
        return -1;
      }
      return edit_next_file(nullptr);
    }
    return -1;
  };
  line_followers.block_lines = block_adjust_lines;
  line_followers.block_chars = block_adjust_chars;
  line_followers.places = results_follow_lines;
  line_followers.places_moved = results_follow_move;
  line_followers.places_settle = settle_results;
  save_hooks.close_window = [](WindowRecord* w) { return close_window(w, true); };

  // What the folders below hand each other through their slots.
  load_hooks.free_undo = free_undo_journal;
  // A new file gets its one empty line the way AddLine makes it.
  load_hooks.add_line = [](WindowRecord* w) { insert_new_line(w, NewLineKind::Add); };
  save_hooks.prepare_block = prepare_block;
  install_toggles();
  install_line_drawing();
  install_search();
  reset_clipboard();
  reset_box_commands();
  syntax_local_trust = trusted_local_file;
  workspace_hooks.language_name = [](const SyntaxLanguage* l) { return l->name.c_str(); };
  // ParenBalance takes the language's string and character quotes and comment pairs too.
  bracket_hooks.language_pairs = [](const WindowRecord* w, std::string* pairs, std::vector<CommentDelimiters>* comments) {
    const SyntaxLanguage* l = w->file_info ? w->file_info->syntax : nullptr;
    if (!l || !w->syntax || !l->rules) return;
    const SyntaxRules& r = *l->rules;
    const auto pair = [&](uint8_t open, uint8_t close) {
      if (!open || !close) return;
      *pairs += static_cast<char>(open);
      *pairs += static_cast<char>(close);
    };
    pair(r.string_open, r.string_close);
    pair(r.char_open, r.char_close);
    for (int k = 0; k < 2; ++k) {
      if (!r.block_open_len[k] || !r.block_close_len[k]) continue;
      if (r.block_open_len[k] == 1 && r.block_close_len[k] == 1)
        pair(static_cast<uint8_t>(r.block_open[k][0]), static_cast<uint8_t>(r.block_close[k][0]));
      else
        comments->push_back({std::string(r.block_open[k], r.block_open_len[k]), std::string(r.block_close[k], r.block_close_len[k])});
    }
  };
  reset_mouse();
  install_regex();
  install_grep();
  reset_browse();
  save_hooks.save_workspace = save_workspace;
  command_line_hooks.load_workspace = load_workspace;
  command_line_hooks.command_line_grep = command_line_grep;
  toggle_hooks.prepare_search = prepare_search_patterns;
  // The key translation runs ToggleGraphicChars itself, so that it works inside prompts; the
  // F keys that choose a set while one is on show the set on the mode line.
  keymap_hooks.toggle_graphic_chars = toggle_graphic_chars;
  keymap_hooks.show_graphic_set = draw_counts_field;

  install_commands();
  install_syntax();

  set_border_colour = set_border;
  config_hooks.build_ruler = build_ruler;
  config_hooks.redraw_all = redraw_all;
  config_hooks.ask_file_name = [](const char* prompt, char* buffer, int size) {
    return prompt_line(prompt, disp.message_line, buffer, size, history(History::Files));
  };

  // Macros: prompts take their keys from a playing macro, the recorder sees what they read, the
  // key map leaves the key being recorded into alone, and the loader plays the "e" macro.
  prompt_hooks.macro_key = macro_prompt_key;
  prompt_hooks.macro_answers = macro_answers;
  prompt_hooks.playing_macro = playing_macro;
  keymap_hooks.recording_key = recording_key;
  display_sources.macro_room = recording_room;
  load_hooks.play_macro = play_script;
  window_hooks.record_pick = record_answer;

  install_tools();

  // The menus: the configuration builds them, the rules of every part disable their items, and
  // a pick is recorded like a key.
  reset_menus();
  reset_help_screens();
  config_hooks.menu_line = menu_config_line;
  config_hooks.menus_finished = menus_finished;
  load_hooks.menu_running = menu_running;
  menu_hooks.command_disabled = menu_command_disabled;
  menu_hooks.record = record_stroke;
  menu_hooks.play_pair = play_pair_macro;
  // Help: F1 in a prompt shows the command's box, a configuration's help file replaces the key
  // screens, and a disk that fails asks the user.
  // F1 in a prompt: the box of the command being executed.
  prompt_hooks.help = [] { show_command_help(running_command()); };
  // In the replace and grep dialogs the field being edited decides.
  help_hooks.dialog_box = search_dialog_help;
  config_hooks.read_help_file = read_help_file;
  critical_error_slot = [](const char* name, int error, int operation) {
    return critical_error_screen({name, error, operation}) == CRITICAL_RETRY;
  };
  menu_hooks.language_menu = [](const WindowRecord* w) -> MenuRecord* {
    const SyntaxLanguage* l = w && w->file_info ? w->file_info->syntax : nullptr;
    return l ? menu_from_lines(l, l->user_menu) : nullptr;
  };
}

}  // namespace wyr
