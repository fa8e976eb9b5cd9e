# The pictures of the dialog and the overlays, made from their SVG templates at build time
# into the build's packaged-file folder (resources/ under the build tree).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(zoro_frame_art_script ${CMAKE_SOURCE_DIR}/resources/art/frame/make_frame_art.py)
set(zoro_frame_art_stamp ${CMAKE_BINARY_DIR}/resources/.frame-art.stamp)
add_custom_command(OUTPUT ${zoro_frame_art_stamp}
  COMMAND Python3::Interpreter ${zoro_frame_art_script} ${CMAKE_BINARY_DIR}/resources
  DEPENDS ${zoro_frame_art_script}
  COMMENT "Pictures of the dialog and the animated overlays")
add_custom_target(zoro_frame_art DEPENDS ${zoro_frame_art_stamp})
add_dependencies(${ZORO_LIB} zoro_frame_art)
