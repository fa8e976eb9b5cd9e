zoro_add_test(models_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AccountModelsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TableModelsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/RankModelsTest.cpp
  DEPS zoro_models zoro_frame zoro_util)
