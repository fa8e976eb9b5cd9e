zoro_add_test(wire_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/KroStreamTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WireRecordsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordKindsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KroFieldDumpTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KrodumpTest.cpp
  DEPS zoro_wire zoro_wire_tools krodump_lib)
