# Picture headers (libjpeg) and the ZIP reader (minizip) of the engine's file services.
find_package(JPEG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
target_link_libraries(${ZORO_LIB} PUBLIC JPEG::JPEG PkgConfig::MINIZIP)
