// Files another program changes while they are open, through the keys: every save asks before it
// writes over the other program's text, our own saves are no such change, and an unmodified
// window shows the new text when it becomes current again (one Undo brings the old back).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "core/state.h"
#include "platform/files.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

constexpr const char* kChanged = "' was changed on disk since it was read. Overwrite it? (y/n):";
constexpr const char* kReplaced = "' was replaced on disk since it was read. Overwrite it? (y/n):";
constexpr const char* kRemoved = "' was removed from disk since it was read. Write it again? (y/n):";

std::string text_of(const FileRecord* f) {
  std::string s;
  for (const TextLine* l = f->line_list->next; !is_sentinel(l); l = l->next)
    s.append(l->text ? l->text : "", static_cast<size_t>(l->len)) += '\n';
  return s;
}

// What the other program does to the file.
void append(const std::string& path, const std::string& text) {
  FILE* out = std::fopen(path.c_str(), "ab");
  ASSERT_NE(out, nullptr);
  std::fputs(text.c_str(), out);
  std::fclose(out);
}
void replace_by_rename(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  FILE* out = std::fopen(temp.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs(text.c_str(), out);
  std::fclose(out);
  ASSERT_EQ(std::rename(temp.c_str(), path.c_str()), 0);
}
void touch_old(const std::string& path) { ASSERT_EQ(set_file_time(path.c_str(), 1000000000LL * 1000000000LL), 0); }

// Types the keys; the first yes/no question they lead to is answered with `answer`. The
// question's row as shown, or "" when none was asked. *waiting (when given) gets the screen
// as it was when the keys were used up, with no question open.
std::string keys_answering(Editor& ed, const std::string& keys, const std::string& answer,
                           std::string* waiting = nullptr) {
  std::string question;
  ed.console().out_of_keys = [&] {
    const std::string screen = ed.screen();
    const size_t at = screen.find("(y/n)");
    if (at == std::string::npos) {
      if (waiting) *waiting = screen;
      return;
    }
    if (!question.empty()) return;
    const size_t begin = screen.rfind('\n', at);
    question = screen.substr(begin == std::string::npos ? 0 : begin + 1, screen.find('\n', at) - begin - 1);
    ed.queue(answer);
  };
  ed.keys(keys);
  ed.console().out_of_keys = nullptr;
  return question;
}

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

TEST(FilesChangedOnDisk, SaveAsksBeforeWritingOverAnotherProgramsText) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> other;
    const char* answer;
    const char* question;  // its end; "" for none
    const char* on_disk;   // nullptr: no file
    bool still_modified;
  } cases[] = {
      {"left alone", [](const std::string&) {}, "y", "", "Xone\n", false},
      {"appended to, n", [](const std::string& p) { append(p, "two\n"); }, "n", kChanged, "one\ntwo\n", true},
      {"appended to, y", [](const std::string& p) { append(p, "two\n"); }, "y", kChanged, "Xone\n", false},
      {"touched, n", [](const std::string& p) { touch_old(p); }, "n", kChanged, "one\n", true},
      {"replaced by a rename, n", [](const std::string& p) { replace_by_rename(p, "other\n"); }, "n", kReplaced,
       "other\n", true},
      {"replaced by a rename, y", [](const std::string& p) { replace_by_rename(p, "other\n"); }, "y", kReplaced,
       "Xone\n", false},
      {"removed, n", [](const std::string& p) { unlink(p.c_str()); }, "n", kRemoved, nullptr, true},
      {"removed, y", [](const std::string& p) { unlink(p.c_str()); }, "y", kRemoved, "Xone\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    ed.keys("\"X\"");
    c.other(ed.dir() / "a.txt");
    const std::string question = keys_answering(ed, "f2", c.answer);
    if (*c.question) {
      EXPECT_TRUE(ends_with(question, c.question)) << question;
    } else {
      EXPECT_EQ(question, "");
    }
    EXPECT_EQ(ed.exists("a.txt"), c.on_disk != nullptr);
    if (c.on_disk) {
      EXPECT_EQ(ed.file("a.txt"), c.on_disk);
    }
    EXPECT_EQ(state.file->modified != 0, c.still_modified);
    EXPECT_EQ(text_of(state.file), "Xone\n");  // the changes stay in memory either way
  }
}

TEST(FilesChangedOnDisk, EverySaveUnderTheFilesOwnNameAsks) {
  struct Case {
    const char* what;
    const char* keys;
  } cases[] = {
      {"Save", "f2"},
      {"SaveAs onto its own name", "s+f2 enter"},
      {"File", "f4"},
      {"SaveAll", "c+a+f2"},
      {"FileAll", "c+q"},
      {"Execute, which saves first", "s+a+e \"true\" f3 enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
    ed.keys("\"X\"");
    append(ed.dir() / "a.txt", "two\n");
    const std::string question = keys_answering(ed, c.keys, "n");
    EXPECT_TRUE(ends_with(question, kChanged)) << question << "\n" << ed.screen();
    EXPECT_EQ(ed.file("a.txt"), "one\ntwo\n");
    EXPECT_FALSE(ed.ended());
    EXPECT_EQ(text_of(state.file), "Xone\n");
  }
}

TEST(FilesChangedOnDisk, SavingUnderAnotherNameIsNoConflict) {
  Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"a.txt"}});
  ed.keys("\"X\"");
  append(ed.dir() / "a.txt", "two\n");
  EXPECT_EQ(keys_answering(ed, "s+f2 c+y \"b.txt\" enter", "n"), "");
  EXPECT_EQ(ed.file("b.txt"), "Xone\n");
  EXPECT_EQ(ed.file("a.txt"), "one\ntwo\n");
  // The window now holds b.txt, as written.
  EXPECT_EQ(keys_answering(ed, "\"Y\" f2", "n"), "");
  EXPECT_EQ(ed.file("b.txt"), "XYone\n");
}

// The editor's own saves, whichever way the writer takes (a new file renamed over the old, the
// old overwritten where it is, a link's target), leave nothing to ask about on the next save;
// a change by another program after them does.
TEST(FilesChangedOnDisk, OwnSavesAreNotChanges) {
  struct Case {
    const char* what;
    std::function<void(const testing::TempDir& dir)> setup;
    const char* name;  // opened
  } cases[] = {
      {"renamed over", [](const testing::TempDir&) {}, "a.txt"},
      {"written in place (another hard link)",
       [](const testing::TempDir& d) { ASSERT_EQ(link((d / "a.txt").c_str(), (d / "b.txt").c_str()), 0); }, "a.txt"},
      {"through a symbolic link",
       [](const testing::TempDir& d) { ASSERT_EQ(symlink("a.txt", (d / "l.txt").c_str()), 0); }, "l.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", "one\n"}}, .args = {"start.txt"}});
    c.setup(ed.dir());
    ed.keys(std::string("s+f4 \"") + c.name + "\" enter");
    ASSERT_EQ(text_of(state.file), "one\n") << ed.screen();
    EXPECT_EQ(keys_answering(ed, "\"X\" f2 \"Y\" f2", "n"), "");
    EXPECT_EQ(ed.file("a.txt"), "XYone\n");
    append(ed.dir() / "a.txt", "two\n");
    EXPECT_TRUE(ends_with(keys_answering(ed, "\"Z\" f2", "n"), kChanged));
    EXPECT_EQ(ed.file("a.txt"), "XYone\ntwo\n");
  }
}

TEST(FilesChangedOnDisk, ANewFileMadeMeanwhileByAnotherProgramIsAskedAbout) {
  Editor ed({.args = {"new.txt"}});
  ed.keys("\"X\"");
  ASSERT_FALSE(ed.exists("new.txt"));
  append(ed.dir() / "new.txt", "theirs\n");
  EXPECT_TRUE(ends_with(keys_answering(ed, "f2", "n"), kReplaced));
  EXPECT_EQ(ed.file("new.txt"), "theirs\n");
  EXPECT_TRUE(ends_with(keys_answering(ed, "f2", "y"), kReplaced));
  EXPECT_EQ(ed.file("new.txt"), "X\n");
}

// b.txt's window current, a.txt's hidden under it; kSwap shows the hidden one in its place.
constexpr const char* kTwoWindows = "a+f4";
constexpr const char* kSwap = "c+f10";

TEST(FilesChangedOnDisk, AnUnmodifiedWindowIsReadAgainWhenItBecomesCurrent) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> other;
    const char* shown;  // a.txt's text once its window is current
  } cases[] = {
      {"rewritten where it is", [](const std::string& p) { append(p, "three\n"); }, "one\ntwo\nthree\n"},
      {"replaced by a rename", [](const std::string& p) { replace_by_rename(p, "new\n"); }, "new\n"},
      {"removed and made again",
       [](const std::string& p) {
         unlink(p.c_str());
         append(p, "again\n");
       },
       "again\n"},
      {"removed: the text stays", [](const std::string& p) { unlink(p.c_str()); }, "one\ntwo\n"},
      {"replaced by a directory: the text stays",
       [](const std::string& p) {
         unlink(p.c_str());
         ASSERT_EQ(mkdir(p.c_str(), 0700), 0);
       },
       "one\ntwo\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editor ed({.files = {{"a.txt", "one\ntwo\n"}, {"b.txt", "bee\n"}}, .args = {"a.txt", "b.txt"}});
    ed.keys(kTwoWindows);
    ASSERT_EQ(text_of(state.file), "bee\n") << ed.screen();
    c.other(ed.dir() / "a.txt");
    std::string waiting;
    EXPECT_EQ(keys_answering(ed, kSwap, "n", &waiting), "");
    FileRecord* a = state.file;
    EXPECT_EQ(text_of(a), c.shown) << ed.screen();
    EXPECT_EQ(a->modified, 0);
    const bool reloaded = std::string(c.shown) != "one\ntwo\n";
    EXPECT_EQ(waiting.find("a.txt' changed on disk: reloaded") != std::string::npos, reloaded) << waiting;
    if (!reloaded) continue;
    // One Undo brings back the text as it was before, which is not what is on disk.
    ed.keys("a+bkspace");
    EXPECT_EQ(text_of(a), "one\ntwo\n");
    EXPECT_EQ(a->modified, 1);
    EXPECT_EQ(ed.screen().find("changed on disk"), std::string::npos) << ed.screen();  // the note went with the key
    ed.keys("s+a+bkspace");
    EXPECT_EQ(text_of(a), c.shown);
    EXPECT_EQ(a->modified, 0);
  }
}

TEST(FilesChangedOnDisk, AModifiedWindowAsksBeforeItsChangesAreLost) {
  constexpr const char* kAsk = "' changed on disk. Reload and lose your changes? (y/n):";
  Editor ed({.files = {{"a.txt", "one\n"}, {"b.txt", "bee\n"}}, .args = {"a.txt", "b.txt"}});
  ed.keys(std::string("\"X\" ") + kTwoWindows);
  append(ed.dir() / "a.txt", "two\n");
  EXPECT_TRUE(ends_with(keys_answering(ed, kSwap, "n"), kAsk)) << ed.screen();
  FileRecord* a = state.file;
  EXPECT_EQ(text_of(a), "Xone\n");
  EXPECT_EQ(a->modified, 1);
  // The same text on disk is not offered again; a newer one is.
  EXPECT_EQ(keys_answering(ed, std::string(kSwap) + " " + kSwap, "n"), "");
  append(ed.dir() / "a.txt", "three\n");
  EXPECT_TRUE(ends_with(keys_answering(ed, std::string(kSwap) + " " + kSwap, "y"), kAsk));
  EXPECT_EQ(text_of(a), "one\ntwo\nthree\n");
  EXPECT_EQ(a->modified, 0);
  ed.keys("a+bkspace");
  EXPECT_EQ(text_of(a), "Xone\n");
}

}  // namespace
}  // namespace wyr
