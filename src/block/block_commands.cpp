// The block commands' handlers and the hooks through which editing and saving reach the block.
#include "block/block.h"
#include "edit/editing.h"
#include "core/command_ids.h"
#include "core/dispatch.h"
#include "text/save.h"

namespace wyr {


}  // namespace wyr
