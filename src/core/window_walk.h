// Walking the window list: every window, or the windows that show one file.
//
//   for (WindowRecord* o : windows_on(f)) draw_header(o);
//
// The walk reads a window's successor before it hands the window out, so the body may unlink
// and free the window it stands on; it must not free any other window. A window linked in
// right after the current one while the walk runs is not visited.
#pragma once

#include <iterator>

#include "core/records.h"
#include "core/state.h"

namespace wyr {

class WindowWalk {
 public:
  class Iterator {
   public:
    Iterator(WindowRecord* first, const FileRecord* file, bool any_file) : file_(file), any_file_(any_file) {
      settle(first);
    }
    WindowRecord* operator*() const { return current_; }
    Iterator& operator++() {
      settle(next_);
      return *this;
    }
    bool operator==(std::default_sentinel_t) const { return current_ == nullptr; }

   private:
    void settle(WindowRecord* w) {
      while (w && !any_file_ && w->file_info != file_) w = w->next;
      current_ = w;
      next_ = w ? w->next : nullptr;
    }

    WindowRecord* current_ = nullptr;
    WindowRecord* next_ = nullptr;
    const FileRecord* file_;
    bool any_file_;
  };

  WindowWalk(const FileRecord* file, bool any_file) : file_(file), any_file_(any_file) {}
  // The list is read when the walk starts, not when the range is made.
  Iterator begin() const { return Iterator(state.window_list, file_, any_file_); }
  std::default_sentinel_t end() const { return {}; }

 private:
  const FileRecord* file_;
  bool any_file_;
};

// Every window, in list order.
inline WindowWalk all_windows() { return WindowWalk(nullptr, true); }

// Every window whose file is f, in list order.
inline WindowWalk windows_on(const FileRecord* f) { return WindowWalk(f, false); }

// The first window whose file is f; null when no window shows it.
inline WindowRecord* first_window_on(const FileRecord* f) { return *windows_on(f).begin(); }

}  // namespace wyr
