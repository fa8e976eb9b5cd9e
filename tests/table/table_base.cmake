# The table base: board geometry, piece views, the base scene's board mechanics, clocks and
# the game-record storage.
zoro_add_test(table_base_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BoardViewsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BaseGameTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TableClockTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordStorageTest.cpp
  DEPS zoro_table zoro_board zoro_frame zoro_models zoro_util)
target_include_directories(table_base_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame)
target_compile_definitions(table_base_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(table_base_tests zoro_resources)
