zoro_add_test(session_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameSvrManagerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SessionKeyTest.cpp
  DEPS zoro_session zoro_gameserver)
