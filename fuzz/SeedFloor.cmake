# A fuzz target's run over its seeds (cmake -P): the run must pass, and when
# FIGURE is given, the coverage counters the seeds reach (libFuzzer's "cov:")
# must not fall under PERCENT of the figure kept in that file.
#   -DTARGET=<program> -DCORPUS=<folder> [-DFIGURE=<file> -DPERCENT=<n>]
# With ORDAN_FUZZ_WRITE_FIGURES=1 in the environment the file is written with
# what the seeds reach now, and the run passes.
execute_process(COMMAND "${TARGET}" -runs=0 -detect_leaks=0 "${CORPUS}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
# What the run said, for the test's log.
if(NOT out STREQUAL "")
  message("${out}")
endif()
message("${err}")
get_filename_component(name "${TARGET}" NAME)
# The reason on a line of its own (FATAL_ERROR's text is wrapped).
macro(fail text)
  message("${text}")
  message(FATAL_ERROR "${name}: its seed run failed")
endmacro()
if(NOT status EQUAL 0)
  fail("${name}: the run over the seeds ended with ${status}")
endif()
if(NOT DEFINED FIGURE OR FIGURE STREQUAL "")
  return()
endif()
if(NOT err MATCHES "INITED cov: ([0-9]+)")
  fail("${name}: the run over the seeds printed no coverage (no \"INITED cov:\" line)")
endif()
set(reached ${CMAKE_MATCH_1})
if("$ENV{ORDAN_FUZZ_WRITE_FIGURES}" STREQUAL "1")
  file(WRITE "${FIGURE}" "${reached}\n")
  message("${name}: ${reached} written to ${FIGURE}")
  return()
endif()
if(NOT EXISTS "${FIGURE}")
  fail("${name}: no coverage figure in ${FIGURE} (its seeds reach ${reached}): run the test with ORDAN_FUZZ_WRITE_FIGURES=1 to write it")
endif()
file(STRINGS "${FIGURE}" lines REGEX "^[0-9]+$")  # lines of digits; any other is a comment
list(LENGTH lines count)
if(NOT count EQUAL 1)
  fail("${name}: ${FIGURE} holds no figure (one line of digits)")
endif()
math(EXPR floor "${lines} * ${PERCENT} / 100")
if(reached LESS floor)
  fail("${name}: the seeds reach ${reached} coverage counters, under the floor of ${floor} (${PERCENT}% of the ${lines} in ${FIGURE})")
endif()
message("${name}: the seeds reach ${reached} coverage counters (floor ${floor}, ${PERCENT}% of ${lines})")
