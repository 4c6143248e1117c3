// The editor's own colours of a file, one letter per byte and a line of letters per line, for
// comparing the highlighter with another lexer (bench/highlight_agreement.py):
//     highlight_dump DEFINITIONS FILE [LANGUAGE]
// The language comes from the file's name unless given. Letters: N normal, B bad, K keyword,
// C comment, F function, S string, H character, I integer, b binary, o octal, x hex, R real,
// P preprocessor, Y symbol.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "syntax/syntax.h"

using namespace wyr;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: highlight_dump DEFINITIONS FILE [LANGUAGE]\n");
    return 2;
  }
  auto slurp = [](const char* path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return true;
  };
  std::string defs, text;
  if (!slurp(argv[1], &defs) || !slurp(argv[2], &text)) {
    std::fprintf(stderr, "highlight_dump: cannot read the files\n");
    return 2;
  }
  // Without the colour section every class keeps a colour of its own, so the letters tell
  // them apart.
  const size_t first = defs.find("\nlanguage ");
  if (first != std::string::npos) defs.erase(0, first + 1);
  for (int k = 0; k < SYNTAX_COLOURS; ++k) syntax_colours[k] = static_cast<uint8_t>(0x40 + k);
  const SyntaxLanguage* l = load_language_from_text(defs, argc > 3 ? argv[3] : "", argv[2]);
  if (!l) {
    std::fprintf(stderr, "highlight_dump: no language for %s\n", argv[2]);
    return 1;
  }
  static constexpr char letters[] = "NBKCFSHIboxRPY";
  uint16_t flags = 0, flags2 = 0;
  std::vector<uint8_t> attrs;
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const int len = static_cast<int>(end - at);
    const LineState s = line_state_after(text.data() + at, len, flags, flags2, 0, l->r(), true);
    flags = s.flags;
    flags2 = s.flags2;
    attrs.assign(static_cast<size_t>(len) + 1, 0);
    colour_line(text.data() + at, len, flags, flags2, l, true, attrs.data());
    for (int i = 0; i < len; ++i) {
      const int k = attrs[static_cast<size_t>(i)] - 0x40;
      out += k >= 0 && k < SYNTAX_COLOURS ? letters[k] : '?';
    }
    out += '\n';
    at = end + 1;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
