# The server chooser is a debug screen: release builds leave it out.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_sources(${ZORO_LIB} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/debug/ChooseServer.cpp)
endif()
