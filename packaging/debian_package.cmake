# What `cmake --install` puts in place besides the programs, and the Debian
# package made from it by `make package` (CPack): the man pages compressed the
# way Debian wants them, the copyright file, the changelog and lintian's
# overrides.

set(HEATSINK_MAINTAINER "heatsink maintainers <maintainers@heatsink.example>"
    CACHE STRING "The package's maintainer, as \"Name <address>\"")

# gzip -9n: best compression, and no file name or time inside, so that the
# same page always gives the same bytes.
find_program(GZIP_PROGRAM gzip)
function(heatsink_gzipped_file source name destination)
  if(GZIP_PROGRAM)
    set(copy ${PROJECT_BINARY_DIR}/packaging/${name})
    add_custom_command(OUTPUT ${copy}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
      COMMAND ${GZIP_PROGRAM} -9nf ${copy}
      DEPENDS ${source} VERBATIM)
    add_custom_target(heatsink_${name}_gz ALL DEPENDS ${copy}.gz)
    install(FILES ${copy}.gz DESTINATION ${destination})
  else()
    install(FILES ${source} DESTINATION ${destination} RENAME ${name})
  endif()
endfunction()

# The man pages name the version of project(VERSION), filled in here.
foreach(page heatsink selector)
  configure_file(${PROJECT_SOURCE_DIR}/doc/${page}.1.in ${PROJECT_BINARY_DIR}/doc/${page}.1 @ONLY)
  heatsink_gzipped_file(${PROJECT_BINARY_DIR}/doc/${page}.1 ${page}.1 ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The changelog is made from the project version and the time of the source:
# SOURCE_DATE_EPOCH when the build sets it (make package does), else the last
# commit, else (a tree without git) the time of this project's CMakeLists.txt.
# The same source then always gives the same entry.
function(heatsink_source_date_epoch result)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(${result} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  endif()
  if(NOT GIT_FOUND OR failed OR NOT epoch MATCHES "^[0-9]+$")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt epoch "%s" UTC)
  endif()
  set(${result} "${epoch}" PARENT_SCOPE)
endfunction()

# dpkg's date form (RFC 5322), in UTC: string(TIMESTAMP) reads the time from
# SOURCE_DATE_EPOCH, and names days and months in English whatever the locale.
function(heatsink_changelog_date epoch result)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${result} "${date}" PARENT_SCOPE)
endfunction()

heatsink_source_date_epoch(HEATSINK_SOURCE_DATE_EPOCH)
heatsink_changelog_date(${HEATSINK_SOURCE_DATE_EPOCH} HEATSINK_CHANGELOG_DATE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/debian.changelog @ONLY)
heatsink_gzipped_file(${PROJECT_BINARY_DIR}/packaging/debian.changelog changelog ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# selector's manual without selector on the PATH, and why (read by lintian).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME heatsink)
# A stripped install (the package's) also drops the compiler's notes, as
# Debian's own packages do.
if(CMAKE_STRIP)
  foreach(program ${CMAKE_INSTALL_BINDIR}/heatsink lib/heatsink/selector)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME heatsink)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${HEATSINK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${HEATSINK_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "find how good a heat sink must be for a semiconductor device")
set(CPACK_PACKAGE_DESCRIPTION
    "heatsink is a full-screen text-mode engineering aid for electronics designers.
From temperatures, the power a device dissipates and its thermal resistances
it computes the largest sink-to-ambient thermal resistance a heat sink may
have, or the largest case-to-ambient resistance for clip-on sinks. Tables of
interface resistances for six package outlines give the default interface
resistance. Calculations can be saved to small text files and loaded again.
It draws an 80x25 colour screen in any UTF-8 terminal.

Its companion selector sizes generic extruded plate-fin heat sinks from
published heat-transfer correlations: it rates one sink, or finds the
smallest sinks that meet the resistance a saved calculation asks for, in
still or ducted forced air, as a table or as JSON for scripts. Every figure
is an estimate, to be confirmed with a maker's data or a test.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the libraries the program really links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
