# Run with cmake -P at every build: writes OUTPUT, the C++ definition of
# langmod::kVersion (common/version.h), and OUTPUT_TEXT, the same version as
# one line for scripts, for the tree at SOURCE_DIR: the VERSION file, then
# "+g" and the commit's short id, then ".dirty" if the tree differs from
# the commit (untracked files count). Outside a git checkout: the VERSION
# file alone. Each file is rewritten only when its text changes, so a build
# of an unchanged tree recompiles and relinks nothing.
file(STRINGS "${SOURCE_DIR}/VERSION" base LIMIT_COUNT 1)
string(STRIP "${base}" version)

execute_process(
  COMMAND git -C "${SOURCE_DIR}" rev-parse --show-toplevel --short=7 HEAD
  OUTPUT_VARIABLE git_answer
  RESULT_VARIABLE git_failed
  ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT git_failed)
  string(REPLACE "\n" ";" git_answer "${git_answer}")
  list(GET git_answer 0 top)
  list(GET git_answer 1 commit)
  file(REAL_PATH "${SOURCE_DIR}" source_real)
  file(REAL_PATH "${top}" top_real)
  # A tree unpacked inside some other checkout is not that checkout's commit.
  if(top_real STREQUAL source_real)
    string(APPEND version "+g${commit}")
    execute_process(
      COMMAND git -C "${SOURCE_DIR}" status --porcelain
      OUTPUT_VARIABLE changes
      ERROR_QUIET)
    if(NOT changes STREQUAL "")
      string(APPEND version ".dirty")
    endif()
  endif()
endif()

function(write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()

write_if_changed("${OUTPUT}"
  "// Written by the build (cmake/write_version.cmake); do not edit.\n#include \"common/version.h\"\n\nnamespace langmod {\n\nconst char kVersion[] = \"${version}\";\n\n}  // namespace langmod\n")
write_if_changed("${OUTPUT_TEXT}" "${version}\n")
