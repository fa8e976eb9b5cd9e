# The packaged resources, built into ${ZORO_RESOURCE_DIR} (the build tree's "resources"):
# scripts/build_resources.py copies the plain files of resources/ (layouts, scene files,
# armature descriptions), runs the picture generators, rasterises SVG with rsvg-convert, packs
# sheets and makes sounds (sox, espeak-ng), as the manifests say (see resources/README.md).
#
# Every resources/**/*.art.json manifest is found by itself. Manifests kept elsewhere are added
# with
#   zoro_add_resources(<manifest>...)
# and sounds likewise with zoro_add_sounds(<manifest>...) (the same manifests, "sounds" part).
set(ZORO_RESOURCE_DIR ${CMAKE_BINARY_DIR}/resources)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(ZORO_RSVG rsvg-convert REQUIRED)

if(NOT TARGET zoro_resources)
  add_custom_target(zoro_resources ALL
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/build_resources.py
            --src ${CMAKE_SOURCE_DIR}/resources --out ${ZORO_RESOURCE_DIR}
            "$<TARGET_PROPERTY:zoro_resources,ZORO_MANIFESTS>"
    COMMAND_EXPAND_LISTS
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Building resources"
    VERBATIM)
  set_property(TARGET zoro_resources PROPERTY ZORO_MANIFESTS "")
endif()

function(zoro_add_resources)
  foreach(m IN LISTS ARGN)
    get_filename_component(abs ${m} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(TARGET zoro_resources APPEND PROPERTY ZORO_MANIFESTS ${abs})
  endforeach()
endfunction()

function(zoro_add_sounds)
  zoro_add_resources(${ARGN})
endfunction()

# The resource checks: every file a layout, sheet, scene file or armature description names
# exists, and every name in a "<layout>.names" list is a widget of that layout.
if(NOT ZORO_FUZZ)
  add_test(NAME resources_check
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check_resources.py
            --src ${CMAKE_SOURCE_DIR}/resources --out ${ZORO_RESOURCE_DIR})
  add_test(NAME resources_check_finds_faults
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check_resources_test.py)
endif()
