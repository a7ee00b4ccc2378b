# Writes OUTPUT, a C++ source defining the character array NAME (in
# namespace heatsink) as the text of INPUT, and NAMESize as its length, so
# the program carries the file.
# Usage: cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P embed_text.cmake
file(READ "${INPUT}" text)
string(FIND "${text}" ")embedded\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} would end its own literal")
endif()
file(WRITE "${OUTPUT}.new"
  "// Made by the build from ${INPUT}.\n#include <cstddef>\nnamespace heatsink {\n"
  "extern const char ${NAME}[];\nextern const std::size_t ${NAME}Size;\n"
  "const char ${NAME}[] = R\"embedded(${text})embedded\";\n"
  "const std::size_t ${NAME}Size = sizeof ${NAME} - 1;\n}  // namespace heatsink\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
