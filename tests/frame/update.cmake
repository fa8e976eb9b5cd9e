# The update prompt, with the host's Java stand-ins for the package download.
zoro_add_test(frame_update_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UpdateSceneTest.cpp
  DEPS zoro_frame zoro_util zoro_testsupport)
