# Toolbar bitmaps are built at build time from their text pictures
# (tutorlang/resources/bitmaps) into a folder of the build tree, where the
# module's resource script finds them.
find_package(Python3 COMPONENTS Interpreter REQUIRED)

set(LANGMOD_BITMAP_PICTURES ${CMAKE_CURRENT_LIST_DIR}/../tutorlang/resources/bitmaps)
set(LANGMOD_BITMAP_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/bitmaps/toolbar_bitmaps.py)

# langmod_toolbar_bitmaps(TARGET MODULE RC_FILE BITMAP_IDS...): generates
# toolbarID.bmp for every id the generator makes for MODULE, and makes
# RC_FILE (a source of TARGET) include them.
function(langmod_toolbar_bitmaps target module rc_file)
  set(pictures
    ${LANGMOD_BITMAP_PICTURES}/toolbar177.txt
    ${LANGMOD_BITMAP_PICTURES}/toolbar178.txt
    ${LANGMOD_BITMAP_PICTURES}/toolbar179.txt
  )
  set(bitmap_dir ${CMAKE_CURRENT_BINARY_DIR}/bitmaps)
  set(bitmaps)
  foreach(id IN LISTS ARGN)
    list(APPEND bitmaps ${bitmap_dir}/toolbar${id}.bmp)
  endforeach()
  add_custom_command(
    OUTPUT ${bitmaps}
    COMMAND Python3::Interpreter ${LANGMOD_BITMAP_GENERATOR} ${module}
            ${LANGMOD_BITMAP_PICTURES} ${bitmap_dir}
    DEPENDS ${LANGMOD_BITMAP_GENERATOR} ${pictures}
    COMMENT "Building the toolbar bitmaps of ${module}"
    VERBATIM
  )
  add_custom_target(${target}_bitmaps DEPENDS ${bitmaps})
  add_dependencies(${target} ${target}_bitmaps)
  set_source_files_properties(${rc_file} TARGET_DIRECTORY ${target}
    PROPERTIES INCLUDE_DIRECTORIES ${bitmap_dir} OBJECT_DEPENDS "${bitmaps}")
endfunction()
