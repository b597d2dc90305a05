# The demo phrase files of the chat control, one in the folder of each game
# program: <program folder>/<program name>/ChatPhrase.ini.
set(_chat_phrase_games TileClient BullClient Baccarat)
set(_chat_phrase_files)
foreach(g ${_chat_phrase_games})
  list(APPEND _chat_phrase_files ${ZQ_BIN_DIR}/${g}/ChatPhrase.ini)
endforeach()
find_program(ZQ_PHRASE_PYTHON NAMES python3 REQUIRED)
add_custom_command(OUTPUT ${_chat_phrase_files}
  COMMAND ${ZQ_PHRASE_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_chat_phrase.py ${ZQ_BIN_DIR} ${_chat_phrase_games}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_chat_phrase.py
  COMMENT "Writing the demo ChatPhrase.ini files" VERBATIM)
add_custom_target(TableCoreChatPhrase ALL DEPENDS ${_chat_phrase_files})
add_dependencies(TableCore TableCoreChatPhrase)
