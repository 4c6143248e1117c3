// Raw strings keep their quotes and backslashes.
#include <string>

namespace demo {

// The R"( ... )" form keeps the backslashes and quotes as written, so "\d" and "\n" stay two
// characters each.
const char* pattern = R"(\d+ "quoted" \n)";
const char* json = R"json({"key": "value", "list": [1, 2, 3]})json";
const char* lines = R"(first line
second "line"
third)";
// The delimiter x lets ")" and quotes sit inside; the string ends only at the first ")x" followed
// by a quote.
auto wide = LR"x(wide ) still "inside" )x";
auto utf8 = u8R"(text)";

template <typename T>
constexpr T twice(T value) noexcept { return value * 2; }

class Shape {
 public:
  virtual ~Shape() = default;
  virtual double area() const = 0;
};

}  // namespace demo
