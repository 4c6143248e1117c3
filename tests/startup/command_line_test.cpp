/*
 * Tests how start-up reads the command line: option values, positions, binary and read-only
 * settings, patterns, directories, the prompt and workspace fallbacks, and the hooks for macros
 * and languages. The CommandLine fixture writes files into a LoadFixture directory, and args
 * builds state.argv from a list. edit_next_file(nullptr) then performs the start-up load, and
 * edit_next_file with a window loads the next name from the scan. Windows and files live in the
 * global state, so cases call release_all_files before loading again. The last tests run the real
 * program through run_program and check its exit status and messages.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/piped_stdin.h"
#include "config/keymap.h"
#include "config/macro_record.h"
#include "core/command_ids.h"
#include "screen/history.h"
#include "startup/startup.h"
#include "support/run_program.h"
#include "text/load_fixture.h"

namespace wyr {
namespace {

using Lines = std::vector<std::string>;
using testing::ProgramRun;
using testing::run_program;

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

class CommandLine : public testing::LoadFixture {
 protected:
  // file1 and file2 give room for line positions, file3 is a one-line file, and bin holds 200 zero
  // bytes to be seen as binary.
  void SetUp() override {
    LoadFixture::SetUp();
    put("file1", numbered(30));
    put("file2", numbered(30));
    put("file3", "three\n");
    put("bin", std::string(200, '\0'));
  }
  void TearDown() override {
    LoadFixture::TearDown();
  }

  // The command line: the program's name, then these.
  void args(std::vector<std::string> a) {
    // ptrs_ points into the strings of args_, so args_ must not change until the next call
    // replaces both. argv[0] is the program's name, argc excludes the closing nullptr, and
    // arg_index 1 starts the scan after the name.
    args_ = std::move(a);
    ptrs_.assign(1, const_cast<char*>("wyr"));
    for (std::string& s : args_) ptrs_.push_back(s.data());
    state.argc = static_cast<int>(ptrs_.size());
    ptrs_.push_back(nullptr);
    state.argv = ptrs_.data();
    state.arg_index = 1;
  }

  // The windows in list order: "name@line:col" for the visible ones, "(name@line:col)" hidden.
  static std::vector<std::string> windows() {
    std::vector<std::string> out;
    for (WindowRecord* w = state.window_list; w; w = w->next) {
      std::string s = std::string(w->file_info->base_name[0] ? w->file_info->base_name : shown_name(w->file_info)) +
                      "@" + std::to_string(w->rline) + ":" + std::to_string(w->rcol);
      out.push_back(w->visible ? s : "(" + s + ")");
    }
    return out;
  }

  std::vector<std::string> args_;
  std::vector<char*> ptrs_;
};

TEST_F(CommandLine, PositionOptions) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> first;   // windows after the start-up load
    std::vector<std::string> second;  // after one more call from the window
  };
  const Case cases[] = {
      {{"file1", "-10"}, {"file1@10:0"}, {}},
      {{"file1", "+10", "file2"}, {"file1@1:0"}, {"(file1@1:0)", "file2@10:0"}},
      {{"--1", "file1"}, {"file1@30:0"}, {}},
      {{"-:0", "file1"}, {"file1@1:6"}, {}},
      {{"-5:3", "file1"}, {"file1@5:2"}, {}},
      {{"-0x10", "file1"}, {"file1@16:0"}, {}},
      {{"-010", "file1"}, {"file1@8:0"}, {}},
      {{"-+0x10", "file1"}, {"file1@3:4"}, {}},  // byte 16: "line 1" and "line 2" are 12
      {{"-+020", "file1"}, {"file1@3:4"}, {}},
      {{"file1", "-3:-1", "file2"}, {"file1@3:5"}, {"(file1@3:5)", "file2@1:0"}},
      {{"file1", "+-2", "file2"}, {"file1@1:0"}, {"(file1@1:0)", "file2@29:0"}},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    args(c.args);
    // Cleared for each case so the history check sees only this case's positions.
    history_clear_all();
    ASSERT_EQ(edit_next_file(nullptr), 0) << what;
    EXPECT_EQ(windows(), c.first) << what;
    if (!c.second.empty()) {
      ASSERT_EQ(edit_next_file(state.window), 0) << what;
      EXPECT_EQ(windows(), c.second) << what;
    }
    EXPECT_GT(history_size(History::Positions), 0) << what;
    release_all_files();
  }
  // Every position option text, as written after its prefix, goes to the history.
  args({"--1", "file1"});
  history_clear_all();
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_EQ(history_texts(History::Positions), std::vector<std::string_view>{"-1"});
}

// Either "-b" before file1 with "-b-" before file2, or "+B" after file1, makes file1 binary with
// the default length 64 and leaves file2 as 30 lines of LF text.
TEST_F(CommandLine, BinaryOptionsForOneFileOrAll) {
  for (std::vector<std::string> a : {std::vector<std::string>{"-b", "file1", "-b-", "file2"},
                                     std::vector<std::string>{"file1", "+B", "file2"}}) {
    args(a);
    ASSERT_EQ(edit_next_file(nullptr), 0);
    EXPECT_EQ(state.file->crlf, EOL_BINARY);
    EXPECT_EQ(state.file->binary_len, 64);
    ASSERT_EQ(edit_next_file(state.window), 0);
    EXPECT_EQ(state.file->crlf, EOL_LF);
    EXPECT_EQ(state.file->length, 30);
    release_all_files();
  }
}

TEST_F(CommandLine, LoadAllOpensEveryFileAndLeavesTheFirstCurrent) {
  args({"-a", "file1", "file2", "file3"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_EQ(windows(), (std::vector<std::string>{"file1@1:0", "(file2@1:0)", "(file3@1:0)"}));
  EXPECT_STREQ(state.file->base_name, "file1");
  EXPECT_EQ(state.window, state.window_list);
  EXPECT_EQ(state.file_count, 3);

  // "a-" stops loading all once something was loaded; "+" options still hold for one file.
  release_all_files();
  // argv here is wyr, -a, file1, +r, file2, -a-, file3. Loading all stops at "-a-", which leaves
  // arg_index at 6, on file3. The next call from a window loads file3.
  args({"-a", "file1", "+r", "file2", "-a-", "file3"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_EQ(windows(), (std::vector<std::string>{"file1@1:0", "(file2@1:0)"}));
  EXPECT_EQ(state.file_list->read_only, 0);
  EXPECT_EQ(state.file_list->next->read_only, 1);
  EXPECT_EQ(state.arg_index, 6);
  ASSERT_EQ(edit_next_file(state.window), 0);
  EXPECT_STREQ(state.file->base_name, "file3");
}

// "-b!" skips a binary file without a warning and goes on to the next name.
TEST_F(CommandLine, SkippedBinaryFileGoesOnToTheNext) {
  args({"-b!", "bin", "file3"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_EQ(windows(), std::vector<std::string>{"file3@1:0"});
  EXPECT_TRUE(warnings().empty());
}

TEST_F(CommandLine, UpperCaseOptionsApplyToThePreviousName) {
  args({"file1", "+R", "file2", "+r", "file3"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_EQ(state.file->read_only, 1);
  ASSERT_EQ(edit_next_file(state.window), 0);
  EXPECT_EQ(state.file->read_only, 0);  // "+r" waits for file3
  ASSERT_EQ(edit_next_file(state.window), 0);
  EXPECT_EQ(state.file->read_only, 1);
  // With no names left, a call from a window returns -1 and warns.
  EXPECT_EQ(edit_next_file(state.window), -1);
  EXPECT_EQ(warning_texts(), std::vector<std::string>{"No more files to load"});

  // Viewer mode loads read-only unless "r-" says otherwise.
  release_all_files();
  // In viewer mode files load read-only unless "-r-" says otherwise.
  state.viewer = 1;
  args({"file1", "-r-", "file2"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_EQ(state.file->read_only, 1);
  ASSERT_EQ(edit_next_file(state.window), 0);
  EXPECT_EQ(state.file->read_only, 0);
}

TEST_F(CommandLine, OptionValues) {
  struct Case {
    const char* arg;
    LoadOptions expect;
    const char* error;
  };
  // Each case starts from the defaults and differs only in the fields its option changes. The
  // error, if any, lands in state.exit_message.
  const LoadOptions d = kInitialLoadOptions;
  auto with = [&](auto change) {
    LoadOptions o = d;
    change(o);
    return o;
  };
  // Valid tab sizes here run from 0 to 80, and "-t" alone gives 8. "-b1040" still forces binary
  // before its length is refused. A negative length such as -32 is kept without forcing binary
  // mode.
  const Case cases[] = {
      {"-t", with([](LoadOptions& o) { o.tab_size = 8; }), nullptr},
      {"-t0", with([](LoadOptions& o) { o.tab_size = 0; }), nullptr},
      {"-T80", with([](LoadOptions& o) { o.tab_size = 80; }), nullptr},
      {"-t-", d, nullptr},
      {"-t81", d, "Invalid tab size"},
      {"-t-1", d, "Invalid tab size"},
      {"-t4x", d, "Invalid tab size"},
      {"-b", with([](LoadOptions& o) { o.binary_mode = BINARY_FORCE; }), nullptr},
      {"-b100", with([](LoadOptions& o) { o.binary_mode = BINARY_FORCE, o.binary_len = 100; }), nullptr},
      {"-b0", with([](LoadOptions& o) { o.binary_mode = BINARY_FORCE, o.binary_len = 0; }), nullptr},
      {"-b-32", with([](LoadOptions& o) { o.binary_len = -32; }), nullptr},
      {"-b!", with([](LoadOptions& o) { o.binary_len = SKIP_BINARY; }), nullptr},
      {"-b1040", with([](LoadOptions& o) { o.binary_mode = BINARY_FORCE; }), "Invalid binary length"},
      {"-lPascal", with([](LoadOptions& o) { o.language = "Pascal"; }), nullptr},
      {"-r", with([](LoadOptions& o) { o.read_only = LOAD_READ_ONLY; }), nullptr},
      {"-r-", with([](LoadOptions& o) { o.read_only = LOAD_WRITABLE; }), nullptr},
      {"-s", with([](LoadOptions& o) { o.scratch = -1; }), nullptr},
      {"-a", with([](LoadOptions& o) { o.load_all = 1; }), nullptr},
      {"-cTitle", with([](LoadOptions& o) { o.title = "Title"; }), nullptr},
      {"-z", d, "Unknown option"},
      {"-v", d, "Unknown option"},
      {"-rx", d, "Unknown option"},
      {"-", d, "Unknown option"},
      {"-e", d, "Missing macro"},
      {"-eplay.wym", d, nullptr},  // no such file: said on the message line, and no macro plays
  };
  for (const Case& c : cases) {
    // Reset each time so that values and errors do not carry over from the previous case.
    reset_load_options();
    state.exit_message = nullptr;
    bool used = false;
    apply_option(c.arg, nullptr, &used);
    const LoadOptions& o = current_options;
    EXPECT_EQ(o.tab_size, c.expect.tab_size) << c.arg;
    EXPECT_EQ(o.binary_mode, c.expect.binary_mode) << c.arg;
    EXPECT_EQ(o.binary_len, c.expect.binary_len) << c.arg;
    EXPECT_EQ(o.read_only, c.expect.read_only) << c.arg;
    EXPECT_EQ(o.scratch, c.expect.scratch) << c.arg;
    EXPECT_EQ(o.load_all, c.expect.load_all) << c.arg;
    EXPECT_STREQ(o.language, c.expect.language) << c.arg;
    EXPECT_STREQ(o.title, c.expect.title) << c.arg;
    EXPECT_STREQ(state.exit_message, c.error) << c.arg;
  }
  // "b-" makes a negative length positive again; "l" alone is no highlighting, "l-" by name.
  reset_load_options();
  // "-b-" turns the stored -32 back into 32.
  bool used = false;
  apply_option("-b-32", nullptr, &used);
  apply_option("-b-", nullptr, &used);
  EXPECT_EQ(current_options.binary_len, 32);
  // "-l" alone sets the language to an empty string, which means no highlighting, while "-l-"
  // clears it to nullptr so the language is chosen by name.
  apply_option("-l", nullptr, &used);
  EXPECT_STREQ(current_options.language, "");
  apply_option("-l-", nullptr, &used);
  EXPECT_EQ(current_options.language, nullptr);
  // Titles and macros may take the next argument.
  apply_option("-c", "My title", &used);
  EXPECT_TRUE(used);
  EXPECT_STREQ(current_options.title, "My title");
  apply_option("-c-", "x", &used);
  EXPECT_FALSE(used);
  EXPECT_EQ(current_options.title, nullptr);
}

// At start-up a bad option makes start_up_load return -1, stores the message, sets stop and opens
// no window.
TEST_F(CommandLine, BadOptionsEndTheStartUpOrWarnFromAWindow) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"-z", "file1"}, "Unknown option"},
      {{"file1", "-Q"}, "Unknown option"},
      {{"-t99", "file1"}, "Invalid tab size"},
      {{"-b2000", "file1"}, "Invalid binary length"},
      {{"-e"}, "Missing macro"},
      {{"-f", "pattern"}, "Missing pattern or file for grep"},
      {{"-G", "pattern", "file1"}, "Grep from the command line is not available"},
  };
  for (const Case& c : cases) {
    args(c.args);
    state.exit_message = nullptr;
    state.stop = 0;
    EXPECT_EQ(start_up_load(), -1) << c.message;
    EXPECT_STREQ(state.exit_message, c.message);
    EXPECT_EQ(state.stop, 1);
    EXPECT_EQ(state.window_count, 0) << c.message;
    // The failed option may leave values behind, so they are reset before the next case.
    reset_load_options();
  }

  // From a window the option is shown, ignored, and the scan goes on.
  state.exit_message = nullptr;
  state.stop = 0;
  // Loaded from a window, file3 comes first. Then both bad options are shown as warnings on the
  // window's bottom row and skipped, and file1 loads binary with length 64 and tab size 8.
  args({"file3", "-b2000", "-t99", "file1"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  ASSERT_EQ(edit_next_file(state.window), 0);
  EXPECT_EQ(warning_texts(), (std::vector<std::string>{"Invalid binary length", "Invalid tab size"}));
  EXPECT_EQ(warnings()[0].row, state.window->bottom);
  EXPECT_EQ(state.exit_message, nullptr);
  EXPECT_EQ(state.file->crlf, EOL_BINARY);  // the too-large length became 64
  EXPECT_EQ(state.file->binary_len, 64);
  EXPECT_EQ(state.file->ptab_size, 8);
}

// Return codes: 1 for no arguments at all, 2 when only options or a name in a missing directory
// remain, -1 when a name cannot be loaded (a FIFO here), and 0 for a load, which includes a new
// file.
TEST_F(CommandLine, ResultsWithoutFiles) {
  args({});
  EXPECT_EQ(edit_next_file(nullptr), 1);
  args({"-r", "+t4"});
  EXPECT_EQ(edit_next_file(nullptr), 2);
  // A name whose directory does not exist is passed over silently.
  args({"nodir/file"});
  EXPECT_EQ(edit_next_file(nullptr), 2);
  EXPECT_TRUE(warnings().empty());
  // A name that cannot be loaded was tried.
  mkfifo("fifo", 0600);
  args({"fifo"});
  EXPECT_EQ(edit_next_file(nullptr), -1);
  // A missing name in an existing directory is a new file.
  args({"new.txt"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_EQ(state.file->new_file, 1);
}

TEST_F(CommandLine, StartUpFallsBackToThePromptAndEndsQuietlyWithoutOne) {
  // Static so the capture-less hook lambdas below can reach it.
  static std::string calls;
  calls.clear();
  args({"-r"});
  // With no name and no prompt hook, start-up ends with -1 and sets stop, without a message.
  EXPECT_EQ(start_up_load(), -1);
  EXPECT_EQ(calls, "");
  EXPECT_EQ(state.exit_message, nullptr);
  EXPECT_EQ(state.stop, 1);

  // With the prompt: a plain name loads; a pattern goes through the directory list.
  state.stop = 0;
  static std::string answer;
  load_hooks.prompt_file_name = [](const char* prompt, int row, std::string* a) {
    calls += std::string(prompt) + "@" + std::to_string(row) + " ";
    *a = answer;
    return 0;
  };
  load_hooks.pick_file = [](const char* path, std::string* picked) {
    calls += "list " + std::string(path) + " ";
    *picked = "file3";
    return 0;
  };
  answer = "file1";
  calls.clear();
  args({});
  ASSERT_EQ(start_up_load(), 0);
  EXPECT_EQ(calls, "File name, path or pattern : @23 ");
  EXPECT_STREQ(state.file->base_name, "file1");
  // An empty answer, a pattern and a directory name all go to pick_file with the answer as the
  // path, and its pick, file3, is loaded.
  for (const char* a : {"", "*3", "."}) {
    release_all_files();
    answer = a;
    calls.clear();
    args({});
    ASSERT_EQ(start_up_load(), 0) << a;
    EXPECT_EQ(calls, "File name, path or pattern : @23 list " + std::string(a) + " ") << a;
    EXPECT_STREQ(state.file->base_name, "file3");
  }
}

TEST_F(CommandLine, WorkspaceComesBeforeThePrompt) {
  static int found;
  // The workspace is tried only when there are no arguments. A result of 1 counts as loaded, and
  // -1 ends start-up with a message.
  command_line_hooks.load_workspace = [] { return found; };
  args({});
  found = 1;
  EXPECT_EQ(start_up_load(), 0);
  found = -1;
  EXPECT_EQ(start_up_load(), -1);
  EXPECT_STREQ(state.exit_message, "Invalid workspace file");
  // Only without any arguments.
  state.exit_message = nullptr;
  found = 1;
  args({"-r"});
  EXPECT_EQ(start_up_load(), -1);
  EXPECT_EQ(state.exit_message, nullptr);
}

// A pattern yields its matching names one per call, here a.txt then b.txt, before the scan moves
// to the next argument.
TEST_F(CommandLine, PatternsLoadOneNameAtATime) {
  put("a.txt", "a\n");
  put("b.txt", "b\n");
  args({"*.txt", "file3"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_STREQ(state.file->base_name, "a.txt");
  ASSERT_EQ(edit_next_file(state.window), 0);
  EXPECT_STREQ(state.file->base_name, "b.txt");
  ASSERT_EQ(edit_next_file(state.window), 0);
  EXPECT_STREQ(state.file->base_name, "file3");
  EXPECT_EQ(edit_next_file(state.window), -1);

  // A pattern without a match is passed over; from a window, with a warning.
  release_all_files();
  warnings().clear();
  // A pattern with no match is skipped silently at start-up, but from a window it warns before the
  // scan ends.
  args({"*.none", "file3", "*.none"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_TRUE(warnings().empty());
  EXPECT_EQ(edit_next_file(state.window), -1);
  EXPECT_EQ(warning_texts(), (std::vector<std::string>{"Invalid path or file name", "No more files to load"}));
}

TEST_F(CommandLine, DirectoriesGoThroughTheDirectoryList) {
  put("sub/inner", "x\n");
  args({"sub"});
  // Without a pick_file hook a directory argument warns and returns 2.
  EXPECT_EQ(edit_next_file(nullptr), 2);
  EXPECT_EQ(warning_texts(), std::vector<std::string>{"No directory list is available"});
  static std::string listed;
  load_hooks.pick_file = [](const char* path, std::string* picked) {
    listed = path;
    *picked = "sub/inner";
    return 0;
  };
  args({"sub"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_EQ(listed, "sub");
  EXPECT_STREQ(state.file->base_name, "inner");
}

// Names are resolved against the start-up directory even after chdir, so the 30-line file1 loads
// rather than sub/file1, and the current directory is left at sub.
TEST_F(CommandLine, NamesMeanWhatTheyMeantAtStartUp) {
  put("sub/file1", "other\n");
  args({"file3", "file1"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  ASSERT_EQ(chdir("sub"), 0);
  ASSERT_EQ(edit_next_file(state.window), 0);
  EXPECT_EQ(state.file->length, 30);  // the start-up directory's file1
  EXPECT_EQ(current_dir(), dir_ / "sub/");  // and the directory is given back
}

TEST_F(CommandLine, TitlesScratchWindowsAndLanguages) {
  static std::vector<std::string> languages;
  load_hooks.choose_language = [](WindowRecord*, const char* option) {
    languages.push_back(option ? option : "(by name)");
    return static_cast<const char*>(nullptr);
  };
  // "-n" opens an untitled scratch window as its own load, and "+lC" sets the language only for
  // file2, so the hook sees C on the third of four loads.
  args({"-c", "Main", "file1", "-n", "+lC", "file2", "file3"});
  ASSERT_EQ(edit_next_file(nullptr), 0);
  EXPECT_STREQ(state.window->title, "Main");
  ASSERT_EQ(edit_next_file(state.window), 0);
  EXPECT_STREQ(shown_name(state.file), "scratch");
  EXPECT_EQ(state.window->title, nullptr);
  ASSERT_EQ(edit_next_file(state.window), 0);
  ASSERT_EQ(edit_next_file(state.window), 0);
  // "+l" was for file2 alone.
  EXPECT_EQ(languages, (std::vector<std::string>{"(by name)", "(by name)", "C", "(by name)"}));
}

TEST_F(CommandLine, MacroOptionReadsTheKeystrokeFile) {
  static std::vector<std::string> calls;
  calls.clear();
  put("keys.wym", "\"abc\"\n");
  put("once", "WordRight\n");
  load_hooks.play_macro = [](WindowRecord* w, int32_t key) {
    const int command = lookup_key(key);
    calls.push_back(std::string(w->file_info->base_name) + " plays " + std::to_string(key) + " " +
                    std::to_string(command == cmd::Macro ? key_map.current_macro->count : -1));
  };
  // keys.wym holds three typed characters, so its macro has 3 steps. "+eonce" gives file2 a
  // one-step macro. "-e-" before file3 releases the first macro's key.
  args({"-e", "keys.wym", "file1", "+eonce", "file2", "-e-", "file3"});
  for (int i = 0; i < 3; ++i) ASSERT_EQ(edit_next_file(i ? state.window : nullptr), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"file1 plays 284 3", "file2 plays 297 1"}));
  EXPECT_EQ(lookup_key(MACRO_KEY_ALL), 0);  // "-e-" let the macro go
  EXPECT_EQ(lookup_key(MACRO_KEY_ONE), cmd::Macro);
  // Unbound so that later tests start without this macro.
  bind_key(MACRO_KEY_ONE, 0);
}

TEST_F(CommandLine, RedirectedInputIsThePipeWindow) {
  {
    // Redirected standard input opens a "pipe" scratch window first and clears input_redir.
    testing::PipedStdin in("from\nthe pipe\n");
    args({});
    ASSERT_EQ(start_up_load(), 0);
    EXPECT_EQ(windows(), std::vector<std::string>{"pipe@1:0"});
    EXPECT_EQ(text_of(state.file), (Lines{"from", "the pipe"}));
    EXPECT_EQ(state.file->scratch, -1);
    EXPECT_EQ(state.input_redir, 0);
  }
  // With names, the pipe comes first.
  release_all_files();
  {
    testing::PipedStdin in("x\n");
    // The pipe window takes the first load, and "-r" waits for file3.
    args({"-r", "file3"});
    ASSERT_EQ(start_up_load(), 0);
    EXPECT_EQ(windows(), std::vector<std::string>{"pipe@1:0"});
    EXPECT_EQ(state.file->read_only, 0);  // "-r" waits for file3
    ASSERT_EQ(edit_next_file(state.window), 0);
    EXPECT_EQ(windows(), (std::vector<std::string>{"(pipe@1:0)", "file3@1:0"}));
    EXPECT_EQ(state.file->read_only, 1);
  }
}

// The real program, with standard input always a pipe here and a terminal to run on. A command
// line it cannot use ends it with status 2.
TEST(StartUpProgram, BadOptionsEndTheProgramWithTheirMessage) {
  testing::TempDir dir;
  dir.write("file", "text\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      // The pipe is queued first: an upper-case option applies to it at once.
      {{"-Z"}, "Unknown option.\n"},
      {{"-T99", "file"}, "Invalid tab size.\n"},
      {{"-B99999", "file"}, "Invalid binary length.\n"},
      {{"-E"}, "Missing macro.\n"},
      {{"-Z", "--", "-n.txt"}, "Unknown option.\n"},  // options before "--" still count
  };
  for (const Case& c : cases) {
    // Runs in the temporary directory with WYRHOME unset and a terminal attached; each bad option
    // must exit with status 2, print its message on standard error and print nothing on standard
    // output.
    auto r = run_program({.args = c.args, .dir = dir.path(), .unset_env = {"WYRHOME"}, .with_terminal = true});
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST(StartUpProgram, WithoutATerminalTheProgramSaysSo) {
  testing::TempDir dir;
  // With no terminal attached, the program exits with status 1.
  auto r = run_program({.args = {"file"}, .dir = dir.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Cannot open the terminal.\n");
}

}  // namespace
}  // namespace wyr
