# TableCore's pictures: make_tablecore_art.py draws them into the build folder
# with the resource list tablecore_art.rc, and TableCore.rc takes them from
# there.
set(_tablecore_art_dir ${CMAKE_CURRENT_BINARY_DIR}/tablecoreart)
set(_tablecore_art_files ${_tablecore_art_dir}/tablecore_art.rc)
foreach(n png_BROADCAST_MSG_BACK.png png_PRIZE_MSG_BACK.png png_DIPLOMA_BACK.png png_DIPLOMA_TYPE.png
          bmp_8109.bmp bmp_8110.bmp bmp_8112.bmp bmp_8118.bmp
          png_READY.png png_USER_TIMER.png png_TIME_BACK.png png_ARROW.png png_USER_TRUSTEESHIP.png
          png_Scroll_Msg_back.png png_RATE.png png_RATE_MUMBER1.png png_MATCH_LINE_BACK.png
          png_MATCH_LINE_STATUS.png)
  list(APPEND _tablecore_art_files ${_tablecore_art_dir}/${n})
endforeach()
# The game frame's pieces and title buttons (game_frame_art.py).
foreach(n png_FRAME_TL.png png_FRAME_TM.png png_FRAME_TR.png png_FRAME_LT.png png_FRAME_LM.png png_FRAME_RT.png
          png_FRAME_RM.png png_FRAME_BL.png png_FRAME_BM.png png_FRAME_BR.png png_FRAME_BR_RNG.png
          png_BT_OPTION.png png_BT_SERVICE_CALL.png png_BT_SPREAD.png bmp_8100.bmp bmp_8101.bmp bmp_8117.bmp)
  list(APPEND _tablecore_art_files ${_tablecore_art_dir}/${n})
endforeach()
foreach(k RANGE 1 11)
  list(APPEND _tablecore_art_files ${_tablecore_art_dir}/png_MOVE_GIFT${k}.png)
endforeach()
zq_art(TableCore SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_tablecore_art.py
  ARGS ${_tablecore_art_dir}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/view_art.py ${CMAKE_CURRENT_LIST_DIR}/game_frame_art.py ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py
    ${CMAKE_SOURCE_DIR}/components/hallres/res/plaza_art.py
  OUTPUTS ${_tablecore_art_files}
  RC ${CMAKE_CURRENT_LIST_DIR}/../TableCore.rc RC_DIR ${_tablecore_art_dir}
  RC_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/resource.h)
