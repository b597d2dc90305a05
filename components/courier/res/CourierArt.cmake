# Courier's pictures and the emoticon files: make_courier_art.py draws them at
# build time; Courier.rc takes its pictures from the build folder, the
# emoticons go to the program folder's "Face" folder.
find_program(ZQ_ART_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZQ_ART_PYTHON)
  find_program(ZQ_ART_PYTHON NAMES python3 REQUIRED)
endif()

set(ZQ_COURIER_ART_DIR ${CMAKE_CURRENT_BINARY_DIR}/courierart)
set(_courier_art_files)
foreach(n online_level.png hint_frame_l.png hint_frame_m.png hint_frame_r.png courier_3004.bmp courier_3012.bmp)
  list(APPEND _courier_art_files ${ZQ_COURIER_ART_DIR}/${n})
endforeach()
set(_courier_face_files)
foreach(i RANGE 0 120)
  list(APPEND _courier_face_files ${ZQ_BIN_DIR}/Face/${i}.gif)
endforeach()

add_custom_command(OUTPUT ${_courier_art_files} ${_courier_face_files}
  COMMAND ${ZQ_ART_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_courier_art.py ${ZQ_COURIER_ART_DIR} ${ZQ_BIN_DIR}/Face
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_courier_art.py
  COMMENT "Drawing Courier's pictures and the emoticons"
  VERBATIM)
add_custom_target(CourierArt DEPENDS ${_courier_art_files} ${_courier_face_files})

set(_courier_rc ${CMAKE_CURRENT_LIST_DIR}/../Courier.rc)
target_sources(Courier PRIVATE ${_courier_rc})
set_source_files_properties(${_courier_rc} PROPERTIES
  OBJECT_DEPENDS "${_courier_art_files};${CMAKE_CURRENT_LIST_DIR}/resource.h"
  COMPILE_OPTIONS "--include-dir=${ZQ_COURIER_ART_DIR}")
add_dependencies(Courier CourierArt)
