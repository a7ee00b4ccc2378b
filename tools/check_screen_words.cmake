# The screens speak in the system's own words: no bare colour number, no
# bare method number and no glyph written as its code in the screen folders
# of src/. Colours come from the table in console/colors.h, methods from
# calc/methods.h, glyphs from the code page table through Cp437(). Comments
# are not looked at. Run with:
#   cmake -DSOURCE_DIR=<repo>/src -P check_screen_words.cmake
# With -DEXPECT_FAULTS=n it passes only when exactly n lines are faulty (the
# check's own test runs it over lines that must be caught).
cmake_minimum_required(VERSION 3.20)
set(folders calc interface shell flow)
set(rules
  "SetColor *\\([^)]*[0-9]"                                 "a colour number given to SetColor"
  "ColorSetting[^;]*[({] *[0-9]"                            "a colour setting made outside the table"
  "\" *, *[{]? *[0-9]+ *, *[0-9]+"                          "colour numbers in a list of text pieces"
  "IsMethod"                                                "a method told by its number"
  "[Mm]ethod *(==|!=|=|<|>) *[1-9]"                         "a method number compared or stored"
  "[0-9] *[-+] *[A-Za-z_.>]*[Mm]ethod|[Mm]ethod *[-+] *[0-9]" "arithmetic on a method number"
  "ScreenId::(LoadFirstPrompt|MethodForm|ResultMenu) *, *[0-9]" "a method number as a screen argument"
  "\\\\x[0-9A-Fa-f][0-9A-Fa-f]"                             "a glyph written as its code, not through Cp437"
)

set(files "")
foreach(folder ${folders})
  file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()

set(faults "")
set(count 0)
foreach(file ${files})
  file(STRINGS ${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    set(index 0)
    list(LENGTH rules rule_items)
    while(index LESS rule_items)
      list(GET rules ${index} pattern)
      math(EXPR why_index "${index} + 1")
      list(GET rules ${why_index} why)
      if(code MATCHES "${pattern}")
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        string(STRIP "${code}" shown)
        string(APPEND faults "  ${name}:${number}: ${why}: ${shown}\n")
        math(EXPR count "${count} + 1")
        break()
      endif()
      math(EXPR index "${index} + 2")
    endwhile()
  endforeach()
endforeach()

if(DEFINED EXPECT_FAULTS)
  if(NOT count EQUAL EXPECT_FAULTS)
    message(FATAL_ERROR "Expected ${EXPECT_FAULTS} faulty lines, found ${count}:\n${faults}")
  endif()
  message(STATUS "All ${count} faulty lines caught:\n${faults}")
elseif(faults)
  message(FATAL_ERROR "Bare colour or method numbers in the screen folders:\n${faults}")
else()
  list(LENGTH files checked)
  message(STATUS "Screen folders: ${checked} files name their colours and methods")
endif()
