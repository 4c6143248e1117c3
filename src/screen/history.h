// Prompt histories: one list of earlier answers per kind of question. LineUp and LineDown in a
// prompt walk the list; the workspace saves and restores every list.
//
// A list is circular and doubly linked through a fixed head record: the head's `older` link
// leads to the newest entry and its `newer` link to the oldest; an empty list points to itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace wyr {

// The kinds of question that keep a history, in the order the workspace file lists them.
enum class History : uint8_t {
  Files,       // file names, paths and patterns
  Search,      // search strings and replacements
  Borders,     // border styles
  Stamps,      // stamp formats
  Positions,   // "line:col" and "+offset" positions
  Languages,   // syntax language names
  Windows,     // window numbers and titles
  Commands,    // external command lines
  Parameters,  // parameters of external commands
  Fill,        // fill patterns
};
constexpr int HISTORY_KINDS = 10;

struct HistoryEntry {
  int32_t len;          // -1 in the head
  HistoryEntry* older;  // towards the oldest entry, then the head
  HistoryEntry* newer;  // towards the newest entry, then the head
  char* text;           // zero-terminated; stored in the same block as the entry
};

struct PromptHistory {
  HistoryEntry head;
  History kind;
};

// The list of a kind.
PromptHistory* history(History kind);

// Move an equal entry (same length and bytes) to the newest place, or add the text as the
// newest entry. An empty text is not kept, nor is "=" in the file-name list. 0, or -1 when
// memory ran out (the list is unchanged). A null history is ignored.
int history_add(std::string_view text, PromptHistory* h);

// The first entry after `start` (an entry, or the head to start from the newest or the oldest
// end) in the direction given (-1 towards older entries, +1 towards newer ones) whose text
// begins with the prefix. Letters compare as the search-case setting says. Null when the walk
// reaches the head.
HistoryEntry* history_find(const char* prefix, int prefix_len, PromptHistory* h, HistoryEntry* start,
                           int direction);

// The texts of a list, oldest first (what the workspace writes; adding them back in this
// order rebuilds the list).
std::vector<std::string_view> history_texts(History kind);
int history_size(History kind);

// Empty one list, or all of them.
void history_clear(History kind);
void history_clear_all();

}  // namespace wyr
