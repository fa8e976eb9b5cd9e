# Runs TARGET over INPUTS with TMPDIR set to an empty SCRATCH folder; fails when the run leaves
# anything in it.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${SCRATCH} ${TARGET} ${INPUTS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TARGET} failed: ${rc}")
endif()
file(GLOB left ${SCRATCH}/*)
file(REMOVE_RECURSE ${SCRATCH})
if(left)
  message(FATAL_ERROR "left behind: ${left}")
endif()
