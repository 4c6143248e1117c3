// The commands around saving: SaveAs, SaveTo and BlockToFile, backups, File, FileAll, Quit,
// QuitAll and FileAttributes, and the block kinds of the line writer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "core/warning.h"
#include "text/save_fixture.h"

namespace wyr {
namespace {

using testing::change_line;
using testing::current_file;
using testing::Editor;
using testing::RowWatch;
using testing::stat_of;

using SaveAsTest = testing::SaveFixture;
using SaveToTest = testing::SaveFixture;
using BackupTest = testing::SaveFixture;
using QuitTest = testing::SaveFixture;
using FileCommandTest = testing::SaveFixture;
using FileAttributesTest = testing::SaveFixture;
using SaveBlockTest = testing::SaveFixture;

// ---- SaveAs ----

TEST_F(SaveAsTest, WritesUnderTheNewNameAndTheFileTakesIt) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  const std::string old_name = ed.dir() / "a.txt";
  // Setting the title to the old full path lets the last checks show that the window title follows
  // the file to its new name.
  state.window->title = strdup(old_name.c_str());
  change_line(1, "two");
  RowWatch watch(ed);
  ed.keys("s+f2 \"b.txt\" enter");
  // The name question offers the file's current full path as its starting text.
  EXPECT_TRUE(watch.saw("New file name: " + old_name));
  EXPECT_EQ(ed.file("b.txt"), "two\n");
  EXPECT_EQ(ed.file("a.txt"), "one\n");
  FileRecord* f = current_file();
  EXPECT_STREQ(f->file_name, (ed.dir() / "b.txt").c_str());
  EXPECT_STREQ(f->base_name, "b.txt");
  // The backup name comes from the new name: b.txt in the same directory gives b.bak.
  EXPECT_STREQ(f->backup_name, (ed.dir() / "b.bak").c_str());
  EXPECT_STREQ(state.window->title, f->file_name);
  EXPECT_EQ(f->modified, 0);
}

TEST_F(SaveAsTest, AnExistingNameIsOverwrittenOnlyAfterYes) {
  Editor ed({.files = {{"a.txt", "one\n"}, {"b.txt", "old\n"}}, .args = {"a.txt"}});
  change_line(1, "two");
  RowWatch watch(ed);
  // Answering n to the overwrite question must leave b.txt alone, and the file keeps both its old
  // name and its modified flag.
  ed.keys("s+f2 \"b.txt\" enter n");
  EXPECT_TRUE(watch.saw("Overwrite existing file? (y/n):"));
  EXPECT_EQ(ed.file("b.txt"), "old\n");
  EXPECT_STREQ(current_file()->base_name, "a.txt");
  EXPECT_EQ(current_file()->modified, 1);

  // The same save answered y replaces b.txt's text and renames the file.
  ed.keys("s+f2 \"b.txt\" enter y");
  EXPECT_EQ(ed.file("b.txt"), "two\n");
  EXPECT_STREQ(current_file()->base_name, "b.txt");
}

TEST_F(SaveAsTest, EscAnEmptyNameAndADirectoryWriteNothing) {
  // Esc cancels, del clears the offered name so enter gets an empty one, and "sub" and "sub/" name
  // a directory that exists because the fixture wrote sub/x. None of the four may write, rename or
  // warn.
  for (const char* keys : {"s+f2 esc", "s+f2 del enter", "s+f2 \"sub\" enter", "s+f2 \"sub/\" enter"}) {
    SCOPED_TRACE(keys);
    // Each round clears last_warning itself, because the fixture's SetUp clears it only once per
    // test.
    last_warning.clear();
    Editor ed({.files = {{"a.txt", "one\n"}, {"sub/x", ""}}, .args = {"a.txt"}});
    change_line(1, "two");
    RowWatch watch(ed);
    ed.keys(keys);
    EXPECT_EQ(ed.file("a.txt"), "one\n");
    EXPECT_STREQ(current_file()->base_name, "a.txt");
    EXPECT_EQ(current_file()->modified, 1);
    EXPECT_FALSE(watch.saw("Overwrite"));
    EXPECT_EQ(last_warning, "");
  }
}

TEST_F(SaveAsTest, AScratchWindowSavedUnderANameBecomesAnOrdinaryFile) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  ed.keys("s+c+f4");  // ScratchWindow
  FileRecord* f = current_file();
  // s+c+f4 opens a scratch window, marked by a positive scratch value.
  ASSERT_GT(f->scratch, 0);
  change_line(1, "notes");
  // Save asks an unnamed file for its name.
  ed.keys("f2 \"notes.txt\" enter");
  EXPECT_EQ(ed.file("notes.txt"), "notes\n");
  // Once saved under a name, the window is no longer scratch, so the quit check below treats it
  // like any other file.
  EXPECT_EQ(f->scratch, 0);
  EXPECT_STREQ(f->base_name, "notes.txt");

  change_line(1, "more notes");
  RowWatch watch(ed);
  // Because scratch is now 0, Quit asks before dropping the new change, and n keeps the editor
  // running.
  ed.keys("f3 n");
  EXPECT_TRUE(watch.saw("Abandon changes? (y/n):"));
  EXPECT_FALSE(ed.ended());
}

// ---- SaveTo and BlockToFile ----

TEST_F(SaveToTest, WritesACopyAndTheFileKeepsItsNameAndState) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  change_line(1, "two");
  // SaveTo writes a copy only: the original stays on disk unchanged, and the file keeps its name
  // and modified flag.
  ed.keys("s+c+f2 \"copy.txt\" enter");
  EXPECT_EQ(ed.file("copy.txt"), "two\n");
  EXPECT_EQ(ed.file("a.txt"), "one\n");
  EXPECT_STREQ(current_file()->base_name, "a.txt");
  EXPECT_EQ(current_file()->modified, 1);

  RowWatch watch(ed);
  // An existing target brings up the o/a question, and a appends the text after the old copy,
  // which gives two lines.
  ed.keys("s+c+f2 \"copy.txt\" enter a");
  EXPECT_TRUE(watch.saw("File exists. Overwrite or Append? (o/a):"));
  EXPECT_EQ(ed.file("copy.txt"), "two\ntwo\n");
  // Answering o truncates the copy, and esc in the next call leaves it as it was.
  ed.keys("s+c+f2 \"copy.txt\" enter o");
  EXPECT_EQ(ed.file("copy.txt"), "two\n");
  ed.keys("s+c+f2 \"copy.txt\" enter esc");
  EXPECT_EQ(ed.file("copy.txt"), "two\n");

  // A path through a directory that does not exist is reported by a warning.
  ed.keys("s+c+f2 \"nodir/x.txt\" enter");
  EXPECT_EQ(last_warning, "Invalid path or file name");
}

TEST_F(SaveToTest, BlockToFileWritesTheMarkedLines) {
  Editor ed({.files = {{"a.txt", "one\ntwo\nthree\n"}}, .args = {"a.txt"}});
  FileRecord* f = current_file();
  // A block is marked by setting the shared state directly: the marked flag, the owning file, the
  // kind and 1-based rows 2 to 3.
  state.marked = 1;
  state.marked_file = f;
  f->block_type = BLOCK_LINE;
  f->block_br = 2;
  f->block_er = 3;
  RowWatch watch(ed);
  ed.keys("a+w \"block.txt\" enter");
  EXPECT_TRUE(watch.saw("Save block to: "));
  EXPECT_EQ(ed.file("block.txt"), "two\nthree\n");

  // Nothing marked: nothing asked.
  state.marked = 0;
  state.marked_file = nullptr;
  f->block_type = BLOCK_NONE;
  watch.clear();
  // With nothing marked, BlockToFile must not even ask for a name.
  ed.keys("a+w");
  EXPECT_FALSE(watch.saw("Save block to: "));
}

TEST_F(SaveBlockTest, WritesTheColumnsOfBoxAndStreamBlocks) {
  Editor ed({.files = {{"a.txt", "abcdef\nab\n\tx\n"}}, .args = {"a.txt"}});
  FileRecord* f = current_file();
  f->inflate_tabs = 1;
  // With tabs shown as four columns, box and stream columns below count screen columns. Columns
  // are 0-based and both ends are inclusive: box columns 1 to 3 of "abcdef" give "bcd".
  f->ptab_size = 4;  // "\tx" shows as "    x"
  struct Case {
    const char* what;
    int32_t kind;
    int32_t br;
    int32_t bc;
    int32_t er;
    int32_t ec;
    // The expected output traces the display. For example, the box rows 2 to 3, columns 3 to 5,
    // give "   " for the short "ab" and " x " for "    x", padded with spaces. An end column of -1
    // runs to the end of the line, and a stream that ends inside the tab writes the stored tab
    // byte.
    std::string written;
  } cases[] = {
      {"box, short lines padded", BLOCK_BOX, 1, 1, 3, 3, "bcd\nb  \n   \n"},
      {"box over an expanded tab", BLOCK_BOX, 2, 3, 3, 5, "   \n x \n"},
      {"line block, bytes as stored", BLOCK_LINE, 2, 0, 3, 0, "ab\n\tx\n"},
      {"stream over three lines", BLOCK_STREAM, 1, 2, 3, 2, "cdef\nab\n\t\n"},
      {"stream to the end of its last line", BLOCK_STREAM, 1, 4, 2, -1, "ef\nab\n"},
      {"stream on one line", BLOCK_STREAM, 1, 1, 1, 2, "bc\n"},
  };
  const std::string out = ed.dir() / "out";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.marked = 1;
    state.marked_file = f;
    f->block_type = c.kind;
    f->block_br = c.br;
    f->block_bc = c.bc;
    f->block_er = c.er;
    f->block_ec = c.ec;
    // write_lines is called directly with the block's own rows and kind, and 0 means the write
    // succeeded.
    ASSERT_EQ(write_lines(out.c_str(), WRITE_CREATE, nullptr, c.br, c.er, c.kind), 0);
    EXPECT_EQ(ed.file("out"), c.written);
  }
  state.marked = 0;
  // With state.marked cleared, even the WRITE_LINES kind is expected to return -1.
  EXPECT_EQ(write_lines(out.c_str(), WRITE_CREATE, nullptr, 1, 1, WRITE_LINES), -1);
}

// ---- Backups ----

TEST_F(BackupTest, TheTextBeforeTheFirstChangeIsKeptOnce) {
  // The file lives in its own TempDir so that its time can be set before the editor opens it.
  testing::TempDir dir;
  dir.write("a.txt", "one\n");
  constexpr int64_t old_time = 1000000000LL * 1000000000LL;
  ASSERT_EQ(set_file_time((dir / "a.txt").c_str(), old_time), 0);
  Editor ed({.args = {dir / "a.txt"}});
  // Backups are switched on after the open, and change_line runs the backup hook before the change
  // when do_backups is set.
  mode.do_backups = 1;
  change_line(1, "two");
  EXPECT_EQ(dir.read("a.bak"), "one\n");
  int64_t t = 0;
  ASSERT_EQ(file_time((dir / "a.bak").c_str(), &t), 0);
  // The backup carries the original file's time, not the time the backup was made.
  EXPECT_EQ(t, old_time);

  // Neither a further change nor a save writes it again.
  dir.write("a.bak", "kept");
  change_line(1, "three");
  ed.keys("f2");
  change_line(1, "four");
  ed.keys("f2");
  EXPECT_EQ(dir.read("a.txt"), "four\n");
  EXPECT_EQ(dir.read("a.bak"), "kept");
}

TEST_F(BackupTest, ANewFileGetsNone) {
  // new.txt does not exist on disk, so the first change has nothing to back up.
  Editor ed({.args = {"new.txt"}});
  mode.do_backups = 1;
  change_line(1, "text");
  ed.keys("f2");
  EXPECT_EQ(ed.file("new.txt"), "text\n");
  EXPECT_FALSE(ed.exists("new.bak"));
}

// ---- Quit and QuitAll ----

TEST_F(QuitTest, AModifiedFileAsksBeforeItsChangesAreLost) {
  struct Case {
    const char* keys;
    bool modified;
    int32_t scratch;
    // asked says whether the abandon question appeared, and ended says whether the editor quit. A
    // scratch value of -1 is expected to skip the question.
    bool asked, ended;
  } cases[] = {
      {"f3", false, 0, false, true},     {"f3 y", true, 0, true, true},       {"f3 n", true, 0, true, false},
      {"f3 esc", true, 0, true, false},  {"f3", true, -1, false, true},       {"s+c+q", false, 0, false, true},
      {"s+c+q y", true, 0, true, true},  {"s+c+q n", true, 0, true, false},   {"s+c+q esc", true, 0, true, false},
      {"s+c+q", true, -1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.scratch ? " scratch" : ""));
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    if (c.modified) change_line(1, "two");
    current_file()->scratch = c.scratch;
    RowWatch watch(ed);
    ed.keys(c.keys);
    // Only QuitAll's keys (s+c+q) begin with 's', and it asks its own question.
    const bool all = c.keys[0] == 's';
    EXPECT_EQ(watch.saw(all ? "Abandon all files? (y/n):" : "Abandon changes? (y/n):"), c.asked);
    EXPECT_EQ(ed.ended(), c.ended);
    // Neither Quit nor QuitAll ever writes the file, whatever the answer.
    EXPECT_EQ(ed.file("a.txt"), "one\n");
  }
}

// ---- File and FileAll ----

TEST_F(FileCommandTest, FileSavesAndEnds) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  change_line(1, "two");
  // File (f4) saves the change and then ends the editor.
  ed.keys("f4");
  EXPECT_EQ(ed.file("a.txt"), "two\n");
  EXPECT_TRUE(ed.ended());
}

TEST_F(FileCommandTest, ARefusedSaveAsksWhetherToAbandonTheChanges) {
  struct Case {
    const char* keys;  // the scratch question, then "Abandon changes?"
    bool ended;
  } cases[] = {{"f4 n y", true}, {"f4 n n", false}, {"f4 n esc", false}, {"c+q n y", true}, {"c+q n n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    change_line(1, "two");
    // A scratch value of -1 is what brings up the first question. Answering n refuses the save,
    // and the abandon question follows.
    current_file()->scratch = -1;
    RowWatch watch(ed);
    ed.keys(c.keys);
    EXPECT_TRUE(watch.saw("Abandon changes? (y/n):"));
    EXPECT_EQ(ed.ended(), c.ended);
    EXPECT_EQ(ed.file("a.txt"), "one\n");
  }
}

TEST_F(FileCommandTest, FileAllSavesEveryFileAndWritesTheWorkspace) {
  // It is static so that the captureless hook lambda can count into it.
  static int workspaces;
  for (int32_t auto_save : {1, 0}) {
    SCOPED_TRACE(auto_save);
    workspaces = 0;
    Editor ed({.files = {{"a.txt", "a\n"}, {"b.txt", "b\n"}}, .args = {"-a", "a.txt", "b.txt"}});
    // The check confirms that these arguments gave one window for each file.
    ASSERT_EQ(state.window_count, 2);
    save_hooks.save_workspace = [](WindowRecord*) {
      ++workspaces;
      return 0;
    };
    mode.auto_save_wksp = auto_save;
    for (WindowRecord* w = state.window_list; w; w = w->next)
      change_line(1, std::string(w->file_info->base_name, 1) + " changed", w);
    ed.keys("c+q");
    EXPECT_EQ(ed.file("a.txt"), "a changed\n");
    EXPECT_EQ(ed.file("b.txt"), "b changed\n");
    EXPECT_TRUE(ed.ended());
    // The workspace hook runs exactly once when auto_save_wksp is 1, and never when it is 0.
    EXPECT_EQ(workspaces, auto_save);
  }
}

TEST_F(FileCommandTest, SaveAllSavesTheFilesThatAreNeitherScratchNorReadOnly) {
  Editor ed({.files = {{"a.txt", "a\n"}, {"b.txt", "b\n"}, {"c.txt", "c\n"}}, .args = {"-a", "a.txt", "b.txt", "c.txt"}});
  for (WindowRecord* w = state.window_list; w; w = w->next) {
    change_line(1, "changed", w);
    // b is made scratch and c read-only, so SaveAll (c+a+f2) may write only a, and it does not end
    // the editor.
    if (w->file_info->base_name[0] == 'b') w->file_info->scratch = -1;
    if (w->file_info->base_name[0] == 'c') w->file_info->read_only = 1;
  }
  ed.keys("c+a+f2");
  EXPECT_EQ(ed.file("a.txt"), "changed\n");
  EXPECT_EQ(ed.file("b.txt"), "b\n");
  EXPECT_EQ(ed.file("c.txt"), "c\n");
  EXPECT_FALSE(ed.ended());
}

TEST_F(FileCommandTest, FilterUseRefusesFileAllAndQuitAll) {
  for (const char* keys : {"c+q", "s+c+q"}) {
    SCOPED_TRACE(keys);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    // state.output_redir is global, so it is reset at the end of each round, before the next test
    // runs.
    state.output_redir = 1;
    ed.keys(keys);
    EXPECT_EQ(last_warning, "Quit- and file-all are disabled during redirection");
    EXPECT_FALSE(ed.ended());
    state.output_redir = 0;
  }
}

// Standard output goes to a file while it is alive.
class CapturedOutput {
 public:
  // Standard output's descriptor is kept in saved_ and then pointed at the file. The destructor
  // points it back and closes both descriptors.
  explicit CapturedOutput(const std::string& path) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    saved_ = dup(STDOUT_FILENO);
    dup2(fd_, STDOUT_FILENO);
  }
  ~CapturedOutput() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    close(fd_);
  }

 private:
  int fd_, saved_;
};

TEST_F(FileCommandTest, FileInFilterUseWritesTheBlockOrTheFileToStandardOutput) {
  for (bool block : {true, false}) {
    SCOPED_TRACE(block ? "line block" : "whole file");
    Editor ed({.files = {{"a.txt", "one\ntwo\nthree\n"}}, .args = {"a.txt"}});
    FileRecord* f = current_file();
    if (block) {
      state.marked = 1;
      state.marked_file = f;
      f->block_type = BLOCK_LINE;
      f->block_br = 2;
      f->block_er = 3;
    }
    state.output_redir = 1;
    {
      CapturedOutput out(ed.dir() / "out");
      ed.keys("f4");
    }
    state.output_redir = 0;
    // Under redirection, f4 writes the marked line block when there is one, or else the whole
    // file, to standard output, and it never touches a.txt.
    EXPECT_EQ(ed.file("out"), block ? "two\nthree\n" : "one\ntwo\nthree\n");
    EXPECT_EQ(ed.file("a.txt"), "one\ntwo\nthree\n");
    EXPECT_TRUE(ed.ended());
  }
}

// ---- FileAttributes ----

TEST_F(FileAttributesTest, TheDialogSetsTheReadOnlyAttribute) {
  struct Case {
    const char* keys;
    mode_t before;
    bool read_only;
  } cases[] = {
      {"a+f2 \"r\" enter", 0644, true},  {"a+f2 \"RH\" enter", 0644, true}, {"a+f2 \"x\" enter", 0444, false},
      {"a+f2 f4 enter", 0644, true},     {"a+f2 f4 enter", 0444, false},    {"a+f2 esc", 0644, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.before == 0444 ? " read-only" : ""));
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    const std::string path = ed.dir() / "a.txt";
    ASSERT_EQ(chmod(path.c_str(), c.before), 0);
    // The record's attributes are reread after chmod, so the dialog starts from what is on disk.
    current_file()->file_attrib = static_cast<int32_t>(file_attributes(path.c_str()));
    RowWatch watch(ed);
    ed.keys(c.keys);
    EXPECT_TRUE(watch.saw("or enter attribute string:"));
    // A file counts as read-only on disk when its mode has none of the 0222 write bits.
    EXPECT_EQ((stat_of(path).st_mode & 0222) == 0, c.read_only);
    EXPECT_EQ(attribute_text(current_file()->file_attrib), c.read_only ? "A--R" : "A---");
    // The editor's top screen row shows the attribute text as well.
    EXPECT_NE(ed.line(0).find(c.read_only ? "A--R" : "A---"), std::string::npos) << ed.line(0);
  }
}

}  // namespace
}  // namespace wyr
