# Files, paths, cipher, picture conversion and sound.
# The resource-file key is configuration, not code: replace it per build with
# -DZORO_RES_FILE_KEY=<16 characters>; the host may also set it at run time.
set(ZORO_RES_FILE_KEY "QpTmZrYkWbHxGcVd" CACHE STRING "Key of the protected resource files (16 characters)")
string(LENGTH "${ZORO_RES_FILE_KEY}" _zoro_key_len)
if(NOT _zoro_key_len EQUAL 16)
  message(FATAL_ERROR "ZORO_RES_FILE_KEY must have 16 characters")
endif()
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/Utils_files.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "ZORO_RES_FILE_KEY=\"${ZORO_RES_FILE_KEY}\"")
# The picture check decodes PNG and JPEG files whole.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZORO_PICTURE REQUIRED IMPORTED_TARGET libpng libjpeg)
target_link_libraries(${ZORO_LIB} PRIVATE PkgConfig::ZORO_PICTURE)
