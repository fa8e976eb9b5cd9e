zoro_add_test(models_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AccountModelsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/TableModelsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/RankModelsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CampaignModelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FupanListModelTest.cpp
  DEPS zoro_models zoro_frame zoro_util)
# The campaign test reads the packed configuration of the build.
add_dependencies(models_tests zoro_conf)
target_compile_definitions(models_tests PRIVATE ZORO_RESOURCE_OUT="${ZORO_RESOURCE_OUT}"
  ZORO_CONF_SOURCES="${CMAKE_SOURCE_DIR}/resources/conf")
