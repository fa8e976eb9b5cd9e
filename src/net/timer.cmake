# The timer manager and the network-type service ask the host through the device helpers.
target_link_libraries(${ZORO_LIB} PUBLIC zoro_util)
