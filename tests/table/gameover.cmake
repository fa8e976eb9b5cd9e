# The game-over record, its texts and numerals (pure).
zoro_add_test(table_gameover_record_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameOverRecordTest.cpp
  DEPS zoro_table)
