// The texts the program writes for its help and version requests.
#pragma once

#include <string>
#include <vector>

namespace wyr {

// The usage text, one entry per line (the first line is the banner).
const std::vector<std::string>& usage_lines();

}  // namespace wyr
