// The directory list from its key and from file-name questions: what it lists and in what order,
// its header, walking into and out of directories, searching by typing, and picking a file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/warning.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

// The box on an 80 x 25 screen: 76 wide from column 2, 19 high from row 2; the header rows
// 3..6, the list rows 8..17 in columns of 15 cells from column 4.
constexpr int kListRow = 8;
constexpr int kListCol = 4;
constexpr int kColumnWidth = 15;

const std::vector<std::pair<std::string, std::string>> kTree = {
    {"a.txt", "alpha\n"},       {"b.c", "int b;\n"},           {"readme", "read me\n"},
    {"my file.txt", "blank\n"}, {".hidden", "secret\n"},       {"sub/x.txt", "ex\n"},
    {"sub/deeper/y.txt", "y\n"}, {"zdir/z.txt", "zed\n"},      {"start.txt", "start\n"},
};

// The screen rows as the editor showed them while it waited for a key.
using Shot = std::vector<std::string>;

// Type the steps one after another; the screen is taken after each, while the list still waits
// for its next key.
std::vector<Shot> steps(Editor& ed, const std::vector<std::string>& keys) {
  std::vector<Shot> shots;
  size_t next = 1;
  ed.console().out_of_keys = [&] {
    if (shots.size() >= keys.size()) return;
    Shot shot;
    for (int r = 0; r < 25; ++r) shot.push_back(ed.row(r));
    shots.push_back(std::move(shot));
    if (next < keys.size()) ed.queue(keys[next++]);
  };
  ed.keys(keys[0]);
  ed.console().out_of_keys = nullptr;
  while (shots.size() < keys.size()) shots.emplace_back(25, std::string());
  return shots;
}

std::string text(const Shot& s) {
  std::string all;
  for (const std::string& r : s) all += r + "\n";
  return all;
}

// n characters of a row from column col.
std::string cells(const Shot& s, int row, int col, int n) {
  const std::string& text = s[static_cast<size_t>(row)];
  std::string out;
  int c = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (c >= col && c < col + n) out += text.substr(i, len);
    i += len;
    ++c;
  }
  return out;
}

// The name shown in list column c, row r (trailing blanks dropped).
std::string entry(const Shot& s, int c, int r) {
  std::string out = cells(s, kListRow + r, kListCol + c * kColumnWidth, 12);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The names of the first list column, top to bottom, then the second.
std::vector<std::string> listed(const Shot& s, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(entry(s, i / 10, i % 10));
  return names;
}

bool shows(const Shot& s, int row, const std::string& what) {
  return s[static_cast<size_t>(row)].find(what) != std::string::npos;
}

TEST(DirList, ListsParentThenDirectoriesThenFilesWithTheirDetails) {
  Editor ed({.files = kTree, .args = {"start.txt"}});
  const auto shot = steps(ed, {"a+f1 enter", "\"a\"", "home", "esc"});
  EXPECT_EQ(listed(shot[0], 9), (std::vector<std::string>{"../", "sub/", "zdir/", "a.txt", "b.c", "my file.txt",
                                                          "readme", "start.txt", ""}))
      << text(shot[0]);
  EXPECT_TRUE(shows(shot[0], 3, "Directory : " + ed.dir().path() + "/*")) << text(shot[0]);
  EXPECT_TRUE(shows(shot[0], 4, "File name : ../"));
  EXPECT_TRUE(shows(shot[0], 6, "File count : 8"));
  EXPECT_TRUE(shows(shot[0], 19, "Cursor keys move.  Enter selects file or new directory"));
  // On a file: its size and the letters of a plain writable file; on a directory its letter.
  EXPECT_TRUE(shows(shot[1], 4, "File name : a.txt")) << text(shot[1]);
  EXPECT_TRUE(shows(shot[1], 6, "File size :          6")) << text(shot[1]);
  EXPECT_EQ(cells(shot[1], 6, 2 + 28, 4), "A---");
  EXPECT_EQ(cells(shot[2], 6, 2 + 28, 4), "D---") << text(shot[2]);
}

TEST(DirList, HiddenNamesOnlyForPatternsStartingWithADot) {
  Editor ed({.files = kTree, .args = {"start.txt"}});
  auto shot = steps(ed, {"a+f1 \".*\" enter", "esc"});
  EXPECT_EQ(listed(shot[0], 6), (std::vector<std::string>{"../", ".wyrhome/", "sub/", "zdir/", ".hidden", ""}))
      << text(shot[0]);
  shot = steps(ed, {"a+f1 \"*.txt\" enter", "esc"});
  EXPECT_EQ(listed(shot[0], 7),
            (std::vector<std::string>{"../", "sub/", "zdir/", "a.txt", "my file.txt", "start.txt", ""}))
      << text(shot[0]);
}

TEST(DirList, WalksIntoDirectoriesAndBackAndLoadsThePickedFile) {
  Editor ed({.files = kTree, .args = {"start.txt"}});
  const std::string top = ed.dir().path() + "/";
  // Into sub/ (second entry), into deeper/, up with BackSpace, then pick x.txt.
  const auto shot = steps(ed, {"a+f1 enter down enter", "down enter", "bkspace", "\"x\" enter"});
  EXPECT_TRUE(shows(shot[0], 3, "Directory : " + top + "sub/*")) << text(shot[0]);
  EXPECT_EQ(listed(shot[0], 3), (std::vector<std::string>{"../", "deeper/", "x.txt"}));
  EXPECT_EQ(listed(shot[1], 2), (std::vector<std::string>{"../", "y.txt"})) << text(shot[1]);
  EXPECT_EQ(listed(shot[2], 3), (std::vector<std::string>{"../", "deeper/", "x.txt"})) << text(shot[2]);
  ASSERT_NE(state.file, nullptr);
  EXPECT_EQ(std::string(state.file->file_name), top + "sub/x.txt");
  EXPECT_EQ(ed.line(2), "ex") << ed.screen();
  EXPECT_EQ(state.window_count, 2);
}

TEST(DirList, TabEditsThePathAndAPlaceWithNothingKeepsTheListing) {
  Editor ed({.files = kTree, .args = {"start.txt"}});
  const std::string top = ed.dir().path() + "/";
  const auto shot =
      steps(ed, {"a+f1 enter tabkey c+y \"" + top + "zdir/\" enter", "tabkey c+y \"" + top + "nodir/*\" enter", "esc"});
  EXPECT_EQ(listed(shot[0], 3), (std::vector<std::string>{"../", "z.txt", ""})) << text(shot[0]);
  EXPECT_EQ(listed(shot[1], 3), (std::vector<std::string>{"../", "z.txt", ""})) << text(shot[1]);
  EXPECT_EQ(state.window_count, 1);
}

TEST(DirList, TypingSearchesTheFileNames) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"ma.txt", ""}, {"mb.txt", ""}, {"mc.txt", ""}, {"mdir/x", ""}, {"nb.txt", ""}, {"q.txt", ""}};
  struct Case {
    const char* keys;
    const char* expect;
  };
  const Case cases[] = {
      {"\"m\"", "ma.txt"},                    // the first file with the initial, past the directory
      {"\"m\" \"m\"", "mb.txt"},              // the same initial again steps on
      {"\"m\" \"m\" \"m\" \"m\"", "ma.txt"},  // round to the first
      {"\"m\" \"c\"", "mc.txt"},              // a longer text: the first name not before it
      {"\"mz\"", "nb.txt"},                   // nothing begins with it: the first name after it
      {"\"zz\"", "q.txt"},                    // past every name: the last entry
  };
  for (const Case& c : cases) {
    Editor ed({.files = files, .args = {"q.txt"}});
    const auto shot = steps(ed, {std::string("a+f1 enter ") + c.keys, "esc"});
    EXPECT_TRUE(shows(shot[0], 4, std::string("File name : ") + c.expect)) << c.keys << "\n" << text(shot[0]);
  }
}

// In a UTF-8 locale names are UTF-8: shown as written, searched by character (case ignored),
// and a name that is not UTF-8 shows its stray byte as an escape and still opens.
TEST(DirList, Utf8NamesAreShownSearchedAndOpened) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"abc.txt", ""}, {"bad\xFFname", "odd\n"}, {"q.txt", ""}, {"ünïcode-ñame.txt", "u\n"}, {"zz.txt", ""}};
  {
    Editor ed({.files = files, .args = {"q.txt"}, .locale = "C.UTF-8"});
    const auto shot = steps(ed, {"a+f1 enter", "esc"});
    EXPECT_EQ(listed(shot[0], 6), (std::vector<std::string>{"../", "abc.txt", "bad\\xFFname", "q.txt", "zz.txt", "ünïcode-ñ..."}))
        << text(shot[0]);
  }
  struct Case {
    const char* keys;
    const char* expect;  // the header's file name
  };
  const Case cases[] = {
      {"\"ü\"", "ünïcode-ñame.txt"},
      {"\"Ü\"", "ünïcode-ñame.txt"},
      {"\"ün\"", "ünïcode-ñame.txt"},
      {"\"z\"", "zz.txt"},
      {"\"b\"", "bad\\xFFname"},
  };
  for (const Case& c : cases) {
    Editor ed({.files = files, .args = {"q.txt"}, .locale = "C.UTF-8"});
    const auto shot = steps(ed, {std::string("a+f1 enter ") + c.keys, "esc"});
    EXPECT_TRUE(shows(shot[0], 4, std::string("File name : ") + c.expect)) << c.keys << "\n" << text(shot[0]);
  }
  Editor ed({.files = files, .args = {"q.txt"}, .locale = "C.UTF-8"});
  ed.keys("a+f1 enter \"b\" enter");
  EXPECT_EQ(ed.line(2), "odd");
  EXPECT_NE(ed.line(0).find("bad\\xFFname"), std::string::npos) << ed.line(0);
}

TEST(DirList, SortBoxBlockSwitchesToExtensionOrder) {
  Editor ed({.files = kTree, .args = {"start.txt"}});
  const auto shot = steps(ed, {"a+f1 enter a+s", "a+s", "esc"});
  EXPECT_EQ(listed(shot[0], 8), (std::vector<std::string>{"../", "sub/", "zdir/", "readme", "b.c", "a.txt",
                                                          "my file.txt", "start.txt"}))
      << text(shot[0]);
  EXPECT_EQ(entry(shot[1], 0, 3), "a.txt");
  EXPECT_EQ(mode.dir_sort, 0);
}

TEST(DirList, BackSpaceAtTheRootDoesNothing) {
  Editor ed({.files = kTree, .args = {"start.txt"}});
  const auto shot = steps(ed, {"a+f1 \"/\" enter bkspace", "esc"});
  EXPECT_TRUE(shows(shot[0], 3, "Directory : /*")) << text(shot[0]);
  EXPECT_NE(entry(shot[0], 0, 0), "../");
}

// Directories are listed whatever the pattern, so that the user can walk to the files; a place
// that does not exist lists nothing.
TEST(DirList, APlaceThatListsNothingIsRefused) {
  Editor ed({.files = kTree, .args = {"start.txt"}});
  ed.keys("a+f1 \"nodir/*.q\" enter");
  EXPECT_EQ(last_warning, "Invalid path or file name");
  ed.keys("esc");
  EXPECT_EQ(state.window_count, 1);
}

// Every file-name question that takes a pattern opens the same list.
TEST(DirList, EditFileWithAPatternOpensTheList) {
  Editor ed({.files = kTree, .args = {"start.txt"}});
  const auto shot = steps(ed, {"s+f4 \"*.c\" enter", "\"b\" enter"});
  EXPECT_EQ(listed(shot[0], 5), (std::vector<std::string>{"../", "sub/", "zdir/", "b.c", ""})) << text(shot[0]);
  EXPECT_EQ(ed.line(2), "int b;") << ed.screen();
}

TEST(DirList, ADirectoryThatCannotBeReadKeepsTheListing) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  Editor ed({.files = {{"locked/f.txt", "f\n"}, {"a.txt", "a\n"}}, .args = {"a.txt"}});
  chmod((ed.dir().path() + "/locked").c_str(), 0);
  const auto shot = steps(ed, {"a+f1 enter down enter", "esc"});
  EXPECT_EQ(listed(shot[0], 3), (std::vector<std::string>{"../", "locked/", "a.txt"})) << text(shot[0]);
  chmod((ed.dir().path() + "/locked").c_str(), 0700);
}

}  // namespace
}  // namespace wyr
