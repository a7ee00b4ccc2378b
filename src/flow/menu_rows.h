// Menus as tables of rows: each row names the key it is chosen with, and
// the menu prints its rows and dispatches keys from the same table, so the
// key shown and the key acted on cannot drift apart. The (Y/N) questions
// read their answer here too.
#pragma once

#include <string>

#include "console/console.h"

namespace heatsink {

// The key as the menus print it between "[" and "]": " 1 ".
inline std::string ShownKey(char key) { return {' ', key, ' '}; }

// Reads keys until one is the key of a row (each row has a `char key`, in
// upper case) and returns that row; every other key is ignored without a
// sign.
template <typename Rows>
const auto& ReadMenuChoice(Console& console, const Rows& rows) {
  for (;;) {
    const std::string key = console.ReadChoiceKey();
    for (const auto& row : rows)
      if (key[0] == row.key) return row;
  }
}

// A (Y/N) question's answer: reads keys until one is Y or N, in either case,
// ignoring every other key without a sign; true for Y.
inline bool ReadYesNo(Console& console) {
  for (;;) {
    const std::string key = console.ReadChoiceKey();
    if (key == "Y") return true;
    if (key == "N") return false;
  }
}

}  // namespace heatsink
