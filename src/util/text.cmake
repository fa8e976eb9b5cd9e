# Text: GBK code table (generated at build time), utfcpp, and the engine's FreeType text measuring.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(utf8cpp REQUIRED CONFIG)
set(_gbk_table ${CMAKE_CURRENT_BINARY_DIR}/GbkCodeTable.cpp)
add_custom_command(
  OUTPUT ${_gbk_table}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/gen_gbk_table.py ${_gbk_table}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/gen_gbk_table.py
  COMMENT "Generating the GBK code table"
  VERBATIM)
target_sources(${ZORO_LIB} PRIVATE ${_gbk_table})
target_link_libraries(${ZORO_LIB} PUBLIC utf8::cpp)
