// Macro files: SaveMacro writes the macros of a context in the configuration syntax, so that
// LoadMacro (or the configuration file) reads them back to the same macros and a second save
// writes the same bytes; LoadMacro reads such a file with the configuration reader.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "config/config.h"
#include "config/keymap.h"
#include "config/macro_record.h"
#include "core/command_ids.h"
#include "core/command_names.h"
#include "core/state.h"
#include "core/warning.h"
#include "macro/macro.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/patterns.h"
#include "screen/history.h"
#include "screen/prompt.h"
#include "syntax/syntax.h"
#include "text/load.h"
#include "files/save_commands.h"
#include "text/save.h"

namespace wyr {

namespace {

// ---- Writing ----

// The escape letter of a command that a quoted string can hold, or 0.
char escape_letter(int command) {
  switch (command) {
    case cmd::Rturn: return 'n';
    case cmd::CharRight: return 'r';
    case cmd::CharLeft: return 'l';
    case cmd::Tab: return 't';
    case cmd::BackSpace: return 'b';
    case cmd::SetMark1: return '1';
    case cmd::SetMark2: return '2';
    case cmd::SetMark3: return '3';
    case cmd::PseudoMacro: return 'p';
    case cmd::MacroMark: return '0';
    default: return 0;
  }
}

// The command a key or command stroke stands for, leaving the current macro alone.
int command_of(Stroke s) {
  if (is_command_stroke(s)) return s & ~KEY_COMMAND;
  MacroRecord* current = key_map.current_macro;
  const int command = lookup_key(s);
  key_map.current_macro = current;
  return command;
}

std::string written_key(Stroke s) {
  char buffer[KEY_TEXT_SIZE];
  return key_text(s, buffer);
}

// The mode and flag words of a macro, each after a blank.
std::string mode_words(const MacroRecord& m) {
  std::string out;
  if (!m.insert) out += " Overwrite";
  if (!m.smart_tabs) out += " FixedTabs";
  if (!m.indent) out += " NoIndent";
  if (m.flags & MACRO_WRAP) out += " Wrap";
  if (m.flags & MACRO_NO_WRAP) out += " NoWrap";
  if (m.flags & MACRO_NO_WARN) out += " NoWarn";
  if ((m.flags & MACRO_NEED_BLOCK) == MACRO_NEED_BLOCK) {
    out += " NeedBlock";
  } else {
    if (m.flags & MACRO_NEED_BOX) out += " NeedBox";
    if (m.flags & MACRO_NEED_LINE) out += " NeedLine";
    if (m.flags & MACRO_NEED_STREAM) out += " NeedStream";
  }
  if (m.flags & MACRO_USES_BLOCK) out += " UsesBlock";
  if (m.flags & MACRO_USES_DIALOG) out += " UsesDialog";
  return out;
}

// The body of one macro, after its header on the same line. self is the stroke that plays it
// (0 for a pair, which plays itself through its characters and PseudoMacro).
void write_body(std::string& out, const MacroRecord& m, Stroke self) {
  if (m.count == 1 && is_character(m.single) && m.single != 0) {
    out += " \"";
    out += static_cast<char>(m.single);
    if (m.single == '"') out += '"';
    out += "\"\n\n";
    return;
  }
  out += mode_words(m);
  enum class Line { Header, Word, Closed } line = Line::Header;
  bool open = false;  // a quoted string is open
  auto close = [&] {
    if (open) out += '"';
    open = false;
  };
  for (int i = 0; i < m.count; ++i) {
    const Stroke s = macro_stroke(m, i);
    if (self && s == self) {
      close();
      out += "\nPlayBack\n\n";
      return;
    }
    if (is_character(s) || is_text_stroke(s)) {
      if (!open) {
        out += line == Line::Word ? " \"" : "\n  \"";
        open = true;
      }
      if (is_text_stroke(s)) {  // a character beyond code page 437: \u{hex}
        char hex[16];
        std::snprintf(hex, sizeof hex, "\\u{%X}", static_cast<unsigned>(text_of(s)));
        out += hex;
        continue;
      }
      const char c = static_cast<char>(s);
      if (static_cast<unsigned char>(c) < 0x20) {  // a control character: a line end or a zero byte would break the file
        char hex[16];
        std::snprintf(hex, sizeof hex, "\\u{%X}", static_cast<unsigned>(static_cast<unsigned char>(c)));
        out += hex;
        continue;
      }
      out += c;
      if (c == '\\' || c == '"') out += c;
      continue;
    }
    const int command = command_of(s);
    const char letter = open ? escape_letter(command) : 0;
    if (letter) {
      out += '\\';
      out += letter;
      if (letter == 'n') {
        close();
        line = Line::Closed;
      }
      continue;
    }
    close();
    out += "\n  ";
    out += is_command_stroke(s) ? std::string(command_name(s & ~KEY_COMMAND)) : written_key(s);
    line = Line::Word;
  }
  close();
  out += "\nRecordMacro\n\n";
}

// The two characters of a pair as the configuration reader takes them back.
std::string pair_text(Stroke pair) {
  const char a = static_cast<char>((pair >> 8) & 0xFF), b = static_cast<char>(pair & 0xFF);
  std::string text{a, b};
  if (a != '"' && b != '"' && a != ';' && b != ';') return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += c;
  }
  return quoted + "\"";
}

// The macros of a tree, in key order.
template <typename F>
void in_order(KeyNode* node, F&& each) {
  // Without recursion: the trees are never balanced.
  std::vector<KeyNode*> path;
  while (node || !path.empty()) {
    while (node) {
      path.push_back(node);
      node = node->left;
    }
    node = path.back();
    path.pop_back();
    if (node->command == cmd::Macro && node->macro && node->macro->count > 0) each(node);
    node = node->right;
  }
}

// ---- Files ----

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Write the text to the named file through a temporary file beside it, renamed over the name,
// so that a failure leaves the old file as it was. 0, or -1 with errno.
int write_whole_file(const std::string& name, const std::string& text) {
  std::string target = name;
  struct stat st;
  if (lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(name.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const bool existed = stat(target.c_str(), &st) == 0;
  const std::string dir = directory_of(target);
  std::string temp = dir + "." + target.substr(dir.size()) + ".wyr-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  int error = 0;
  size_t done = 0;
  while (done < text.size() && !error) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 ? errno : ENOSPC;
    else done += static_cast<size_t>(n);
  }
  if (!error && fsync(fd) != 0) error = errno;
  mode_t perm;
  if (existed) {
    perm = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    perm = 0666 & ~mask;
  }
  if (!error && fchmod(fd, perm) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    unlink(temp.c_str());
    errno = error;
    return -1;
  }
  return 0;
}

bool ask_yes(const char* question) {
  static constexpr Choice yes_no[] = {{'Y', 1}, {'N', 2}};
  return ask_choice(question, disp.message_line, CHOICE_LIST | CHOICE_ESC, yes_no) == 1;
}

void complain(const std::string& text) { show_warning(WARN_WARNING, disp.message_line, text); }

}  // namespace

std::string macro_file_date() {
  static constexpr const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &t)) return "macros, written ";
  char text[80];
  std::snprintf(text, sizeof text, "macros, written %d:%02d, %d %s, %d", t.tm_hour, t.tm_min, t.tm_mday,
                months[t.tm_mon % 12], t.tm_year + 1900);
  return text;
}

namespace {

// The macros of a macro file, without its header: empty when the context has none.
std::string macro_entries(KeyContext& context, bool global) {
  std::string out;
  if (global) {
    for (int m = 0; m < MODIFIER_GROUPS; ++m)
      for (int i = 0; i < KEY_POSITIONS; ++i) {
        const MacroRecord* macro = key_map.macros[static_cast<size_t>(m)][static_cast<size_t>(i)];
        if (key_map.commands[static_cast<size_t>(m)][static_cast<size_t>(i)] != cmd::Macro || !macro ||
            macro->count <= 0)
          continue;
        const Stroke key = make_key(m, i);
        out += written_key(key) + " Macro";
        write_body(out, *macro, key);
      }
  }
  in_order(context.pseudo_macros(), [&](const KeyNode* node) {
    out += "PseudoMacro " + pair_text(node->key);
    write_body(out, *node->macro, 0);
  });
  in_order(context.two_keys(), [&](const KeyNode* node) {
    // A sequence whose first key was bound to something else since can no longer be typed,
    // and reading the file back could not bind it: it is left out.
    if (command_of(first_key(node->key)) != cmd::TwoCharKey) return;
    out += written_key(node->key) + " Macro";
    write_body(out, *node->macro, node->key);
  });
  return out;
}

}  // namespace

std::string macro_file_text(KeyContext& context, bool global, const char* language, const std::string& date) {
  std::string out;
  if (global)
    out = "; WYR global " + date + "\n\n";
  else
    out = std::string("; WYR \"") + (language ? language : "") + "\" " + date + "\n\n";
  return out + macro_entries(context, global);
}

int save_macro_command(WindowRecord* w, cmd::CommandId) {
  KeyContext& context = macro_context();
  const bool global = &context == &key_map.global;
  // A language's macros go by default to a file named after the language; either in the
  // configuration home.
  const SyntaxLanguage* language = !global && w->file_info ? w->file_info->syntax : nullptr;
  const char* language_name = language ? language->name.c_str() : nullptr;
  if (macro_entries(context, global).empty()) {
    // A file of nothing but its header would look as if the recorded macros were lost.
    const std::string none = global ? std::string("No global macros to save")
                                    : "No " + std::string(language_name ? language_name : "") +
                                          " macros to save; the global ones are saved from a window without colours";
    if (show_warning(WARN_WARNING, disp.message_line, none) == key::Esc) return -1;
    if (!ask_yes("Write a macro file without macros?")) return -1;
  }
  const std::string offered =
      std::string(state.home_dir) + (language ? language->name.substr(0, 8) : std::string("global")) + ".wym";
  char buffer[PATH_LEN + 1];
  std::snprintf(buffer, sizeof buffer, "%s", offered.c_str());
  const int n = prompt_line("Name for macro file name: ", disp.message_line, buffer, sizeof buffer,
                            history(History::Files));
  if (n <= 0) return -1;
  const std::string name = buffer;
  const int kind = kind_of(name.c_str());
  if (kind == ATTR_DIRECTORY) return -1;
  if (kind != -1) {
    if (!ask_yes("Overwrite existing file?")) return -1;
    if (write_protect_check(name.c_str(), disp.message_line) != 0) return -1;
  }
  const std::string text = macro_file_text(context, global, language_name, macro_file_date());
  // The configuration home need not exist yet: it is made for the first file put there.
  const std::string home = state.home_dir;
  if (!home.empty() && full_path(name).compare(0, home.size(), home) == 0) make_dirs(home);
  if (write_whole_file(name, text) != 0) {
    complain("cannot write to '" + name + "': " + std::strerror(errno));
    return -1;
  }
  return 0;
}

int load_macro_command(WindowRecord* w, cmd::CommandId) {
  const std::string offered = std::string(state.home_dir) + "*.wym";
  char buffer[PATH_LEN + 1];
  std::snprintf(buffer, sizeof buffer, "%s", offered.c_str());
  const int n = prompt_line("Search path or file name for macro file : ", disp.message_line, buffer,
                            sizeof buffer, history(History::Files));
  if (n <= 0) return -1;
  std::string name = buffer;
  std::string note;
  if (needs_expansion(name.c_str())) {
    if (load_hooks.pick_file) {
      std::string picked;
      if (load_hooks.pick_file(name.c_str(), &picked) != 0) return -1;
      name = picked;
    } else {
      // Until the directory list can offer the matches, the first one is taken.
      FileList* matches = expand_pattern(name.c_str());
      if (!matches) {
        complain("File '" + name + "' not found or error loading file");
        return -1;
      }
      note = "Loaded the first match of '" + name + "': " + matches->name;
      name = matches->name;
      free_file_list(matches);
    }
  }
  if (kind_of(name.c_str()) == -1 || kind_of(name.c_str()) == ATTR_DIRECTORY) {
    complain("File '" + name + "' not found or error loading file");
    return -1;
  }
  KeyContext& context = macro_context();
  const int r = read_macro_file(name.c_str(), w, &context == &key_map.global ? nullptr : &context);
  if (!note.empty()) show_message(shorten(note, disp.ncols - 1, KEEP_BOTH), disp.message_line);
  return r;
}

}  // namespace wyr
