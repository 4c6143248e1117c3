// Files that a directory brings with it (its own "wyr.cfg") can bind keys to macros that run
// shell commands. Such a file is used only once the user has said so; the answer is kept for
// that path and that content in the user's state directory, so a changed file asks again.
#pragma once

#include <string>

namespace wyr {

// The directory that keeps the answers: $XDG_STATE_HOME/wyr/, else ~/.local/state/wyr/ (with
// its trailing '/'); empty when neither can be found.
std::string trust_dir();

// The file of the current directory (a name relative to it) may be read: the user trusted this
// content at this path before, or says so now ("Use the settings in PATH? (y/n)"). When not, a
// one-line message says it was skipped (show_trust_note). A missing file is not trusted (nothing to read).
bool trusted_local_file(const char* name);

// The note about a file skipped at start-up, shown once the first window is on the screen (the
// first full drawing would wipe it before).
void show_trust_note();

// What was remembered for the path and content: 1 trusted, 0 declined, -1 nothing (or the
// content changed since).
int remembered_trust(const std::string& path, const std::string& content);
// Remember the answer. False when it could not be written (it holds for this run only).
bool remember_trust(const std::string& path, const std::string& content, bool trusted);

}  // namespace wyr
