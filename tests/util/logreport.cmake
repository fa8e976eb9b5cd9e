# The crash log and the log ring.
zoro_add_test(util_logreport_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/LogReportTest.cpp DEPS zoro_util)
