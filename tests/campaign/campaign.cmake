zoro_add_test(campaign_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CampaignMapRulesTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CampaignScreensTest.cpp
  DEPS zoro_campaign zoro_single zoro_frame zoro_models zoro_util)
target_include_directories(campaign_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/single)
target_compile_definitions(campaign_tests PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(campaign_tests zoro_resources zoro_conf)

# The screens in their main states (scripts/screens.sh saves them).
zoro_add_test(campaign_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/CampaignScreensShots.cpp
  DEPS zoro_campaign zoro_single zoro_frame zoro_models zoro_util)
target_include_directories(campaign_screens PRIVATE ${CMAKE_SOURCE_DIR}/tests/frame
  ${CMAKE_SOURCE_DIR}/tests/single)
target_compile_definitions(campaign_screens PRIVATE ZORO_BUILD_RESOURCES="${CMAKE_BINARY_DIR}/resources")
add_dependencies(campaign_screens zoro_resources zoro_conf)
