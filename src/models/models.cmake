# The private friend tables' password: a deployment setting that must equal the server's.
set(ZORO_INVITE_PASSWORD "lobby_table_passphrase" CACHE STRING "Password of the private friend tables")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/GameInfoModel.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "ZORO_INVITE_PASSWORD=\"${ZORO_INVITE_PASSWORD}\"")
