// Diff on two 100,000-line texts with five differences: the scan that steps from one difference
// to the next, beside the system's `diff` on the same texts written to disk (which also reads
// them and finds every difference in one run).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/records.h"
#include "tools/diff.h"

using namespace wyr;

namespace {

constexpr int kLines = 100000;

// Lines of text and a doubly linked node list over them, built in the form the diff scan walks.
struct Text {
  std::vector<std::string> lines;
  std::vector<TextLine> nodes;
  void link() {
    // The list holds two more nodes than lines, one sentinel at each end; all nodes are allocated
    // before any pointer is taken, so no later growth can move them.
    nodes.assign(lines.size() + 2, TextLine{});
    for (size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].prev = i ? &nodes[i - 1] : nullptr;
      nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
      const bool sentinel = i == 0 || i + 1 == nodes.size();
      nodes[i].len = sentinel ? -1 : static_cast<int32_t>(lines[i - 1].size());
      // Points into the string's own buffer, so the lines must stay unchanged once linked.
      nodes[i].text = sentinel ? nullptr : lines[i - 1].data();
    }
  }
};

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  Text a, b;
  for (int i = 0; i < kLines; ++i) {
    a.lines.push_back("    line " + std::to_string(i) + " of a text that is compared with another one");
    b.lines.push_back(a.lines.back());
  }
  // Changes the byte at index 6 of five lines of b, so each of those lines holds exactly one
  // difference.
  for (int at : {10000, 30000, 50000, 70000, 99990}) b.lines[static_cast<size_t>(at)][6] = '#';
  a.link();
  b.link();

  DiffOptions options;
  int found = 0;
  const auto t0 = std::chrono::steady_clock::now();
  // Both sides start at nodes[1], the first real line after the leading sentinel.
  DiffSide sa{&a.nodes[1], 1, 0}, sb{&b.nodes[1], 1, 0};
  while (diff_scan(sa, sb, options) == DiffResult::Found) {
    ++found;
    ++sa.col, ++sb.col;  // past the difference, as the user moves both cursors
  }
  const double scan_ms = ms_since(t0);

  DiffOptions loose;
  // The same texts are scanned again with all four loosening options on.
  loose.all_space = loose.blank_lines = loose.end_of_line = loose.ignore_case = true;
  const auto t1 = std::chrono::steady_clock::now();
  sa = {&a.nodes[1], 1, 0};
  sb = {&b.nodes[1], 1, 0};
  while (diff_scan(sa, sb, loose) == DiffResult::Found) ++sa.col, ++sb.col;
  const double loose_ms = ms_since(t1);

  char dir[] = "/tmp/wyr-diffbench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string fa = std::string(dir) + "/a.txt", fb = std::string(dir) + "/b.txt";
  {
    std::ofstream oa(fa), ob(fb);
    for (const std::string& l : a.lines) oa << l << '\n';
    for (const std::string& l : b.lines) ob << l << '\n';
  }
  // Output is discarded, so the time is diff reading both files and finding the differences.
  const std::string cmd = "diff '" + fa + "' '" + fb + "' > /dev/null";
  const auto t2 = std::chrono::steady_clock::now();
  // std::system gives -1 when no shell could be started, which the report shows as "could not
  // run".
  const int rc = std::system(cmd.c_str());
  const double diff_ms = ms_since(t2);
  std::system((std::string("rm -rf '") + dir + "'").c_str());

  std::printf("diff of two %d-line texts with 5 differences\n", kLines);
  std::printf("%-44s %10s\n", "", "ms");
  std::printf("%-44s %10.2f   (%d differences)\n", "wyr scan, every difference in turn", scan_ms, found);
  std::printf("%-44s %10.2f\n", "wyr scan, every option on", loose_ms);
  std::printf("%-44s %10.2f   %s\n", "reference: diff(1) on the same files", diff_ms,
              rc == -1 ? "(could not run)" : "(reads the files too)");
  // Exits with status 0 only when the first scan found exactly the five changed lines.
  return found == 5 ? 0 : 1;
}
