#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include <cstring>
#include <string>

#include "core/command_ids.h"
#include "core/memory.h"
#include "core/warning.h"
#include "files/save_commands.h"
#include "text/save.h"
#include "text/tabs.h"
#include "text/text_fixture.h"

namespace wyr {
namespace {

using Lines = testing::TextFixture;

void put_buffer(const char* s) {
  state.lb.line_buff_len = static_cast<int32_t>(std::strlen(s));
  std::memcpy(state.lb.line_buff, s, static_cast<size_t>(state.lb.line_buff_len));
}

TEST_F(Lines, LinkingKeepsTheSentinelsAtBothEnds) {
  FileRecord* f = make_file({"one", "two"});
  EXPECT_EQ(f->length, 2);
  EXPECT_EQ(f->line_list->len, -1);
  EXPECT_EQ(f->line_list_end->len, -1);
  EXPECT_EQ(f->line_list->prev, nullptr);
  EXPECT_EQ(f->line_list_end->next, nullptr);
  int err = 0;
  // Linking after the end-of-file line puts the line before it; after the top, at the start.
  link_line_after(f, f->line_list, new_line_copy("zero", 4, 0, &err));
  link_line_after(f, f->line_list_end, new_line(0, &err));
  EXPECT_EQ(text_of(f), (std::vector<std::string>{"zero", "one", "two", ""}));
  EXPECT_EQ(f->length, 4);
  EXPECT_EQ(f->line_list_end->prev->next, f->line_list_end);
  TextLine* one = f->line_list->next->next;
  unlink_line(f, one);
  free_line(one);
  EXPECT_EQ(text_of(f), (std::vector<std::string>{"zero", "two", ""}));
  EXPECT_EQ(f->length, 3);
}

TEST_F(Lines, AWriteBackWithoutMemoryKeepsTheOldTextAndSaysSo) {
  const std::string old(200, 'a');  // longer than a small block: its text comes from the heap
  FileRecord* f = make_file({old});
  WindowRecord* w = make_window(f, 1);
  copy_line(w->ll, w, false);
  put_buffer(std::string(300, 'b').c_str());
  last_warning.clear();
  mem::probe::set_heap_budget(0);
  const int result = un_copy_line(w->ll, w, true, false);
  mem::probe::set_heap_budget(-1);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(last_warning, "Out of memory");
  EXPECT_EQ(text_of(f)[0], old);
  EXPECT_EQ(state.lb.copied, 0);
}

TEST_F(Lines, CopyLineLeavesSentinelsAlone) {
  FileRecord* f = make_file({"abc"});
  WindowRecord* w = make_window(f, 2);  // the end-of-file line
  copy_line(w->ll, w, false);
  EXPECT_EQ(state.lb.copied, 0);
  EXPECT_EQ(un_copy_line(w->ll, w, true, false), 0);
  EXPECT_EQ(state.lb.buff_node, nullptr);
  EXPECT_EQ(f->modified, 0);
}

TEST_F(Lines, CopyAndWriteBack) {
  FileRecord* f = make_file({"abc", "def"});
  WindowRecord* w = make_window(f, 1);
  w->rcol = 2;
  copy_line(w->ll, w, false);
  EXPECT_EQ(state.lb.copied, 1);
  EXPECT_EQ(state.lb.buff_node, w->ll);
  EXPECT_EQ(state.lb.saved_rcol, 2);
  int len = 0;
  const char* t = line_text(w->ll, &len);
  EXPECT_EQ(t, state.lb.line_buff);  // readers see the buffer while it holds the line
  put_buffer("abcdef");
  EXPECT_EQ(un_copy_line(w->ll, w, true, false), 0);
  EXPECT_EQ(text_of(f)[0], "abcdef");
  EXPECT_EQ(f->modified, 1);
  EXPECT_EQ(state.lb.copied, 0);

  // A line that became empty has no text at all.
  copy_line(w->ll, w, false);
  put_buffer("");
  un_copy_line(w->ll, w, true, false);
  EXPECT_EQ(w->ll->len, 0);
  EXPECT_EQ(w->ll->text, nullptr);
}

TEST_F(Lines, ABigFileIsFreedLaterInSlicesAndASmallOneAtOnce) {
  const std::vector<std::string> small = {"a", "b"};
  const std::vector<std::string> big(static_cast<size_t>(kDeferredLines), "line");
  FileRecord* f = make_file(small);
  free_file_lines(f);
  EXPECT_FALSE(free_deferred_lines(1));  // nothing waits
  f = make_file(big);
  WindowRecord* w = make_window(f, 7);
  copy_line(w->ll, w, false);  // the buffer holds one of its lines
  const TextLine* held = w->ll;
  free_file_lines(f);
  EXPECT_EQ(f->line_list, nullptr);
  EXPECT_EQ(state.lb.buff_node, held);  // not freed yet
  EXPECT_TRUE(free_deferred_lines(1000));
  EXPECT_FALSE(free_deferred_lines(INT32_MAX));
  EXPECT_EQ(state.lb.buff_node, nullptr);  // never left pointing at a freed line
  EXPECT_EQ(state.lb.copied, 0);
}

TEST_F(Lines, TrimmingTrailingBlanks) {
  struct Case {
    int32_t crlf, inflate, trailing;
    bool trim;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {EOL_LF, 0, 1, true, "abc   ", "abc"},
      {EOL_BINARY, 0, 1, true, "abc   ", "abc   "},  // binary files keep them
      {EOL_LF, 0, 0, true, "abc   ", "abc   "},     // trimming is off
      {EOL_LF, 0, 1, false, "abc   ", "abc   "},    // the caller asked for none
      {EOL_LF, 0, 1, true, "abc \t ", "abc \t"},    // tabs stay unless inflated
      {EOL_LF, 1, 1, true, "abc \t ", "abc"},
  };
  for (const Case& c : cases) {
    FileRecord* f = make_file({"x"});
    WindowRecord* w = make_window(f, 1);
    f->crlf = c.crlf;
    f->inflate_tabs = c.inflate;
    mode.trailing = c.trailing;
    mode.insert = 1;
    copy_line(w->ll, w, false);
    put_buffer(c.in);
    un_copy_line(w->ll, w, c.trim, false);
    EXPECT_EQ(text_of(f)[0], c.out) << '"' << c.in << "\" crlf " << c.crlf;
    release_all_files();
  }
  mode.trailing = 1;
}

TEST_F(Lines, WritingBackMovesTheOffsetOfWindowsBelow) {
  FileRecord* f = make_file({"aaaa", "bbbb", "cccc"});
  WindowRecord* below = make_window(f, 3);
  WindowRecord* above = make_window(f, 1);
  EXPECT_EQ(below->bin_offset, 8);
  copy_line(above->ll, above, false);
  put_buffer("aa");
  un_copy_line(above->ll, above, true, false);
  EXPECT_EQ(below->bin_offset, 6);
}

TEST_F(Lines, AdjustForInsertedAndDeletedLines) {
  FileRecord* f = make_file({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  WindowRecord* other = make_window(f, 7);
  WindowRecord* w = make_window(f, 3);
  f->marker[1] = Marker{5, 0, 0, 0, 0, 1};
  f->marker[2] = Marker{2, 0, 0, 0, 0, 1};
  f->breakpoint = 8;

  // Two lines inserted after line 3.
  int err = 0;
  link_line_after(f, w->ll, new_line_copy("b", 1, 0, &err));
  link_line_after(f, w->ll, new_line_copy("a", 1, 0, &err));
  adjust_for_line_count(w, 2);
  EXPECT_EQ(other->rline, 9);
  EXPECT_EQ(std::string(other->ll->text, 1), "7");
  EXPECT_EQ(other->bin_offset, 8);
  EXPECT_EQ(f->marker[1].rline, 7);
  EXPECT_EQ(f->marker[2].rline, 2);  // above the change: stays
  EXPECT_EQ(f->breakpoint, 10);
  EXPECT_TRUE(f->dirty & DIRTY_OTHERS);

  // Deleting line 4 again and again until the file ends: the marker that was on a deleted line
  // ends on the last line, never past it, and the breakpoint past the new end is cleared.
  w->ll = w->ll->next;
  w->rline = 4;
  while (w->ll != f->line_list_end) {
    TextLine* l = w->ll;
    w->ll = l->next;
    if (other->ll == l) other->ll = l->next;  // as the deleting command does
    unlink_line(f, l);
    free_line(l);
    adjust_for_line_count(w, -1);
  }
  EXPECT_EQ(f->length, 3);
  EXPECT_EQ(f->marker[1].rline, 3);
  EXPECT_EQ(f->marker[2].rline, 2);
  EXPECT_EQ(f->breakpoint, 0);
  EXPECT_EQ(other->rline, 4);  // the end-of-file line
  EXPECT_EQ(other->ll, f->line_list_end);
}

TEST_F(Lines, GutterWidensWhenTheLineCountGainsADigit) {
  FileRecord* f = make_file({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
  mode.line_numbers = 1;
  f->lnum_width = 2;
  WindowRecord* a = make_window(f, 1);
  a->start_col = 2;
  a->ccol = 5;
  WindowRecord* b = make_window(f, 2);
  b->start_col = 2;
  b->ccol = 79;  // never pushed past the right edge
  int err = 0;
  link_line_after(f, b->ll, new_line(0, &err));
  adjust_for_line_count(b, 1);
  EXPECT_EQ(f->lnum_width, 3);
  EXPECT_EQ(a->start_col, 3);
  EXPECT_EQ(a->ccol, 6);
  EXPECT_EQ(b->start_col, 3);
  EXPECT_EQ(b->ccol, 79);
  mode.line_numbers = 0;
}

TEST_F(Lines, BackupHookWritesOnceBeforeTheFirstChange) {
  char dir[] = "/tmp/wyr-backup-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string backup = std::string(dir) + "/x.bak";
  FileRecord* f = make_file({"abc"});
  std::strcpy(f->backup_name, backup.c_str());
  WindowRecord* w = make_window(f, 1);
  const SaveHooks saved_hooks = save_hooks;
  save_hooks.save_to = save_to;  // the backup writer, as start-up wires it
  copy_line(w->ll, w, false);
  put_buffer("changed");
  backup_hook(w);  // not modified yet: nothing to back up
  EXPECT_NE(access(backup.c_str(), F_OK), 0);
  f->modified = 1;
  backup_hook(w);
  EXPECT_EQ(f->backed_up, 1);
  // The backup holds the file as it was; a second call writes nothing more.
  std::ifstream in(backup);
  std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(saved, f->crlf == EOL_CRLF ? "abc\r\n" : "abc\n");
  unlink(backup.c_str());
  backup_hook(w);
  EXPECT_NE(access(backup.c_str(), F_OK), 0);
  // The edited line survived the backup.
  EXPECT_EQ(state.lb.copied, 1);
  EXPECT_EQ(std::string(state.lb.line_buff, 7), "changed");
  save_hooks = saved_hooks;
  rmdir(dir);
}

TEST(LineMeasures, FirstNonBlankAndWidth) {
  struct Case {
    const char* text;
    bool tabs;
    int first, width;
  };
  const Case cases[] = {
      {"   x", false, 3, 4}, {"\tx", true, 8, 9}, {"\tx", false, 0, 2},
      {"    ", false, 3, 4},  // blank without tabs: length - 1
      {"  \t", true, 8, 8},   // blank with tabs: its full width
      {"", true, 0, 0},
  };
  for (const Case& c : cases) {
    int len = static_cast<int>(std::strlen(c.text));
    EXPECT_EQ(first_non_blank(c.text, len, c.tabs, 8), c.first) << '"' << c.text << '"';
    EXPECT_EQ(text_width(c.text, len, Measure{c.tabs ? 8 : 1, false}), c.width) << '"' << c.text << '"';
  }
  EXPECT_TRUE(is_blank_line("", 0, false));
  EXPECT_TRUE(is_blank_line("  ", 2, false));
  EXPECT_FALSE(is_blank_line(" \t", 2, false));
  EXPECT_TRUE(is_blank_line(" \t", 2, true));
}

TEST(LineMeasures, Digits) {
  struct Case {
    int32_t n;
    int d;
  };
  for (Case c : {Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{99999, 5}, Case{2147483647, 10}, Case{-5, 1}})
    EXPECT_EQ(digits(c.n), c.d) << c.n;
}

TEST(BackupNames, ExtensionReplacedOrAdded) {
  struct Case {
    const char* name;
    const char* backup;
  };
  const Case cases[] = {
      {"/home/u/notes", "/home/u/notes.bak"}, {"/a.b/c", "/a.b/c.bak"},
      {"/t/x.txt", "/t/x.bak"},               {"/t/archive.tar.gz", "/t/archive.tar.bak"},
      {"/home/u/.bashrc", "/home/u/.bashrc.bak"}, {"/home/u/.config.old", "/home/u/.config.bak"},
  };
  for (const Case& c : cases) {
    char out[PATH_LEN + 5];
    make_backup_name(c.name, out, sizeof out);
    EXPECT_STREQ(out, c.backup);
  }
}

TEST(WindowLetters, FiftyThirdIsPlus) {
  EXPECT_EQ(window_letter(0), 'a');
  EXPECT_EQ(window_letter(25), 'z');
  EXPECT_EQ(window_letter(26), 'A');
  EXPECT_EQ(window_letter(51), 'Z');
  EXPECT_EQ(window_letter(52), '+');
  EXPECT_EQ(window_letter(300), '+');
}

}  // namespace
}  // namespace wyr
