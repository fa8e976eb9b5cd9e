# The ladder screens' rules (pure) and the screens themselves.
zoro_add_test(ladder_screen_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LadderRulesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MatchGameOverTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MatchMapTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MatchRankTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MatchShareScreensTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MatchUnopenedTest.cpp
  DEPS zoro_ladder zoro_campaign zoro_table zoro_sdkbridge zoro_frame zoro_models zoro_util)
target_include_directories(ladder_screen_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(ladder_screen_tests PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(ladder_screen_tests zoro_resources)

# The ladder screens in their main states (scripts/screens.sh saves them).
zoro_add_test(ladder_map_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/LadderShotsTest.cpp
  DEPS zoro_ladder zoro_campaign zoro_table zoro_sdkbridge zoro_frame zoro_models zoro_util)
target_include_directories(ladder_map_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(ladder_map_screens PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(ladder_map_screens zoro_resources)
