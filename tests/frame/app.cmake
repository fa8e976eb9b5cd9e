# Start-up and the activity natives: with a Java VM, one process per test case.
zoro_add_test(frame_app_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AppTest.cpp
  DEPS zoro_frame zoro_util zoro_testsupport)
target_compile_definitions(frame_app_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
