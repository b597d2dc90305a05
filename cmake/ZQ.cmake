# Build helpers shared by every deliverable.

set(ZQ_BIN_DIR   ${CMAKE_BINARY_DIR}/bin)
set(ZQ_TEST_DIR  ${CMAKE_BINARY_DIR}/tests)
set(ZQ_LIB_DIR   ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${ZQ_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${ZQ_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${ZQ_LIB_DIR})

# Windows headers: Unicode, the C run-time's own printf (wide %s as in the
# Win32 documentation), and no min/max macros.
add_compile_definitions(
  UNICODE _UNICODE
  WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0800
  __USE_MINGW_ANSI_STDIO=0
  NOMINMAX
  STRICT
)
add_compile_options(
  $<$<COMPILE_LANGUAGE:CXX>:-Wall>
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-unknown-pragmas>
  $<$<COMPILE_LANGUAGE:CXX>:-Wno-unused-parameter>
  $<$<COMPILE_LANGUAGE:CXX>:-finput-charset=UTF-8>
  $<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=UTF-8>
  $<$<COMPILE_LANGUAGE:CXX>:-fwide-exec-charset=UTF-16LE>
)
# The fuzz tree (build/fuzz, configured by tests/fuzz for the product tree):
# the same sources with array bounds checked, an index out of range trapping
# at once, so that the fuzz drivers and all they link or load see it.
option(ZQ_FUZZ_TREE "Build the fuzz drivers with trapping bounds checks" OFF)
if(ZQ_FUZZ_TREE)
  add_compile_options(-fsanitize=bounds -fsanitize-undefined-trap-on-error)
endif()
# Exceptions and C++ objects cross module borders: one shared runtime.
set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} -shared-libgcc")
set(CMAKE_SHARED_LINKER_FLAGS "${CMAKE_SHARED_LINKER_FLAGS} -Wl,--enable-stdcall-fixup")
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001 -l 0x804")

include_directories(${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/platform ${CMAKE_SOURCE_DIR})

# A module DLL under its exact file name: no "lib" prefix on the DLL or its
# import library.
function(zq_module name)
  cmake_parse_arguments(A "" "DEF;OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "" IMPORT_SUFFIX ".lib")
  if(A_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
  if(A_DEF)
    target_sources(${name} PRIVATE ${A_DEF})
  endif()
  if(A_LIBS)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
endfunction()

# A Windows GUI program with wWinMain.
function(zq_program name)
  cmake_parse_arguments(A "CONSOLE" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  if(A_CONSOLE)
    add_executable(${name} ${A_SOURCES})
  else()
    add_executable(${name} WIN32 ${A_SOURCES})
  endif()
  target_link_options(${name} PRIVATE -municode)
  if(A_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${A_OUTPUT_DIR})
  endif()
  if(A_LIBS)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
endfunction()

# How ctest starts a test program: under Wine, on a virtual desktop (Xvfb and
# its window manager) of its own.
set(ZQ_TEST_LAUNCHER ${CMAKE_SOURCE_DIR}/scripts/on-desktop ${CMAKE_SOURCE_DIR}/scripts/wine-run)

# A test program (GoogleTest) run by ctest under Wine.
# HELPERS: further programs or DLLs the test starts, built into build/tests.
function(zq_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZQ_TEST_DIR})
  target_link_libraries(${name} PRIVATE zq_gtest_main ${A_LIBS})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 180)
  endif()
  add_test(NAME ${name} COMMAND ${ZQ_TEST_LAUNCHER} $<TARGET_FILE:${name}> WORKING_DIRECTORY ${ZQ_TEST_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "ZQ_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# Any other target placed next to the tests (helper programs, test DLLs).
function(zq_test_output target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZQ_TEST_DIR})
endfunction()

# The compiler's runtime DLLs go beside the programs.
function(zq_copy_runtime)
  set(_dlls)
  foreach(dll libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
      file(GLOB _found /usr/${TOOLCHAIN_PREFIX}/lib/${dll} /usr/lib/gcc/${TOOLCHAIN_PREFIX}/*-posix/${dll})
      list(GET _found 0 _path)
    endif()
    list(APPEND _dlls ${_path})
  endforeach()
  file(MAKE_DIRECTORY ${ZQ_BIN_DIR} ${ZQ_TEST_DIR})
  file(COPY ${_dlls} DESTINATION ${ZQ_BIN_DIR})
  file(COPY ${_dlls} DESTINATION ${ZQ_TEST_DIR})
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  file(COPY ${_dlls} DESTINATION ${CMAKE_BINARY_DIR}/bench)
endfunction()

# A bench program (prints figures; never run by ctest), built into build/bench.
function(zq_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_options(${name} PRIVATE -municode)
  if(A_LIBS)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
  endif()
endfunction()

# Pictures drawn at build time by a committed art script (python3 with PIL):
# SCRIPT runs with ARGS and makes OUTPUTS before the target builds. RC, when
# given, joins the target's sources and is compiled with RC_DIR on its include
# path, rebuilt when the outputs or RC_DEPENDS change.
function(zq_art target)
  cmake_parse_arguments(A "" "SCRIPT;RC;RC_DIR" "ARGS;OUTPUTS;DEPENDS;RC_DEPENDS" ${ARGN})
  find_program(ZQ_ART_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(NOT ZQ_ART_PYTHON)
    find_program(ZQ_ART_PYTHON NAMES python3 REQUIRED)
  endif()
  get_filename_component(_name ${A_SCRIPT} NAME_WE)
  add_custom_command(OUTPUT ${A_OUTPUTS}
    COMMAND ${ZQ_ART_PYTHON} ${A_SCRIPT} ${A_ARGS}
    DEPENDS ${A_SCRIPT} ${A_DEPENDS}
    COMMENT "Drawing the pictures of ${target} (${_name})"
    VERBATIM)
  add_custom_target(${target}_${_name} DEPENDS ${A_OUTPUTS})
  add_dependencies(${target} ${target}_${_name})
  if(A_RC)
    target_sources(${target} PRIVATE ${A_RC})
    set_source_files_properties(${A_RC} PROPERTIES
      OBJECT_DEPENDS "${A_OUTPUTS};${A_RC_DEPENDS}"
      COMPILE_OPTIONS "--include-dir=${A_RC_DIR}")
  endif()
endfunction()
