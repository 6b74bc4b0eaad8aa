# Runs DRIVE with SCRIPT on standard input and compares its output with
# EXPECTED.
execute_process(COMMAND ${DRIVE} INPUT_FILE ${SCRIPT} OUTPUT_VARIABLE output RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "qxztk-drive exited with ${rc}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n${output}")
endif()
