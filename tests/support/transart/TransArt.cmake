# The transparent controls' pictures and their panel for a test program:
# make_trans_art.py draws them into the test's build folder and TransArt.rc
# puts them into the program's resources. zq_trans_art(TARGET)
function(zq_trans_art target)
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/transart)
  set(_outputs)
  foreach(n scroll_v_thumb scroll_v_track scroll_v_up scroll_v_down scroll_h_thumb scroll_h_track scroll_h_left
            scroll_h_right header_back header_divider combo_box combo_button fade_button edit_button panel)
    list(APPEND _outputs ${_dir}/trans_${n}.png)
  endforeach()
  zq_art(${target} SCRIPT ${CMAKE_SOURCE_DIR}/tests/support/transart/make_trans_art.py
    ARGS ${_dir}
    DEPENDS ${CMAKE_SOURCE_DIR}/controls/res/make_skin_art.py
    OUTPUTS ${_outputs}
    RC ${CMAKE_SOURCE_DIR}/tests/support/transart/TransArt.rc RC_DIR ${_dir})
endfunction()
