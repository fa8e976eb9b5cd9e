zoro_add_test(net_transport_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/NetManagerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PacketLayerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SdkAddrTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameServerTest.cpp
  DEPS zoro_net zoro_gameserver)
# The sequence is process-wide: its first ids need a process of their own.
zoro_add_test(net_sequence_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SequenceIdTest.cpp
  DEPS zoro_net)
