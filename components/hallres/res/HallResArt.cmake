# HallRes's pictures, cursor and icons: make_hallres_art.py draws them into
# the build folder with the resource list hallres_art.rc, and HallRes.rc
# takes them from there.
set(_hallres_art_dir ${CMAKE_CURRENT_BINARY_DIR}/hallresart)
zq_art(HallRes SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_hallres_art.py
  ARGS ${_hallres_art_dir}
  DEPENDS ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py ${CMAKE_CURRENT_LIST_DIR}/plaza_art.py
  OUTPUTS ${_hallres_art_dir}/hallres_art.rc
  RC ${CMAKE_CURRENT_LIST_DIR}/../HallRes.rc RC_DIR ${_hallres_art_dir}
  RC_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/resource.h)
# The main frame's and its dialogs' pictures are drawn by frame_art.py.
add_custom_command(OUTPUT ${_hallres_art_dir}/hallres_art.rc APPEND
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/frame_art.py)
# The task dialog's pictures are drawn by task_art.py.
add_custom_command(OUTPUT ${_hallres_art_dir}/hallres_art.rc APPEND
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/task_art.py)
# The game room's pictures (room_art.py): the page's frame, column and
# buttons, the table marks and match tables.
add_custom_command(OUTPUT ${_hallres_art_dir}/hallres_art.rc APPEND
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/room_art.py)
# The match window's pictures are drawn by match_art.py.
add_custom_command(OUTPUT ${_hallres_art_dir}/hallres_art.rc APPEND
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/match_art.py)
# The game download dialog's pictures are drawn by download_art.py.
add_custom_command(OUTPUT ${_hallres_art_dir}/hallres_art.rc APPEND
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/download_art.py)

# The games' table pictures and TableConfig.ini in their folders of the
# program folder (the games the local logon server lists).
set(_table_art_files)
foreach(game TileClient BullClient Baccarat)
  foreach(f TableNormal.BMP TablePlaying.BMP TABLE_FILL.bmp TABLE_READY.png TABLE_LOCK.png TableFaceBack.png
            TableConfig.ini)
    list(APPEND _table_art_files ${ZQ_BIN_DIR}/${game}/${f})
  endforeach()
endforeach()
zq_art(HallRes SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_table_art.py
  ARGS ${ZQ_BIN_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/room_art.py ${CMAKE_CURRENT_LIST_DIR}/plaza_art.py
    ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py
  OUTPUTS ${_table_art_files})

# The service dialogs' pictures are drawn by service_art.py.
add_custom_command(OUTPUT ${_hallres_art_dir}/hallres_art.rc APPEND
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/service_art.py)
