# Helpers shared by every folder's CMakeLists.

# ordan_glob_sources(<out-var> <dir>...): the .cpp files of the folders, without
# their tests/ subfolders. Folders gain classes often; globbing keeps the lists
# in the tree itself.
function(ordan_glob_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "/tests/")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# ordan_add_test_program(<name> LIBS <libs...> DIRS <test dirs...>)
function(ordan_add_test_program name)
  if(NOT ORDAN_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "LIBS;DIRS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS T_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ORDAN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
