# Helpers shared by every subsystem folder.

# The warnings the project's own code (program, tests and benchmarks) is built with; a new one fails the build where
# QEMBRA_WARNINGS_AS_ERRORS is on. GCC 12 warns when an aggregate's initialiser leaves out a member that has no
# default of its own, so a member that initialisers may leave out carries one (`= {}`).
set(QEMBRA_WARNING_FLAGS -Wall -Wextra $<$<BOOL:${QEMBRA_WARNINGS_AS_ERRORS}>:-Werror>)

# qembra_precompile(<target>): the target's units start from cmake/precompiled.h, precompiled once per folder by an
# object library of its own that links what the folder's first target links: clang refuses a header built with
# another value of a macro, and every target of a folder sees the same values. Targets that built a folder's header
# themselves would make the others wait for their link.
function(qembra_precompile target)
  if(NOT QEMBRA_PRECOMPILED_HEADERS)
    return()
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${folder}_precompiled" holder)
  if(NOT TARGET ${holder})
    add_library(${holder} OBJECT ${PROJECT_SOURCE_DIR}/cmake/precompiled.cpp)
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    target_link_libraries(${holder} PRIVATE ${libraries})
    target_compile_options(${holder} PRIVATE ${QEMBRA_WARNING_FLAGS})
    target_precompile_headers(${holder} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/precompiled.h)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# qembra_library(<name> [DEPS targets...]): a static library of every .cpp/.h in the calling folder,
# named qembra_<name>, includable as "<name>/file.h" from src/.
function(qembra_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(qembra_${name} STATIC ${sources})
  target_include_directories(qembra_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(qembra_${name} PUBLIC ${ARG_DEPS})
  target_compile_options(qembra_${name} PRIVATE ${QEMBRA_WARNING_FLAGS})
  target_compile_definitions(qembra_${name} PUBLIC QT_NO_KEYWORDS)
  qembra_precompile(qembra_${name})
endfunction()

# The test folders whose programs show windows: their tests run a second time on a private X server with
# Qt's xcb platform (label "xcb"), beside the offscreen run (label "offscreen").
set(QEMBRA_WINDOW_TEST_FOLDERS app home editor forms browser print image_print)

# The tests whose code hands work to a thread pool or another thread (the pool hand-off, opening, pasting, tables,
# pictures, exports, image print, the print preview, its band capture and its printers, Qt's print dialog): label
# "pools", the ThreadSanitizer run of the README, which builds them through the target qembra_pool_tests.
set(QEMBRA_POOL_TESTS
  platform_test_pool_hand_off
  model_test_label_font_warmup model_test_label_element_factory
  elements_test_image_element elements_test_element_raster_cache
  canvas_test_label_clipboard_commands
  print_test_label_capture_pictures print_test_label_pdf_capture print_test_label_print_confirm
  print_test_parallel_zlib_stream
  print_test_label_print_preview_dialog print_test_printer_list print_test_qt_printing_service
  image_print_test_image_print_screen image_print_test_image_print_pdf
  editor_test_label_file_commands
  app_test_start_up app_test_large_table_in_window app_test_print_preview_paper app_test_printers_while_cups_waits
  app_test_printer_paper app_test_system_print_dialog app_test_label_tab_editing app_test_label_pictures_in_window
  app_test_pictures_while_panned app_test_print_failures_in_window app_test_printer_settings_page)
add_custom_target(qembra_pool_tests)

# How many times longer the tests may take under a slow build: ThreadSanitizer makes them several times slower.
# CTest's limits, QtTest's for one test function and the tests' own waits (test_main::timeLimitMs, through
# QEMBRA_TEST_TIME_SCALE) all grow by it.
if(QEMBRA_SANITIZE STREQUAL "thread")
  set(QEMBRA_TEST_TIME_SCALE 3)
else()
  set(QEMBRA_TEST_TIME_SCALE 1)
endif()

# qembra_test_timeout(<seconds> <test>...): the time limit of these tests, CTest's and QtTest's for one test function
# alike, grown as every test's is.
function(qembra_test_timeout seconds)
  math(EXPR scaled "${seconds} * ${QEMBRA_TEST_TIME_SCALE}")
  set_tests_properties(${ARGN} PROPERTIES TIMEOUT ${scaled})
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${scaled}000")
endfunction()

# qembra_tests(LIBS targets...): one QtTest executable and one CTest test per test_*.cpp in the calling
# folder; the files named helper_* there are compiled once, into an object library every test of the folder links.
# Every test links the shared test support library (tests/support).
function(qembra_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/helper_*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/helper_*.h)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(libraries ${ARG_LIBS} qembra_test_support Qt6::Test)
  if(helpers)
    add_library(${folder}_test_helpers OBJECT ${helpers})
    target_link_libraries(${folder}_test_helpers PUBLIC ${libraries})
    target_compile_options(${folder}_test_helpers PRIVATE ${QEMBRA_WARNING_FLAGS})
    target_include_directories(${folder}_test_helpers PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    qembra_precompile(${folder}_test_helpers)
    set(libraries ${folder}_test_helpers)
  endif()
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    set(target ${folder}_${test_name})
    add_executable(${target} ${test_source})
    target_link_libraries(${target} PRIVATE ${libraries})
    target_compile_options(${target} PRIVATE ${QEMBRA_WARNING_FLAGS})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    add_dependencies(${target} qembra_every_asset)
    qembra_precompile(${target})
    set(environment "QEMBRA_ASSETS=${PROJECT_BINARY_DIR}/assets;QEMBRA_SOURCE_ASSETS=${PROJECT_SOURCE_DIR}/assets")
    # CTest's limit, and QtTest's own for one test function (five minutes), grown alike.
    math(EXPR timeout "300 * ${QEMBRA_TEST_TIME_SCALE}")
    math(EXPR function_timeout "300000 * ${QEMBRA_TEST_TIME_SCALE}")
    list(APPEND environment "QEMBRA_TEST_TIME_SCALE=${QEMBRA_TEST_TIME_SCALE}")
    if(NOT QEMBRA_TEST_TIME_SCALE EQUAL 1)
      list(APPEND environment "QTEST_FUNCTION_TIMEOUT=${function_timeout}")
    endif()
    if(QEMBRA_SANITIZE STREQUAL "thread")
      # The longest history keeps both stacks of a report, which the suppressions are matched against. The tests of
      # `pools` run their tools through runTool (tests/support/tool_run.h): a process started through QProcess while
      # other threads run leaves the sanitizer unwatching threads, and its default die_after_fork then stops the test
      # at its next thread start.
      list(APPEND environment "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/tsan.supp:history_size=7")
      if(QEMBRA_TSAN_QT_DIR)
        list(APPEND environment "LD_LIBRARY_PATH=${QEMBRA_TSAN_QT_DIR}")
      endif()
    endif()
    set(labels offscreen)
    if(target IN_LIST QEMBRA_POOL_TESTS)
      list(APPEND labels pools)
      add_dependencies(qembra_pool_tests ${target})
    endif()
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${environment}" LABELS "${labels}" TIMEOUT ${timeout})
    if(folder IN_LIST QEMBRA_WINDOW_TEST_FOLDERS)
      add_test(NAME ${target}_xcb COMMAND ${PROJECT_SOURCE_DIR}/tests/support/run_on_xvfb.sh $<TARGET_FILE:${target}>)
      set_tests_properties(${target}_xcb PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;${environment}" LABELS xcb TIMEOUT ${timeout})
    endif()
  endforeach()
endfunction()
