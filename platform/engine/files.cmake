# The ZIP reader of the engine's file services (Debian's minizip).
find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
target_link_libraries(${ZORO_LIB} PUBLIC PkgConfig::MINIZIP)
