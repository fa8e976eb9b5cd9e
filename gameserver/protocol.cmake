# The protocol on top of the framing: envelopes, the session cipher, login and hello.
target_link_libraries(${ZORO_LIB} PUBLIC zoro_wire zoro_util)

# The server on its own: zoro_local_gameserver [--port N]
add_executable(zoro_local_gameserver ${CMAKE_CURRENT_LIST_DIR}/app/main.cpp)
target_link_libraries(zoro_local_gameserver PRIVATE ${ZORO_LIB})
