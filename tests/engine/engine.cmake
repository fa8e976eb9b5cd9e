file(GLOB engine_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Test.cpp)
zoro_add_test(engine_tests SOURCES ${engine_test_sources} DEPS zoro_engine)
# The built resource folder: every layout, scene file, armature description and sheet in it
# must load through the engine's own readers.
target_compile_definitions(engine_tests PRIVATE ZORO_RESOURCE_DIR="${ZORO_RESOURCE_DIR}")
add_dependencies(engine_tests zoro_resources)
# Counts heap allocations with its own operator new: kept out of engine_tests. The thread
# sanitizer links its own operator new whole, which cannot be replaced.
if(NOT ZORO_TSAN)
  zoro_add_test(engine_alloc_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/SteadyFrameAllocs.cpp
    DEPS zoro_engine)
endif()
