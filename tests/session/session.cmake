zoro_add_test(session_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameSvrManagerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SessionKeyTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/LocalServerProcessTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GameProtocolTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CommandTableTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MsgSDKTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SessionTimingTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GameMsgTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/RealServerTest.cpp
  DEPS zoro_session zoro_sdkbridge zoro_gameserver)
add_dependencies(session_tests zoro_local_gameserver)
target_compile_definitions(session_tests PRIVATE ZORO_LOCAL_GAMESERVER="$<TARGET_FILE:zoro_local_gameserver>")
target_compile_definitions(session_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
