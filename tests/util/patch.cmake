# The package patcher, checked against Debian's bsdiff and bspatch (package bsdiff).
find_package(BZip2 REQUIRED)
zoro_add_test(util_patch_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BsPatchTest.cpp
  DEPS zoro_util zoro_testsupport BZip2::BZip2)
