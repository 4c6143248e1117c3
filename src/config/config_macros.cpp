// Macro definitions in configuration files, macro files and keystroke files: the body of a
// macro element by element, where a definition ends, and the binding it gets then.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <new>
#include <string>

#include "config/config_reader.h"
#include "config/keymap.h"
#include "config/macro_record.h"
#include "core/command_names.h"
#include "platform/cp437.h"
#include "text/load.h"

namespace wyr::config {

namespace {

// The definition being read.
struct Build {
  MacroTarget target{};
  std::vector<Stroke> strokes;
  int room = 0;             // strokes it can still take
  bool full_shown = false;  // "No more room in macro buffer" was shown
  int8_t insert = 1, smart_tabs = 1, indent = 1;
  uint16_t flags = 0;
};
Build build;

// Mode and flag words: values below 0x100 set a mode, 0x100 | flags set flags.
enum : int { OVERWRITE = 1, INSERT, FIXED_TABS, SMART_TABS, NO_INDENT, INDENT };
constexpr int FLAG = 0x100;
constexpr std::array<Word, 15> mode_words = {{
    {"FixedTabs", FIXED_TABS},
    {"Indent", INDENT},
    {"Insert", INSERT},
    {"NeedBlock", FLAG | MACRO_NEED_BLOCK},
    {"NeedBox", FLAG | MACRO_NEED_BOX},
    {"NeedLine", FLAG | MACRO_NEED_LINE},
    {"NeedStream", FLAG | MACRO_NEED_STREAM},
    {"NoIndent", NO_INDENT},
    {"NoWarn", FLAG | MACRO_NO_WARN},
    {"NoWrap", FLAG | MACRO_NO_WRAP},
    {"Overwrite", OVERWRITE},
    {"SmartTabs", SMART_TABS},
    {"UsesBlock", FLAG | MACRO_USES_BLOCK},
    {"UsesDialog", FLAG | MACRO_USES_DIALOG},
    {"Wrap", FLAG | MACRO_WRAP},
}};
static_assert(sorted(mode_words));

// What one element of a body did.
enum class Element { Nothing, Stroke, End };

void begin(const MacroTarget& target) {
  build = Build{};
  build.target = target;
  // The room is halved until it can be had.
  for (int room = MACRO_MAX_STROKES; room > 0; room /= 2) {
    try {
      build.strokes.reserve(static_cast<size_t>(room));
      build.room = room;
      break;
    } catch (const std::bad_alloc&) {
    }
  }
}

void append(Stroke s) {
  if (build.room <= 0) {
    if (!build.full_shown) error("No more room in macro buffer");
    build.full_shown = true;
    return;
  }
  build.strokes.push_back(s);
  --build.room;
}

// The command of a backslash escape in a quoted string, or -1.
int escape_command(char c) {
  switch (c) {
    case 'n': return cmd::Rturn;
    case 't': return cmd::Tab;
    case 'b': return cmd::BackSpace;
    case 'l': return cmd::CharLeft;
    case 'r': return cmd::CharRight;
    case 'p': return cmd::PseudoMacro;
    case '0': return cmd::MacroMark;
    case '1': return cmd::SetMark1;
    case '2': return cmd::SetMark2;
    case '3': return cmd::SetMark3;
    default: return -1;
  }
}

// A character written \u{hex} at text[i] (the backslash): its code point, the length of the
// escape in *n. -1 when there is none there (or it names no character).
long unicode_escape(const std::string& text, size_t i, size_t* n) {
  if (text.compare(i, 3, "\\u{") != 0) return -1;
  const char* digits = text.data() + i + 3;
  const char* end = text.data() + text.size();
  unsigned long cp = 0;
  const auto [stop, error] = std::from_chars(digits, std::min(end, digits + 6), cp, 16);
  if (error != std::errc{} || stop == digits || stop == end || *stop != '}') return -1;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  *n = static_cast<size_t>(stop + 1 - (text.data() + i));
  return static_cast<long>(cp);
}

void append_string(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      if (text[i + 1] == '\\') {
        append('\\');
        ++i;
        continue;
      }
      size_t n = 0;
      const long cp = unicode_escape(text, i, &n);
      if (cp >= 0) {  // the stroke the keyboard gives for the character
        const int byte = cp < 0x80 ? static_cast<int>(cp) : unicode_to_cp437(static_cast<char32_t>(cp));
        append(byte >= 0 ? static_cast<Stroke>(byte) : text_stroke(static_cast<char32_t>(cp)));
        i += n - 1;
        continue;
      }
      const int id = escape_command(text[i + 1]);
      if (id >= 0) {
        append(command_stroke(id));
        ++i;
        continue;
      }
    }
    append(static_cast<unsigned char>(c));
  }
}

// The stroke with which the macro plays itself again from its start.
void append_self() {
  const MacroTarget& t = build.target;
  if (t.pseudo) {
    append((t.key >> 8) & 0xFF);
    append(t.key & 0xFF);
    append(command_stroke(cmd::PseudoMacro));
  } else {
    append(t.key);
  }
}

bool is_two_char_key(Stroke key) {
  return is_named_key(key) &&
         key_map.commands[static_cast<size_t>(modifier_index(key))][static_cast<size_t>(key_index(key))] ==
             cmd::TwoCharKey;
}

// A two-key sequence in a body: the command it is bound to now, else the sequence itself.
Stroke sequence_stroke(Stroke sequence) {
  KeyNode* node = nullptr;
  if (build.target.context) node = find_node(build.target.context->two_keys(), sequence);
  if (!node || !node->command) node = find_node(key_map.global.two_keys(), sequence);
  if (node && node->command && node->command != cmd::Macro) return command_stroke(node->command);
  return sequence;
}

void set_mode(int value) {
  switch (value) {
    case OVERWRITE: build.insert = 0; break;
    case INSERT: build.insert = 1; break;
    case FIXED_TABS: build.smart_tabs = 0; break;
    case SMART_TABS: build.smart_tabs = 1; break;
    case NO_INDENT: build.indent = 0; break;
    case INDENT: build.indent = 1; break;
    default: build.flags |= static_cast<uint16_t>(value & ~FLAG); break;
  }
}

// One element at tokens[*i]; a two-key sequence takes the next token too.
Element element(const std::vector<ConfigToken>& tokens, size_t* i) {
  const ConfigToken& t = tokens[*i];
  if (t.quoted) {
    append_string(t.text);
    return Element::Stroke;
  }
  const int id = find_command(t.text);
  if (id >= 0) {
    switch (id) {
      case cmd::Macro:
        append_self();
        return Element::End;
      case cmd::RecordMacro:
        return Element::End;
      case cmd::SaveMacro:
      case cmd::LoadMacro:
      case cmd::ClearAllMacros:
        return Element::Nothing;
      default:
        append(command_stroke(id));
        return Element::Stroke;
    }
  }
  const int key = parse_key_name(t.text);
  if (key >= 0) {
    if (!is_two_char_key(key)) {
      append(key);
      return Element::Stroke;
    }
    if (*i + 1 >= tokens.size()) {
      error("Second key of two-key missing");
      return Element::Nothing;
    }
    const ConfigToken& second = tokens[++*i];
    const int key2 = second.quoted ? -1 : parse_key_name(second.text);
    if (key2 < 0) {
      error("Unrecognized key");
      return Element::Nothing;
    }
    append(sequence_stroke(two_key(key, key2)));
    return Element::Stroke;
  }
  const int mode = find_word(mode_words, t.text);
  if (mode >= 0) {
    set_mode(mode);
    return Element::Nothing;
  }
  error("Unrecognized key or function");
  return Element::Nothing;
}

// The definition ends: the macro is bound. A definition without strokes binds nothing, so the
// key keeps what it had.
void finish() {
  reader.in_macro = false;
  if (build.strokes.empty()) return;
  MacroRecord* m = new_macro();
  if (!m || set_macro_strokes(m, build.strokes.data(), static_cast<int>(build.strokes.size())) != 0) {
    free_macro(m);
    error("Out of memory");
    return;
  }
  m->insert = build.insert;
  m->smart_tabs = build.smart_tabs;
  m->indent = build.indent;
  m->flags = build.flags;
  const MacroTarget& t = build.target;
  if (t.pseudo || is_two_key(t.key)) {
    KeyNode* node = bind_sequence(t.context ? *t.context : key_map.global, t.key, cmd::Macro);
    if (!node) {
      free_macro(m);
      error("Out of memory");
      return;
    }
    node->macro = m;
  } else if (bind_key_macro(t.key, m) != 0) {
    free_macro(m);
  }
  build.strokes = {};
}

// The rest of the line as body; true when the definition ended on it.
bool body_line(const std::vector<ConfigToken>& tokens, size_t first, bool* adds) {
  for (size_t i = first; i < tokens.size(); ++i) {
    if (reader.keystroke && reader.failed) return true;
    const Element e = element(tokens, &i);
    if (e == Element::End) return true;
    if (e == Element::Stroke) *adds = true;
  }
  return false;
}

}  // namespace

void start_macro(const MacroTarget& target, const std::vector<ConfigToken>& tokens, size_t first) {
  begin(target);
  bool adds = false;
  const bool ended = body_line(tokens, first, &adds);
  // A first line that holds a string or a stroke is the whole definition.
  if (ended || adds)
    finish();
  else
    reader.in_macro = true;
}

void macro_line(const std::vector<ConfigToken>& tokens) {
  bool adds = false;
  if (body_line(tokens, 0, &adds)) finish();
}

void finish_macro_at_end() {
  if (reader.in_macro) finish();
}

}  // namespace wyr::config

namespace wyr {

using namespace config;

int load_keystroke_file(const char* name, int32_t key) {
  std::FILE* f = std::fopen(name, "rb");
  if (!f) {
    if (load_hooks.show_message)
      load_hooks.show_message((std::string("File '") + name + "' not found or error loading file").c_str());
    return -1;
  }
  const Reader saved = reader;
  reader = Reader{};
  reader.keystroke = true;
  bind_key(key, 0);  // an earlier file's macro goes, even when this one defines none
  begin({key, &key_map.global, false});
  reader.in_macro = true;
  std::string line;
  reader.line = 1;
  bool more = true;
  while (more && reader.in_macro && !reader.failed) {
    line.clear();
    int c;
    while ((c = std::getc(f)) != EOF && c != '\n') line += static_cast<char>(c);
    if (c == EOF) {
      more = false;
      if (line.empty()) break;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<ConfigToken> tokens;
    if (tokenize(line, &tokens)) macro_line(tokens);
    ++reader.line;
  }
  std::fclose(f);
  const bool failed = reader.failed;
  if (failed)
    reader.in_macro = false;
  else
    finish_macro_at_end();  // the final RecordMacro
  build = Build{};
  reader = saved;
  return failed ? -1 : 0;
}

void free_keystroke_macro(int32_t key) { bind_key(key, 0); }

}  // namespace wyr
