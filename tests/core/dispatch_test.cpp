/*
 * Tests dispatch against a small table whose rows all run record in place of the real handlers;
 * SetUp installs that table and TearDown restores the real commands with install_commands. run
 * stores the id in state.command before dispatching, and record logs each call with the repeat
 * count dispatch left in state.command_count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/dispatch.h"
#include "startup/command_table.h"
#include "text/text_fixture.h"

namespace wyr {
namespace {

class Dispatch : public testing::TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    // Rows of a test table that record their calls in place of the real handlers.
    install_command_table(recording_rows);
    calls.clear();
  }
  void TearDown() override {
    install_commands();
    TextFixture::TearDown();
  }
  int run(int command, WindowRecord* w) {
    state.command = static_cast<int32_t>(command);
    return dispatch(w);
  }
  struct Call {
    int command, count;
    bool operator==(const Call&) const = default;
  };
  // Static inline so the static record handler can append to it; SetUp clears it.
  static inline std::vector<Call> calls;
  static int record(WindowRecord*, cmd::CommandId command) {
    calls.push_back({command, state.command_count});
    return 0;
  }
  // Null stands for typing and is marked CF_TEXT; DeleteBlock carries only CF_BLOCK, and CopyBlock
  // both.
  static constexpr CommandRow recording_rows[] = {
      COMMAND_ROW(Null, CF_TEXT, record),
      COMMAND_ROW(LineDown, 0, record),
      COMMAND_ROW(PullDown, 0, record),
      COMMAND_ROW(DeleteBlock, CF_BLOCK, record),
      COMMAND_ROW(CopyBlock, CF_TEXT | CF_BLOCK, record),
  };
};

TEST_F(Dispatch, ReadOnlyFilesRefuseTextChangesSilently) {
  FileRecord* f = make_file({"x"});
  WindowRecord* w = make_window(f, 1);
  f->read_only = 1;
  // Rows marked CF_TEXT are refused with -1 in a read-only file and their handler never runs.
  EXPECT_EQ(run(cmd::Null, w), -1);        // typing
  EXPECT_EQ(run(cmd::CopyBlock, w), -1);   // changes the text
  // CF_BLOCK alone is not refused here; the handler decides.
  EXPECT_EQ(run(cmd::DeleteBlock, w), 0);  // judged by the block's own rules, not here
  EXPECT_EQ(run(cmd::LineDown, w), 0);
  EXPECT_EQ(calls, (std::vector<Call>{{cmd::DeleteBlock, 0}, {cmd::LineDown, 0}}));
}

TEST_F(Dispatch, RepeatsAreCountedAndThePullDownMenuIsLeftOut) {
  FileRecord* f = make_file({"x"});
  WindowRecord* w = make_window(f, 1);
  run(cmd::LineDown, w);
  run(cmd::LineDown, w);
  run(cmd::PullDown, w);
  run(cmd::LineDown, w);
  run(cmd::Null, w);
  run(cmd::LineDown, w);
  // Repeats of LineDown count up; PullDown between them takes the current count and does not break
  // the run, while Null restarts it.
  EXPECT_EQ(calls, (std::vector<Call>{{cmd::LineDown, 0},
                                      {cmd::LineDown, 1},
                                      {cmd::PullDown, 1},
                                      {cmd::LineDown, 2},
                                      {cmd::Null, 0},
                                      {cmd::LineDown, 0}}));
  EXPECT_EQ(state.last_command, cmd::LineDown);
}

TEST_F(Dispatch, IdsOutsideTheTableAndCommandsWithoutHandlersAreRefused) {
  FileRecord* f = make_file({"x"});
  WindowRecord* w = make_window(f, 1);
  state.last_command = cmd::LineDown;
  // -1 and 1000 lie outside any table, while 239 and 240 have no row in this one; each is refused
  // with -1.
  for (int c : {-1, 239, 240, 1000}) EXPECT_EQ(run(c, w), -1) << c;
  EXPECT_TRUE(calls.empty());
  // A refused command leaves last_command as it was.
  EXPECT_EQ(state.last_command, cmd::LineDown);
}

}  // namespace
}  // namespace wyr
