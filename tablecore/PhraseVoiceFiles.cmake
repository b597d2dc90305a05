# "TileClient\Phrase\PhraseVoice.ini" with its spoken voices and each game's
# "ChatPhrase.ini" in the program folder, written by PhraseVoiceFiles.py.
set(_phrase_files ${ZQ_BIN_DIR}/TileClient/Phrase/PhraseVoice.ini)
foreach(game TileClient BullClient Baccarat)
  list(APPEND _phrase_files ${ZQ_BIN_DIR}/${game}/ChatPhrase.ini)
endforeach()
find_program(ZQ_PHRASE_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZQ_PHRASE_PYTHON)
  find_program(ZQ_PHRASE_PYTHON NAMES python3 REQUIRED)
endif()
add_custom_command(OUTPUT ${_phrase_files}
  COMMAND ${ZQ_PHRASE_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/PhraseVoiceFiles.py ${ZQ_BIN_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/PhraseVoiceFiles.py
  COMMENT "Speaking the games' phrase voices"
  VERBATIM)
add_custom_target(PhraseVoiceFiles ALL DEPENDS ${_phrase_files})

# The pictures a game hands to the popup, drawn for the tests and the demo.
set(ZQ_PHRASE_ART_DIR ${CMAKE_BINARY_DIR}/phrasevoiceart CACHE INTERNAL "")
set(_phrase_art)
foreach(n phrase_back.bmp phrase_up.bmp phrase_down.bmp phrase_line.png)
  list(APPEND _phrase_art ${ZQ_PHRASE_ART_DIR}/${n})
endforeach()
add_custom_command(OUTPUT ${_phrase_art}
  COMMAND ${ZQ_PHRASE_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/PhraseVoiceArt.py ${ZQ_PHRASE_ART_DIR}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/PhraseVoiceArt.py ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py
    ${CMAKE_SOURCE_DIR}/components/hallres/res/plaza_art.py
  COMMENT "Drawing the phrase voice's pictures"
  VERBATIM)
add_custom_target(PhraseVoiceArt ALL DEPENDS ${_phrase_art})
set(ZQ_PHRASE_ART_FILES ${_phrase_art} CACHE INTERNAL "")
