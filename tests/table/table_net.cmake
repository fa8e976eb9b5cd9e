# The online table against the local game server in the test process.
zoro_add_test(table_net_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetGameSceneTest.cpp
  DEPS zoro_table zoro_session zoro_sdkbridge zoro_gameserver zoro_frame zoro_models zoro_util)
target_include_directories(table_net_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/gameserver)
target_compile_definitions(table_net_tests PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(table_net_tests zoro_resources)

# The spectator table against the local game server in the test process.
zoro_add_test(table_watch_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WatchVSGameSceneTest.cpp
  DEPS zoro_table zoro_session zoro_sdkbridge zoro_gameserver zoro_frame zoro_models zoro_util)
target_include_directories(table_watch_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/gameserver)
target_compile_definitions(table_watch_tests PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(table_watch_tests zoro_resources)

# The spectator table in its main states (scripts/screens.sh saves them).
zoro_add_test(watch_screens
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WatchScreensTest.cpp
  DEPS zoro_table zoro_session zoro_sdkbridge zoro_gameserver zoro_frame zoro_models zoro_util)
target_include_directories(watch_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/gameserver)
target_compile_definitions(watch_screens PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(watch_screens zoro_resources)

# Two desktop hosts over their Java VMs play each other through the local game server program.
zoro_add_host_test(table_net_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OnlineTableEndToEndTest.cpp
  DEPS zoro_engine zoro_board zoro_gameserver
  TIMEOUT 600)

# Two players and a spectator host: the chat between the tables and the spectator's board.
zoro_add_host_test(table_watch_e2e_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WatchVSGameEndToEndTest.cpp
  DEPS zoro_engine zoro_board zoro_gameserver
  TIMEOUT 600)

# The table's main states (scripts/screens.sh saves them).
zoro_add_test(table_net_screens
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetGameShotsTest.cpp
  DEPS zoro_table zoro_session zoro_sdkbridge zoro_gameserver zoro_frame zoro_models zoro_util)
target_include_directories(table_net_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/gameserver)
target_compile_definitions(table_net_screens PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(table_net_screens zoro_resources)
