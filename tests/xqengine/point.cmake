zoro_add_test(xqengine_point_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PointRulesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PointChaseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QiPuDataTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PointMailboxDiffTest.cpp
  DEPS zoro_xqengine)

# xqperft counts the same with either rule set.
if(TARGET xqperft)
  foreach(position "startpos|4" "r1bakab1r/9/1cn3nc1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C1N2/9/RNBAKAB1R b|3")
    string(REPLACE "|" ";" parts "${position}")
    list(GET parts 0 fen)
    list(GET parts 1 depth)
    string(MAKE_C_IDENTIFIER "${fen}" name)
    string(SUBSTRING "${name}" 0 24 name)
    add_test(NAME xqperft_point_equals_mailbox.${name}
      COMMAND ${CMAKE_COMMAND} -DXQPERFT=$<TARGET_FILE:xqperft> "-DFEN=${fen}" -DDEPTH=${depth}
              -P ${CMAKE_CURRENT_LIST_DIR}/point/ComparePerft.cmake)
  endforeach()
endif()
