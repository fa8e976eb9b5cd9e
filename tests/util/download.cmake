# Picture downloads against a local cpp-httplib server (Debian's libcpp-httplib-dev).
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
zoro_add_test(util_download_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DownloadTest.cpp
  DEPS zoro_util PkgConfig::HTTPLIB ZLIB::ZLIB)
