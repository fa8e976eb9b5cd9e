# Runs xqperft with both rule sets on one position and fails when the counts differ.
# cmake -DXQPERFT=<path> -DFEN=<fen> -DDEPTH=<n> -P ComparePerft.cmake
foreach(rules mailbox point)
  execute_process(COMMAND ${XQPERFT} --rules ${rules} ${FEN} ${DEPTH}
    OUTPUT_VARIABLE out RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "xqperft --rules ${rules} failed (${rc})")
  endif()
  set(count_${rules} ${out})
endforeach()
if(NOT count_mailbox STREQUAL count_point)
  message(FATAL_ERROR "${FEN} depth ${DEPTH}: mailbox ${count_mailbox}, point ${count_point}")
endif()
message(STATUS "${FEN} depth ${DEPTH}: ${count_point} both")
