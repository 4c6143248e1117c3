// Lines carved out of chunks: a chunk lives while anything in it is in use, an edited line's
// text moves to a block of its own, and freeing the lines in any order gives every chunk back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/memory.h"
#include "text/line_chunks.h"
#include "text/load.h"
#include "text/lines.h"
#include "text/text_fixture.h"

namespace wyr {
namespace {

using LineChunks = testing::TextFixture;

TEST_F(LineChunks, ChunksGoWhenTheirLastLineGoes) {
  // Enough lines for several chunks of nodes and of text.
  std::vector<TextLine*> lines;
  for (int i = 0; i < 300000; ++i) {
    const std::string text = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 40), '.');
    TextLine* l = line_chunks::new_line(text.data(), static_cast<int>(text.size()));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(std::string(l->text, static_cast<size_t>(l->len)), text);
    lines.push_back(l);
  }
  EXPECT_GT(line_chunks::figures().chunks, 4u);
  EXPECT_TRUE(line_chunks::owns(lines[5]) && line_chunks::owns(lines[5]->text));
  TextLine* empty = line_chunks::new_line("", 0);
  EXPECT_EQ(empty->text, nullptr);
  lines.push_back(empty);

  // An edited line's text is the allocator's; the old one is counted off its chunk.
  FileRecord* f = make_file({});
  const size_t before = line_chunks::figures().in_use;
  ASSERT_EQ(set_line_text(f, lines[7], "edited", 6), 0);
  EXPECT_FALSE(line_chunks::owns(lines[7]->text));
  EXPECT_EQ(line_chunks::figures().in_use, before - 1);

  std::shuffle(lines.begin(), lines.end(), std::mt19937(5));
  for (TextLine* l : lines) free_line(l);
  line_chunks::end();
  EXPECT_EQ(line_chunks::figures().chunks, 0u);
  EXPECT_EQ(line_chunks::figures().in_use, 0u);
  EXPECT_EQ(mem::probe::check_heap(), "");
}

TEST_F(LineChunks, ALoadedFileIsCarvedAndFreedWhole) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "row " + std::to_string(i) + "\n";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fds[1]);
  FileRecord* f = make_file({});
  int32_t type = LOAD_DETECT;
  EXPECT_EQ(read_lines_fd(fds[0], "rows", f, &type, 0, nullptr, nullptr), 0);
  close(fds[0]);
  EXPECT_EQ(f->length, 1000);
  EXPECT_TRUE(line_chunks::owns(f->line_list->next));
  free_file_lines(f);
  line_chunks::end();
  EXPECT_EQ(line_chunks::figures().chunks, 0u);
}

}  // namespace
}  // namespace wyr
