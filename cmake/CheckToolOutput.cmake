# Runs a content tool into a fresh folder and fails unless its output equals the
# committed files, file for file and byte for byte, so committed content can always be
# remade.
#   TOOL      the tool; it is run as TOOL ${TOOL_ARGS} OUT (or with OUT where TOOL_ARGS
#             names <OUT>)
#   OUT       a scratch folder
#   EXPECTED  the committed folder
#   PATTERNS  optional ';'-separated globs below EXPECTED that the tool owns (default:
#             everything), for a tool that writes into a folder shared with other files
file(REMOVE_RECURSE ${OUT})
if(DEFINED TOOL_ARGS)
  string(REPLACE "<OUT>" "${OUT}" args "${TOOL_ARGS}")
else()
  set(args ${OUT})
endif()
execute_process(COMMAND ${TOOL} ${args} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${rc})")
endif()
if(NOT DEFINED PATTERNS)
  set(PATTERNS "*")
endif()
file(GLOB_RECURSE made RELATIVE ${OUT} ${OUT}/*)
set(committed "")
foreach(p ${PATTERNS})
  file(GLOB_RECURSE found RELATIVE ${EXPECTED} ${EXPECTED}/${p})
  list(APPEND committed ${found})
endforeach()
list(REMOVE_DUPLICATES committed)
list(SORT made)
list(SORT committed)
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "file lists differ:\n made: ${made}\n committed: ${committed}")
endif()
foreach(f ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${EXPECTED}/${f} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${f} differs from the committed file: run ${TOOL} again and commit its output")
  endif()
endforeach()
list(LENGTH made count)
message(STATUS "${count} files match")
