zoro_add_test(table_chat_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChatTest.cpp
  DEPS zoro_table zoro_frame zoro_models zoro_util)
target_include_directories(table_chat_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame)
target_compile_definitions(table_chat_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(table_chat_tests zoro_resources)

# The chat panel and bubbles in their main states (scripts/screens.sh saves them).
zoro_add_test(chat_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChatScreensTest.cpp
  DEPS zoro_table zoro_frame zoro_models zoro_util)
target_include_directories(chat_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame)
target_compile_definitions(chat_screens PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(chat_screens zoro_resources)
