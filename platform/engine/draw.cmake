# Drawing with SDL2, sound with SDL2_mixer, pictures with libpng and libjpeg, sheets with expat.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(EXPAT REQUIRED)
target_link_libraries(${ZORO_LIB} PUBLIC PkgConfig::SDL2 PkgConfig::SDL2_MIXER PNG::PNG JPEG::JPEG
  EXPAT::EXPAT)
