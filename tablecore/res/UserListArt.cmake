# The user lists' status strip: make_userlist_art.py draws it into the build
# folder and UserListArt.rc takes it from there.
set(_userlist_art_dir ${CMAKE_CURRENT_BINARY_DIR}/userlistart)
zq_art(TableCore SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make_userlist_art.py
  ARGS ${_userlist_art_dir}
  DEPENDS ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py
  OUTPUTS ${_userlist_art_dir}/USER_STATUS.png
  RC ${CMAKE_CURRENT_LIST_DIR}/UserListArt.rc RC_DIR ${_userlist_art_dir})
