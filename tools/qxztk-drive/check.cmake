# Runs DRIVE with SCRIPT on standard input, in the script's folder, and
# compares its output with EXPECTED.
get_filename_component(folder ${SCRIPT} DIRECTORY)
execute_process(COMMAND ${DRIVE} INPUT_FILE ${SCRIPT} OUTPUT_VARIABLE output RESULT_VARIABLE rc
                WORKING_DIRECTORY ${folder})
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "qxztk-drive exited with ${rc}")
endif()
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n${output}")
endif()
