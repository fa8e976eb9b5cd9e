# The SAX parser of the engine's services (Debian's expat).
find_package(EXPAT REQUIRED)
target_link_libraries(${ZORO_LIB} PUBLIC EXPAT::EXPAT)
