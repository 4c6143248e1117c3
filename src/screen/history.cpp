/*
 * Keeps one prompt history list per kind in a static array; history() sets each list up on first
 * use, and every function here except history_add goes through it. history_add moves an equal text
 * to the newest place or allocates a new entry holding its text in the same block. history_find
 * walks from a start entry in either direction and compares prefixes through a case map. Clearing
 * frees each block and points the head back at itself.
 */
#include "screen/history.h"

#include <cstring>

#include "core/chars.h"
#include "core/memory.h"
#include "core/state.h"

namespace wyr {

namespace {

// These are zero-initialised, so a head whose older link is null marks a list that history() has
// not set up yet.
PromptHistory lists[HISTORY_KINDS];

// e must be linked into a list. Its own links are left as they were, so it has to be linked again
// or freed.
void unlink_entry(HistoryEntry* e) {
  e->older->newer = e->newer;
  e->newer->older = e->older;
}

// Link e in as the newest entry.
void link_newest(PromptHistory* h, HistoryEntry* e) {
  HistoryEntry* newest = h->head.older;
  e->older = newest;
  e->newer = &h->head;
  newest->newer = e;
  h->head.older = e;
}

bool starts_with(const HistoryEntry* e, const char* prefix, int len) {
  if (e->len < len) return false;
  const uint8_t* map = mode.search_case == 2 ? match_case_map : ignore_case_map;
  for (int i = 0; i < len; ++i)
    if (map[static_cast<uint8_t>(e->text[i])] != map[static_cast<uint8_t>(prefix[i])]) return false;
  return true;
}

}  // namespace

PromptHistory* history(History kind) {
  PromptHistory* h = &lists[static_cast<int>(kind)];
  if (!h->head.older) {
    h->head = HistoryEntry{-1, &h->head, &h->head, nullptr};
    h->kind = kind;
  }
  return h;
}

int history_add(std::string_view text, PromptHistory* h) {
  if (!h || text.empty()) return 0;
  if (h->kind == History::Files && text == "=") return 0;
  // Searches from the newest entry backwards. The equal entry found is moved rather than copied,
  // so texts added here stay unique.
  for (HistoryEntry* e = h->head.older; e != &h->head; e = e->older) {
    if (static_cast<size_t>(e->len) == text.size() && std::memcmp(e->text, text.data(), text.size()) == 0) {
      unlink_entry(e);
      link_newest(h, e);
      return 0;
    }
  }
  int err = 0;
  // One block holds the entry, its text and the terminating zero. The text starts right after the
  // struct, so freeing the entry releases both.
  auto* e = static_cast<HistoryEntry*>(mem::alloc(sizeof(HistoryEntry) + text.size() + 1, &err));
  if (!e) return -1;
  e->len = static_cast<int32_t>(text.size());
  e->text = reinterpret_cast<char*>(e + 1);
  std::memcpy(e->text, text.data(), text.size());
  e->text[text.size()] = 0;
  link_newest(h, e);
  return 0;
}

HistoryEntry* history_find(const char* prefix, int prefix_len, PromptHistory* h, HistoryEntry* start,
                           int direction) {
  if (!h) return nullptr;
  if (!start) start = &h->head;
  for (HistoryEntry* e = direction < 0 ? start->older : start->newer; e != &h->head;
       e = direction < 0 ? e->older : e->newer)
    if (starts_with(e, prefix, prefix_len)) return e;
  return nullptr;
}

std::vector<std::string_view> history_texts(History kind) {
  std::vector<std::string_view> out;
  PromptHistory* h = history(kind);
  for (HistoryEntry* e = h->head.newer; e != &h->head; e = e->newer)
    out.emplace_back(e->text, static_cast<size_t>(e->len));
  return out;
}

int history_size(History kind) {
  int n = 0;
  PromptHistory* h = history(kind);
  for (HistoryEntry* e = h->head.newer; e != &h->head; e = e->newer) ++n;
  return n;
}

void history_clear(History kind) {
  PromptHistory* h = history(kind);
  for (HistoryEntry* e = h->head.newer; e != &h->head;) {
    HistoryEntry* next = e->newer;
    mem::free(e);
    e = next;
  }
  h->head.older = h->head.newer = &h->head;
}

void history_clear_all() {
  for (int k = 0; k < HISTORY_KINDS; ++k) history_clear(static_cast<History>(k));
}

}  // namespace wyr
