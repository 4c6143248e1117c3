// Where the subsystems meet: each one calls the others through a few hooks, filled in here once
// at start-up, so that a subsystem can be built and tested without the rest.
#pragma once

namespace wyr {

// Fill every hook with the real operation (idempotent).
void install_subsystems();

}  // namespace wyr
