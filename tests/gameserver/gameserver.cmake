zoro_add_test(gameserver_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZoneLoginTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ZoneGameTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ZoneFriendsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/HostilePeerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/HttpSideTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ServerProcessTest.cpp
  DEPS zoro_gameserver)
add_dependencies(gameserver_tests zoro_local_gameserver)
target_compile_definitions(gameserver_tests PRIVATE
  ZORO_LOCAL_GAMESERVER="$<TARGET_FILE:zoro_local_gameserver>")

zoro_add_test(gameserver_session_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SessionAgainstZoneTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/GameOverRecordTest.cpp
  DEPS zoro_session zoro_sdkbridge zoro_gameserver)
