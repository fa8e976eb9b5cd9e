zoro_add_test(lobby_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoginSceneTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FrameWiringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoginStateTest.cpp ${CMAKE_CURRENT_LIST_DIR}/LobbyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FriendListsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/NoticesTest.cpp
  DEPS zoro_lobby zoro_single zoro_frame zoro_models zoro_util)
target_include_directories(lobby_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/single)
target_compile_definitions(lobby_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(lobby_tests zoro_resources)
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_compile_definitions(lobby_tests PRIVATE ZORO_TEST_CHOOSE_SERVER=1)
endif()

# The lobby's screens in their main states (scripts/screens.sh saves them).
zoro_add_test(lobby_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/LobbyScreensTest.cpp
  DEPS zoro_lobby zoro_single zoro_frame zoro_models zoro_util)
target_include_directories(lobby_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/single)
target_compile_definitions(lobby_screens PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(lobby_screens zoro_resources)
