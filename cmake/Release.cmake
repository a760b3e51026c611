# The version that the programs print, and what a release build
# (tools/release.sh, -DLANGMOD_RELEASE=ON) adds to the ordinary one.

# langmod::kVersion (common/version.h), written at every build from the
# VERSION file and the checkout's commit (cmake/write_version.cmake);
# generated/version.txt holds the same line for the release script.
set(langmod_generated ${CMAKE_BINARY_DIR}/generated)
add_custom_target(langmod_version_source
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DOUTPUT=${langmod_generated}/version.cpp
          -DOUTPUT_TEXT=${langmod_generated}/version.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/write_version.cmake
  BYPRODUCTS ${langmod_generated}/version.cpp ${langmod_generated}/version.txt
  VERBATIM)
add_library(langmod_version STATIC ${langmod_generated}/version.cpp)
target_include_directories(langmod_version PUBLIC ${PROJECT_SOURCE_DIR})
add_dependencies(langmod_version langmod_version_source)
langmod_warnings(langmod_version)

option(LANGMOD_RELEASE
       "Build as a release ships: DWARF for the separate debug files, a map beside every DLL and program, no build path and no build time in any output"
       OFF)
if(NOT LANGMOD_RELEASE)
  return()
endif()

# The PE time stamps (file header and export directory) that GNU ld writes
# are the build's time unless SOURCE_DATE_EPOCH is set; the release takes
# its commit's time, given once here and passed to every link, so that the
# folder builds the same files whatever the environment of a later build.
set(LANGMOD_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}" CACHE STRING
    "Seconds since 1970 written as the time stamp of every linked file")
if(NOT LANGMOD_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "a release build needs LANGMOD_SOURCE_DATE_EPOCH (or SOURCE_DATE_EPOCH): "
                      "the commit time, git log -1 --format=%ct")
endif()
foreach(lang C CXX)
  set(CMAKE_${lang}_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env
      SOURCE_DATE_EPOCH=${LANGMOD_SOURCE_DATE_EPOCH})
endforeach()

# -g changes no generated code: stripped, a release DLL holds the ordinary
# build's sections. Paths in the outputs (__FILE__ in the test programs, the
# debug files' source names and folders) start at /src, the tree, and
# /src/build, the build folder, wherever the two are: absolute, so that a
# debugger does not join a source's name to its compile folder. The build
# folder's map is given last, so it wins for a build folder inside the tree.
foreach(flag -g -ffile-prefix-map=${PROJECT_SOURCE_DIR}=/src
        -ffile-prefix-map=${CMAKE_BINARY_DIR}=/src/build)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:${flag}>)
endforeach()
# A linker map beside every DLL and program: the address of each function
# and object file, for placing a crash offset without a debugger, and the
# archives and objects each file was linked from, which the bundle's
# third-party notices are written from. The modules' maps ship.
set(langmod_linked $<OR:$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>,$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>>)
add_link_options(
  "$<${langmod_linked}:-Wl,-Map=${CMAKE_BINARY_DIR}/bin/$<TARGET_PROPERTY:NAME>.map>")
