# The desktop host end to end: the program, its Java VM, the host jar and the library.
zoro_add_test(desktop_host_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesktopHostTest.cpp)
target_compile_definitions(desktop_host_tests PRIVATE
  ZORO_DESKTOP_PROGRAM="$<TARGET_FILE:zorodari-desktop>")
add_dependencies(desktop_host_tests zorodari-desktop)
