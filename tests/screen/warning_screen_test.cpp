// The screen half of warnings: the text on its row, one key, the row back.
#include <string>

#include "screen/prompt_fixture.h"
#include "core/state.h"

namespace wyr::testing {
namespace {

class WarningTest : public PromptFixture {};

TEST_F(WarningTest, ShowsTheTextWaitsForAKeyAndRestoresTheRow) {
  put_string(std::string(80, '='), 23, 0, 0x1E);
  std::string shown;
  int cursor = -1;
  console_->before_key = [&] {
    shown = row_text(23);
    cursor = cursor_col();
  };
  console_->push_code('x');
  console_->push_code('y');
  show_warning(WARN_WARNING, 23, "File not found");
  const std::string text = "Warning: File not found : press a key";
  EXPECT_EQ(shown, text + std::string(80 - text.size(), ' '));
  EXPECT_EQ(cursor, static_cast<int>(text.size()));
  EXPECT_EQ(row_text(23), std::string(80, '='));
  EXPECT_EQ(cell_at(0, 23).attr, 0x1E);
  EXPECT_TRUE(console_->key_waiting());  // exactly one key was taken

  // A text as wide as the screen is cut one cell short of the edge.
  show_warning(WARN_ERROR, 23, std::string(100, 'e'));
  EXPECT_EQ(shown, std::string(79, 'e') + " ");
  EXPECT_FALSE(console_->key_waiting());

  // No key will come: the warning still ends.
  show_warning(WARN_ERROR, 23, "gone");
  EXPECT_TRUE(state.stop);
  EXPECT_EQ(row_text(23), std::string(80, '='));
}

TEST_F(WarningTest, GivesTheKeyAndTellsWhatEscDoesWhereThatFits) {
  console_->push_code(key::Esc);
  EXPECT_EQ(show_warning(WARN_WARNING | WARN_ESC_SKIPS, 23, "a.cfg line 3: Tab error"), static_cast<int>(key::Esc));
  EXPECT_EQ(warning_text(WARN_WARNING | WARN_ESC_SKIPS, "a.cfg line 3: Tab error", 80),
            "Warning: a.cfg line 3: Tab error : press a key (Esc: skip rest)");
  // Without room the plain suffix, then none.
  EXPECT_EQ(warning_text(WARN_WARNING | WARN_ESC_SKIPS, std::string(40, 'x'), 60), std::string(40, 'x') + " : press a key");
  EXPECT_EQ(warning_text(WARN_WARNING | WARN_ESC_SKIPS, std::string(50, 'x'), 60), std::string(50, 'x'));
}

}  // namespace
}  // namespace wyr::testing
