zoro_add_test(single_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SingleBoardTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DanjiGameTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CampaignRulesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/EnergyNoticeTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/PiecesNoticeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/PiecesResultTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DanjiPanelTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SingleGameTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SingleGameOverTest.cpp
  DEPS zoro_single zoro_frame zoro_models zoro_util)
target_include_directories(single_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame)
target_compile_definitions(single_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
# The campaign tests read the packed levels and puzzles.
add_dependencies(single_tests zoro_resources zoro_conf)

# The screens in their main states (scripts/screens.sh saves them).
zoro_add_test(game_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameScreensTest.cpp
  DEPS zoro_lobby zoro_single zoro_frame zoro_models zoro_util)
target_include_directories(game_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame)
target_compile_definitions(game_screens PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(game_screens zoro_resources)
