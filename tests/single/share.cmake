# The single-player share screens, against a recording share manager.
zoro_add_test(single_share_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShareScreensTest.cpp
  DEPS zoro_single zoro_sdkbridge zoro_frame zoro_models zoro_util)
target_include_directories(single_share_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(single_share_tests PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(single_share_tests zoro_resources)

# The share screens in their main states (scripts/screens.sh saves them).
zoro_add_test(single_share_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShareShotsTest.cpp
  DEPS zoro_single zoro_sdkbridge zoro_frame zoro_models zoro_util)
target_include_directories(single_share_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(single_share_screens PRIVATE
  ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(single_share_screens zoro_resources)
