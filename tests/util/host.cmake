# Host interface and device, time and rank helpers: one executable with a Java VM, one without.
zoro_add_test(util_host_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HostAppTest.cpp ${CMAKE_CURRENT_LIST_DIR}/UtilsDeviceTest.cpp
  DEPS zoro_util zoro_testsupport)
zoro_add_test(util_host_nojvm_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HostNoJvmTest.cpp
  DEPS zoro_util)
