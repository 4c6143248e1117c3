/*
 * Tests load_into_window from file to window: the fields of the loaded FileRecord, new, empty,
 * scratch and pipe files, cleanup after a failure, and how options in mode, current_options and
 * state shape the result. Flags choose the kind of load: LOAD_FIRST makes the first window,
 * LOAD_REDRAW adds a window over the current one, and LOAD_COMMAND_LINE applies command-line
 * options such as binary mode, language, title and macro. Hooks in load_hooks stand in for the
 * language choice, history, redraw, macro, grep and line creation, and tests record their calls.
 * The LoadWindow tests check window geometry and where the jump fields put the cursor. Table tests
 * call release_all_files between cases so each load starts alone.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/command_ids.h"
#include "text/load_fixture.h"
#include "windows/window_create.h"

namespace wyr {
namespace {

using Lines = std::vector<std::string>;
using LoadFile = testing::LoadFixture;

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

TEST_F(LoadFile, ExistingFileGetsItsNameTimeAndNumber) {
  const std::string path = put("notes.txt", "a\r\nb\r\n");
  ASSERT_EQ(load_into_window("notes.txt", LOAD_FIRST, cmd::Null), 0);
  FileRecord* f = state.file;
  EXPECT_EQ(text_of(f), (Lines{"a", "b"}));
  EXPECT_STREQ(f->file_name, path.c_str());
  EXPECT_STREQ(f->base_name, "notes.txt");
  // The backup name replaces the extension with ".bak" in the same directory.
  EXPECT_EQ(std::string(f->backup_name), dir_ / "notes.bak");
  EXPECT_EQ(f->crlf, EOL_CRLF);
  EXPECT_EQ(f->binary_len, 0);
  EXPECT_EQ(f->new_file, 0);
  EXPECT_EQ(f->modified, 0);
  EXPECT_EQ(f->backed_up, 0);
  EXPECT_EQ(f->scratch, 0);
  EXPECT_EQ(f->file_no, 1);
  EXPECT_EQ(state.file_count, 1);
  EXPECT_EQ(f->ref_count, 1);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // ftime is the file's modification time in nanoseconds: seconds times 1000000000 plus the
  // nanosecond part.
  EXPECT_EQ(f->ftime, int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec);
  EXPECT_EQ(f->file_attrib & ATTR_DIRECTORY, 0);
  EXPECT_EQ(state.file_list, f);

  put("other", "x\n");
  // The second file is numbered 2 and linked straight after the file that was current.
  ASSERT_EQ(load_into_window("other", LOAD_REDRAW, cmd::Null), 0);
  EXPECT_EQ(state.file->file_no, 2);
  EXPECT_EQ(f->next, state.file);  // linked after the file that was current
}

TEST_F(LoadFile, MissingNameIsANewFileWithOneEmptyLine) {
  struct Case {
    int32_t setting;
    int32_t crlf;
  };
  // EOL_NATIVE is expected to give LF here, while an explicit setting is used as it stands.
  for (Case c : {Case{EOL_NATIVE, EOL_LF}, Case{EOL_CRLF, EOL_CRLF}, Case{EOL_LF, EOL_LF}}) {
    mode.crlf = c.setting;
    ASSERT_EQ(load_into_window("new.txt", LOAD_FIRST, cmd::Null), 0);
    FileRecord* f = state.file;
    EXPECT_EQ(text_of(f), Lines{""});
    EXPECT_EQ(f->crlf, c.crlf);
    EXPECT_EQ(f->new_file, 1);
    EXPECT_EQ(f->modified, 0);
    EXPECT_EQ(f->backed_up, 1);
    EXPECT_EQ(state.window->ll, f->line_list->next);
    EXPECT_EQ(state.window->rline, 1);
    EXPECT_EQ(access("new.txt", F_OK), -1);  // nothing is written
    release_all_files();
  }
}

// Unlike a missing name, an existing empty file gets no lines, so the cursor sits on the end
// sentinel.
TEST_F(LoadFile, EmptyFileHasNoLines) {
  put("empty", "");
  ASSERT_EQ(load_into_window("empty", LOAD_FIRST, cmd::Null), 0);
  EXPECT_EQ(state.file->length, 0);
  EXPECT_EQ(state.file->crlf, EOL_LF);
  EXPECT_EQ(state.file->new_file, 0);
  EXPECT_EQ(state.window->ll, state.file->line_list_end);
}

// The add_line hook runs once for a new file; whatever modified flag it sets is cleared after, so
// the new file starts unmodified.
TEST_F(LoadFile, AddLineHookMakesTheEmptyLineWhenPresent) {
  static int calls;
  load_hooks.add_line = [](WindowRecord* w) {
    ++calls;
    int err = 0;
    link_line_after(w->file_info, w->file_info->line_list, new_line(0, &err));
    w->file_info->modified = 1;
  };
  ASSERT_EQ(load_into_window("new.txt", LOAD_FIRST, cmd::Null), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(state.file->length, 1);
  EXPECT_EQ(state.file->modified, 0);
}

TEST_F(LoadFile, FailedLoadLeavesNothingBehind) {
  const std::string fifo = dir_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  put("text", "x\n");
  ASSERT_EQ(load_into_window("text", LOAD_FIRST, cmd::Null), 0);
  FileRecord* f = state.file;
  WindowRecord* w = state.window;
  // A FIFO cannot be loaded: the call fails and the file list, window list and visible window are
  // as before.
  EXPECT_EQ(load_into_window("fifo", LOAD_REDRAW, cmd::Null), -1);
  EXPECT_EQ(warning_texts(), (std::vector<std::string>{"File 'fifo' not found or error loading file: Not a regular file"}));
  EXPECT_EQ(state.file, f);
  EXPECT_EQ(state.window, w);
  EXPECT_EQ(state.file_count, 1);
  EXPECT_EQ(state.window_count, 1);
  EXPECT_EQ(f->next, nullptr);
  EXPECT_EQ(w->visible, 1);
}

TEST_F(LoadFile, ScratchWindowsAndThePipeHaveDisplayNames) {
  // Scratch files get an empty file name and one empty line; the second is shown as "scratch1" and
  // numbered 2.
  ASSERT_EQ(load_into_window("", LOAD_FIRST, cmd::ScratchWindow), 0);
  EXPECT_STREQ(shown_name(state.file), "scratch");
  EXPECT_EQ(state.file->file_name[0], '\0');
  EXPECT_EQ(state.file->scratch, 1);
  EXPECT_EQ(text_of(state.file), Lines{""});
  ASSERT_EQ(load_into_window("", LOAD_REDRAW, cmd::ScratchWindow), 0);
  EXPECT_STREQ(shown_name(state.file), "scratch1");
  EXPECT_EQ(state.file->scratch, 2);
  EXPECT_EQ(state.scratch_count, 2);

  // Any other empty name is standard input; once read, it has nothing more.
  state.input_redir = 0;
  ASSERT_EQ(load_into_window("", LOAD_REDRAW, cmd::Null), 0);
  EXPECT_STREQ(shown_name(state.file), "pipe");
  EXPECT_EQ(state.file->scratch, -1);
  EXPECT_EQ(state.file->new_file, 0);
  EXPECT_EQ(state.file->length, 0);
  EXPECT_EQ(state.file->backed_up, 1);
}

TEST_F(LoadFile, TabFieldsFollowTheTabOption) {
  put("text", "a\tb\n");
  put("bin", std::string(64, '\0'));
  struct Case {
    int32_t option;
    int32_t inflate_setting;
    const char* name;
    int32_t ptab;
    int32_t inflate;
  };
  // Option -1 and 0 give tab size 8; the inflate setting is used as given except that 0 with
  // option 4 gives 1, option 0 gives 0, and binary files always get 0.
  const Case cases[] = {
      {-1, 2, "text", 8, 2}, {-1, 1, "bin", 8, 0},  {4, 0, "text", 4, 1},
      {4, 2, "text", 4, 2},  {4, 1, "bin", 4, 0},   {0, 1, "text", 8, 0},
  };
  for (const Case& c : cases) {
    mode.inflate_tabs = c.inflate_setting;
    mode.ltab_size = 3;
    current_options = default_options;
    current_options.tab_size = c.option;
    // A negative length treats a detected binary file as binary at that length without prompting.
    current_options.binary_len = -64;  // binary files load without a question
    ASSERT_EQ(load_into_window(c.name, LOAD_FIRST | LOAD_COMMAND_LINE, cmd::Null), 0);
    EXPECT_EQ(state.file->ptab_size, c.ptab) << c.option << " " << c.name;
    EXPECT_EQ(state.file->inflate_tabs, c.inflate) << c.option << " " << c.name;
    EXPECT_EQ(state.file->ltab_size, 3);
    release_all_files();
  }
}

TEST_F(LoadFile, BinaryTypeFromTheOptions) {
  put("text", std::string(200, 'a'));
  put("bin", std::string(200, '\0'));
  struct Case {
    const char* name;
    int32_t mode;
    int32_t len;
    int flags;
    int result;
    int32_t crlf;
    int32_t lines;
  };
  // 200 bytes at 64 make 4 records (3 of 64 and one of 8); -100 gives records of 100, so 2;
  // forcing binary only works with LOAD_COMMAND_LINE.
  const Case cases[] = {
      {"text", BINARY_FORCE, 64, LOAD_FIRST | LOAD_COMMAND_LINE, 0, EOL_BINARY, 4},
      {"text", BINARY_FORCE, 0, LOAD_FIRST | LOAD_COMMAND_LINE, 0, EOL_LF, 1},  // b0: text
      {"text", BINARY_FORCE, 64, LOAD_FIRST, 0, EOL_LF, 1},  // only from the command line
      {"bin", BINARY_DETECT, -100, LOAD_FIRST | LOAD_COMMAND_LINE, 0, EOL_BINARY, 2},
      {"bin", BINARY_DETECT, SKIP_BINARY, LOAD_FIRST | LOAD_COMMAND_LINE, -1, 0, 0},
      {"text", BINARY_DETECT, SKIP_BINARY, LOAD_FIRST | LOAD_COMMAND_LINE, 0, EOL_LF, 1},
  };
  for (const Case& c : cases) {
    current_options = default_options;
    current_options.binary_mode = c.mode;
    current_options.binary_len = c.len;
    ASSERT_EQ(load_into_window(c.name, c.flags, cmd::Null), c.result) << c.name << " " << c.len;
    if (c.result == 0) {
      EXPECT_EQ(state.file->crlf, c.crlf) << c.name << " " << c.len;
      EXPECT_EQ(state.file->length, c.lines) << c.name << " " << c.len;
      // The file keeps the option's length after loading, which detection may have turned
      // positive.
      EXPECT_EQ(state.file->binary_len, c.crlf == EOL_BINARY ? current_options.binary_len : 0);
    } else {
      EXPECT_EQ(state.file_count, 0);
      EXPECT_TRUE(warnings().empty());  // skipped silently
    }
    release_all_files();
    // Reset so the skip case can check that no file was counted.
    state.file_count = 0;
  }
}

TEST_F(LoadFile, InteractiveLoadsClearTheLanguageAndScratchOptions) {
  put("x.c", "int x;\n");
  static const char* asked;
  load_hooks.choose_language = [](WindowRecord*, const char* option) {
    asked = option;
    return static_cast<const char*>("C");
  };
  static std::vector<std::string> history;
  load_hooks.add_file_history = [](const char* n) { history.push_back("file " + std::string(n)); };
  load_hooks.add_language_history = [](const char* n) { history.push_back("language " + std::string(n)); };

  current_options.language = "Pascal";
  current_options.scratch = -1;
  // An interactive command-line load passes the language option to the hook and records the file
  // name, then the chosen language, in the history.
  ASSERT_EQ(load_into_window("x.c", LOAD_FIRST | LOAD_COMMAND_LINE, cmd::Null), 0);
  EXPECT_STREQ(asked, "Pascal");
  EXPECT_EQ(state.file->scratch, -1);
  EXPECT_EQ(history, (std::vector<std::string>{"file x.c", "language C"}));

  history.clear();
  // The language and scratch options were cleared by the first load, so the hook now gets nullptr
  // and the file is not scratch.
  ASSERT_EQ(load_into_window("x.c", LOAD_REDRAW, cmd::Null), 0);
  EXPECT_EQ(asked, nullptr);
  EXPECT_EQ(state.file->scratch, 0);

  // Names loaded from a workspace are not added to the history; binary files get no language.
  history.clear();
  loading_workspace = true;
  asked = "unchanged";
  put("bin", std::string(100, '\0'));
  current_options.binary_len = -64;
  ASSERT_EQ(load_into_window("bin", LOAD_REDRAW | LOAD_COMMAND_LINE, cmd::Null), 0);
  EXPECT_STREQ(asked, "unchanged");
  EXPECT_TRUE(history.empty());
}

TEST_F(LoadFile, ReadOnlyFromFlagsAndViewerMode) {
  put("f", "x\n");
  struct Case {
    int32_t viewer;
    int flags;
    int32_t read_only;
  };
  // Viewer mode makes files read-only unless LOAD_WRITABLE is given; LOAD_READ_ONLY does so
  // outside viewer mode.
  for (Case c : {Case{0, LOAD_FIRST, 0}, Case{0, LOAD_FIRST | LOAD_READ_ONLY, 1}, Case{1, LOAD_FIRST, 1},
                 Case{1, LOAD_FIRST | LOAD_WRITABLE, 0}}) {
    state.viewer = c.viewer;
    ASSERT_EQ(load_into_window("f", c.flags, cmd::Null), 0);
    EXPECT_EQ(state.file->read_only, c.read_only) << c.viewer << " " << c.flags;
    release_all_files();
  }
}

TEST_F(LoadFile, CommandLineTitles) {
  put("f", "x\n");
  current_options.title = default_options.title = "Notes";
  // A plain title goes to one window only and is then cleared in both option sets.
  ASSERT_EQ(load_into_window("f", LOAD_FIRST | LOAD_COMMAND_LINE, cmd::Null), 0);
  EXPECT_STREQ(state.window->title, "Notes");
  EXPECT_EQ(current_options.title, nullptr);  // one window only
  EXPECT_EQ(default_options.title, nullptr);

  // "." shows the file's full path as the title and stays set; a scratch window gets no title.
  current_options.title = default_options.title = ".";
  ASSERT_EQ(load_into_window("f", LOAD_REDRAW | LOAD_COMMAND_LINE, cmd::Null), 0);
  EXPECT_STREQ(state.window->title, (dir_ / "f").c_str());
  EXPECT_STREQ(current_options.title, ".");  // stays in force
  ASSERT_EQ(load_into_window("", LOAD_REDRAW | LOAD_COMMAND_LINE, cmd::ScratchWindow), 0);
  EXPECT_EQ(state.window->title, nullptr);
}

TEST_F(LoadFile, ScreenRequestsByFlags) {
  put("f", "x\n");
  static std::string calls;
  load_hooks.redraw_screen = [] { calls += "screen "; };
  load_hooks.redraw_windows = [] { calls += "windows "; };
  load_hooks.draw_header = [](WindowRecord*) { calls += "header "; };
  load_hooks.draw_mode_line = [] { calls += "mode "; };
  // LOAD_FIRST with LOAD_COMMAND_LINE redraws the whole screen; LOAD_REDRAW redraws the windows,
  // header and mode line; LOAD_COMMAND_LINE alone redraws the windows.
  ASSERT_EQ(load_into_window("f", LOAD_FIRST | LOAD_COMMAND_LINE, cmd::Null), 0);
  // The header drawn by the directory hook comes first.
  EXPECT_EQ(calls, "header screen ");
  calls.clear();
  ASSERT_EQ(load_into_window("f", LOAD_REDRAW, cmd::Null), 0);
  EXPECT_EQ(calls, "header windows header mode ");
  calls.clear();
  ASSERT_EQ(load_into_window("f", LOAD_COMMAND_LINE, cmd::Null), 0);  // a workspace's later loads
  EXPECT_EQ(calls, "header windows ");
}

TEST_F(LoadFile, MacroPlaysAfterCommandLineLoads) {
  put("f", "x\n");
  static int32_t played, command;
  load_hooks.play_macro = [](WindowRecord*, int32_t key) {
    played = key;
    command = state.command;
  };
  current_options.macro_key = MACRO_KEY_ONE;
  // The macro is not played without LOAD_COMMAND_LINE.
  ASSERT_EQ(load_into_window("f", LOAD_FIRST, cmd::Null), 0);
  EXPECT_EQ(played, 0);
  ASSERT_EQ(load_into_window("f", LOAD_REDRAW | LOAD_COMMAND_LINE, cmd::Null), 0);
  EXPECT_EQ(played, MACRO_KEY_ONE);
  // During the play state.command is cmd::Macro, and afterwards it is back to cmd::Null.
  EXPECT_EQ(command, cmd::Macro);
  EXPECT_EQ(state.command, cmd::Null);
}

TEST_F(LoadFile, GrepOpensOnlyMatchingFilesAtTheMatch) {
  put("yes", "a\nb match\nc\n");
  put("no", "a\n");
  // Reports a match at column 2 on the first line whose third character is 'm'.
  load_hooks.grep_search = [](FileRecord* f, LoadMatch* m) {
    for (TextLine* l = f->line_list->next; l != f->line_list_end; l = l->next)
      if (l->len > 2 && l->text[2] == 'm') {
        *m = {2, 2, l};
        return 1;
      }
    return 0;
  };
  // With RepeatGrep, files without a match and missing files are not opened at all.
  EXPECT_EQ(load_into_window("no", LOAD_FIRST, cmd::RepeatGrep), -1);
  EXPECT_EQ(load_into_window("missing", LOAD_FIRST, cmd::RepeatGrep), -1);
  EXPECT_EQ(state.file_count, 0);
  ASSERT_EQ(load_into_window("yes", LOAD_FIRST, cmd::RepeatGrep), 0);
  EXPECT_EQ(state.window->rline, 2);
  EXPECT_EQ(state.window->rcol, 2);
  EXPECT_EQ(state.window->bin_offset, 1);
  EXPECT_EQ(state.file->dirty & DIRTY_CURRENT, DIRTY_CURRENT);

  // The results window is an empty file named after the pattern.
  load_hooks.grep_results_pattern = [] { return "match"; };
  // An empty name with RepeatGrep makes the results file, named "=" followed by the pattern.
  ASSERT_EQ(load_into_window("", LOAD_REDRAW, cmd::RepeatGrep), 0);
  EXPECT_STREQ(shown_name(state.file), "=match");
  EXPECT_EQ(state.file->scratch, -1);
}

using LoadWindow = testing::LoadFixture;

TEST_F(LoadWindow, FirstWindowFillsTheWindowArea) {
  put("f", "x\n");
  struct Case {
    int32_t display_cwd, ruler, line_numbers;
    int32_t top, first_row, page, start_col;
  };
  // Text rows run from first_row to bottom 23: first_row is top plus 1 plus the ruler row, and
  // page is 23 minus first_row, so 2 gives 21, 3 gives 20 and 1 gives 22; line numbers take 2
  // columns.
  for (Case c : {Case{0, 1, 0, 0, 2, 21, 0}, Case{1, 1, 0, 1, 3, 20, 0}, Case{0, 0, 1, 0, 1, 22, 2}}) {
    mode.display_cwd = c.display_cwd;
    mode.ruler = c.ruler;
    mode.line_numbers = c.line_numbers;
    ASSERT_EQ(load_into_window("f", LOAD_FIRST, cmd::Null), 0);
    WindowRecord* w = state.window;
    EXPECT_EQ(w->top, c.top);
    EXPECT_EQ(w->bottom, 23);
    EXPECT_EQ(w->left, 0);
    EXPECT_EQ(w->right, 79);
    EXPECT_EQ(w->ruler, c.ruler);
    EXPECT_EQ(w->first_row, c.first_row);
    EXPECT_EQ(w->page, c.page);
    EXPECT_EQ(w->start_col, c.start_col);
    EXPECT_EQ(w->vertical, 0);
    EXPECT_EQ(w->visible, 1);
    EXPECT_EQ(w->letter, 'a');
    EXPECT_EQ(w->cline, w->first_row);
    EXPECT_EQ(w->ccol, w->start_col);
    EXPECT_EQ(state.window_list, w);
    EXPECT_EQ(state.window_count, 1);
    release_all_files();
  }
}

TEST_F(LoadWindow, LaterWindowsTakeTheCurrentPlaceAndHideIt) {
  put("f", "x\n");
  ASSERT_EQ(load_into_window("f", LOAD_FIRST, cmd::Null), 0);
  WindowRecord* a = state.window;
  // A smaller current window (as a split would leave it).
  a->top = 10;
  a->left = 20;
  // Recomputes the derived fields of a after its corners change, as a split would.
  window_geometry(a);
  ASSERT_EQ(load_into_window("f", LOAD_REDRAW, cmd::Null), 0);
  WindowRecord* b = state.window;
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->prev, a);
  EXPECT_EQ(a->visible, 0);
  EXPECT_EQ(b->visible, 1);
  EXPECT_EQ(b->top, 10);
  EXPECT_EQ(b->left, 20);
  // The new window takes a's corners, so its first text row is 10 plus 1 plus the ruler row.
  EXPECT_EQ(b->first_row, 12);
  EXPECT_EQ(b->vertical, 1);
  EXPECT_EQ(state.window_count, 2);

  // Bringing the hidden one back swaps them.
  make_window_current(a);
  EXPECT_EQ(state.window, a);
  EXPECT_EQ(a->visible, 1);
  EXPECT_EQ(b->visible, 0);
}

TEST_F(LoadWindow, PositionsFromTheJumpFields) {
  std::string content = numbered(100);
  content.replace(content.find("line 3\n"), 7, "\tline 3\n");  // a tab to see columns shown
  put("f", content);
  struct Case {
    int32_t line;
    int32_t col;
    int32_t offset;
    int32_t inflate;
    int32_t rline;
    int32_t rcol;
    int32_t cline;
  };
  // 80x25: text rows 2..23, middle row 2 + 22 / 2 = 13.
  const Case cases[] = {
      {0, 1, 0, 0, 1, 0, 2},       // nothing asked: top of the file
      {10, 1, 0, 0, 10, 0, 12},    // near the top: the row shows the lines above
      {50, 1, 0, 0, 50, 0, 13},    // middle row
      {-1, 1, 0, 0, 100, 0, 13},   // last line
      {-100, 1, 0, 0, 1, 0, 2},    // first line from the end
      {-500, 1, 0, 0, 1, 0, 2},    // before the first: the first
      {500, 1, 0, 0, 100, 0, 13},  // past the end: the last
      {1, 0, 0, 0, 1, 6, 2},       // column 0: the end of the line ("line 1")
      {1, -1, 0, 0, 1, 5, 2},      // the last character
      {1, 4, 0, 0, 1, 3, 2},       // 1-based column
      {3, 0, 0, 1, 3, 14, 5},      // end of "\tline 3" with tabs expanded
      {0, 1, 14, 0, 3, 2, 5},      // offset: "line 1" and "line 2" are 12 bytes; byte 14 is in line 3
      {0, 1, 15, 1, 3, 10, 5},     // ... shown past the tab
      {0, 1, 12, 0, 3, 0, 5},      // the first byte of line 3
      {0, 1, 100000, 0, 100, 8, 13},  // past the end: the end of the last line
  };
  for (const Case& c : cases) {
    mode.inflate_tabs = c.inflate;
    state.jump_line = c.line;
    state.jump_col = c.col;
    state.jump_offset = c.offset;
    ASSERT_EQ(load_into_window("f", LOAD_FIRST, cmd::Null), 0);
    WindowRecord* w = state.window;
    EXPECT_EQ(w->rline, c.rline) << c.line << ":" << c.col << "+" << c.offset;
    EXPECT_EQ(w->rcol, c.rcol) << c.line << ":" << c.col << "+" << c.offset;
    EXPECT_EQ(w->cline, c.cline) << c.line << ":" << c.col << "+" << c.offset;
    int64_t offset = 0;
    EXPECT_EQ(w->ll, line_at(state.file, w->rline, &offset));
    EXPECT_EQ(w->bin_offset, offset);
    // The screen column is the text column less the first shown column, moved by the window's
    // start column.
    EXPECT_EQ(w->ccol, w->start_col + w->rcol - w->bcol);
    // Used once.
    EXPECT_EQ(state.jump_line, 0);
    EXPECT_EQ(state.jump_col, 1);
    EXPECT_EQ(state.jump_offset, 0);
    release_all_files();
  }
}

TEST_F(LoadWindow, ColumnBeyondTheWidthScrollsTheWindow) {
  put("f", std::string(300, 'x') + "\n");
  // Column 0 means the end of the line, here column 300.
  state.jump_col = 0;
  ASSERT_EQ(load_into_window("f", LOAD_FIRST, cmd::Null), 0);
  WindowRecord* w = state.window;
  EXPECT_EQ(w->rcol, 300);
  // The window scrolls so the first shown column is 221, putting column 300 on screen column 300 -
  // 221 = 79, the last.
  EXPECT_EQ(w->bcol, 300 - 80 + 1);
  EXPECT_EQ(w->ccol, 79);
}

}  // namespace
}  // namespace wyr
