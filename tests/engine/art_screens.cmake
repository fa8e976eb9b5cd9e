# The base art put together as screens use it (scripts/screens.sh saves the pictures).
zoro_add_test(engine_art_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArtScreens.cpp DEPS zoro_engine)
target_compile_definitions(engine_art_screens PRIVATE ZORO_RESOURCE_DIR="${ZORO_RESOURCE_DIR}")
add_dependencies(engine_art_screens zoro_resources)
