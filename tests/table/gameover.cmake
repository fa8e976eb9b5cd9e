# The game-over record, its texts and numerals (pure).
zoro_add_test(table_gameover_record_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameOverRecordTest.cpp
  DEPS zoro_table)

# The game-over panels and the share cards of table play.
zoro_add_test(table_gameover_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameOverPanelsTest.cpp
  DEPS zoro_table zoro_sdkbridge zoro_frame zoro_models zoro_util)
target_include_directories(table_gameover_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(table_gameover_tests PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(table_gameover_tests zoro_resources)

# The panels in their main states (scripts/screens.sh saves them).
zoro_add_test(table_gameover_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameOverShotsTest.cpp
  DEPS zoro_table zoro_sdkbridge zoro_frame zoro_models zoro_util)
target_include_directories(table_gameover_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(table_gameover_screens PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(table_gameover_screens zoro_resources)
