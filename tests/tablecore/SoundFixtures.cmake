# The sound and thread-draw tests of TableCoreTest: the fixtures that
# make_test_sounds.py makes at build time in build/tests/tablecore_sounds, and
# the test program's own "WAVE"/"WAV" resources made from them.
set(TABLECORE_SOUND_DIR ${ZQ_TEST_DIR}/tablecore_sounds)
set(TABLECORE_SOUNDS)
foreach(name pcm16.wav pcm8_stereo.wav adpcm.wav alaw.wav cut_data.wav cut_format.wav bad_extra.wav
             avi_form.wav empty_data.wav no_data.wav chime.mp3 tune.mp3)
  list(APPEND TABLECORE_SOUNDS ${TABLECORE_SOUND_DIR}/${name})
endforeach()
find_program(ZQ_SOUND_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZQ_SOUND_PYTHON)
  find_program(ZQ_SOUND_PYTHON NAMES python3 REQUIRED)
endif()
add_custom_command(OUTPUT ${TABLECORE_SOUNDS}
  COMMAND ${ZQ_SOUND_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/make_test_sounds.py ${TABLECORE_SOUND_DIR}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_test_sounds.py
  COMMENT "Making TableCore's test sounds"
  VERBATIM)
add_custom_target(TableCoreTestSounds DEPENDS ${TABLECORE_SOUNDS})
add_dependencies(TableCoreTest TableCoreTestSounds)
target_sources(TableCoreTest PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/SoundTest.rc)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/SoundTest.rc PROPERTIES
  OBJECT_DEPENDS "${TABLECORE_SOUNDS}"
  COMPILE_OPTIONS "--include-dir=${TABLECORE_SOUND_DIR}")
target_link_libraries(TableCoreTest PRIVATE framework Courier dsound dxguid winmm gdi32)
