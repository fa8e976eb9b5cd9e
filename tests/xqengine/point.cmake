zoro_add_test(xqengine_point_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PointRulesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PointChaseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QiPuDataTest.cpp
  DEPS zoro_xqengine)
