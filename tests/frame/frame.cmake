zoro_add_test(frame_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MsgDispatcherTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BaseSceneTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DialogNewSceneTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MsgHandleTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RadialProgressTest.cpp
  DEPS zoro_frame zoro_util)
