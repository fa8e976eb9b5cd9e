zoro_add_test(table_chat_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChatTest.cpp
  DEPS zoro_table zoro_frame zoro_models zoro_util)
target_include_directories(table_chat_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame)
target_compile_definitions(table_chat_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(table_chat_tests zoro_resources)

# The chat panel and bubbles in their main states (scripts/screens.sh saves them).
zoro_add_test(chat_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChatScreensTest.cpp
  DEPS zoro_table zoro_frame zoro_models zoro_util)
target_include_directories(chat_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame)
target_compile_definitions(chat_screens PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(chat_screens zoro_resources)

# Replay review and the saved-games list.
zoro_add_test(table_replay_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReplayTest.cpp
  DEPS zoro_table zoro_frame zoro_models zoro_util zoro_gameserver)
target_include_directories(table_replay_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/support)
target_compile_definitions(table_replay_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(table_replay_tests zoro_resources)
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
target_link_libraries(table_replay_tests PRIVATE PkgConfig::HTTPLIB)

# Replay review and the saved-games list in their main states (scripts/screens.sh saves them).
zoro_add_test(replay_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReplayScreensTest.cpp
  DEPS zoro_table zoro_frame zoro_models zoro_util zoro_gameserver)
target_include_directories(replay_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(replay_screens PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
target_link_libraries(replay_screens PRIVATE PkgConfig::HTTPLIB)
add_dependencies(replay_screens zoro_resources)
