# The widgets' pictures, drawn into the build folder for TileWidgets.rc.
set(ZQ_TILE_WIDGET_ART_DIR ${CMAKE_BINARY_DIR}/tilewidgetart CACHE INTERNAL "")
set(ZQ_TILE_WIDGET_RC ${CMAKE_CURRENT_LIST_DIR}/TileWidgets.rc CACHE INTERNAL "")
set(_tile_widget_art)
foreach(n BT_CHECK LISTEN_INFO_L LISTEN_INFO_M LISTEN_INFO_R)
  list(APPEND _tile_widget_art ${ZQ_TILE_WIDGET_ART_DIR}/${n}.png)
endforeach()
find_program(ZQ_TILE_ART_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZQ_TILE_ART_PYTHON)
  find_program(ZQ_TILE_ART_PYTHON NAMES python3 REQUIRED)
endif()
add_custom_command(OUTPUT ${_tile_widget_art}
  COMMAND ${ZQ_TILE_ART_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_widget_art.py ${ZQ_TILE_WIDGET_ART_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_widget_art.py ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py
    ${CMAKE_SOURCE_DIR}/components/hallres/res/plaza_art.py
  COMMENT "Drawing the pictures of TileClient's widgets"
  VERBATIM)
add_custom_target(TileWidgetsArt ALL DEPENDS ${_tile_widget_art})
set(ZQ_TILE_WIDGET_ART_FILES ${_tile_widget_art} CACHE INTERNAL "")
