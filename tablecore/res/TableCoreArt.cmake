# TableCore's pictures: make_tablecore_art.py draws them into the build folder
# with the resource list tablecore_art.rc, and TableCore.rc takes them from
# there.
set(_tablecore_art_dir ${CMAKE_CURRENT_BINARY_DIR}/tablecoreart)
set(_tablecore_art_files ${_tablecore_art_dir}/tablecore_art.rc)
foreach(n png_BROADCAST_MSG_BACK.png png_PRIZE_MSG_BACK.png png_DIPLOMA_BACK.png png_DIPLOMA_TYPE.png
          bmp_8109.bmp bmp_8110.bmp)
  list(APPEND _tablecore_art_files ${_tablecore_art_dir}/${n})
endforeach()
zq_art(TableCore SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_tablecore_art.py
  ARGS ${_tablecore_art_dir}
  DEPENDS ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py
    ${CMAKE_SOURCE_DIR}/components/hallres/res/plaza_art.py
  OUTPUTS ${_tablecore_art_files}
  RC ${CMAKE_CURRENT_LIST_DIR}/../TableCore.rc RC_DIR ${_tablecore_art_dir}
  RC_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/resource.h)
