# Runs zyf-dump MODE [the words of ARGS_FILE] INPUT and compares its output
# with EXPECTED. With the environment variable ZYF_UPDATE_GOLDEN set,
# rewrites EXPECTED instead.
set(args ${MODE})
if(DEFINED ARGS_FILE AND EXISTS ${ARGS_FILE})
  file(READ ${ARGS_FILE} extra)
  string(STRIP "${extra}" extra)
  separate_arguments(extra UNIX_COMMAND "${extra}")
  list(APPEND args ${extra})
endif()
execute_process(COMMAND ${DUMP} ${args} ${INPUT}
  OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0 AND NOT status EQUAL 1)
  message(FATAL_ERROR "zyf-dump failed with status ${status}")
endif()
if(DEFINED ENV{ZYF_UPDATE_GOLDEN})
  file(WRITE ${EXPECTED} "${actual}")
  return()
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${EXPECTED}.actual "${actual}")
  message(FATAL_ERROR "output differs from ${EXPECTED}; see ${EXPECTED}.actual\n${actual}")
endif()
