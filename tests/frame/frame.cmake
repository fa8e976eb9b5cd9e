zoro_add_test(frame_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MsgDispatcherTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BaseSceneTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DialogNewSceneTest.cpp ${CMAKE_CURRENT_LIST_DIR}/MsgHandleTest.cpp ${CMAKE_CURRENT_LIST_DIR}/RadialProgressTest.cpp ${CMAKE_CURRENT_LIST_DIR}/OverlayTest.cpp
  DEPS zoro_frame zoro_util)
target_compile_definitions(frame_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
# The screens in their main states (scripts/screens.sh saves them).
zoro_add_test(frame_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreensTest.cpp
  DEPS zoro_frame zoro_util)
target_compile_definitions(frame_screens PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
