// Commands that work inside a prompt, from their keys.
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "platform/files.h"
#include "support/editor.h"

namespace wyr {
namespace {

using testing::Editor;

// SetDirectory at a file-name question: the current directory becomes the file's, so that a
// name typed next is found beside it.
TEST(PromptCommands, SetDirectoryInsideAQuestion) {
  Editor ed({.files = {{"sub/c.txt", "charlie\n"}, {"sub/d.txt", "delta\n"}}, .args = {"sub/c.txt"}});
  const std::string start = current_dir();
  ed.keys("s+f4 s+a+= \"d.txt\" enter");
  EXPECT_EQ(current_dir(), start + "sub/") << ed.screen();  // directories end with their slash
  ASSERT_NE(state.file, nullptr);
  EXPECT_EQ(std::string(state.file->file_name).substr(std::string(state.file->file_name).size() - 9),
            "sub/d.txt");
}

}  // namespace
}  // namespace wyr
