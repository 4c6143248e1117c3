// A scratch directory for tests that touch the disk: made with mkdtemp, made the current
// directory while the test runs, and removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace wyr::test {

class TempDir {
 public:
  TempDir() {
    old_ = std::filesystem::current_path();
    char templ[] = "/tmp/wyr-test-XXXXXX";
    const char* made = mkdtemp(templ);
    EXPECT_NE(made, nullptr);
    path_ = std::filesystem::canonical(made).string();
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's absolute path, without a trailing "/".
  const std::string& path() const { return path_; }

  // Make a file (and the directories above it) relative to the scratch directory.
  static void file(const std::string& name, const std::string& text = "") {
    std::filesystem::path p(name);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(name, std::ios::binary) << text;
  }
  static void dir(const std::string& name) { std::filesystem::create_directories(name); }

 private:
  std::filesystem::path old_;
  std::string path_;
};

}  // namespace wyr::test
