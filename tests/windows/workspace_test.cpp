#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/warning.h"
#include "core/window_walk.h"
#include "screen/display.h"
#include "screen/history.h"
#include "windows/windows.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;
namespace fs = std::filesystem;

// A directory outside the editors' own, so that files outlive one editor and open in the next.
class Place {
 public:
  Place() {
    char templ[] = "/tmp/wyr-workspace-XXXXXX";
    path_ = mkdtemp(templ);
  }
  ~Place() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string write(const std::string& name, const std::string& text) const {
    const fs::path p = fs::path(path_) / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::string path(const std::string& name) const { return (fs::path(path_) / name).string(); }

 private:
  std::string path_;
};

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a window shows of the session: file, place and geometry.
struct Seen {
  std::string file;
  int32_t rline;
  int rcol, cline, top, bottom, left, right, visible, file_no;
  bool current;
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Seen& s) {
  return o << s.file << " " << s.rline << ":" << s.rcol << " row " << s.cline << " [" << s.top << "-" << s.bottom << ","
           << s.left << "-" << s.right << "] v" << s.visible << " #" << s.file_no << (s.current ? " current" : "");
}
std::vector<Seen> session() {
  std::vector<Seen> out;
  for (const WindowRecord* w : all_windows()) {
    const FileRecord* f = w->file_info;
    out.push_back({f->file_name[0] ? f->file_name : std::string(f->file_name + 1), w->rline, w->rcol, w->cline, w->top,
                   w->bottom, w->left, w->right, w->visible, f->file_no, w == state.window});
  }
  return out;
}

TEST(Workspace, LayoutOfTheFile) {
  Place place;
  const std::string a = place.write("a.txt", "one\ntwo\nthree\nfour\nfive\n");
  const std::string wsp = place.path("w.wsp");
  Editor ed({.args = {a}});
  // Marker 1 and a line block on line 2, a second window on the file, then a scratch window.
  ed.keys("down right a+1 a+l c+pgup down down down f9 s+c+f4 \"x\" s+a+w \"" + wsp + "\" enter");
  // Window entries: the first window with the file's description, the second on the same file
  // (hidden by the scratch window) with only its number, then the scratch window, current.
  const std::string expected =
      "WYR Workspace File\n"
      "2\n"
      "  3:2 4:1:0 0:0:4:79:0 1:1:0 \n"
      "1 0 0:8:8 1:2:1:2:1:2:0 \n"
      " 0:0:0:0:0:0 2:3:1:1:0:1 0:0:0:0:0:0 0:0:0:0:0:0\n"
      " " + a + "\n"
      "  6:2 7:1:0 5:0:23:79:0 0:1:0 \n"
      "1\n"
      "! 1:2 7:1:0 5:0:23:79:0 1:1:0 \n"
      "2 0 0:8:8 0:0:0:0:0:0:0 \n"
      " 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0\n"
      "#1 scratch\n"
      // The histories: file names, search strings, border styles, stamp formats, then seven
      // empty ones.
      "\n" + a + "\n"
      "\n"
      "\n"
      "\n%H:%0n  %D, %d %M, %Y\n"
      "\n\n\n\n\n\n\n";
  EXPECT_EQ(read_file(wsp), expected);
}

TEST(Workspace, RoundTripThroughARestart) {
  Place place;
  // A path of well over a thousand characters with blanks in its names.
  std::string deep = "dir with blanks";
  for (int i = 0; i < 6; ++i) deep += "/" + std::string(200, static_cast<char>('a' + i)) + " x";
  const std::string a = place.write(deep + "/a file.txt", "one\ntwo needle\nthree\nfour\n");
  ASSERT_GT(a.size(), 1200u);
  const std::string bin = place.write("data.bin", std::string(40, '\x01'));
  const std::string wsp = place.path("saved workspace.wsp");

  std::vector<Seen> before;
  {
    Editor ed({.args = {"-a", a, "-b16", bin}});
    ed.keys("s+f5 \"needle\" enter a+2 a+l");                   // a search, marker 2, a block
    ed.keys("f10 c+pgup down down f9 s+c+f4 \"scratch text\"");  // a second window on a.txt, a scratch window
    ed.keys("f10");
    ed.keys("s+a+w \"" + wsp + "\" enter");
    ASSERT_FALSE(ed.ended());
    before = session();
  }
  ASSERT_EQ(read_file(wsp).rfind("WYR Workspace File\n", 0), 0u);

  Editor ed({.args = {"-w", wsp}});
  EXPECT_EQ(session(), before);
  // Two windows on one file share it.
  int on_a = 0;
  const FileRecord* fa = nullptr;
  for (const WindowRecord* w : all_windows())
    if (std::string(w->file_info->file_name) == a) {
      ++on_a;
      if (fa) {
        EXPECT_EQ(w->file_info, fa);
      }
      fa = w->file_info;
    }
  EXPECT_EQ(on_a, 2);
  ASSERT_NE(fa, nullptr);
  EXPECT_EQ(fa->marker[2].set, 1);
  EXPECT_EQ(fa->marker[2].rline, 2);
  EXPECT_TRUE(state.marked);
  EXPECT_EQ(state.marked_file, fa);
  EXPECT_EQ(fa->block_type, 2);
  EXPECT_EQ(fa->block_br, 2);
  for (const FileRecord* f = state.file_list; f; f = f->next) {
    if (std::string(f->file_name) == bin) {
      EXPECT_EQ(f->crlf, EOL_BINARY);
      EXPECT_EQ(f->binary_len, 16);
      EXPECT_EQ(f->length, 3);
    }
    if (!f->file_name[0]) {
      EXPECT_STREQ(f->file_name + 1, "scratch");
      EXPECT_EQ(f->length, 1);  // back empty
    }
  }
  EXPECT_EQ(std::string(history(History::Search)->head.older->text), "needle");
}

TEST(Workspace, ReadAtStartUpWhenNoFileIsNamed) {
  Place place;
  const std::string a = place.write("a.txt", "one\ntwo\n");
  const std::string b = place.write("b.txt", "x\n");
  // No window marked current: the last one is; a file that is gone comes back as a new file.
  const std::string text = "WYR Workspace File\n3\n"
                           "  2:1 3:0:0 0:0:23:79:0 1:1:0 \n1 0 0:8:8 0:0:0:0:0:0:0 \n"
                           " 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0\n " + a + "\n"
                           "  1:1 2:0:0 0:0:23:79:0 1:1:0 title here\n2 0 0:8:8 0:0:0:0:0:0:0 \n"
                           " 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0\n " + place.path("gone.txt") + "\n"
                           "  1:1 2:0:0 0:0:23:79:0 1:1:0 \n3 0 0:8:8 0:0:0:0:0:0:0 \n"
                           " 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0\n!" + b + "\n"
                           "\n\n\n\nstamp one\nstamp two\n";
  Editor ed({.files = {{"wyr.wsp", text}}, .keys = "esc esc"});
  ASSERT_NE(state.window, nullptr);
  EXPECT_EQ(std::string(state.window->file_info->file_name), b);
  EXPECT_EQ(state.window->file_info->read_only, 1);
  EXPECT_STREQ(mode.stamp, "stamp two");
  int windows = 0;
  for (const WindowRecord* w : all_windows()) {
    ++windows;
    if (std::string(w->file_info->file_name) == a) {
      EXPECT_EQ(w->rline, 2);
    }
    if (w->title) {
      EXPECT_STREQ(w->title, "title here");
    }
  }
  EXPECT_EQ(windows, 3);
}

TEST(Workspace, HistoryEntriesAreCutToTheLengthOfAnAnswer) {
  Place place;
  const std::string a = place.write("a.txt", "one\n");
  const std::string text = "WYR Workspace File\n1\n"
                           "! 1:1 2:0:0 0:0:23:79:0 1:1:0 \n1 0 0:8:8 0:0:0:0:0:0:0 \n"
                           " 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0\n " + a + "\n"
                           "\n" + std::string(40000, 'f') + "\n"
                           "\n" + std::string(40000, 's') + "\n";
  Editor ed({.files = {{"wyr.wsp", text}}});
  ASSERT_NE(state.window, nullptr);
  EXPECT_EQ(history(History::Files)->head.older->len, PATH_LEN);
  EXPECT_EQ(history(History::Search)->head.older->len, 159);
}

TEST(Workspace, AFileThatIsNotAWorkspaceEndsTheEditor) {
  Editor ed({.files = {{"wyr.wsp", "something else\n"}}});
  EXPECT_TRUE(ed.ended());
  EXPECT_EQ(ed.exit_message(), "Invalid workspace file");
}

// Each cell of the window area shown by exactly one visible window.
bool windows_cover_the_area_once() {
  std::vector<std::vector<int>> cells(static_cast<size_t>(disp.message_line) + 1,
                                      std::vector<int>(static_cast<size_t>(disp.ncols)));
  for (const WindowRecord* w : all_windows()) {
    if (!w->visible) continue;
    if (w->top < 0 || w->bottom > disp.message_line || w->left < 0 || w->right >= disp.ncols || w->top >= w->bottom)
      return false;
    for (int r = w->top; r <= w->bottom; ++r)
      for (int c = w->left; c <= w->right; ++c) ++cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
  }
  for (size_t r = static_cast<size_t>(area_top_row()); r < cells.size(); ++r)
    for (int n : cells[r])
      if (n != 1) return false;
  return true;
}

TEST(Workspace, ADamagedFileNeverLeavesWindowsOverlapping) {
  Place place;
  const std::string a = place.write("a.txt", "one\ntwo\nthree\nfour\nfive\n");
  const std::string b = place.write("b.txt", "b\n");
  const std::string wsp = place.path("w.wsp");
  for (const char* layout : {
           "c+pgup down down down f9 down down f8",                  // two across, the lower one cut down the middle
           "c+pgup down down down f9 s+c+f4 \"x\" f10",            // a window hidden by a scratch window
           "c+pgup down down down f9 down down f8 f10 f10 c+f9",    // zoomed
           "c+pgup down down down f9 f10 c+f9 s+c+f4 \"x\" f10",
       }) {
    {
      Editor ed({.args = {a, b}});
      ed.keys(std::string(layout) + " s+a+w \"" + wsp + "\" enter");
      ASSERT_TRUE(windows_cover_the_area_once()) << ed.screen();
    }
    const std::string whole = read_file(wsp);
    // The file cut short anywhere, as a disk that filled up or a copy broken off would leave it.
    for (size_t cut = 19; cut <= whole.size(); cut += 3) {
      const std::string damaged = place.write("d.wsp", whole.substr(0, cut));
      Editor ed({.args = {"-w", damaged}, .keys = "esc esc"});
      if (!state.window) continue;  // no window came back: the editor asks for a file
      EXPECT_TRUE(windows_cover_the_area_once()) << layout << " cut at " << cut << "\n" << ed.screen();
    }
  }
  // Windows saved one over the other, and a window saved at a smaller screen.
  const std::string entry = " 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0 0:0:0:0:0:0\n " + a + "\n";
  for (const std::string& geometry : {"  1:1 2:0:0 0:0:23:79:0 1:1:0 \n1 0 0:8:8 0:0:0:0:0:0:0 \n" + entry +
                                        "! 1:1 7:0:0 5:0:23:79:0 1:1:0 \n1\n",
                                    "! 1:1 2:0:0 0:0:12:39:0 1:1:0 \n1 0 0:8:8 0:0:0:0:0:0:0 \n" + entry}) {
    const std::string text = "WYR Workspace File\n1\n" + geometry + "\n";
    Editor ed({.files = {{"wyr.wsp", text}}});
    ASSERT_NE(state.window, nullptr);
    EXPECT_TRUE(windows_cover_the_area_once()) << geometry << "\n" << ed.screen();
    EXPECT_EQ(std::string(state.window->file_info->file_name), a);
  }
}

TEST(Workspace, CannotWrite) {
  Editor ed({.files = {{"a.txt", "x\n"}}, .args = {"a.txt"}});
  last_warning.clear();
  ed.keys("s+a+w \"/nonexistent dir/w.wsp\" enter");
  EXPECT_EQ(last_warning, "cannot write to '/nonexistent dir/w.wsp'");
}

}  // namespace
}  // namespace wyr
