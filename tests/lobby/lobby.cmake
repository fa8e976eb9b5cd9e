zoro_add_test(lobby_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameWiringTest.cpp DEPS zoro_lobby)
