// What both programs say about themselves at the end of --version and of
// --help (GNU's forms): the copyright and licence, and where bugs go.
// Macros, so that each program's texts stay single string literals.
#pragma once

#define HEATSINK_COPYRIGHT_NOTICE                                        \
  "Copyright (C) 2026 The heatsink developers.\n"                        \
  "License MIT: <https://opensource.org/licenses/MIT>.\n"                \
  "This is free software: you are free to change and redistribute it.\n" \
  "There is NO WARRANTY, to the extent permitted by law.\n"

#define HEATSINK_BUG_REPORTS "Report bugs to: <maintainers@heatsink.example>\n"
