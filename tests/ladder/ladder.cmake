# The ladder table against the local game server in the test process.
zoro_add_test(ladder_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MatchGameTest.cpp
  DEPS zoro_ladder zoro_table zoro_session zoro_sdkbridge zoro_gameserver zoro_frame zoro_models
       zoro_util)
target_include_directories(ladder_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/gameserver ${CMAKE_SOURCE_DIR}/tests/table)
target_compile_definitions(ladder_tests PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(ladder_tests zoro_resources)

# The ladder table in its main states (scripts/screens.sh saves them).
zoro_add_test(ladder_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/MatchScreensTest.cpp
  DEPS zoro_ladder zoro_table zoro_session zoro_sdkbridge zoro_gameserver zoro_frame zoro_models
       zoro_util)
target_include_directories(ladder_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/gameserver ${CMAKE_SOURCE_DIR}/tests/table)
target_compile_definitions(ladder_screens PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(ladder_screens zoro_resources)
