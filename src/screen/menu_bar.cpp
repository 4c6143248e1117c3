// The menu bar: the built-in menus, the key labels beside their items, which items can be chosen
// now, and the PullDown command that runs the bar and then the picked binding.
#include <algorithm>
#include <cstring>
#include <list>
#include <memory>

#include "config/colours.h"
#include "config/config_reader.h"
#include "config/keymap.h"
#include "screen/console.h"
#include "screen/menu.h"
#include "core/command_ids.h"
#include "core/command_names.h"
#include "core/dispatch.h"
#include "core/state.h"

namespace wyr {

// Every hook starts null, and each use below checks its hook first.
MenuHooks menu_hooks;

namespace menus {

// One menu's rows (the two border rows included) and its record, which points into them.
struct Body {
  // rec.items points into this vector, so any insert or erase can move the rows. bind must follow
  // before rec is used again.
  std::vector<MenuEntry> items;
  MenuRecord rec{};
  // The rows as they are now; call after changing `items`.
  void bind() {
    rec.items = items.data();
    rec.count = static_cast<int>(items.size());
  }
};

struct Title {
  std::string text;
  // Held through a pointer so the Body and its record stay at one address when the bar vector
  // grows or has menus erased from it.
  std::unique_ptr<Body> menu;
  int col = 0;  // where the title starts on the bar (build_menus)
};

// Everything the menus are made of. Texts given by the configuration are kept in `texts`
// (a list: the item texts point into it).
// A menu made from a language's lines, kept for as long as it has as many lines.
struct Built {
  // The menu is looked up again by this pointer together with the number of lines; a different
  // count builds it afresh.
  const void* owner;
  size_t lines;
  std::unique_ptr<Body> body;
};

struct Store {
  std::vector<Title> bar;
  std::vector<Built> language_menus;
  // A std::list keeps its elements in place, so the popout pointers of MENU_POPOUT items and the
  // text pointers of items stay valid as more are added.
  std::list<Body> popouts;
  std::list<std::string> texts;
  int user = -1;     // the user menu's index, or -1
  int last = 0;      // the bar menu opened last
  // Whether the defaults were built; ensure_menus and build_menus build them while it is false.
  bool made = false;
};
Store store;

}  // namespace menus

namespace {

using menus::Body;
using menus::store;

// Set only while pull_down_command runs the bar; menu_running reports it.
bool running = false;

// The built-in menus, as one list: a title row starts a menu, a separator may carry a title,
// and a pop-out's items follow its row up to the end mark.
constexpr int32_t TITLE = -10, SEPARATOR = -11, POPOUT = -12, POPOUT_END = -13;
struct Default {
  const char* text;
  int32_t command;
};
using namespace cmd;
// The bar menu that ends with the user's own entries and the language menu.
constexpr const char* kUserTitle = "User";

// make_defaults reads this table in order. A TITLE row opens a new bar menu. POPOUT adds a pop-out
// item and sends the following rows into that pop-out until POPOUT_END. A SEPARATOR with a text
// becomes a line with that text centred on it. Any other value is a command id, turned into a
// command stroke.
constexpr Default kDefaults[] = {
    {"File", TITLE},
    {"Directory", DirList}, {"Load", EditFile}, {"Load Next", EditNextFile}, {"File Find", DefineGrep},
    {"Next File", RepeatGrep}, {"Scratch", ScratchWindow}, {"Save", Save}, {"Save as", SaveAs},
    {"Save & Close", File}, {"Close", Quit}, {"File attr", FileAttributes},
    {"Special", POPOUT},
    {"Save all", SaveAll}, {"Save to", SaveTo}, {"Save untouched", SaveUntouched}, {"Revert", Revert},
    {"Insert File", InsertFile}, {"Write Block", BlockToFile}, {"Print", PrintBlock},
    {nullptr, POPOUT_END},
    {nullptr, SEPARATOR},
    {"Select Language", SyntaxSelect}, {"Read Config", ReadConfig}, {"Status", Status},
    {"Statistics", Statistics}, {"Set directory", SetDirectory},
    {nullptr, SEPARATOR},
    {"Save Workspace", SaveWorkspace}, {"Exit", QuitAll}, {"Save and Exit", FileAll},

    {"Search", TITLE},
    {"Search", DefineSearch}, {"Repeat", RepeatSearch}, {"Replace", ReplaceString},
    {nullptr, SEPARATOR},
    {"Find forward", FindForward}, {"Find backward", FindBackward}, {"Repeat >", RepeatFindForward},
    {"Repeat <", RepeatFindBackward}, {"ISearch >", ISearchForward}, {"ISearch <", ISearchBackward},
    {nullptr, SEPARATOR},
    {"Regx forward", RegXForward}, {"Regx backward", RegXBackward}, {"Repeat >", RepeatRegXForward},
    {"Repeat <", RepeatRegXBackward},
    {nullptr, SEPARATOR},
    {"Toggle Case", ToggleSearchCase},
    {nullptr, SEPARATOR},
    {"Begin Diff", DefineDiff}, {"Next Diff", RepeatDiff},

    {"Block", TITLE},
    {"Copy", CopyBlock}, {"Kopy", KopyBlock}, {"Delete", DeleteBlock}, {"Move", MoveBlock},
    {"Overlay", OverlayBlock}, {"Swap", SwapBlock}, {"Sort", SortBoxBlock},
    {"Comment", POPOUT},
    {"Block", BlockBlockComment}, {"Line", BlockLineComment}, {"Remove", BlockUnComment},
    {nullptr, POPOUT_END},
    {"Conversions", POPOUT},
    {"Upper Case", BlockUpperCase}, {"Lower Case", BlockLowerCase}, {"Invert Case", BlockInvertCase},
    {"Capitalise", BlockCapitalise}, {nullptr, SEPARATOR}, {"Strip hi bit", BlockStripHiBit}, {"Rot13", BlockRot13},
    {"Fix UUE prob", BlockFixUUE},
    {nullptr, POPOUT_END},
    {"Move Mark", MoveMark},
    {"Line only", SEPARATOR},
    {"Expand Tabs", BlockExpandTabs}, {"Compress Tab", BlockCompressTabs}, {"Indent Tabs", BlockIndentTabs},
    {"Trim Trail", BlockTrimTrailing}, {"E-mail '>'", BlockEmailReply},
    {"Box only", SEPARATOR},
    {"Border", POPOUT},
    {"Standard", BorderBlock}, {"Enhanced", BorderBlockEx},
    {nullptr, POPOUT_END},
    {"Fill", POPOUT},
    {"Character", FillBlock}, {"Down", FillBlockDown}, {"Pattern", FillBlockPattern},
    {nullptr, POPOUT_END},
    {"Number", NumberBlock}, {"Sum", SumBlock},

    {"Toggles", TITLE},
    {"Indent", ToggleIndent}, {"Word wrap", ToggleWordWrap}, {"Trim trailing", ToggleTrailing},
    {nullptr, SEPARATOR},
    {"EOL display", ToggleEol}, {"Ruler", ToggleRuler}, {"Line numbers", ToggleLineNumbers},
    {"Cursor cross", ToggleCursorCross},
    {nullptr, SEPARATOR},
    {"Cursor direction", ChangeCurDir}, {"Graphic chars", ToggleGraphicChars}, {"Drawing", ToggleDraw},
    {nullptr, SEPARATOR},
    {"Read only", ToggleReadOnly}, {"Line ending", ToggleCRLF}, {"Control Z", ToggleZ},
    {"Cur. directory", ToggleCWD},
    {nullptr, SEPARATOR},
    {"Syntax highlight", ToggleSyntax}, {"Break point", SetBreakPoint},

    {"Other", TITLE},
    {"Date Stamp", DateTimeStamp}, {"Stamp Format", StampFormat}, {"Character set", CharacterSet},
    {"Popup Ruler", PopupRuler},
    {"Line", SEPARATOR},
    {"Add", AddLine}, {"Split", SplitLine}, {"Join", JoinLine}, {"Duplicate", DuplicateLine},
    {"Delete", DeleteLine}, {"Delete end", DelEndOfLine}, {"Delete begin", DelBegOfLine},
    {"Erase begin", EraseBegOfLine}, {"Retrieve", RetrieveLine},
    {"Macro", SEPARATOR},
    {"Record/Stop", RecordMacro}, {"Pseudo-macro", PseudoMacro}, {"Repeat", Repeat},
    {"File", POPOUT},
    {"Load", LoadMacro}, {"Save", SaveMacro}, {"Clear", ClearAllMacros},
    {nullptr, POPOUT_END},
    {nullptr, SEPARATOR},
    {"Shell", Shell}, {"Execute", Execute}, {"User Screen", UserScreen},

    {"Word", TITLE},
    {"Format Paragraph", FormatParagraph}, {"Format forward", FormatText}, {"Margins", SetMargins},
    {"Justify", SEPARATOR},
    {"Left", LeftJustify}, {"Right", RightJustify}, {"Center", CenterJustify},
    {"Block Justify", SEPARATOR},
    {"Left", BlockLeftJustify}, {"Right", BlockRightJustify}, {"Center", BlockCenterJustify},
    {nullptr, SEPARATOR},
    {"Tabs", POPOUT},
    {"Set tabs", SetTabs}, {"Smart tabs", ToggleSmartTabs}, {"Inflate tabs", ToggleTabInflate},
    {"Dynamic size", DynamicTabSize},
    {nullptr, POPOUT_END},
    {"Indentation", POPOUT},
    {"Indent spaces", BlockIndentN}, {"Undent spaces", BlockUndentN}, {"Indent", BlockIndent},
    {"Undent", BlockUndent},
    {nullptr, POPOUT_END},

    {"Move", TITLE},
    {"Top of File", TopOfFile}, {"End of File", EndOfFile}, {"Top line", TopOfScreen},
    {"Center line", CenterWindow}, {"Bottom line", BotOfScreen}, {"Line to top", TopLine},
    {"Line to center", CenterLine}, {"Line to bottom", BottomLine}, {"Window left", ScreenLeft},
    {"Window right", ScreenRight}, {"Half window up", HalfScreenUp}, {"Half window down", HalfScreenDown},
    {"Half window left", HalfScreenLeft}, {"Half window right", HalfScreenRight},
    {nullptr, SEPARATOR},
    {"Goto Position", JumpToPosition}, {"Next Dirty Line", NextDirtyLine}, {"Prev Dirty Line", PrevDirtyLine},
    {"Next Browse", NextBrowse}, {"Prev Browse", PrevBrowse},
    {nullptr, SEPARATOR},
    {"Cursor sync", ToggleSync},

    {"Window", TITLE},
    {"Split horizontal", SplitHorizontal}, {"Split vertical", SplitVertical},
    {"Split half horiz.", SplitHalfHorizontal}, {"Split half vert.", SplitHalfVertical},
    {"Make horizontal", MakeHorizontal}, {"Make vertical", MakeVertical},
    {"Make half horiz.", MakeHalfHorizontal}, {"Make half vert.", MakeHalfVertical},
    {"Balance horiz.", BalanceHorizontal}, {"Balance vert.", BalanceVertical}, {"Size", SizeWindow},
    {"Zoom", ZoomWindow}, {"Close", CloseWindow},
    {nullptr, SEPARATOR},
    {"Next", NextWindow}, {"Previous", PreviousWindow}, {"Next Hidden", NextHiddenWindow},
    {"Prev Hidden", PrevHiddenWindow}, {"Goto", GotoWindow},
    {nullptr, SEPARATOR},
    {"Title", TitleWindow}, {"Redraw Screen", RedrawScreen},

    {kUserTitle, TITLE},

    {"Help", TITLE},
    {"Context Help", ContextHelp}, {"Help Screen", Help},
    {nullptr, SEPARATOR},
    {"About", About},
};

const char* keep_text(std::string_view text) {
  if (text.empty()) return nullptr;  // a text starting with a zero byte would skip it
  store.texts.emplace_back(text);
  return store.texts.back().c_str();
}

// The disabled flag starts at 0, and the row text stays empty until build_menu fills it.
MenuEntry entry(const char* text, int32_t binding, MenuRecord* popout = nullptr) {
  return MenuEntry{text, binding, popout, 0, {}};
}

// Leave the body its two border rows only.
void clear_rows(Body* b) {
  // The bottom border is a MENU_LINE row like a separator; only its place as the last row tells it
  // apart.
  b->items = {entry(nullptr, MENU_TOP), entry(nullptr, MENU_LINE)};
  b->bind();
}

// A body with its two border rows.
std::unique_ptr<Body> empty_body() {
  auto b = std::make_unique<Body>();
  clear_rows(b.get());
  return b;
}

// The new Body lives in store.popouts until the store is reset, so the item that opens it can
// point at its rec.
Body* new_popout() {
  store.popouts.emplace_back();
  Body* p = &store.popouts.back();
  clear_rows(p);
  return p;
}

// Insert a row before the bottom border (or before `at` when given).
void add_row(Body* b, const MenuEntry& e, int at = -1) {
  // end() - 1 is the bottom border, so a row added without `at` goes just above it. With `at`, the
  // row takes that index and the rows from there move down.
  const auto where = at < 0 ? b->items.end() - 1 : b->items.begin() + at;
  b->items.insert(where, e);
  b->bind();
}

// The user menu's fixed ending: a separator and the "Language" pop-out.
constexpr const char* kLanguage = "\0Language";
// Compared by pointer, not by text, so only the entry made from kLanguage counts and a configured
// item reading Language does not. The leading zero byte makes the shown text start at the second
// byte.
bool is_language_item(const MenuEntry& e) { return e.binding == MENU_POPOUT && e.text == kLanguage; }

// Rows of the user menu before its fixed ending.
int user_end(const Body* b) {
  // Returns the index of the separator just before the Language item. User items are then rows 1
  // to result - 1, and inserting at the result puts a row before the ending. Example: top, A, B,
  // separator, Language, bottom gives 3. Without the ending, the result is the bottom border's
  // index.
  const int n = static_cast<int>(b->items.size());
  for (int i = 1; i < n - 1; ++i)
    if (is_language_item(b->items[static_cast<size_t>(i)])) return i - 1;
  return n - 1;
}

void add_user_ending(Body* b) {
  // The ending is added only when no Language item is found, so repeated calls leave a single
  // ending.
  if (user_end(b) != static_cast<int>(b->items.size()) - 1) return;
  add_row(b, entry(nullptr, MENU_LINE));
  add_row(b, entry(kLanguage, MENU_POPOUT));
}

void make_defaults() {
  // The language menus are taken out before the store is replaced and then put back, so they
  // survive the return to the built-in menus. Everything else starts empty.
  std::vector<menus::Built> kept = std::move(store.language_menus);
  store = menus::Store{};
  store.language_menus = std::move(kept);
  Body* menu = nullptr;
  Body* pop = nullptr;
  for (const Default& d : kDefaults) {
    switch (d.command) {
      case TITLE:
        store.bar.push_back({d.text, empty_body(), 0});
        menu = store.bar.back().menu.get();
        if (std::strcmp(d.text, kUserTitle) == 0) store.user = static_cast<int>(store.bar.size()) - 1;
        break;
      case POPOUT:
        pop = new_popout();
        add_row(menu, entry(d.text, MENU_POPOUT, &pop->rec));
        break;
      case POPOUT_END:
        pop = nullptr;
        break;
      case SEPARATOR:
        // Separators and items go to the open pop-out if there is one, otherwise to the current
        // bar menu. The table starts with a TITLE, so `menu` is set before it is used.
        add_row(pop ? pop : menu, entry(d.text, MENU_LINE));
        break;
      default:
        add_row(pop ? pop : menu, entry(d.text, command_stroke(d.command)));
        break;
    }
  }
  // The table holds a kUserTitle row, so store.user is set by now. The user menu starts with a "
  // <Empty>" label row (a zero byte, then a blank) ahead of its ending.
  Body* user = store.bar[static_cast<size_t>(store.user)].menu.get();
  add_row(user, entry("\0 <Empty>", MENU_LINE));
  add_user_ending(user);
  store.made = true;
}

void ensure_menus() {
  // The functions that read the bar call this first, so the defaults exist on first use.
  if (!store.made) {
    make_defaults();
    build_menus();
  }
}

// A pseudo-macro pair is two characters above 0x20 packed as first << 8 | second, as parse_binding
// makes it; for example "ab" gives 0x6162. The lower limit of 0x2100 makes the first byte at least
// 0x21.
bool is_pair(int32_t b) { return b >= 0x2100 && b <= 0xFFFF && !is_command_stroke(b) && (b & 0xFF) > 0x20; }

std::string key_label_text(Stroke key) {
  // A key without a name gives an empty label. Modifier names come first, in the order Shift,
  // Ctrl, Alt.
  if (!is_named_key(key)) return {};
  std::string s;
  if (key & KEY_SHIFT) s += key_label(LABEL_SHIFT);
  if (key & KEY_CTRL) s += key_label(LABEL_CTRL);
  if (key & KEY_ALT) s += key_label(LABEL_ALT);
  s += key_label(key_index(key));
  return s;
}

// The command an item runs; -1 for none.
int item_command(int32_t binding) {
  // 0 (MENU_POPOUT) and the negative border and line values run no command.
  if (binding <= 0) return -1;
  if (is_pair(binding)) return cmd::PseudoMacro;
  if (is_command_stroke(binding)) return binding & 0xFFF;
  // key_map.current_macro is saved around lookup_key and put back, so asking which command a key
  // runs leaves the current macro as it was.
  MacroRecord* keep = key_map.current_macro;
  const int c = lookup_key(binding);
  key_map.current_macro = keep;
  return c;
}

// True when the command's flags accept the marked block's kind; box, line and stream blocks each
// need their own flag.
bool block_kind_accepted(uint8_t flags, int kind) {
  return (kind == BLOCK_BOX && (flags & CF_BOX)) || (kind == BLOCK_LINE && (flags & CF_LINE)) ||
         (kind == BLOCK_STREAM && (flags & CF_STREAM));
}

// The bar's layout on a screen of ncols columns: where each title starts.
void place_titles() {
  const int n = static_cast<int>(store.bar.size());
  if (n == 0) return;
  int total = 0;
  for (const auto& t : store.bar) total += static_cast<int>(t.text.size());
  // Spreads the spare width over the n - 1 gaps, 1 to 6 columns each, and centres the rest with a
  // left margin of at most 6. Example: 80 columns and 10 titles totalling 55 characters give a gap
  // of (80-55-2)/9 = 2 and a first column of (80-55-18-2)/2 = 2.
  const int gap = n == 1 ? 0 : std::clamp((disp.ncols - total - 2) / (n - 1), 1, 6);
  int col = std::clamp((disp.ncols - total - (n - 1) * gap - 2) / 2, 0, 6);
  for (auto& t : store.bar) {
    t.col = col;
    col += static_cast<int>(t.text.size()) + gap;
  }
}

int title_at(int col) {
  for (size_t i = 0; i < store.bar.size(); ++i) {
    const auto& t = store.bar[i];
    // A title also owns one column on each side of its text. With gaps of one column, neighbours
    // share a column and the lower index wins.
    if (col >= t.col - 1 && col <= t.col + static_cast<int>(t.text.size())) return static_cast<int>(i);
  }
  return -1;
}

void draw_bar(int open) {
  // Row 0 is cleared in the header colour first. Each title is then drawn, the open one in the
  // selected colour, clipped at the screen's right edge.
  fill(' ', disp.ncols, 0, 0, colour_of(Colour::MenuHeader));
  for (size_t i = 0; i < store.bar.size(); ++i) {
    const auto& t = store.bar[i];
    put_text(t.text, 0, t.col, colour_of(static_cast<int>(i) == open ? Colour::MenuSelected : Colour::MenuHeader),
             disp.ncols - t.col);
  }
}

void unprepare_all() {
  // Each bar menu and pop-out then computes its disabled flags afresh when it is next opened.
  for (auto& t : store.bar) t.menu->rec.prepared = 0;
  for (Body& p : store.popouts) p.rec.prepared = 0;
}

}  // namespace

std::string binding_label(int32_t binding) {
  // The pop-out mark is the single byte 0x10; every other negative value has no label.
  if (binding == MENU_POPOUT) return std::string(1, '\x10');
  if (binding < 0) return {};
  // A pair shows as its two characters.
  if (is_pair(binding)) return std::string{static_cast<char>(binding >> 8), static_cast<char>(binding & 0xFF)};
  if (is_command_stroke(binding)) {
    // A command with no key has no label: 0 would read as the pop-out mark.
    const Stroke key = find_key_for_command(binding & 0xFFF);
    return key == 0 ? std::string{} : binding_label(key);
  }
  // Both key labels are joined with a blank, or whichever one is not empty is given alone.
  if (is_two_key(binding)) {
    const std::string a = key_label_text(first_key(binding)), b = key_label_text(second_key(binding));
    return a.empty() || b.empty() ? a + b : a + " " + b;
  }
  return key_label_text(binding);
}

void build_menus() {
  // Builds the defaults directly rather than through ensure_menus, which itself calls back here.
  // Every bar menu and pop-out is rebound first, since the configuration may have changed their
  // rows. Menus from language lines are built in menu_from_lines instead.
  if (!store.made) make_defaults();
  for (auto& t : store.bar) {
    t.menu->bind();
    build_menu(&t.menu->rec, binding_label);
  }
  for (Body& p : store.popouts) {
    p.bind();
    build_menu(&p.rec, binding_label);
  }
  // Keeps the remembered menu inside the bar; an empty bar gives 0.
  store.last = std::clamp(store.last, 0, std::max(0, static_cast<int>(store.bar.size()) - 1));
  place_titles();
}

void prepare_menu(MenuRecord* m) {
  // The current window's file decides the read-only test. The marked block's file, used only while
  // a block is marked, decides the block tests.
  const WindowRecord* w = state.window;
  const FileRecord* f = w ? w->file_info : nullptr;
  const FileRecord* bf = state.marked ? state.marked_file : nullptr;
  for (int i = 0; i < m->count; ++i) {
    MenuEntry& e = m->items[i];
    e.disabled = 0;
    // Border, separator and label rows are never disabled; their flag was reset just above.
    if (e.binding < 0) continue;
    // The Language item's pop-out is asked for at each opening. Without a hook or a language menu,
    // the item is disabled.
    if (is_language_item(e)) {
      e.popout = menu_hooks.language_menu ? menu_hooks.language_menu(w) : nullptr;
      e.disabled = !e.popout;
      continue;
    }
    if (e.binding == MENU_POPOUT) continue;
    const int c = item_command(e.binding);
    const CommandRow* row = command_row(c);
    // A binding whose command has no row stays enabled.
    if (!row) continue;
    const uint8_t flags = row->flags;
    // Commands flagged CF_TEXT are disabled in a read-only file.
    if ((flags & CF_TEXT) && f && f->read_only) {
      e.disabled = 1;
      continue;
    }
    if (flags & CF_BLOCK) {
      // A block command needs a marked block of a kind its flags accept. That block's file must be
      // writable unless the command also carries CF_READ_ONLY.
      const bool usable = bf && block_kind_accepted(flags, bf->block_type) && (!bf->read_only || (flags & CF_READ_ONLY));
      if (!usable) {
        e.disabled = 1;
        continue;
      }
    }
    // The hook is asked last, and only about items the flag tests left enabled.
    if (menu_hooks.command_disabled && menu_hooks.command_disabled(w, c)) e.disabled = 1;
  }
  m->prepared = 1;
}

std::vector<std::string> menu_titles() {
  ensure_menus();
  std::vector<std::string> titles;
  for (const auto& t : store.bar) titles.push_back(t.text);
  return titles;
}

MenuRecord* bar_menu(int index) {
  ensure_menus();
  if (index < 0 || index >= static_cast<int>(store.bar.size())) return nullptr;
  return &store.bar[static_cast<size_t>(index)].menu->rec;
}

int32_t run_menu_bar() {
  ensure_menus();
  // The configuration may have cleared the bar; then nothing opens.
  if (store.bar.empty()) return -1;
  place_titles();
  std::vector<Cell> row0;
  // The bar is drawn over row 0, so the row is saved here and put back at the end.
  save_row(0, row0);
  const int32_t old_pad = disp.pad;
  // disp.pad is set to frame_space while the bar runs and restored before returning.
  disp.pad = disp.frame_space;
  // Every menu computes its disabled flags afresh for this run.
  unprepare_all();
  set_cursor(-1, -1);
  const int n = static_cast<int>(store.bar.size());
  int open = std::clamp(store.last, 0, n - 1);
  // A change of screen size: the bar is laid out again for the new width, under the open box.
  const ScreenOverlay overlay([&] {
    save_row(0, row0);
    place_titles();
    draw_bar(open);
  });
  int32_t result = -1;
  for (;;) {
    // The open menu is remembered on each pass, so the next run of the bar opens where this one
    // ended.
    store.last = open;
    draw_bar(open);
    MenuBarMove move{-1, title_at};
    MenuEnd how = MenuEnd::Abort;
    const auto& t = store.bar[static_cast<size_t>(open)];
    // The box opens on row 1, one column left of its title.
    result = run_menu(&t.menu->rec, 1, std::max(0, t.col - 1), &how, &move);
    // Only Left, Right and Menu keep the loop going. Left and Right wrap round the ends of the
    // bar, and Menu moves to move.to when that is a valid index.
    if (how == MenuEnd::Accept || how == MenuEnd::Abort) break;
    if (how == MenuEnd::Left) open = open == 0 ? n - 1 : open - 1;
    if (how == MenuEnd::Right) open = open == n - 1 ? 0 : open + 1;
    if (how == MenuEnd::Menu && move.to >= 0 && move.to < n) open = move.to;
  }
  restore_row(0, row0);
  disp.pad = old_pad;
  return result;
}

bool menu_running() { return running; }

void reset_menus() {
  // Discards everything, the language menus included; the defaults are built again on next use.
  store = menus::Store{};
  running = false;
}

int pull_down_command(WindowRecord* w, cmd::CommandId) {
  // running is true only while the bar is shown, not while the picked command runs.
  running = true;
  const int32_t binding = run_menu_bar();
  running = false;
  if (binding < 0) return -1;
  // A pair runs as a pseudo-macro through the hook, or gives -1 without one.
  if (is_pair(binding)) return menu_hooks.play_pair ? menu_hooks.play_pair(w, binding) : -1;
  // Otherwise the binding acts as if its key had been typed. It becomes the pressed key, the
  // recorder sees it, a pending Control-Break is dropped and the key's command is dispatched.
  state.key_pressed = binding;
  const auto command = static_cast<cmd::CommandId>(lookup_key(binding));
  if (menu_hooks.record) menu_hooks.record(binding, command);
  state.control_break = 0;
  return dispatch_command(w, command);
}

// ---- Menus from the configuration ----

namespace {

namespace config_menus {
Body* current = nullptr;      // the menu that Item lines fill
Body* popout = nullptr;       // the pop-out that PopItem lines fill
bool placement_shown = false; // "Menu item not in a menu" was shown
bool replaced_last = false;   // the last UserMenu line changed an item that existed
}  // namespace config_menus

// Menus built from a language's lines are read when they open: their errors are not reported.
bool quiet = false;
// Errors go to the configuration reader unless quiet is set, as it is while menu_from_lines reads
// a language's lines.
void report(std::string_view text) {
  if (!quiet) config::error(text);
}

int find_title(std::string_view name) {
  // Titles match as keywords through compare_keywords; the first match wins.
  for (size_t i = 0; i < store.bar.size(); ++i)
    if (compare_keywords(store.bar[i].text, name) == 0) return static_cast<int>(i);
  return -1;
}

// The menu of that name, made in the first free place when there is none; null when all are
// in use.
Body* menu_named(std::string_view name, int* index) {
  int i = find_title(name);
  if (i < 0) {
    // A new title goes at the end of the bar, and only while fewer than MENU_BAR_MAX menus exist.
    if (static_cast<int>(store.bar.size()) >= MENU_BAR_MAX) return nullptr;
    store.bar.push_back({std::string(name), empty_body(), 0});
    i = static_cast<int>(store.bar.size()) - 1;
  }
  if (index) *index = i;
  return store.bar[static_cast<size_t>(i)].menu.get();
}

// A binding as written: a key (a two-key first key takes the next word too), a command name or a
// pseudo-macro pair. -1 (reported) when it is none of them.
int32_t parse_binding(const std::vector<ConfigToken>& t, size_t at) {
  const ConfigToken& b = t[at];
  // A quoted word skips the key and command look-ups, so it can only be a pair.
  if (!b.quoted) {
    const int key = parse_key_name(b.text);
    if (key > 0) {
      // A key bound to TwoCharKey takes the next word as its second key; any other key is a
      // binding by itself.
      if (lookup_key(key) != cmd::TwoCharKey) return key;
      if (at + 1 >= t.size()) {
        report("Second key of two-key missing");
        return -1;
      }
      const int second = parse_key_name(t[at + 1].text);
      if (second <= 0) {
        report("Unrecognized key");
        return -1;
      }
      return two_key(key, second);
    }
    const int c = find_command(b.text);
    if (c >= 0) return command_stroke(c);
  }
  // Two characters above 0x20, quoted or not, pack into a pair with the first byte high and the
  // second low.
  if (b.text.size() == 2 && static_cast<uint8_t>(b.text[0]) > 0x20 && static_cast<uint8_t>(b.text[1]) > 0x20)
    return (static_cast<uint8_t>(b.text[0]) << 8) | static_cast<uint8_t>(b.text[1]);
  report("Unrecognized key or function");
  return -1;
}

// Add an item (text and binding at tokens[at], [at + 1]) to a menu: "-" alone is a separator;
// a binding the menu has already changes that item's text.
void add_item(Body* b, const std::vector<ConfigToken>& t, size_t at, int before = -1) {
  if (at >= t.size()) return;
  const std::string& text = t[at].text;
  // A lone "-" is a separator only when it is the last word; "-" followed by a binding is an item
  // with that text.
  if (text == "-" && at + 1 >= t.size()) {
    add_row(b, entry(nullptr, MENU_LINE), before);
    return;
  }
  if (at + 1 >= t.size()) {
    report("Unrecognized key or function");
    return;
  }
  const int32_t binding = parse_binding(t, at + 1);
  if (binding < 0) return;
  // The search also covers the border rows, but their bindings are negative and never equal a
  // parsed one. The first item with an equal binding is renamed and no row is added.
  for (MenuEntry& e : b->items)
    if (e.binding == binding) {
      e.text = keep_text(text);
      return;
    }
  add_row(b, entry(keep_text(text), binding), before);
}

void drop_placeholder(Body* b) {
  for (size_t i = 1; i + 1 < b->items.size(); ++i)
    if (b->items[i].binding == MENU_LINE && std::strcmp(menu_text(b->items[i]), " <Empty>") == 0) {
      b->items.erase(b->items.begin() + static_cast<std::ptrdiff_t>(i));
      b->bind();
      return;
    }
}

void user_menu_line(const std::vector<ConfigToken>& t) {
  using namespace config_menus;
  // When the user menu is unset or out of range, it is found or made under kUserTitle. With the
  // bar full, the line is reported and dropped.
  if (store.user < 0 || store.user >= static_cast<int>(store.bar.size())) {
    int index = 0;
    if (!menu_named(kUserTitle, &index)) return config::error("Too many menus");
    store.user = index;
  }
  Body* b = store.bar[static_cast<size_t>(store.user)].menu.get();
  // The ending is put back on each line, since a Clear may have removed it.
  add_user_ending(b);
  if (t.size() < 2) return;
  const std::string& text = t[1].text;
  // A lone "-" right after a line that re-bound an existing item is dropped. Any other line clears
  // the flag.
  if (text == "-" && t.size() == 2 && replaced_last) {
    replaced_last = false;
    return;
  }
  replaced_last = false;
  if (text != "-") {
    // An item in the user's part whose shown text equals the line's text gets the new binding
    // instead of a new row; its text stays.
    for (int i = 1; i < user_end(b); ++i) {
      MenuEntry& e = b->items[static_cast<size_t>(i)];
      if (e.binding >= 0 && e.text && std::strcmp(menu_text(e), text.c_str()) == 0) {
        if (t.size() < 3) return config::error("Unrecognized key or function");
        const int32_t binding = parse_binding(t, 2);
        if (binding < 0) return;
        e.binding = binding;
        replaced_last = true;
        return;
      }
    }
  }
  drop_placeholder(b);
  // A new item goes just before the ending's separator, once the placeholder is gone.
  add_item(b, t, 1, user_end(b));
}

}  // namespace

MenuRecord* menu_from_lines(const void* owner, const std::vector<std::string>& lines) {
  using menus::Built;
  std::vector<Built>& built = store.language_menus;
  // A kept menu for the same owner with the same number of lines is reused. Otherwise any older
  // menu of that owner is thrown away and the lines are read again.
  for (Built& b : built)
    if (b.owner == owner && b.lines == lines.size()) return b.body->items.size() > 2 ? &b.body->rec : nullptr;
  std::erase_if(built, [&](const Built& b) { return b.owner == owner; });
  auto body = empty_body();
  // Errors are silenced while the lines are read. Lines that fail to tokenize or are empty are
  // skipped, and a leading unquoted UserMenu keyword is passed over.
  quiet = true;
  std::vector<ConfigToken> t;
  for (const std::string& line : lines) {
    t.clear();
    if (!config::tokenize(line, &t) || t.empty()) continue;
    const size_t at = !t[0].quoted && compare_keywords(t[0].text, "UserMenu") == 0 ? 1 : 0;
    add_item(body.get(), t, at);
  }
  quiet = false;
  build_menu(&body->rec, binding_label);
  built.push_back({owner, lines.size(), std::move(body)});
  Body* b = built.back().body.get();
  // A menu with only its two border rows counts as none.
  return b->items.size() > 2 ? &b->rec : nullptr;
}

void menu_config_line(const std::vector<ConfigToken>& t) {
  using namespace config_menus;
  ensure_menus();
  if (t.empty()) return;
  if (compare_keywords(t[0].text, "UserMenu") == 0) return user_menu_line(t);
  // Any line other than UserMenu ends the run in which a lone "-" after a re-binding is dropped.
  replaced_last = false;
  if (t.size() < 2) return;
  const std::string_view word = t[1].text;
  const auto is = [&](std::string_view w) { return !t[1].quoted && compare_keywords(word, w) == 0; };
  if (is("Clear")) {
    // Clear alone empties the whole bar and forgets both the user menu and the menu being filled.
    // Clear NAME empties only that menu, making it if there is none.
    if (t.size() == 2) {
      store.bar.clear();
      store.user = -1;
      current = popout = nullptr;
      return;
    }
    int index = 0;
    Body* b = menu_named(t[2].text, &index);
    if (!b) return config::error("Too many menus");
    clear_rows(b);
    if (index == store.user) store.user = -1;
    // The menu being filled stays current but stops filling its pop-out.
    if (current == b) popout = nullptr;
    return;
  }
  if (is("Item") || is("PopItem") || is("Popout")) {
    // Item lines before any header are reported once, until the next header.
    if (!current) {
      if (!placement_shown) config::error("Menu item not in a menu");
      placement_shown = true;
      return;
    }
    if (is("Item")) {
      // Item ends the open pop-out. Popout starts a new one that the following PopItem lines fill.
      // PopItem with no open pop-out adds to the menu itself.
      popout = nullptr;
      add_item(current, t, 2);
    } else if (is("Popout")) {
      if (t.size() < 3) return config::error("Unrecognized key or function");
      popout = new_popout();
      add_row(current, entry(keep_text(t[2].text), MENU_POPOUT, &popout->rec));
    } else if (popout) {
      add_item(popout, t, 2);
    } else {
      add_item(current, t, 2);
    }
    return;
  }
  // Header NAME, or NAME alone; "User" after it makes it the user menu.
  const size_t at = is("Header") ? 2 : 1;
  if (at >= t.size()) return;
  int index = 0;
  Body* b = menu_named(t[at].text, &index);
  if (!b) return config::error("Too many menus");
  current = b;
  popout = nullptr;
  placement_shown = false;
  // A header makes its menu current, whether new or not; a following User word makes it the user
  // menu.
  if (at + 1 < t.size() && compare_keywords(t[at + 1].text, "User") == 0) store.user = index;
}

void menus_finished() {
  using namespace config_menus;
  ensure_menus();
  // The state of this reading is reset, so the next reading starts with no current menu.
  current = popout = nullptr;
  placement_shown = replaced_last = false;
  if (store.user < 0 || store.user >= static_cast<int>(store.bar.size())) {
    int index = 0;
    if (menu_named(kUserTitle, &index)) store.user = index;
  }
  if (store.user >= 0) {
    Body* user = store.bar[static_cast<size_t>(store.user)].menu.get();
    add_user_ending(user);
    // A user_end of 1 means the separator sits right after the top border, as in top, separator,
    // Language, bottom, so the placeholder goes into row 1.
    if (user_end(user) <= 1) add_row(user, entry("\0 <Empty>", MENU_LINE), 1);
  }
  // Pop-outs left empty go with their items, then menus left empty (the user menu stays).
  for (auto& t : store.bar) {
    auto& items = t.menu->items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const MenuEntry& e) {
                                 // Items whose pop-out has only its two border rows are removed.
                                 // The Language item is kept, since its pop-out is found when the
                                 // menu opens.
                                 return e.binding == MENU_POPOUT && !is_language_item(e) && e.popout && e.popout->count <= 2;
                               }),
                items.end());
    t.menu->bind();
  }
  // Erasing menus shifts indices, so the user menu is kept by its title and looked up again
  // afterwards.
  const std::string user_title = store.user >= 0 ? store.bar[static_cast<size_t>(store.user)].text : std::string();
  store.bar.erase(std::remove_if(store.bar.begin(), store.bar.end(),
                                 [&](const menus::Title& t) {
                                   // Menus with no rows besides their borders are removed, except
                                   // the user menu.
                                   return t.menu->items.size() <= 2 && !(store.user >= 0 && t.text == user_title);
                                 }),
                  store.bar.end());
  store.user = user_title.empty() ? -1 : find_title(user_title);
  // The rows and the bar may have changed, so every menu is laid out and the titles are placed
  // again.
  build_menus();
}

}  // namespace wyr
