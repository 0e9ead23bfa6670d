# Configures the tree with ORDAN_TESTS=OFF in a scratch folder, as a
# packager does who builds the libraries and programs alone: it must
# configure, and define no test. Arguments: SOURCE, WORK, GENERATOR,
# CXX_COMPILER, C_COMPILER.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR} -DORDAN_TESTS=OFF
                        -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_C_COMPILER=${C_COMPILER}
                RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(tests)
if(EXISTS ${WORK}/CTestTestfile.cmake)
  file(GLOB_RECURSE test_files ${WORK}/CTestTestfile.cmake)
  foreach(test_file IN LISTS test_files)
    file(STRINGS ${test_file} found REGEX "^add_test")
    list(APPEND tests ${found})
  endforeach()
endif()
file(REMOVE_RECURSE ${WORK})
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the tree does not configure with ORDAN_TESTS=OFF:\n${out}")
endif()
if(tests)
  message(FATAL_ERROR "with ORDAN_TESTS=OFF the tree still defines tests:\n${tests}")
endif()
message(STATUS "configured with ORDAN_TESTS=OFF, no tests")
