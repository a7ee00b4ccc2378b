# The compiler enforces the layering: with the include directories of the
# calculator's library, a file including the POSIX back end does not
# compile, whatever its brackets, while one including a lower layer does.
# Run with: cmake -DBUILD_DIR=<build tree> -P layering_compiler_test.cmake
function(build target result_var output_var)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

build(layering_kept result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "an allowed include did not compile:\n${output}")
endif()
foreach(breach angled:posix/posix_terminal.h quoted:posix/posix_file_store.h)
  string(REPLACE ":" ";" parts ${breach})
  list(GET parts 0 form)
  list(GET parts 1 header)
  build(layering_breach_${form} result output)
  if(result EQUAL 0)
    message(FATAL_ERROR "calc including ${header} (${form}) compiled")
  endif()
  string(FIND "${output}" "${header}" at)
  if(at EQUAL -1 OR NOT output MATCHES "No such file|not found")
    message(FATAL_ERROR "the ${form} include failed, but not for want of ${header}:\n${output}")
  endif()
endforeach()
message(STATUS "an include against the layering does not compile")
