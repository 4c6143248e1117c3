// PrintBlock: the current file or the marked block handed to the print command (the
// PrintCommand setting, `lpr` unless configured), run without a shell, the text on its standard
// input: each line followed by CR LF, as the block kinds give it (a box's columns padded to its
// width, a stream from its first column to its last).
#pragma once

#include <string>

#include "core/command_ids.h"
#include "core/records.h"

namespace wyr {

// The text of lines first..last of f as printing sends it: with `block`, the marked block of f
// by its kind; else the whole lines. Each line ends with CR LF.
std::string print_text(const FileRecord* f, bool block);

int print_block(WindowRecord* w, cmd::CommandId);  // PrintBlock

}  // namespace wyr
