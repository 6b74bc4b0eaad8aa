# Runs a benchmark program once, briefly, and checks that it ran to its end:
# it exits 0 and reports every benchmark it lists, with its figures or the
# reason it skipped. A benchmark that aborts takes every later one with it.
#
#   cmake -DPROGRAM=<benchmark program> -P RunsWhole.cmake
execute_process(COMMAND ${PROGRAM} --benchmark_list_tests=true
                OUTPUT_VARIABLE listed RESULT_VARIABLE listing)
if(NOT listing EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --benchmark_list_tests ended with ${listing}")
endif()
execute_process(COMMAND ${PROGRAM} --benchmark_min_time=0.001
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with ${result}:\n${err}")
endif()
string(REPLACE "\n" ";" names "${listed}")
set(missing "")
set(count 0)
foreach(name IN LISTS names)
    if(name STREQUAL "")
        continue()
    endif()
    math(EXPR count "${count} + 1")
    # A benchmark of repetitions that reports only their aggregates shows
    # its name with the aggregate's after it.
    string(FIND "${out}" "\n${name} " at)
    string(FIND "${out}" "\n${name}_mean " mean)
    if(at EQUAL -1 AND mean EQUAL -1)
        list(APPEND missing ${name})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "${PROGRAM} did not report: ${missing}")
endif()
message(STATUS "${count} benchmarks ran to their end")
