file(GLOB engine_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Test.cpp)
zoro_add_test(engine_tests SOURCES ${engine_test_sources} DEPS zoro_engine)
