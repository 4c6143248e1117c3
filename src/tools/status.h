// Status, Statistics and ContextHelp. Status and Statistics: what the current window's file holds and where its markers and block
// are, shown in a box until a key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// The counts of Statistics. Characters are counted whole in UTF-8 text.
struct StatisticsTally {
  long memory = 0, text_bytes = 0, file_size = 0;
  long blank = 0, non_blank = 0;
  long strings = 0, words = 0, chars = 0, alnum = 0, symbols = 0, spaces = 0;
  long line_min = 0, line_max = 0, word_min = 0, word_max = 0, string_min = 0, string_max = 0;
  long line_avg = 0, all_avg = 0, word_avg = 0, string_avg = 0, symbol_pct = 0, space_pct = 0;
  bool stopped = false;  // Control-Break ended the count
};
// Count the file's lines; stop (polled now and then) may end it early.
StatisticsTally tally(const FileRecord* f, bool (*stop)() = nullptr);

// The report rows of the two boxes (below the title and the file's name).
std::vector<std::string> status_rows(const FileRecord* f);
std::vector<std::string> statistics_rows(const FileRecord* f, const StatisticsTally& t);

// The expression ContextHelp looks for: the topic pattern with each "~" replaced by the word (its
// operator characters escaped) and each "\~" by a plain "~".
std::string context_help_pattern(std::string_view topic, std::string_view word);

int context_help_command(WindowRecord* w, cmd::CommandId);  // ContextHelp
int status_command(WindowRecord* w, cmd::CommandId);      // Status
int statistics_command(WindowRecord* w, cmd::CommandId);  // Statistics

}  // namespace wyr
