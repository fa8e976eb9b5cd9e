# The session's platform bridge: neutral until the SDK bridge registers itself.
zoro_add_test(session_bridge_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlatformBridgeTest.cpp
  DEPS zoro_sdkbridge)
