// The frames of a recorded session in a small text file, so that another
// painter (the ncurses replay) can paint exactly the same sequence.
// Per frame: "frame <cursor 0-2> <row> <col>", then 25 lines of 80 cells,
// each cell 4 hex digits: the code page 437 code, then fg | bg << 4 | blink << 7.
#pragma once

#include <string>
#include <vector>

#include "recording_terminal.h"

namespace heatsink::bench {

bool WriteFrameFile(const std::string& path, const std::vector<KeptFrame>& frames);
// Empty, with the reason in *error, when the file cannot be read.
std::vector<KeptFrame> ReadFrameFile(const std::string& path, std::string* error);

}  // namespace heatsink::bench
