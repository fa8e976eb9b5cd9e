# The update document: small documents, a local server for the resource pack, and the Java
# stand-ins for the channel id.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
zoro_add_test(util_update_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UpdateGameHelperTest.cpp
  DEPS zoro_util zoro_testsupport PkgConfig::HTTPLIB)
