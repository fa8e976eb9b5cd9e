# The player information panels: labels, requests, relation buttons, keys and close paths.
zoro_add_test(table_player_panels_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlayerPanelsTest.cpp
  DEPS zoro_table zoro_frame zoro_models zoro_util)
target_include_directories(table_player_panels_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame)
target_compile_definitions(table_player_panels_tests PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(table_player_panels_tests zoro_resources)
