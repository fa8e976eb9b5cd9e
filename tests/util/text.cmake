zoro_add_test(util_text_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GbkConvertTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StringHelperTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChatStringAnalyzeTest.cpp
  DEPS zoro_util)
zoro_add_test(util_chatface_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChatFaceTableTest.cpp
  DEPS zoro_table)
