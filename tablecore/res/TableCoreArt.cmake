# TableCore's pictures: make_tablecore_art.py draws them into the build folder
# with the resource list tablecore_art.rc, and TableCore.rc takes them from
# there.
set(_tablecore_art_dir ${CMAKE_CURRENT_BINARY_DIR}/tablecoreart)
set(_tablecore_art_files ${_tablecore_art_dir}/tablecore_art.rc)
foreach(n png_BROADCAST_MSG_BACK.png png_PRIZE_MSG_BACK.png png_DIPLOMA_BACK.png png_DIPLOMA_TYPE.png
          bmp_8109.bmp bmp_8110.bmp bmp_8112.bmp bmp_8118.bmp
          png_READY.png png_USER_TIMER.png png_TIME_BACK.png png_ARROW.png png_USER_TRUSTEESHIP.png
          png_Scroll_Msg_back.png png_RATE.png png_RATE_MUMBER1.png png_MATCH_LINE_BACK.png
          png_MATCH_LINE_STATUS.png
          png_LEFT_VIEW_BACK.png bmp_147.bmp bmp_150.bmp bmp_151.bmp bmp_8054.bmp bmp_8078.bmp bmp_8108.bmp
          png_BT_EXPRESS.png png_BT_COLOR.png png_BT_CLEAR.png png_BT_BUGLE.png png_EDIT_BUTTON.png
          png_BT_SEND_CHAT.png png_EDIT_BACK.png png_COMBO_BKGRND.png png_COMBO_BTN.png png_TAB_BTN.png
          png_TAB_TL.png png_TAB_TM.png png_TAB_TR.png png_TAB_BG.png png_HEADER_BACK.png png_HEADER_LINE.png
          png_SB_THUMB.png png_SB_CHANEL_V.png png_SB_ARROW_UP.png png_SB_ARROW_DOWN.png png_SB_THUMB_H.png
          png_SB_CHANEL_H.png png_SB_ARROW_LEFT.png png_SB_ARROW_RIGHT.png)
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
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/view_art.py ${CMAKE_CURRENT_LIST_DIR}/control_art.py ${CMAKE_CURRENT_LIST_DIR}/chat_art.py ${CMAKE_CURRENT_LIST_DIR}/game_frame_art.py ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py
    ${CMAKE_SOURCE_DIR}/components/hallres/res/plaza_art.py
  OUTPUTS ${_tablecore_art_files}
  RC ${CMAKE_CURRENT_LIST_DIR}/../TableCore.rc RC_DIR ${_tablecore_art_dir}
  RC_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/resource.h)
