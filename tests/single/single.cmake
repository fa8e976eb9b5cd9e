zoro_add_test(single_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SingleBoardTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DanjiGameTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DanjiPanelTest.cpp
  DEPS zoro_single zoro_frame zoro_models zoro_util)
target_include_directories(single_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame)
target_compile_definitions(single_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(single_tests zoro_resources)
