// The workspace file: every window with its place and cursor, every file with its options, block,
// markers and breakpoint, and the prompt histories, written by SaveWorkspace (and by FileAll)
// and read back at start-up when no file is named.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/line_limit.h"
#include "core/command_ids.h"
#include "core/state.h"
#include "core/warning.h"
#include "core/window_walk.h"
#include "platform/files.h"
#include "screen/display.h"
#include "screen/history.h"
#include "screen/placement.h"
#include "screen/prompt.h"
#include "text/lines.h"
#include "text/load.h"
#include "text/load_options.h"
#include "text/tabs.h"
#include "windows/windows.h"
#include "windows/workspace.h"

namespace wyr {

WorkspaceHooks workspace_hooks;

namespace {

constexpr const char* HEADER = "WYR Workspace File";

// The history sections in the order the file lists them; the seventh list belongs to no
// question and is always empty.
constexpr int SECTIONS = 11;
constexpr int UNUSED_SECTION = 6;
History section_kind(int i) {
  static constexpr History kinds[SECTIONS] = {History::Files,     History::Search,   History::Borders,
                                              History::Stamps,    History::Positions, History::Languages,
                                              History::Files,     History::Windows,  History::Commands,
                                              History::Parameters, History::Fill};
  return kinds[i];
}

const char* language_name(const FileRecord* f) {
  if (!f->syntax || !workspace_hooks.language_name) return "";
  const char* name = workspace_hooks.language_name(f->syntax);
  return name ? name : "";
}

std::string window_entry(const WindowRecord* w, bool current, std::vector<bool>* described) {
  const FileRecord* f = w->file_info;
  char buf[256];
  std::snprintf(buf, sizeof buf, "%c %ld:%d %d:%d:%d %d:%d:%d:%d:%d %d:%d:%d ", current ? '!' : ' ',
                static_cast<long>(w->rline), w->rcol + 1, w->cline, w->ccol, w->bcol, w->top, w->left, w->bottom,
                w->right, w->vertical, w->visible, w->ruler, w->syntax);
  std::string out = buf;
  if (w->title) out += w->title;
  out += '\n';
  std::snprintf(buf, sizeof buf, "%d", f->file_no);
  out += buf;
  // A file is described with its first window.
  bool seen = false;
  if (f->file_no >= 0 && static_cast<size_t>(f->file_no) < described->size()) {
    seen = (*described)[static_cast<size_t>(f->file_no)];
    (*described)[static_cast<size_t>(f->file_no)] = true;
  } else {
    for (const WindowRecord* v = w->prev; v && !seen; v = v->prev) seen = v->file_info == f;
  }
  if (seen) return out + '\n';
  const bool holds_block = state.marked && state.marked_file == f;
  std::snprintf(buf, sizeof buf, " %d %d:%d:%d %d:%d:%d:%ld:%d:%ld:%ld ", f->crlf == EOL_BINARY ? f->binary_len : 0,
                f->inflate_tabs, f->ptab_size, f->ltab_size, holds_block ? 1 : 0, f->block_type, f->block_bc,
                static_cast<long>(f->block_br), f->block_ec, static_cast<long>(f->block_er),
                static_cast<long>(f->breakpoint));
  out += buf;
  out += language_name(f);
  out += '\n';
  for (const Marker& m : f->marker) {
    std::snprintf(buf, sizeof buf, " %ld:%d:%d:%d:%d:%d", static_cast<long>(m.rline), m.cline, m.rcol, m.ccol, m.bcol,
                  m.set);
    out += buf;
  }
  out += '\n';
  if (f->file_name[0]) {
    out += static_cast<char>(' ' + (f->read_only ? 1 : 0) + (f->scratch == -1 ? 4 : 0));
    out += f->file_name;
  } else {
    std::snprintf(buf, sizeof buf, "#%d%c", f->scratch, ' ' + (f->read_only ? 1 : 0));
    out += buf;
    out += f->file_name + 1;
  }
  out += '\n';
  return out;
}

int write_workspace(WindowRecord* w, const std::string& name) {
  std::FILE* out = std::fopen(name.c_str(), "w");
  if (!out) {
    show_warning(WARN_WARNING, disp.mode_line, build_message("cannot write to '", name, "'"));
    return -1;
  }
  state.workspace_path = full_path(name);
  std::string text = std::string(HEADER) + "\n";
  std::vector<bool> described(static_cast<size_t>(state.file_count < 0 ? 0 : state.file_count) + 1);
  text += std::to_string(state.file_count) + "\n";
  for (const WindowRecord* v : all_windows()) text += window_entry(v, v == w, &described);
  for (int i = 0; i < SECTIONS; ++i) {
    text += '\n';
    if (i == UNUSED_SECTION) continue;
    for (std::string_view entry : history_texts(section_kind(i))) {
      text += entry;
      text += '\n';
    }
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    show_warning(WARN_WARNING, disp.mode_line, build_message("cannot write to '", name, "'"));
    return -1;
  }
  return 0;
}

// Numbers read from the front of a text; the place after them in *used.
bool read_numbers(const std::string& text, const char* format, int count, long* v, size_t* used) {
  int n = -1;
  int got = 0;
  switch (count) {
    case 13:
      got = std::sscanf(text.c_str(), format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                        &v[10], &v[11], &v[12], &n);
      break;
    case 11:
      got = std::sscanf(text.c_str(), format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                        &v[10], &n);
      break;
    case 6:
      got = std::sscanf(text.c_str(), format, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &n);
      break;
    default:
      return false;
  }
  if (got != count || n < 0) return false;
  *used = static_cast<size_t>(n);
  return true;
}

// The rest of a line after the numbers, less the one blank that separates it.
std::string rest_after(const std::string& line, size_t at) {
  if (at < line.size() && line[at] == ' ') ++at;
  return at < line.size() ? line.substr(at) : std::string();
}

int32_t clamp32(long v) { return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }

// A window entry as read.
struct Entry {
  bool current = false;
  long win[13] = {};  // rline, rcol + 1, cline, ccol, bcol, top, left, bottom, right, vertical, visible, ruler, syntax
  std::string title;
  long file_no = 0;
  bool described = false;
  long file[11] = {};  // record length, inflate, ptab, ltab, holds block, kind, bc, br, ec, er, breakpoint
  std::string language;
  long markers[4][6] = {};
  std::string name;      // the file's name (empty for an unnamed window)
  bool unnamed = false;
  long scratch = 0;      // an unnamed window's number
  std::string shown;     // an unnamed window's display name
  int flags = 0;         // the name line's flag bits
};

// Read one entry from its first line on. False when the entry is malformed (the rest of the
// file is then not read as entries).
bool read_entry(std::istream& in, const std::string& first, Entry* e) {
  e->current = first[0] == '!';
  size_t used = 0;
  const std::string numbers = first.substr(1);
  if (!read_numbers(numbers, " %ld:%ld %ld:%ld:%ld %ld:%ld:%ld:%ld:%ld %ld:%ld:%ld%n", 13, e->win, &used)) return false;
  e->title = rest_after(numbers, used);
  std::string line;
  if (!std::getline(in, line)) return false;
  int n = -1;
  if (std::sscanf(line.c_str(), "%ld%n", &e->file_no, &n) != 1) return false;
  if (static_cast<size_t>(n) >= line.size()) return true;
  e->described = true;
  const std::string more = line.substr(static_cast<size_t>(n));
  if (!read_numbers(more, " %ld %ld:%ld:%ld %ld:%ld:%ld:%ld:%ld:%ld:%ld%n", 11, e->file, &used)) return false;
  e->language = rest_after(more, used);
  if (!std::getline(in, line)) return false;
  size_t at = 0;
  for (auto& m : e->markers) {
    if (!read_numbers(line.substr(at), " %ld:%ld:%ld:%ld:%ld:%ld%n", 6, m, &used)) return false;
    at += used;
  }
  if (!std::getline(in, line) || line.empty()) return false;
  if (line[0] == '#') {
    e->unnamed = true;
    if (std::sscanf(line.c_str() + 1, "%ld%n", &e->scratch, &n) != 1) return false;
    const size_t flag_at = 1 + static_cast<size_t>(n);
    if (flag_at >= line.size()) return false;
    e->flags = line[flag_at] - ' ';
    e->shown = line.substr(flag_at + 1);
  } else {
    e->flags = line[0] - ' ';
    e->name = line.substr(1);
  }
  return true;
}

void copy_marker(Marker* m, const long* v) {
  m->rline = static_cast<int32_t>(v[0]);
  m->cline = clamp32(v[1]);
  m->rcol = clamp32(v[2]);
  m->ccol = clamp32(v[3]);
  m->bcol = clamp32(v[4]);
  m->set = clamp32(v[5]);
}

// Make the window of an entry. The new window, or null when its file could not be had.
WindowRecord* make_entry_window(const Entry& e, std::vector<FileRecord*>& files, bool first) {
  state.jump_line = static_cast<int32_t>(e.win[0] > 0 ? e.win[0] : 1);
  state.jump_col = 1;
  current_options.title = e.title.empty() ? nullptr : e.title.c_str();
  if (!e.described) {
    // A further window on a file described before.
    if (e.file_no < 1 || static_cast<size_t>(e.file_no) >= files.size() || !files[static_cast<size_t>(e.file_no)])
      return nullptr;
    state.file = files[static_cast<size_t>(e.file_no)];
    WindowRecord* w = window_for_loaded_file();
    if (w && !e.title.empty()) w->title = strdup(e.title.c_str());
    return w;
  }
  if (e.file_no < 1 || static_cast<size_t>(e.file_no) >= files.size()) return nullptr;
  current_options.binary_mode = BINARY_FORCE;
  current_options.binary_len = clamp32(e.file[0]);
  current_options.language = e.language.empty() ? nullptr : e.language.c_str();
  current_options.scratch = (e.flags & 4) ? -1 : 0;
  const int flags = (first ? LOAD_FIRST : LOAD_REDRAW) | LOAD_COMMAND_LINE | ((e.flags & 1) ? LOAD_READ_ONLY : 0);
  const int result = e.unnamed ? load_scratch_into_window(flags) : load_into_window(e.name.c_str(), flags, cmd::Null);  // at start-up
  current_options = default_options;
  return result == 0 ? state.window : nullptr;
}

// Give the new window the entry's place and the file (when described here) its saved state.
void restore_entry(WindowRecord* w, const Entry& e, std::vector<FileRecord*>& files) {
  FileRecord* f = w->file_info;
  if (e.described) {
    files[static_cast<size_t>(e.file_no)] = f;
    f->file_no = static_cast<int32_t>(e.file_no);
    f->inflate_tabs = clamp32(e.file[1]);
    f->ptab_size = clamp32(e.file[2] > 0 ? e.file[2] : f->ptab_size);
    f->ltab_size = clamp32(e.file[3] > 0 ? e.file[3] : f->ltab_size);
    f->breakpoint = static_cast<int32_t>(e.file[10]);
    for (int i = 0; i < 4; ++i) copy_marker(&f->marker[i], e.markers[i]);
    const long br = e.file[7], er = e.file[9];
    if (e.file[4] == 1 && e.file[5] != 0 && br >= 1 && er >= br && er <= f->length) {
      f->block_type = clamp32(e.file[5]);
      f->block_bc = clamp32(e.file[6]);
      f->block_br = static_cast<int32_t>(br);
      f->block_ec = clamp32(e.file[8]);
      f->block_er = static_cast<int32_t>(er);
      f->block_begin = line_at(f, f->block_br, nullptr);
      f->block_end = line_at(f, f->block_er, nullptr);
      state.marked = 1;
      state.marked_file = f;
    }
    if (e.unnamed) {
      f->scratch = clamp32(e.scratch);
      std::snprintf(f->file_name + 1, sizeof f->file_name - 1, "%s", e.shown.c_str());
      if (f->scratch == -1) --state.scratch_count;
    }
  }
  const int cols = disp.ncols;
  auto within = [](long v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : v; };
  const long last_row = area_bottom_row();
  const long top = within(e.win[5], area_top_row(), last_row - 1), bottom = within(e.win[7], top + 1, last_row);
  const long left = within(e.win[6], 0, cols - 1), right = within(e.win[8], left, cols - 1);
  w->top = clamp32(top);
  w->bottom = clamp32(bottom);
  w->left = clamp32(left);
  w->right = clamp32(right);
  w->vertical = clamp32(e.win[9] ? 1 : 0);
  w->ruler = clamp32(e.win[11] ? 1 : 0);
  if (f->syntax) w->syntax = clamp32(e.win[12] ? 1 : 0);
  window_geometry(w);
  // The end-of-file line too, where the cursor may have been.
  if (e.win[0] != w->rline) go_to_line(w, static_cast<int32_t>(within(e.win[0], 1, f->length + 1)), true);
  w->rcol = clamp32(within(e.win[1] - 1, 0, max_line() - 1));
  w->bcol = clamp32(within(e.win[4], 0, max_line() - 1));
  w->ccol = clamp32(within(e.win[3], w->start_col, w->right));
  w->cline = clamp32(within(e.win[2], w->first_row, w->bottom));
  keep_cursor_inside(w);
}

}  // namespace

std::string default_workspace_path() {
  const std::string dir = state_dir();
  return (dir.empty() ? std::string(state.home_dir) : dir) + "wyr.wsp";
}

int save_workspace(WindowRecord* w) {
  if (w && un_copy_line(w->ll, w, true, tabs_expanded(w->file_info)) != 0) return -1;
  const std::string name = state.workspace_mode ? state.workspace_path : default_workspace_path();
  // The state directory is made when it is first needed; a failure shows as the write's.
  const std::string dir = state_dir();
  if (!dir.empty() && name.compare(0, dir.size(), dir) == 0) make_dirs(dir);
  return write_workspace(w, name);
}

int save_workspace_command(WindowRecord* w, cmd::CommandId) {
  if (un_copy_line(w->ll, w, true, tabs_expanded(w->file_info)) != 0) return -1;
  char answer[PATH_LEN + 1];
  std::snprintf(answer, sizeof answer, "%s", state.workspace_path.c_str());
  const int n = prompt_line("Save workspace to: ", disp.message_line, answer, sizeof answer, nullptr);
  if (n < 1) return -1;
  state.workspace_mode = 1;
  return write_workspace(w, answer);
}

int load_workspace() {
  std::ifstream in(state.workspace_path, std::ios::binary);
  if (!in) return 0;
  std::string line;
  if (!std::getline(in, line) || line != HEADER) return -1;
  state.workspace_mode = 1;
  long count = 0;
  if (std::getline(in, line)) count = std::strtol(line.c_str(), nullptr, 10);
  if (count < 0 || count > 32767) count = 0;
  std::vector<FileRecord*> files(static_cast<size_t>(count) + 1, nullptr);

  state.screen_display = 0;
  loading_workspace = true;
  WindowRecord* current = nullptr;
  WindowRecord* last = nullptr;
  int32_t pending_visible = -1;  // the previous window's saved visible flag, applied later
  bool first = true;
  while (std::getline(in, line) && !line.empty()) {
    Entry e;
    if (!read_entry(in, line, &e)) break;
    WindowRecord* w = make_entry_window(e, files, first);
    if (!w) continue;
    first = false;
    if (last && pending_visible >= 0) last->visible = pending_visible;
    restore_entry(w, e, files);
    pending_visible = static_cast<int32_t>(e.win[10] ? 1 : 0);
    last = w;
    if (e.current) current = w;
  }
  current_options = default_options;
  loading_workspace = false;
  // The rest of the entries, if one was malformed, up to the histories.
  while (!line.empty() && std::getline(in, line)) {
  }

  for (int i = 0; i < SECTIONS; ++i) {
    while (std::getline(in, line) && !line.empty()) {
      if (i == UNUSED_SECTION) continue;
      // No longer than an answer to the question the list belongs to.
      PromptHistory* h = history(section_kind(i));
      history_add(std::string_view(line).substr(0, static_cast<size_t>(answer_limit(h))), h);
    }
  }
  const std::vector<std::string_view> stamps = history_texts(History::Stamps);
  if (!stamps.empty()) std::snprintf(mode.stamp, sizeof mode.stamp, "%.*s", static_cast<int>(stamps.back().size()), stamps.back().data());

  if (last && pending_visible >= 0 && last != current) last->visible = pending_visible;
  state.screen_display = 1;
  if (current) {
    current->visible = 1;
    switch_to_window(current);
  } else if (last) {
    last->visible = 1;
    switch_to_window(last);
  }
  // A damaged or edited file, or one saved at another screen size: the windows are laid out
  // again from where they were, never left overlapping or short of the area.
  if (state.window && !windows_tile_area()) relayout_windows();
  redraw_all();
  return state.window ? 1 : 0;
}

}  // namespace wyr
