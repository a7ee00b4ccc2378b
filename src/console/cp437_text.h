// Screen texts are written in the source as UTF-8 and turned into code page
// 437 codes once, so constant screens read as they look ("RΘjc", "═╗").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace heatsink {

// The code page 437 code of one Unicode character, if the code page has it.
// U+0000 gives code 0 (the blank filler cell), a blank gives 32.
std::optional<std::uint8_t> Cp437FromCodePoint(char32_t code_point);

// A UTF-8 text as code page 437 codes. A character outside the code page
// becomes "?"; constant texts never contain one.
std::string Cp437(std::string_view utf8);

// A text count times over (none for a count below one), made in one piece.
std::string Repeated(std::string_view text, int count);

// The codes of a UTF-8 text, count times over (a row of "─" or "▀").
std::string Cp437Repeated(std::string_view utf8, int count);

// Code page 437 codes back to UTF-8, as the terminal shows them.
std::string Utf8FromCp437(std::string_view codes);

}  // namespace heatsink
