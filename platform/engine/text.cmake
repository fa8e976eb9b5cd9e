# Text measuring renders glyphs with FreeType.
find_package(Freetype REQUIRED)
target_link_libraries(${ZORO_LIB} PUBLIC Freetype::Freetype)
