# Run at every build (cmake -P): writes OUTPUT, a header with the version
# quorin reports, when it changed. From a checkout that is the git
# description: "0.2.0-14-gabc1234" past a vMAJOR.MINOR.PATCH tag, the
# project version and the commit without one, "-dirty" for local changes;
# from a source tree without git, the project version alone.
set(text "${VERSION}")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags --match "v[0-9]*" --dirty
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE described
                  RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed)
    string(REGEX REPLACE "^v" "" text "${described}")
  else()
    execute_process(COMMAND "${GIT_EXECUTABLE}" describe --always --dirty
                    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE commit
                    RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed)
      set(text "${VERSION}-g${commit}")
    endif()
  endif()
endif()
set(content "// Made by cmake/version_info.cmake at build time.\n#define QUORIN_VERSION_TEXT \"${text}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
