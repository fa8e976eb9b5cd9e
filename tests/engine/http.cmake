# The HTTP client tests talk to a local cpp-httplib server (Debian's libcpp-httplib-dev).
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
target_link_libraries(engine_tests PRIVATE PkgConfig::HTTPLIB)
