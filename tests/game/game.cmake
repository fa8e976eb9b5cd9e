# The first playable game end to end: the desktop host over its Java VM, keys through the
# activity's native, screenshots decoded and looked at.
zoro_add_host_test(game_e2e_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/FreePlayEndToEndTest.cpp
  DEPS zoro_engine)

# The campaign end to end by remote keys on the host's standard input: lobby, chapter list,
# map, a level won, its result, back on the map with the level passed; the pass kept by the
# local game server across restarts (read back through the server's own storage); the stars
# of an ordinary level's result.
# Two hosts one after the other, each event waited for with a generous bound: a loaded
# sanitizer build needs minutes.
zoro_add_host_test(campaign_e2e_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/CampaignEndToEndTest.cpp
  DEPS zoro_engine zoro_gameserver
  TIMEOUT 600)
target_include_directories(campaign_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/gameserver/include)
add_dependencies(campaign_e2e_tests zoro_conf)
