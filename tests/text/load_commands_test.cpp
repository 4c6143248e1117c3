/*
 * Tests the editor commands that load text: inserting a file at the cursor, opening a file in a
 * new window or through the directory list, a scratch window, reverting to and reloading from
 * disk, and changing directory. Each test writes files in the fixture's temporary directory, opens
 * one with load_into_window, sets state.command as the dispatcher would, and calls the command
 * function directly. The LoadCommands fixture replaces the file-name prompt with a hook that
 * records the prompt text and hands back a preset answer and result. Those values live in
 * function-local statics so a lambda with no captures can reach them; other hooks are set inside
 * single tests.
 */
#include <unistd.h>

#include <string>
#include <vector>

#include "core/command_ids.h"
#include "files/load_commands.h"
#include "text/directory.h"
#include "text/load_fixture.h"
#include "windows/window_create.h"

namespace wyr {
namespace {

using Lines = std::vector<std::string>;

// Lines "1" to "n".
std::string numbered_lines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += std::to_string(i) + "\n";
  return s;
}

class LoadCommands : public testing::LoadFixture {
 protected:
  void SetUp() override {
    LoadFixture::SetUp();
    // The statics outlive each test object, so they are reset here; otherwise one test's answer or
    // result would leak into the next.
    answer() = "";
    asked() = "";
    prompt_result() = 0;
    // The hook stores the prompt it was given, copies the preset answer into *a and returns the
    // preset result, which tests set to -1 to act like Esc.
    load_hooks.prompt_file_name = [](const char* prompt, int, std::string* a) {
      asked() = prompt;
      *a = answer();
      return prompt_result();
    };
  }
  static std::string& answer() {
    static std::string s;
    return s;
  }
  static std::string& asked() {
    static std::string s;
    return s;
  }
  static int& prompt_result() {
    static int r;
    return r;
  }
  // Loads a file and puts the cursor on line n.
  WindowRecord* open(const std::string& name, int32_t n) {
    // load_into_window reads state.jump_line to put the cursor on line n.
    state.jump_line = n;
    // LOAD_FIRST makes the new window fill the whole window area.
    EXPECT_EQ(load_into_window(name.c_str(), LOAD_FIRST, cmd::Null), 0);
    return state.window;
  }
};

TEST_F(LoadCommands, InsertFileEqualsInsertsTheFilesOwnDiskText) {
  put("f", "a\nb\nc\n");
  WindowRecord* w = open("f", 2);
  // A second window further down must follow its lines.
  WindowRecord* other = make_window(w->file_info, 3);
  make_window_current(w);
  // The text in memory differs from the disk.
  w->ll->text[0] = 'B';
  state.command = cmd::InsertFile;
  // The answer "=" names the window's own file, read again from disk, so the inserted lines are
  // "a", "b", "c" and not "B".
  answer() = "=";
  ASSERT_EQ(edit_file(w, static_cast<cmd::CommandId>(state.command)), 0);
  EXPECT_EQ(asked(), "File name to insert : ");
  FileRecord* f = w->file_info;
  EXPECT_EQ(text_of(f), (Lines{"a", "B", "a", "b", "c", "c"}));
  EXPECT_EQ(f->modified, 1);
  EXPECT_EQ(f->dirty & 3, 3);
  EXPECT_EQ(f->crlf, EOL_LF);
  EXPECT_EQ(w->rline, 2);
  EXPECT_EQ(other->rline, 6);
  // The other window still points at the old "c", now the last line before the end sentinel.
  EXPECT_EQ(other->ll, f->line_list_end->prev);
}

// A CR+LF file inserted into an LF file keeps the target's LF type, and the inserted lines carry
// no CR.
TEST_F(LoadCommands, InsertFileKeepsTheFilesLineEnds) {
  put("crlf", "x\r\ny\r\n");
  put("lf", "one\n");
  WindowRecord* w = open("lf", 1);
  state.command = cmd::InsertFile;
  answer() = "crlf";
  ASSERT_EQ(edit_file(w, static_cast<cmd::CommandId>(state.command)), 0);
  EXPECT_EQ(text_of(w->file_info), (Lines{"one", "x", "y"}));
  EXPECT_EQ(w->file_info->crlf, EOL_LF);
}

TEST_F(LoadCommands, InsertFileRefusals) {
  put("f", "a\n");
  WindowRecord* w = open("f", 1);
  state.command = cmd::InsertFile;
  // On the end-of-file line.
  w->ll = w->file_info->line_list_end;
  w->rline = 2;
  answer() = "f";
  EXPECT_EQ(edit_file(w, static_cast<cmd::CommandId>(state.command)), -1);
  EXPECT_EQ(asked(), "");  // not even asked
  w->ll = w->file_info->line_list->next;
  w->rline = 1;
  // A name that is not there.
  answer() = "missing";
  EXPECT_EQ(edit_file(w, static_cast<cmd::CommandId>(state.command)), -1);
  // The warning ends with the system's error text for the missing file.
  EXPECT_EQ(warning_texts(), (std::vector<std::string>{"File 'missing' not found or error loading file: No such file or directory"}));
  EXPECT_EQ(w->file_info->modified, 0);
  // Esc, and an empty answer.
  prompt_result() = -1;
  EXPECT_EQ(edit_file(w, static_cast<cmd::CommandId>(state.command)), -1);
  prompt_result() = 0;
  answer() = "";
  // An empty answer returns 0 and inserts nothing.
  EXPECT_EQ(edit_file(w, static_cast<cmd::CommandId>(state.command)), 0);
  EXPECT_EQ(text_of(w->file_info), Lines{"a"});
}

TEST_F(LoadCommands, EditFileOpensAWindowOrRefusesABadPath) {
  put("f", "a\n");
  put("g", "g\n");
  WindowRecord* w = open("f", 1);
  state.command = cmd::EditFile;
  // "nodir" does not exist in the temporary directory, so the path is refused with a warning on
  // the window's bottom row and no window is made.
  answer() = "nodir/x.txt";
  EXPECT_EQ(edit_file(w, static_cast<cmd::CommandId>(state.command)), -1);
  EXPECT_EQ(warning_texts(), (std::vector<std::string>{"Invalid path or file name"}));
  EXPECT_EQ(warnings()[0].row, w->bottom);
  EXPECT_EQ(state.window, w);

  answer() = "g";
  ASSERT_EQ(edit_file(w, static_cast<cmd::CommandId>(state.command)), 0);
  EXPECT_EQ(asked(), "File name to edit : ");
  EXPECT_EQ(text_of(state.file), Lines{"g"});
  // The window that was current is hidden behind the new one.
  EXPECT_EQ(w->visible, 0);
  answer() = "new.txt";  // a file that does not exist yet
  ASSERT_EQ(edit_file(state.window, static_cast<cmd::CommandId>(state.command)), 0);
  EXPECT_EQ(state.file->new_file, 1);

  // Directories and patterns go through the directory list.
  static std::string listed;
  // The pick_file hook receives the typed pattern and picks "f", which is then loaded.
  load_hooks.pick_file = [](const char* path, std::string* picked) {
    listed = path;
    *picked = "f";
    return 0;
  };
  answer() = "*.txt";
  ASSERT_EQ(edit_file(state.window, static_cast<cmd::CommandId>(state.command)), 0);
  EXPECT_EQ(listed, "*.txt");
  EXPECT_STREQ(state.file->base_name, "f");
}

TEST_F(LoadCommands, ScratchWindowNeedsNoName) {
  put("f", "a\n");
  WindowRecord* w = open("f", 1);
  state.command = cmd::ScratchWindow;
  ASSERT_EQ(edit_file(w, static_cast<cmd::CommandId>(state.command)), 0);
  EXPECT_STREQ(shown_name(state.file), "scratch");
  EXPECT_EQ(asked(), "");
}

TEST_F(LoadCommands, RevertReadsTheDiskAgain) {
  put("f", numbered_lines(100));
  WindowRecord* w = open("f", 50);
  WindowRecord* other = make_window(w->file_info, 3);
  make_window_current(w);
  FileRecord* f = w->file_info;
  f->modified = 1;
  w->ll->text[0] = 'X';
  // The cursor's screen row, which must survive the revert.
  const int32_t row = w->cline;
  state.command = cmd::Revert;

  // Without Yes nothing changes.
  EXPECT_EQ(revert_file(w, static_cast<cmd::CommandId>(state.command)), 0);
  EXPECT_EQ(f->modified, 1);
  static std::string question;
  load_hooks.ask_yes_no = [](const char* q, int) {
    question = q;
    return 1;
  };
  put("f", numbered_lines(20));
  ASSERT_EQ(revert_file(w, static_cast<cmd::CommandId>(state.command)), 0);
  EXPECT_EQ(question, "Discard changes and reload");
  EXPECT_EQ(f->length, 20);
  EXPECT_EQ(f->line_list->next->text[0], '1');
  EXPECT_EQ(f->modified, 0);
  EXPECT_EQ(f->dirty, 7);
  // The file is shorter now: the end-of-file line; the other window keeps its line.
  EXPECT_EQ(w->ll, f->line_list_end);
  EXPECT_EQ(w->rline, 21);
  EXPECT_EQ(w->cline, row);
  EXPECT_EQ(other->rline, 3);
  EXPECT_EQ(other->ll->text[0], '3');
  EXPECT_EQ(other->bin_offset, 2);

  // With the file removed from disk, revert fails and warns.
  unlink("f");
  EXPECT_EQ(revert_file(w, static_cast<cmd::CommandId>(state.command)), -1);
  EXPECT_EQ(warning_texts().back(), "File no longer exists");
}

TEST_F(LoadCommands, ReloadAsksByVisibility) {
  put("f", "a\n");
  WindowRecord* w = open("f", 1);
  static std::vector<std::string> questions;
  load_hooks.ask_yes_no = [](const char* q, int) {
    questions.push_back(q);
    return 0;
  };
  // The question names the file only when the window is hidden; the hook answers No, so nothing is
  // reloaded.
  EXPECT_EQ(reload_file(w), 0);
  w->visible = 0;
  EXPECT_EQ(reload_file(w), 0);
  EXPECT_EQ(questions, (std::vector<std::string>{"File has been modified. Reload",
                                                 "File '" + (dir_ / "f") + "' has been modified. Reload"}));
  put("f", "b\n");
  // reload_without_asking skips the question, so the new disk text "b" is read and the question
  // count stays 2.
  reload_without_asking = true;
  EXPECT_EQ(reload_file(w), 0);
  reload_without_asking = false;
  EXPECT_EQ(text_of(w->file_info), Lines{"b"});
  EXPECT_EQ(questions.size(), 2u);
}

TEST_F(LoadCommands, SetDirectoryAndTrackPath) {
  put("sub/f", "a\n");
  WindowRecord* w = open("sub/f", 1);
  const std::string here = current_dir();
  struct Case {
    int32_t track_path;
    int32_t command;
    bool moves;
  };
  // Which command moves to the file's directory depends on track_path: 0 lets SetDirectory move, 1
  // lets NextWindow move.
  for (Case c : {Case{0, cmd::SetDirectory, true}, Case{1, cmd::SetDirectory, false},
                 Case{1, cmd::NextWindow, true}, Case{0, cmd::NextWindow, false}}) {
    // Each case starts from the same directory so a move in one case cannot hide a missing move in
    // the next.
    ASSERT_EQ(chdir(here.c_str()), 0);
    mode.track_path = c.track_path;
    state.command = c.command;
    EXPECT_EQ(set_directory(w, static_cast<cmd::CommandId>(state.command)), 0);
    EXPECT_EQ(current_dir(), c.moves ? dir_ / "sub/" : here) << c.track_path << " " << c.command;
  }
}

}  // namespace
}  // namespace wyr
