# Runs zyf-dump MODE [the words of ARGS_FILE] INPUT and compares its output
# with EXPECTED, byte for byte (a CR before a line feed included, which
# reading the output into a CMake string would drop). With the environment
# variable ZYF_UPDATE_GOLDEN set, rewrites EXPECTED instead.
set(args ${MODE})
if(DEFINED ARGS_FILE AND EXISTS ${ARGS_FILE})
  file(READ ${ARGS_FILE} extra)
  string(STRIP "${extra}" extra)
  separate_arguments(extra UNIX_COMMAND "${extra}")
  list(APPEND args ${extra})
endif()
set(actual_file ${EXPECTED}.actual)
execute_process(COMMAND ${DUMP} ${args} ${INPUT}
  OUTPUT_FILE ${actual_file} RESULT_VARIABLE status)
if(NOT status EQUAL 0 AND NOT status EQUAL 1)
  message(FATAL_ERROR "zyf-dump failed with status ${status}")
endif()
if(DEFINED ENV{ZYF_UPDATE_GOLDEN})
  file(RENAME ${actual_file} ${EXPECTED})
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual_file} ${EXPECTED}
  RESULT_VARIABLE differs)
if(differs)
  file(READ ${actual_file} actual)
  message(FATAL_ERROR "output differs from ${EXPECTED}; see ${actual_file}\n${actual}")
endif()
file(REMOVE ${actual_file})
