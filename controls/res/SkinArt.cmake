# Skin pictures of Controls.dll: make_skin_art.py draws them into the build
# folder, and Controls.rc takes them from there. Included by the Controls
# target's CMakeLists after the target exists.
find_program(ZQ_ART_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZQ_ART_PYTHON)
  find_program(ZQ_ART_PYTHON NAMES python3 REQUIRED)
endif()

set(ZQ_SKIN_ART_DIR ${CMAKE_CURRENT_BINARY_DIR}/skinart)
set(_skin_art_names
  skin_201.bmp skin_202.bmp skin_203.bmp skin_204.bmp
  skin_206.bmp skin_207.bmp skin_208.bmp skin_209.bmp
  skin_1027.bmp skin_1028.bmp skin_1029.bmp skin_1030.bmp skin_1031.bmp
  skin_1032.bmp skin_1033.bmp skin_1034.bmp skin_1035.bmp skin_1036.bmp
  skin_1037.bmp skin_1038.bmp skin_1039.bmp skin_1040.bmp skin_1041.bmp
  skin_1042.bmp skin_1043.bmp skin_1044.bmp skin_1045.bmp skin_1046.bmp
  bt_check.png bt_radio.png hand.cur)
set(_skin_art_files)
foreach(n IN LISTS _skin_art_names)
  list(APPEND _skin_art_files ${ZQ_SKIN_ART_DIR}/${n})
endforeach()

add_custom_command(OUTPUT ${_skin_art_files}
  COMMAND ${ZQ_ART_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_skin_art.py ${ZQ_SKIN_ART_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_skin_art.py
  COMMENT "Drawing the skin pictures of Controls"
  VERBATIM)
add_custom_target(ControlsSkinArt DEPENDS ${_skin_art_files})

set(_skin_rc ${CMAKE_CURRENT_LIST_DIR}/../Controls.rc)
target_sources(Controls PRIVATE ${_skin_rc})
set_source_files_properties(${_skin_rc} PROPERTIES
  OBJECT_DEPENDS "${_skin_art_files};${CMAKE_CURRENT_LIST_DIR}/resource.h"
  COMPILE_OPTIONS "--include-dir=${ZQ_SKIN_ART_DIR}")
add_dependencies(Controls ControlsSkinArt)

# The skin classes draw with TransparentBlt and AlphaBlend and read PNG
# resources through COM streams.
target_link_libraries(Controls PRIVATE msimg32 gdiplus ole32)
