/*
 * Tests the low-level reader read_file_lines and its helpers: splitting bytes into lines, telling
 * LF from CR+LF and marking mixed files, cutting lines longer than mode.line_limit, cutting binary
 * data into fixed-length records, refusing names that cannot be read, reading standard input once,
 * and deciding whether data is binary. The LoadReader fixture writes the content to a file and
 * sets read_block_size before each read, so table cases run at many block sizes and must give the
 * same lines however the reads split the data. The fixture restores the block size in TearDown.
 * Warnings are captured by the fixture, so tests also count how often each condition is reported.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "support/piped_stdin.h"
#include "text/line_ends.h"
#include "text/load_fixture.h"

namespace wyr {
namespace {

using Lines = std::vector<std::string>;

class LoadReader : public testing::LoadFixture {
 protected:
  // Reads the content as a file with the given block size; the lines read.
  Lines read(const std::string& content, size_t block, int32_t* type, int len = 0) {
    const std::string path = put("data", content);
    // The reader fills its buffer in steps of this many bytes; tiny sizes put boundaries inside
    // lines and between a CR and its LF.
    read_block_size = block;
    FileRecord* f = make_file({});
    // len is the record length used when *type is EOL_BINARY; nullptr as the last argument gives
    // no line to insert after.
    EXPECT_GE(read_file_lines(path.c_str(), f, type, len, nullptr), 0);
    return text_of(f);
  }
};

// Sizes of 1 to 7 split CR+LF pairs and short lines; the ones near 1024 fall on either side of the
// line limit; 1 << 18 reads most files whole.
const size_t kBlockSizes[] = {1, 2, 3, 7, 1023, 1024, 1025, 1026, 4096, size_t{1} << 18};

std::string rep(char c, size_t n) { return std::string(n, c); }

TEST_F(LoadReader, TextLinesAreTheSameWhateverTheBlockSize) {
  struct Case {
    const char* what;
    std::string content;
    Lines lines;
    int32_t crlf;
    bool split;
    // For a file with both kinds of end, the lines whose end is not the file's ('1'); a line
    // without an end of its own has the end of the lines before it.
    const char* odd = "";
    int32_t line_limit = 1024;  // 0: none
  };
  // Worked cuts at limit 1024: 3000 bytes give 1024, 1024 and 952; 2048 bytes then LF give two
  // full pieces and no empty third; a CR before LF is not counted, so 1024 bytes and CR+LF stay
  // one line; a final CR without LF is text, so it becomes the 1025th character and a line of its
  // own.
  const Case cases[] = {
      {"CR+LF", "a\r\n", {"a"}, EOL_CRLF, false},
      {"LF, no final line feed", "a\nb", {"a", "b"}, EOL_LF, false},
      {"one CR+LF makes the file CR+LF", "a\nb\r\nc\n", {"a", "b", "c"}, EOL_CRLF, false, "101"},
      {"mixed, the last line without an end", "a\r\nb\nc", {"a", "b", "c"}, EOL_CRLF, false, "011"},
      {"mixed after a cut line", rep('x', 1025) + "\ny\r\n", {rep('x', 1024), "x", "y"}, EOL_CRLF, true, "110"},
      {"empty file", "", {}, EOL_LF, false},
      {"empty lines", "\n\n", {"", ""}, EOL_LF, false},
      {"a lone CR is text", "a\rb\nc\r", {"a\rb", "c\r"}, EOL_LF, false},
      {"control characters stay", "x\x1a\x0c\x1b\n", {"x\x1a\x0c\x1b"}, EOL_LF, false},
      {"3000 bytes", rep('x', 3000), {rep('x', 1024), rep('x', 1024), rep('x', 952)}, EOL_LF, true},
      {"cut at a line feed makes no empty line", rep('x', 2048) + "\nz\n", {rep('x', 1024), rep('x', 1024), "z"},
       EOL_LF, true},
      {"1024 bytes and CR+LF fit", rep('x', 1024) + "\r\n", {rep('x', 1024)}, EOL_CRLF, false},
      {"1025 bytes and CR+LF", rep('x', 1025) + "\r\ny", {rep('x', 1024), "x", "y"}, EOL_CRLF, true},
      {"1024 bytes and a final CR", rep('x', 1024) + "\r", {rep('x', 1024), "\r"}, EOL_LF, true},
      {"no limit: 3000 bytes whole", rep('x', 3000), {rep('x', 3000)}, EOL_LF, false, "", 0},
      {"no limit: 300000 bytes and CR+LF", rep('x', 300000) + "\r\ny", {rep('x', 300000), "y"}, EOL_CRLF, false, "", 0},
      {"no limit: mixed after a long line", rep('x', 5000) + "\ny\r\n", {rep('x', 5000), "y"}, EOL_CRLF, false, "10", 0},
      {"no limit: long lines after short ones", "a\n" + rep('x', 70000) + "\n" + rep('y', 2000), {"a", rep('x', 70000), rep('y', 2000)},
       EOL_LF, false, "", 0},
  };
  for (const Case& c : cases) {
    mode.line_limit = c.line_limit;
    for (size_t block : kBlockSizes) {
      // LOAD_DETECT asks the reader to find the line-end type; on return *type holds the result.
      int32_t type = LOAD_DETECT;
      // Cleared for each run so the count below checks a single read.
      warnings().clear();
      EXPECT_EQ(read(c.content, block, &type), c.lines) << c.what << ", block " << block;
      const bool mixed = *c.odd != '\0';
      EXPECT_EQ(line_ends::mixed(state.file), mixed) << c.what << ", block " << block;
      std::string odd;
      // Walks from the first real line to the end sentinel, marking each line whose end differs
      // from the file's.
      for (const TextLine* l = state.file->line_list->next; mixed && !is_sentinel(l); l = l->next)
        odd += line_ends::odd(l) ? '1' : '0';
      EXPECT_EQ(odd, c.odd) << c.what << ", block " << block;
      EXPECT_EQ(type, c.crlf) << c.what << ", block " << block;
      EXPECT_EQ(state.file->long_lines_split, c.split ? 1 : 0) << c.what << ", block " << block;
      EXPECT_EQ(state.file->length, static_cast<int32_t>(c.lines.size()));
      // Told once per file, each.
      EXPECT_EQ(warnings().size(), (c.split ? 1u : 0u) + (mixed ? 1u : 0u)) << c.what << ", block " << block;
      // Frees the file made by read so runs do not pile up files.
      release_all_files();
    }
  }
}

TEST_F(LoadReader, LongLinesAreToldAboutOnce) {
  mode.line_limit = 1024;
  int32_t type = LOAD_DETECT;
  // Two lines over the limit still give a single warning naming the file and the limit.
  read(rep('a', 3000) + "\n" + rep('b', 2000) + "\n", size_t{1} << 18, &type);
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0].kind, WARN_WARNING);
  EXPECT_EQ(warnings()[0].row, disp.message_line);
  EXPECT_EQ(warnings()[0].text, "File '" + (dir_ / "data") + "' has lines longer than 1024 characters: they were split");
}

// A CR+LF pair across the boundary of the reader's own block, with many lines before it.
TEST_F(LoadReader, CrLfAcrossTheRealBlockBoundary) {
  // Uses the reader's own block size as set up by the fixture, not a forced one.
  const size_t block = read_block_size;
  std::string content;
  size_t lines = 0;
  // Adds 99-byte lines (97 letters and CR+LF) until fewer than 150 bytes are left before the block
  // end.
  while (content.size() + 100 < block - 50) {
    content += rep('a', 97) + "\r\n";
    ++lines;
  }
  // Pads one line with 'b' so its CR is the last byte of the block and its LF the first byte of
  // the next.
  content += rep('b', block - 1 - content.size()) + "\r\nlast\r\n";
  ASSERT_EQ(content[block - 1], '\r');
  ASSERT_EQ(content[block], '\n');
  int32_t type = LOAD_DETECT;
  Lines got = read(content, block, &type);
  ASSERT_EQ(got.size(), lines + 2);
  EXPECT_EQ(got[lines].find('\r'), std::string::npos);
  // That line holds the block size minus 1, less the 99 bytes of each earlier line, and no CR, so
  // the pair was joined across the boundary.
  EXPECT_EQ(got[lines].size(), block - 1 - lines * 99);
  EXPECT_EQ(got.back(), "last");
  EXPECT_EQ(type, EOL_CRLF);
}

TEST_F(LoadReader, BinaryRecords) {
  std::string data;
  // 2000 bytes of i * 7 kept to their low 8 bits, including NULs and line-feed bytes that must not
  // end records.
  for (int i = 0; i < 2000; ++i) data += static_cast<char>(i * 7);
  struct Case {
    int len;
    size_t record;  // the length actually used
  };
  // Lengths 1030 and -5 are out of range and fall back to 64; 1 and 1024 are kept as given.
  for (Case c : {Case{100, 100}, Case{1030, 64}, Case{-5, 64}, Case{1024, 1024}, Case{1, 1}}) {
    for (size_t block : {size_t{7}, size_t{1000}, size_t{1} << 18}) {
      int32_t type = EOL_BINARY;
      Lines got = read(data, block, &type, c.len);
      // Rounds up: 2000 bytes at 64 give 32 records, 31 full and a last one of 16 bytes.
      size_t expect_count = (data.size() + c.record - 1) / c.record;
      ASSERT_EQ(got.size(), expect_count) << c.len << ", block " << block;
      std::string joined;
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].size(), i + 1 < got.size() ? c.record : data.size() - i * c.record);
        joined += got[i];
      }
      EXPECT_EQ(joined, data);
      EXPECT_EQ(type, EOL_BINARY);
      // Cutting into records is not reported as splitting long lines.
      EXPECT_EQ(state.file->long_lines_split, 0);
      release_all_files();
    }
  }
}

TEST_F(LoadReader, LinesGoAfterTheGivenLine) {
  FileRecord* f = make_file({"one", "two"});
  const std::string path = put("data", "x\ny\n");
  int32_t type = LOAD_DETECT;
  // Passing the first line makes the new lines go between "one" and "two", and the length counts
  // both.
  ASSERT_EQ(read_file_lines(path.c_str(), f, &type, 0, f->line_list->next), 0);
  EXPECT_EQ(text_of(f), (Lines{"one", "x", "y", "two"}));
  EXPECT_EQ(f->length, 4);
}

TEST_F(LoadReader, WhatCannotBeReadIsRefusedWithoutWaiting) {
  const std::string fifo = dir_ / "fifo";
  // A FIFO and /dev/zero are refused as not regular files, so reading never blocks on them.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  mkdir((dir_ / "sub").c_str(), 0700);
  // The Part's message, then why.
  const std::pair<std::string, const char*> cases[] = {{dir_ / "missing", "No such file or directory"},
                                                        {fifo, "Not a regular file"},
                                                        {dir_ / "sub", "Is a directory"},
                                                        {"/dev/zero", "Not a regular file"}};
  for (const auto& [name, why] : cases) {
    warnings().clear();
    FileRecord* f = make_file({});
    int32_t type = LOAD_DETECT;
    EXPECT_EQ(read_file_lines(name.c_str(), f, &type, 0, nullptr), -1) << name;
    EXPECT_EQ(f->length, 0);
    ASSERT_EQ(warnings().size(), 1u) << name;
    EXPECT_EQ(warnings()[0].kind, WARN_ERROR);
    EXPECT_EQ(warnings()[0].row, disp.message_line);
    // The whole reason shows: a name too long for the row is shortened instead.
    const std::string& text = warnings()[0].text;
    const std::string tail = "' not found or error loading file: " + std::string(why);
    const std::string whole = "File '" + name + tail;
    // Within 80 columns the whole message is shown; a longer one keeps "File '/" and the full
    // reason but shortens the name to fit.
    if (static_cast<int>(whole.size()) < disp.ncols) {
      EXPECT_EQ(text, whole);
    } else {
      EXPECT_EQ(text.substr(0, 7), "File '/") << text;
      EXPECT_TRUE(text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0) << text;
      EXPECT_LT(static_cast<int>(text.size()), disp.ncols) << text;
    }
    release_all_files();
  }
}

TEST_F(LoadReader, ReadErrorKeepsNothingMoreAndSaysSo) {
  mkdir((dir_ / "sub").c_str(), 0700);
  // Opening a directory read-only succeeds here, so the failure comes from the read itself and is
  // reported with the given name.
  int fd = open((dir_ / "sub").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  FileRecord* f = make_file({});
  int32_t type = LOAD_DETECT;
  EXPECT_EQ(read_lines_fd(fd, "sub", f, &type, 0, nullptr, nullptr), -1);
  close(fd);
  EXPECT_EQ(warning_texts(), (std::vector<std::string>{"error reading file 'sub': Is a directory"}));
}


TEST_F(LoadReader, StandardInputIsReadOnceAndGivesTheKeyboardBack) {
  // PipedStdin feeds the text to standard input; input_redir 1 marks it as redirected, and an
  // empty name reads it.
  testing::PipedStdin in("one\r\ntwo\r\n");
  state.input_redir = 1;
  FileRecord* f = make_file({});
  int32_t type = LOAD_DETECT;
  EXPECT_EQ(read_file_lines("", f, &type, 0, nullptr), 0);
  EXPECT_EQ(text_of(f), (Lines{"one", "two"}));
  EXPECT_EQ(type, EOL_CRLF);
  // Reading clears input_redir, which is why the second read below returns at once with nothing
  // added.
  EXPECT_EQ(state.input_redir, 0);
  // A second read finds nothing and does not wait for the keyboard.
  EXPECT_EQ(read_file_lines("", f, &type, 0, nullptr), 0);
  EXPECT_EQ(f->length, 2);
}

TEST_F(LoadReader, DetectionCountsTextAndOtherBytes) {
  struct Case {
    const char* what;
    std::string data;
    bool binary;
  };
  // Pairs on each side of the line: 57 NULs after 900 letters make the data binary, 56 do not; 11
  // other control bytes after 160 letters are enough.
  const Case cases[] = {
      {"900 letters, 57 NULs", rep('a', 900) + rep('\0', 57), true},
      {"900 letters, 56 NULs", rep('a', 900) + rep('\0', 56), false},
      {"backspace, Ctrl-Z and Esc count as text", rep('\b', 300) + rep('\x1a', 300) + rep('\x1b', 300) + rep('\1', 56),
       false},
      {"other control characters do not", rep('a', 160) + rep('\1', 11), true},
      {"only the first 1024 bytes count", rep('a', 1024) + rep('\0', 5000), false},
      {"empty", "", false},
      {"line ends and tabs are text", rep('\n', 500) + rep('\t', 400) + rep('\0', 56), false},
  };
  for (const Case& c : cases) {
    const std::string path = put("sample", c.data);
    EXPECT_EQ(detect_binary(path.c_str()), c.binary ? 1 : 0) << c.what;
    // looks_binary gets the same first 1024 bytes that detect_binary samples from the file.
    const size_t n = c.data.size() < 1024 ? c.data.size() : 1024;
    EXPECT_EQ(looks_binary(reinterpret_cast<const unsigned char*>(c.data.data()), n), c.binary) << c.what;
  }
}

TEST_F(LoadReader, DetectionFollowsTheBinaryLengthOption) {
  const std::string bin = put("bin", rep('\0', 100));
  const std::string text = put("text", "hello\n");
  struct Case {
    int32_t binary_len;
    int result;
    int32_t len_after;
  };
  // Without a prompt the offered length is taken.
  for (Case c : {Case{SKIP_BINARY, -1, SKIP_BINARY}, Case{-100, 1, 100}, Case{64, 1, 64}, Case{0, 0, 0}}) {
    current_options.binary_len = c.binary_len;
    EXPECT_EQ(detect_binary(bin.c_str()), c.result) << c.binary_len;
    EXPECT_EQ(current_options.binary_len, c.len_after) << c.binary_len;
    EXPECT_EQ(detect_binary(text.c_str()), 0);
  }
  // An empty name and a missing file both count as text.
  EXPECT_EQ(detect_binary(""), 0);
  EXPECT_EQ(detect_binary((dir_ / "missing").c_str()), 0);

  // The prompt: its answer, out-of-range answers giving 64, 0 meaning text, or its cancel result.
  static int answer, result, offered, row;
  load_hooks.prompt_binary_length = [](int r, int def, int* a) {
    row = r;
    offered = def;
    *a = answer;
    return result;
  };
  struct Prompted {
    int answer, result, detect;
    int32_t len_after;
  };
  // Answers above the range or below 1 fall back to 64, 0 means text, and a result of -1 refuses
  // the file and leaves the length at 64.
  for (Prompted p : {Prompted{128, 0, 1, 128}, Prompted{2000, 0, 1, 64}, Prompted{-3, 0, 1, 64},
                     Prompted{0, 0, 0, 0}, Prompted{128, -1, -1, 64}}) {
    current_options.binary_len = 64;
    answer = p.answer;
    result = p.result;
    EXPECT_EQ(detect_binary(bin.c_str()), p.detect) << p.answer;
    EXPECT_EQ(current_options.binary_len, p.len_after) << p.answer;
    EXPECT_EQ(offered, 64);
    EXPECT_EQ(row, disp.message_line);  // no window yet
  }
}

}  // namespace
}  // namespace wyr
