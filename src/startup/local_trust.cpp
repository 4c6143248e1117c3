// Trust in the configuration files a directory brings with it.
#include "startup/local_trust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/state.h"
#include "platform/files.h"
#include "screen/prompt.h"

namespace wyr {

namespace {

// One record per path: "trust PATH" or "deny PATH" on the first line, then the content the
// answer was given for. The record's name comes from a hash of the path; the path itself is
// compared, and the content byte for byte.
std::string record_name(const std::string& path) {
  uint64_t h = 1469598103934665603ull;
  for (const char c : path) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  char name[32];
  std::snprintf(name, sizeof name, "trust-%016llx", static_cast<unsigned long long>(h));
  return name;
}

bool read_whole(const std::string& name, std::string* out) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return !in.bad();
}


std::string skipped_note;

}  // namespace

void show_trust_note() {
  if (skipped_note.empty()) return;
  show_message(skipped_note, disp.message_line);
  skipped_note.clear();
}

std::string trust_dir() { return state_dir(); }

int remembered_trust(const std::string& path, const std::string& content) {
  const std::string dir = trust_dir();
  std::string record;
  if (dir.empty() || !read_whole(dir + record_name(path), &record)) return -1;
  const size_t eol = record.find('\n');
  if (eol == std::string::npos) return -1;
  const std::string head = record.substr(0, eol);
  if (record.compare(eol + 1, std::string::npos, content) != 0) return -1;
  if (head == "trust " + path) return 1;
  if (head == "deny " + path) return 0;
  return -1;
}

bool remember_trust(const std::string& path, const std::string& content, bool trusted) {
  const std::string dir = trust_dir();
  if (dir.empty() || !make_dirs(dir)) return false;
  const std::string name = dir + record_name(path);
  const std::string temp = name + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << (trusted ? "trust " : "deny ") << path << '\n' << content;
    if (!out.flush()) return false;
  }
  chmod(temp.c_str(), 0600);
  return std::rename(temp.c_str(), name.c_str()) == 0;
}

bool trusted_local_file(const char* name) {
  const std::string path = full_path(name);
  std::string content;
  if (!read_whole(path, &content)) return false;
  int answer = remembered_trust(path, content);
  if (answer < 0) {
    static constexpr Choice yes_no[] = {{'Y', 1}, {'N', 0}};
    const std::string question = build_message("Use the settings in ", path, "?");
    answer = ask_choice(question.c_str(), disp.message_line, CHOICE_LIST | CHOICE_ESC, yes_no) == 1 ? 1 : 0;
    remember_trust(path, content, answer == 1);
  }
  if (answer != 1) {
    skipped_note = build_message("Not used (not trusted): ", path);
    show_message(skipped_note, disp.message_line);
  }
  return answer == 1;
}

}  // namespace wyr
