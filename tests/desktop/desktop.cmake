# The desktop host end to end: the program, its Java VM, the host jar and the library.
zoro_add_test(desktop_host_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesktopHostTest.cpp)
target_compile_definitions(desktop_host_tests PRIVATE
  ZORO_DESKTOP_PROGRAM="$<TARGET_FILE:zorodari-desktop>")
add_dependencies(desktop_host_tests zorodari-desktop)
# The engine demo's own parts (key map, command line).
zoro_add_test(desktop_demo_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesktopDemoTest.cpp
  DEPS zoro_desktop_host)
# The window path of the game's host, where a virtual display exists: a key from the script
# reaches the game through the activity's native. It starts a Java VM: not under
# ThreadSanitizer.
find_program(ZORO_XVFB_RUN xvfb-run)
if(ZORO_XVFB_RUN AND NOT ZORO_TSAN)
  add_test(NAME desktop_host_window
    COMMAND ${ZORO_XVFB_RUN} -a $<TARGET_FILE:zorodari-desktop> --seconds 1 --keys 19
      --data ${CMAKE_CURRENT_BINARY_DIR}/window_data)
  # The display's GL and D-Bus libraries keep memory to the end; leaks are checked headless.
  set_tests_properties(desktop_host_window PROPERTIES TIMEOUT 60
    PASS_REGULAR_EXPRESSION "nativeTVReceiveKeyCode 19 at frame 30"
    FAIL_REGULAR_EXPRESSION "zorodari-desktop: "
    ENVIRONMENT "ZORO_LOG=1;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=detect_leaks=0")
endif()
# The help panel's web view drawn by the host, over the local game server's lobby.
zoro_add_host_test(desktop_pages_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/DesktopPagesTest.cpp
  DEPS zoro_engine)
target_include_directories(desktop_pages_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
