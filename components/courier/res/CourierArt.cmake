# Courier's pictures and the emoticon files: make_courier_art.py draws them at
# build time; Courier.rc takes its pictures from the build folder, the
# emoticons go to the program folder's "Face" folder.
set(_courier_art_dir ${CMAKE_CURRENT_BINARY_DIR}/courierart)
set(_courier_art_files)
foreach(n online_level.png hint_frame_l.png hint_frame_m.png hint_frame_r.png courier_3004.bmp courier_3012.bmp)
  list(APPEND _courier_art_files ${_courier_art_dir}/${n})
endforeach()
foreach(i RANGE 0 120)
  list(APPEND _courier_art_files ${ZQ_BIN_DIR}/Face/${i}.gif)
endforeach()
# The chat line heads go to the program folder's "ChatTips" folder.
foreach(n SYSTEM BUGLE MANAGER MEMBER USER)
  list(APPEND _courier_art_files ${ZQ_BIN_DIR}/ChatTips/${n}_HEAD.gif)
endforeach()
zq_art(Courier SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_courier_art.py
  ARGS ${_courier_art_dir} ${ZQ_BIN_DIR}/Face ${ZQ_BIN_DIR}/ChatTips
  DEPENDS ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py
  OUTPUTS ${_courier_art_files}
  RC ${CMAKE_CURRENT_LIST_DIR}/../Courier.rc RC_DIR ${_courier_art_dir}
  RC_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/resource.h)
