// The two questions a user can ask without starting the screen: --help (-h)
// and --version (-V). Every other command line is left alone and passed to
// `selector`.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

namespace heatsink {

std::string_view UsageText();    // --help, in the form help2man reads
std::string_view VersionText();  // --version: the version line, the copyright and licence

// When --help, -h, --version or -V is the only argument, writes the usage
// text or the version text to `out` and returns the exit status (0, or 1
// when the text could not be written). Returns nothing for any other command
// line, and then has touched nothing.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out);

}  // namespace heatsink
