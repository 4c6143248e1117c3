// Where the subsystems meet: each one calls the others through a few hooks, filled in here once
// at start-up, so that a subsystem can be built and tested without the rest.
#pragma once

namespace wyr {

// Fill every hook with the real operation (idempotent).
void install_subsystems();

// The screen as start-up leaves it: colours chosen, cleared, display and prompts ready.
void start_display();
// The cursor shape of insert or overwrite mode (CursorStyle).
void set_cursor_for_mode(bool insert);

}  // namespace wyr
