#The SDK bridge over real JNI with the SDK's Java stand-in, and the login manager against the
#local game server.
zoro_add_test(sdkbridge_tests SOURCES ${CMAKE_CURRENT_LIST_DIR} /
              XoPlatformTest.cpp DEPS zoro_sdkbridge zoro_testsupport zoro_gameserver)
    zoro_add_test(sdkbridge_manager_tests SOURCES ${CMAKE_CURRENT_LIST_DIR} /
                  ManageTovikTest.cpp DEPS zoro_sdkbridge zoro_testsupport zoro_gameserver)
zoro_add_test(sdkbridge_nojvm_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SdkNoJvmTest.cpp
  DEPS zoro_sdkbridge)
target_compile_definitions(sdkbridge_manager_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
