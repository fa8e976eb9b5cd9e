# Timer manager and network-type service over the host's Java timer and connectivity notices.
zoro_add_test(net_timer_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TimerManagerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ApnServiceTest.cpp
  DEPS zoro_net zoro_testsupport)
