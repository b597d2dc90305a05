# HallRes's pictures, cursor and icons: make_hallres_art.py draws them into
# the build folder with the resource list hallres_art.rc, and HallRes.rc
# takes them from there.
find_program(ZQ_ART_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZQ_ART_PYTHON)
  find_program(ZQ_ART_PYTHON NAMES python3 REQUIRED)
endif()

set(ZQ_HALLRES_ART_DIR ${CMAKE_CURRENT_BINARY_DIR}/hallresart)
set(_hallres_art_stamp ${ZQ_HALLRES_ART_DIR}/hallres_art.rc)
add_custom_command(OUTPUT ${_hallres_art_stamp}
  COMMAND ${ZQ_ART_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_hallres_art.py ${ZQ_HALLRES_ART_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_hallres_art.py ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py
  COMMENT "Drawing the lobby's pictures of HallRes"
  VERBATIM)
add_custom_target(HallResArt DEPENDS ${_hallres_art_stamp})

set(_hallres_rc ${CMAKE_CURRENT_LIST_DIR}/../HallRes.rc)
target_sources(HallRes PRIVATE ${_hallres_rc})
set_source_files_properties(${_hallres_rc} PROPERTIES
  OBJECT_DEPENDS "${_hallres_art_stamp};${CMAKE_CURRENT_LIST_DIR}/resource.h"
  COMPILE_OPTIONS "--include-dir=${ZQ_HALLRES_ART_DIR}")
add_dependencies(HallRes HallResArt)
