// Entering a text at the cursor as if its characters had been typed: what the date stamp, the
// sum of a box and other commands that write text for the user go through, so that insert or
// overwrite mode, word wrap, the cursor update direction and the line limit apply as they do to
// typed keys.
#pragma once

#include <string_view>

#include "core/records.h"

namespace wyr {

// A tab runs the Tab command, a line feed the Rturn command, any other byte is typed (in a
// UTF-8 file a UTF-8 character of the text is typed whole). 0, or the -1 of the first step that
// failed: what came before it stays, the rest is not entered.
int type_text(std::string_view text, WindowRecord* w);

}  // namespace wyr
