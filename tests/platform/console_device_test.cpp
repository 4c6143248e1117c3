/*
 * Tests how console_break combines breaks reported by the installed console device with the
 * editor's state.control_break flag. A stub device counts down an int owned by the fixture, so
 * each test chooses how many breaks the device will report. The fixture installs that device
 * before each test and removes it afterwards, clearing the flag both times so no break leaks into
 * the next test.
 */
#include "platform/console_device.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/state.h"
#include "platform/patterns.h"
#include "platform/temp_dir.h"

namespace wyr {
namespace {

// A device that only reports breaks: as many as `breaks` says, one per take_break.
class BreakDevice : public ConsoleDevice {
 public:
  explicit BreakDevice(int* breaks) : breaks_(breaks) {}
  int open(int*, int*, bool*) override { return 0; }
  void close() override {}
  void suspend() override {}
  void resume() override {}
  void show_screen(int) override {}
  void present(const std::vector<Cell>&, int, int, int, int, int) override {}
  bool key_waiting() override { return false; }
  bool next_key(KeyEvent*) override { return false; }
  bool caps_lock() override { return false; }
  bool num_lock() override { return false; }
  bool resized(int*, int*) override { return false; }
  // The comma operator decrements only when the count is positive, so a count of 1 gives true
  // once, leaves 0, and every later call gives false.
  bool take_break() override { return *breaks_ > 0 && (--*breaks_, true); }

 private:
  int* breaks_;
};

class ConsoleBreak : public ::testing::Test {
 protected:
  void SetUp() override {
    state.control_break = 0;
    // The device keeps a pointer to breaks_, so tests set the number of pending breaks by
    // assigning to the fixture member.
    set_console_device(std::make_unique<BreakDevice>(&breaks_));
  }
  void TearDown() override {
    // Removing the device here, before the fixture and its breaks_ are destroyed, keeps the
    // device's pointer from outliving the counter.
    set_console_device(nullptr);
    state.control_break = 0;
  }
  int breaks_ = 0;
};

TEST_F(ConsoleBreak, ADeviceBreakStaysUntilTheEditorClearsIt) {
  EXPECT_FALSE(console_break());
  breaks_ = 1;
  EXPECT_TRUE(console_break());
  EXPECT_EQ(breaks_, 0);
  EXPECT_TRUE(console_break());  // kept in the state, though the device has none left
  state.control_break = 0;
  EXPECT_FALSE(console_break());

  // With no device installed, console_break only reflects state.control_break.
  set_console_device(nullptr);
  EXPECT_FALSE(console_break());
  state.control_break = 1;
  EXPECT_TRUE(console_break());
}

TEST_F(ConsoleBreak, ABreakFromTheDeviceStopsAPatternWalk) {
  test::TempDir tmp;
  test::TempDir::file("a.c");
  test::TempDir::file("src/b.c");
  FileList* found = expand_pattern("...");
  // No break is pending here, so the walk completes and gives a list.
  EXPECT_NE(found, nullptr);
  free_file_list(found);

  // The single pending break is taken during the walk, which then gives no list and records the
  // break in the state.
  breaks_ = 1;
  EXPECT_EQ(expand_pattern("..."), nullptr);
  EXPECT_EQ(state.control_break, 1);
}

}  // namespace
}  // namespace wyr
