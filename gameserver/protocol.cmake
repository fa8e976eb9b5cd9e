# The protocol on top of the framing: envelopes, the session cipher, login and hello; the
# zone logic on top of that checks moves with the point-board rules and keeps its data in
# SQLite; the HTTP side runs on cpp-httplib.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZORO_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ZORO_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${ZORO_LIB} PUBLIC zoro_wire zoro_util zoro_xqengine
  PkgConfig::ZORO_SQLITE PkgConfig::ZORO_HTTPLIB)

# The server on its own: zoro_local_gameserver [--port N] [--data DIR] ...
add_executable(zoro_local_gameserver ${CMAKE_CURRENT_LIST_DIR}/app/main.cpp)
target_link_libraries(zoro_local_gameserver PRIVATE ${ZORO_LIB})

# The replay share page is part of the program: share/index.html becomes a string at build time.
set(_zoro_share_header ${CMAKE_CURRENT_BINARY_DIR}/gen/gameserver/SharePage.h)
add_custom_command(OUTPUT ${_zoro_share_header}
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_SOURCE_DIR}/share/index.html
          -DOUT=${_zoro_share_header} -P ${CMAKE_CURRENT_SOURCE_DIR}/share/embed.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/share/index.html ${CMAKE_CURRENT_SOURCE_DIR}/share/embed.cmake
  VERBATIM)
add_custom_target(zoro_gameserver_share_page DEPENDS ${_zoro_share_header})
add_dependencies(${ZORO_LIB} zoro_gameserver_share_page)
target_include_directories(${ZORO_LIB} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/gen)
