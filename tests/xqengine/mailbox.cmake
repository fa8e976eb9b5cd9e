zoro_add_test(xqengine_mailbox_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PositionTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SearchTest.cpp
  DEPS zoro_xqengine)
zoro_add_test(xqengine_single_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SingleSearchTest.cpp
  DEPS zoro_single)

zoro_test_needs(xqperft)

# The perft tool: the count alone on the last line, FEN words quoted or not, and a clear
# refusal of a rule set that is not built.
add_test(NAME xqperft.startpos COMMAND xqperft startpos 3)
set_tests_properties(xqperft.startpos PROPERTIES PASS_REGULAR_EXPRESSION "\n79666\n$")
add_test(NAME xqperft.unquoted_fen COMMAND xqperft --rules mailbox 4k4/9/9/9/9/9/9/9/9/4K4 w 1)
set_tests_properties(xqperft.unquoted_fen PROPERTIES PASS_REGULAR_EXPRESSION "\n2\n$")
add_test(NAME xqperft.black_to_move COMMAND xqperft "3k5/9/9/2P1P1P2/9/p1p1p4/9/9/9/5K3 b" 1)
set_tests_properties(xqperft.black_to_move PROPERTIES PASS_REGULAR_EXPRESSION "\n10\n$")
add_test(NAME xqperft.bad_fen COMMAND xqperft "4k4/9 w" 1)
set_tests_properties(xqperft.bad_fen PROPERTIES WILL_FAIL TRUE)
add_test(NAME xqperft.point_rules COMMAND xqperft --rules point startpos 3)
set_tests_properties(xqperft.point_rules PROPERTIES PASS_REGULAR_EXPRESSION "\n79666\n$")
