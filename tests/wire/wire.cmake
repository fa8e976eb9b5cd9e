zoro_add_test(wire_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/KroStreamTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WireRecordsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordKindsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KroFieldDumpTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KrodumpTest.cpp
  DEPS zoro_wire zoro_wire_tools zoro_wire_samples krodump_lib)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME wire_generator_refuses_bad_schemas
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/kro_gen_test.py
          ${CMAKE_SOURCE_DIR}/src/wire/generator/kro_gen.py)
