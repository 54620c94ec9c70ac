# Writes the build's version header: the project's version and the commit the
# sources were built from ("unbekannt" for sources that are no git checkout,
# such as an unpacked tarball; "-dirty" when tracked files differ from it).
# Run as a script:  cmake -DQUELLE=dir -DZIEL=file -DVERSION=x.y.z -P this
# The file is rewritten only when its text changes, so a build that finds the
# same commit compiles nothing again.
set(commit "unbekannt")
find_program(KALMO_GIT git)
if(KALMO_GIT)
  execute_process(COMMAND ${KALMO_GIT} -C ${QUELLE} rev-parse --show-toplevel
                  OUTPUT_VARIABLE wurzel RESULT_VARIABLE fehler
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  file(REAL_PATH "${QUELLE}" quelle_echt)
  if(NOT fehler AND EXISTS "${wurzel}")
    file(REAL_PATH "${wurzel}" wurzel_echt)
  endif()
  # Sources unpacked inside some other repository are not that repository's.
  if(NOT fehler AND wurzel_echt STREQUAL quelle_echt)
    execute_process(COMMAND ${KALMO_GIT} -C ${QUELLE} rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE kopf RESULT_VARIABLE fehler
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT fehler AND kopf)
      set(commit "${kopf}")
      execute_process(COMMAND ${KALMO_GIT} --no-optional-locks -C ${QUELLE}
                              status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE aenderungen ERROR_QUIET)
      if(aenderungen)
        string(APPEND commit "-dirty")
      endif()
    endif()
  endif()
endif()

set(text "// Generated at build time by cmake/write_version_header.cmake.\n#pragma once\n")
string(APPEND text "#define KALMO_VERSION \"${VERSION}\"\n#define KALMO_COMMIT \"${commit}\"\n")
if(EXISTS "${ZIEL}")
  file(READ "${ZIEL}" alt)
endif()
if(NOT "${alt}" STREQUAL "${text}")
  file(WRITE "${ZIEL}" "${text}")
endif()
