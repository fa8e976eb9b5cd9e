# The window path under a virtual display, where one can be started.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME engine_window_draw
    COMMAND ${XVFB_RUN} -a $<TARGET_FILE:engine_tests> --gtest_filter=WindowDraw.*)
  # The display's GL libraries keep memory to the end; leaks are checked off screen.
  set_tests_properties(engine_window_draw PROPERTIES TIMEOUT 60
    ENVIRONMENT "SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=detect_leaks=0")
endif()
