# The HTTP client of the engine's services (Debian's libcurl).
find_package(CURL REQUIRED)
target_link_libraries(${ZORO_LIB} PUBLIC CURL::libcurl)
