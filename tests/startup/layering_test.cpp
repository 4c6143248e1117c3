// The folders of src/ include one another in one direction only: a folder includes its own
// headers and those of folders below it; calls upwards go through slots filled at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first.
const std::vector<std::string> kOrder = {"core",  "platform", "text",   "config", "screen", "syntax", "windows",
                                         "files", "edit",     "block",  "search", "macro",  "tools",  "startup"};

TEST(Layering, FoldersIncludeOnlyFoldersBelowThem) {
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < kOrder.size(); ++i) rank[kOrder[i]] = i;
  const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+)/)re");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(WYR_SOURCE_DIR)) {
    if (!entry.is_regular_file()) continue;
    const fs::path rel = fs::relative(entry.path(), WYR_SOURCE_DIR);
    if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;  // main.cpp
    const std::string folder = rel.begin()->string();
    ASSERT_TRUE(rank.count(folder)) << "a folder outside the known order: " << folder;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = m[1];
      ASSERT_TRUE(rank.count(to)) << rel << " includes an unknown folder: " << line;
      EXPECT_LE(rank[to], rank[folder]) << rel << " (" << folder << ") includes a folder above it: " << line;
    }
  }
  EXPECT_GT(files, 100);
}

}  // namespace
