# Helpers shared by every folder of the build.
include(Layers)

# zoro_add_folders(<dir>...): adds each <dir> (relative to the current folder) that has a
# CMakeLists.txt; "<dir>/*" or "*" adds every such child folder, in name order. A folder named
# earlier in the list is not added again by a "*" after it.
function(zoro_add_folders)
  foreach(_zoro_arg IN LISTS ARGN)
    if(_zoro_arg MATCHES "^(.*/)?\\*$")
      file(GLOB _zoro_children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${_zoro_arg})
      list(SORT _zoro_children)
    else()
      set(_zoro_children ${CMAKE_CURRENT_SOURCE_DIR}/${_zoro_arg})
    endif()
    foreach(_zoro_child IN LISTS _zoro_children)
      get_property(_zoro_added GLOBAL PROPERTY ZORO_ADDED_FOLDERS)
      if(IS_DIRECTORY ${_zoro_child} AND EXISTS ${_zoro_child}/CMakeLists.txt AND
         NOT _zoro_child IN_LIST _zoro_added)
        set_property(GLOBAL APPEND PROPERTY ZORO_ADDED_FOLDERS ${_zoro_child})
        add_subdirectory(${_zoro_child})
      endif()
    endforeach()
  endforeach()
endfunction()

# zoro_add_library(<name> [PRODUCT] [SOURCES ...] [DEPS ...])
# One static library per folder, named zoro_<folder>. It links the libraries of the folders
# that cmake/layers.txt allows (DEPS is for outside libraries only). Without SOURCES, every
# .cpp of the folder's src/ and of the folder itself is taken. Headers of a folder without
# include/ are reached as "<folder>/x.h". PRODUCT libraries end up in the shared library the
# host loads.
function(zoro_add_library name)
  cmake_parse_arguments(ARG "PRODUCT" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  endif()
  if(NOT ARG_SOURCES)
    # A folder whose first sources are still to come.
    set(ARG_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${ARG_SOURCES} "")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  else()
    # src/util/Utils.h is included as "util/Utils.h"
    get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
    target_include_directories(${name} PUBLIC ${parent})
  endif()
  string(REGEX REPLACE "^zoro_" "" folder ${name})
  zoro_layer_links(${folder} layer_libs)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^zoro_")
      message(FATAL_ERROR "${name}: links between our folders come from cmake/layers.txt, not DEPS")
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${layer_libs} ${ARG_DEPS})
  if(ARG_PRODUCT)
    set_property(GLOBAL APPEND PROPERTY ZORO_PRODUCT_LIBS ${name})
  endif()
  # Several areas may share a folder: each adds its own link needs in a <area>.cmake file
  # beside the sources, where ZORO_LIB names the library.
  set(ZORO_LIB ${name})
  file(GLOB fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(fragment IN LISTS fragments)
    include(${fragment})
  endforeach()
endfunction()

# Test folders: every <area>.cmake file of the folder declares its own test executables.
macro(zoro_test_folder)
  file(GLOB _fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_fragment IN LISTS _fragments)
    include(${_fragment})
  endforeach()
endmacro()

# The product: one shared library holding every PRODUCT library whole (the JNI exports
# must survive linking even though nothing inside the library calls them).
function(zoro_add_product)
  get_property(libs GLOBAL PROPERTY ZORO_PRODUCT_LIBS)
  add_library(zorodari SHARED ${CMAKE_SOURCE_DIR}/cmake/product.cpp)
  target_link_libraries(zorodari PRIVATE -Wl,--whole-archive ${libs} -Wl,--no-whole-archive)
  if(NOT ZORO_SANITIZE AND NOT ZORO_FUZZ AND NOT ZORO_TSAN)
    # Sanitizer runtimes are not linked into shared libraries.
    target_link_options(zorodari PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# zoro_test_needs(<target>...): targets that some test runs. The target zoro_tests builds them
# all (and, through their own dependencies, what they need), which is all that the sanitizer
# builds compile: test executables and fuzz replays register themselves; a test that runs a
# program of apps/ or tools/ names it here.
function(zoro_test_needs)
  set_property(GLOBAL APPEND PROPERTY ZORO_TEST_TARGETS ${ARGN})
endfunction()

# True in <out> when <target> starts a Java VM: it links the VM library, or a target it links
# or depends on (a program it runs) does.
function(zoro_uses_jvm target out)
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  while(todo AND NOT found)
    list(POP_FRONT todo item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(item STREQUAL "${JAVA_JVM_LIBRARY}")
      set(found TRUE)
    elseif(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
      get_target_property(type ${item} TYPE)
      set(props LINK_LIBRARIES MANUALLY_ADDED_DEPENDENCIES)
      if(type STREQUAL "INTERFACE_LIBRARY")
        set(props INTERFACE_LINK_LIBRARIES)
      endif()
      foreach(prop IN LISTS props)
        get_target_property(more ${item} ${prop})
        if(more)
          list(APPEND todo ${more})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The sanitizer builds compile only zoro_tests. ThreadSanitizer cannot follow a Java VM's own
# threads (it reports the VM's internals), so the ThreadSanitizer build neither builds nor
# registers the test executables that start one; the other builds run them.
function(zoro_add_test_target)
  get_property(targets GLOBAL PROPERTY ZORO_TEST_TARGETS)
  get_property(jvm_tests GLOBAL PROPERTY ZORO_JVM_TESTS)
  if(ZORO_TSAN AND jvm_tests)
    list(REMOVE_ITEM targets ${jvm_tests})
  endif()
  add_custom_target(zoro_tests)
  if(targets)
    add_dependencies(zoro_tests ${targets})
  endif()
endfunction()

# zoro_add_test(<name> SOURCES ... [DEPS ...] [TIMEOUT seconds, 120 unless given])
# A GoogleTest executable registered with CTest, one CTest test per test case, each labelled
# with the executable's name (so that a build of a few executables can run just theirs). The
# cases are registered at the end of the folder, once the folder's files have added what the
# executable links and runs (whether it starts a Java VM).
function(zoro_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_TIMEOUT)
    set_property(TARGET ${name} PROPERTY ZORO_TEST_TIMEOUT ${ARG_TIMEOUT})
  endif()
  zoro_test_needs(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZORO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  cmake_language(EVAL CODE "cmake_language(DEFER CALL zoro_discover_tests [[${name}]])")
endfunction()

# zoro_add_host_test(<name> SOURCES ... [DEPS ...] [TIMEOUT seconds])
# A test that runs the desktop host (ZORO_DESKTOP_PROGRAM) against the local game server
# program (ZORO_LOCAL_GAMESERVER) with the helpers of tests/support; both programs and the
# packed resources are built before it.
function(zoro_add_host_test name)
  zoro_add_test(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    ZORO_DESKTOP_PROGRAM="$<TARGET_FILE:zorodari-desktop>"
    ZORO_LOCAL_GAMESERVER="$<TARGET_FILE:zoro_local_gameserver>")
  add_dependencies(${name} zorodari-desktop zoro_resources zoro_local_gameserver)
endfunction()

function(zoro_discover_tests name)
  zoro_uses_jvm(${name} jvm)
  if(jvm)
    set_property(GLOBAL APPEND PROPERTY ZORO_JVM_TESTS ${name})
    if(ZORO_TSAN)
      return()
    endif()
  endif()
  get_target_property(timeout ${name} ZORO_TEST_TIMEOUT)
  if(NOT timeout)
    set(timeout 120)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${timeout} LABELS ${name}
    # Headless: no display, no sound device (SDL draws off screen and plays to its dummy driver).
    ENVIRONMENT "ZORO_SOURCE_DIR=${CMAKE_SOURCE_DIR};SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# zoro_add_fuzzer(<name> SOURCES ... [DEPS ...])
# One pattern for every fuzz target: folder fuzz/<name>/ (what it decodes, in snake case)
# holding <Name>Fuzz.cpp, target <name>, kept inputs in fuzz/regressions/<name>/ and seeds in
# fuzz/seeds/<name>/. A libFuzzer target in the fuzz build; in the normal builds a CTest test
# (fuzz_replay.<name>) replaying every kept input through the same entry point.
function(zoro_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(NOT name STREQUAL folder)
    message(FATAL_ERROR "fuzz target ${name} must be named after its folder fuzz/${folder}/")
  endif()
  set(entry ${ARG_SOURCES})
  list(FILTER entry INCLUDE REGEX "Fuzz\\.cpp$")
  if(NOT entry)
    message(FATAL_ERROR "fuzz target ${name}: its entry point is in a file named <Name>Fuzz.cpp")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  zoro_test_needs(${name})
  if(ZORO_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY ZORO_FUZZERS ${name})
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME fuzz_replay.${name}
      COMMAND ${name} ${CMAKE_SOURCE_DIR}/fuzz/regressions/${name})
  endif()
endfunction()

# The fuzz build lists its targets for scripts/fuzz.sh.
function(zoro_write_fuzz_list)
  get_property(fuzzers GLOBAL PROPERTY ZORO_FUZZERS)
  string(REPLACE ";" " " text "${fuzzers}")
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz_targets.txt "${text}\n")
endfunction()
