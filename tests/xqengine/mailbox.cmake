zoro_add_test(xqengine_mailbox_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PositionTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SearchTest.cpp
  DEPS zoro_xqengine)
zoro_add_test(xqengine_single_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SingleSearchTest.cpp
  DEPS zoro_single)
