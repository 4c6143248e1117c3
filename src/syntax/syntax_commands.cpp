// Languages meet files and windows: the choice when a file is loaded, ToggleSyntax and
// SyntaxSelect, and what the rest of the editor asks of the language (states after edits,
// colours, word characters, key contexts).
#include <algorithm>
#include <cstring>

#include "config/keymap.h"
#include "core/state.h"
#include "core/warning.h"
#include "core/window_walk.h"
#include "screen/display.h"
#include "screen/history.h"
#include "screen/picker.h"
#include "screen/prompt.h"
#include "syntax/commands.h"
#include "syntax/syntax.h"
#include "text/line_changes.h"
#include "text/lines.h"
#include "text/load.h"
#include "text/load_options.h"

namespace wyr {

void apply_language(WindowRecord* w, SyntaxLanguage* language, bool fixed_tabs) {
  FileRecord* f = w->file_info;
  // The states are worked out as the lines are shown; a file that had a language may have some.
  if (f->syntax) forget_states(f);
  f->syntax = language;
  w->syntax = language ? 1 : 0;
  if (!language) return;
  if (fixed_tabs || f->crlf == EOL_BINARY) return;
  // A setting the language leaves open comes from its parents.
  int32_t inflate = -1, ptab = 0, ltab = 0;
  for (const SyntaxLanguage* l = language; l; l = l->parent) {
    if (inflate < 0) inflate = l->inflate_tabs;
    if (!ptab) ptab = l->ptab_size;
    if (!ltab) ltab = l->ltab_size;
  }
  if (inflate >= 0) f->inflate_tabs = inflate;
  if (ptab > 0) f->ptab_size = ptab;
  if (ltab > 0) f->ltab_size = ltab;
}

bool language_word_char(const WindowRecord* w, uint8_t c) {
  const SyntaxLanguage* l = w && w->file_info ? w->file_info->syntax : nullptr;
  if (!l) return false;
  if (c >= 0x80 && w->file_info->utf8) return true;
  return l->r().chars[c] & (SC_START | SC_WORD);
}

KeyContext* language_key_context(int depth) {
  const WindowRecord* w = state.window;
  if (!w || !w->syntax || !w->file_info || depth < 0) return nullptr;
  SyntaxLanguage* l = w->file_info->syntax;
  for (int d = 0; l && d < depth; ++d) l = l->parent;
  return l ? &l->keys : nullptr;
}

namespace {

// The language for a file being loaded: by the "l" option's name, none for an empty one, else
// by the file's name.
const char* choose_language(WindowRecord* w, const char* option) {
  FileRecord* f = w->file_info;
  SyntaxLanguage* l = nullptr;
  if (option && !*option) {
    l = nullptr;
  } else if (option) {
    l = load_language(option, nullptr, true);
    // A language that is not there is not asked for again by the following files.
    if (!l && default_options.language && std::strcmp(default_options.language, option) == 0)
      default_options.language = nullptr;
  } else if (f->file_name[0]) {
    l = load_language({}, f->file_name, false);
  }
  apply_language(w, l, current_options.tab_size >= 0);
  return l ? l->name.c_str() : nullptr;
}

void redraw_file_windows(const FileRecord* f) {
  for (WindowRecord* o : all_windows())
    if (o->file_info == f && o->visible) redraw_window(o);
}

}  // namespace

int toggle_syntax(WindowRecord* w, cmd::CommandId) {
  if (!w->file_info->syntax) return -1;
  w->syntax = w->syntax ? 0 : 1;
  redraw_window(w);
  return 0;
}

int syntax_select(WindowRecord* w, cmd::CommandId) {
  FileRecord* f = w->file_info;
  char answer[128] = "";
  if (f->syntax) std::snprintf(answer, sizeof answer, "%s", f->syntax->name.c_str());
  if (prompt_line("Syntax highlighting language: ", disp.message_line, answer, sizeof answer,
                  history(History::Languages)) < 0)
    return -1;
  std::string name = answer;
  if (name.empty()) {
    const std::vector<std::string> names = language_names();
    if (names.empty()) {
      show_warning(WARN_WARNING, disp.message_line, "No languages defined");
      return -1;
    }
    std::vector<PickEntry> entries;
    int index = 0;
    for (const std::string& n : names) {
      PickEntry e;
      e.name = e.path = n;
      if (f->syntax && n == f->syntax->name) index = static_cast<int>(entries.size());
      entries.push_back(std::move(e));
    }
    PickerLayout layout = window_list_layout(entries);
    layout.list = PickList::Language;
    const int picked = run_picker(entries, "", layout, &index);
    redraw_all();
    if (picked != 0) return -1;
    name = entries[static_cast<size_t>(index)].name;
  }
  SyntaxLanguage* l = nullptr;
  if (f->syntax && compare_keywords(name, f->syntax->name) == 0) {
    l = f->syntax;
    reload_language(l);
  } else {
    l = load_language(name, nullptr, true);
    if (!l) return -1;
  }
  apply_language(w, l, false);
  history_add(l->name, history(History::Languages));
  redraw_file_windows(f);
  return 0;
}

void install_syntax() {
  display_sources.colour_line = [](const char* text, int len, uint16_t flags, uint16_t flags2,
                                   const SyntaxLanguage* l, bool utf8, uint8_t* attrs) {
    return colour_line(text, len, flags, flags2, l, utf8, attrs);
  };
  display_sources.update_states_from = [](TextLine* l, const FileRecord* f) {
    return f->syntax ? update_states_from(l, f->syntax, f->utf8 != 0) : 0;
  };
  display_sources.syntax_normal = [] { return syntax_colour(SyntaxColour::Normal); };
  line_followers.syntax = states_changed;
  display_sources.ensure_state = [](TextLine* l, const FileRecord* f) {
    if (f->syntax) ensure_state(l, f->syntax, f->utf8 != 0);
  };
  load_hooks.choose_language = choose_language;
  keymap_hooks.language_context = language_key_context;
  prompt_hooks.syntax_word_char = language_word_char;
}

}  // namespace wyr
