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

# ordan_unity_sources(<out-var> <name> [BATCH <n>] [ORDERED] <sources...>):
# the sources joined into a few translation units of <n> files each
# (ORDAN_UNITY_BATCH by default). Parsing the shared headers (gtest, the
# fixtures', toolbase's) once per batch instead of once per file halves the
# cold build. The batch files include their sources by paths relative to
# themselves, so a clone in another folder writes the same bytes and ccache
# still finds what the working tree compiled. The sources are sorted unless
# ORDERED is given: a library keeps its sources' order, and with it the order
# in which their statics are built. A source with compile options or
# definitions of its own, or marked ORDAN_UNITY_SKIP (both set before this
# call, in the same folder), is compiled on its own in its place: a batch
# shares one command line.
function(ordan_unity_sources out name)
  cmake_parse_arguments(U "ORDERED" "BATCH" "" ${ARGN})
  if(NOT U_BATCH)
    set(U_BATCH ${ORDAN_UNITY_BATCH})
  endif()
  set(srcs ${U_UNPARSED_ARGUMENTS})
  if(NOT U_ORDERED)
    list(SORT srcs)
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  set(result)
  set(batch)
  set(in_batch 0)
  set(index 0)
  list(LENGTH srcs total)
  set(seen 0)
  foreach(src IN LISTS srcs)
    math(EXPR seen "${seen} + 1")
    get_filename_component(src ${src} ABSOLUTE)
    get_source_file_property(skip ${src} ORDAN_UNITY_SKIP)
    get_source_file_property(options ${src} COMPILE_OPTIONS)
    get_source_file_property(definitions ${src} COMPILE_DEFINITIONS)
    if(skip OR options OR definitions)
      set(alone ${src})
    else()
      set(alone)
      file(RELATIVE_PATH rel ${dir} ${src})
      string(APPEND batch "#include \"${rel}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
    endif()
    if(in_batch GREATER 0 AND (in_batch EQUAL U_BATCH OR alone OR seen EQUAL total))
      set(file ${dir}/${name}_${index}.cpp)
      # Rewritten only when the batch changes, so that a new configure run
      # does not recompile every batch.
      file(CONFIGURE OUTPUT ${file} CONTENT "${batch}" @ONLY)
      list(APPEND result ${file})
      set(batch)
      set(in_batch 0)
      math(EXPR index "${index} + 1")
    endif()
    list(APPEND result ${alone})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The precompiled header of the test programs: gtest and the standard headers
# the tests use most. Parsing them was about half of a batch's front end, and
# they do not change with the tree; the project's own headers cost a tenth as
# much and would rebuild every test on each edit, so they stay out. gmock is
# left out while no test uses it: it costs a quarter more than gtest.
set(ORDAN_TEST_PCH_HEADERS
  <gtest/gtest.h>
  <algorithm> <atomic> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
  <functional> <map> <memory> <set> <sstream> <stdexcept> <string> <thread>
  <utility> <vector>)

# ordan_pch_options(<target>): what a target that writes a precompiled header
# needs so that ccache can reuse it in another folder: Clang otherwise stamps
# the header's modification time into it.
function(ordan_pch_options target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# ordan_source_paths(<target> <NAME> <path> [<NAME> <path>...]): the target's
# sources name each path (of the tree or the build, generator expressions
# allowed) by NAME after #include "OrdanSourcePaths.h". ccache keys on every
# -D value, so a path written into a definition compiled its unit again in
# each clone in another folder; the paths live in a small unit of their own,
# and the header that names them is the same in every clone.
function(ordan_source_paths target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-paths)
  set(header "#pragma once\n// The paths ${target} was built with (ordan_source_paths).\n")
  set(source "#include \"OrdanSourcePaths.h\"\n")
  set(names ${ARGN})
  while(names)
    list(POP_FRONT names name value)
    string(APPEND header "extern const char ordan_source_path_${name}[];\n#define ${name} ordan_source_path_${name}\n")
    string(APPEND source "const char ordan_source_path_${name}[] = \"${value}\";\n")
  endwhile()
  file(GENERATE OUTPUT ${dir}/OrdanSourcePaths.h CONTENT "${header}")
  file(GENERATE OUTPUT ${dir}/OrdanSourcePaths.cpp CONTENT "${source}")
  target_sources(${target} PRIVATE ${dir}/OrdanSourcePaths.cpp)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()

# One precompiled header for all programs of a folder: the first program
# writes it from the headers given, the others reuse it. owner_var is the
# caller's variable that remembers the first.
function(ordan_share_pch target owner_var)
  if(${owner_var})
    target_precompile_headers(${target} REUSE_FROM ${${owner_var}})
  else()
    set(${owner_var} ${target} PARENT_SCOPE)
    ordan_pch_options(${target})
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# One header serves every test program (their compile options are the same):
# it is built once, by a target of its own, so that building one program does
# not build another.
function(ordan_test_pch_target)
  if(TARGET ordan_test_pch)
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/ordan_test_pch.cpp)
  file(CONFIGURE OUTPUT ${src} CONTENT "// Carries the test programs' precompiled header.\n" @ONLY)
  add_library(ordan_test_pch OBJECT ${src})
  # Compiled as the programs' objects are (-fPIE, not a library's -fPIC):
  # GCC refuses a header written with other code-model options.
  if(CMAKE_POSITION_INDEPENDENT_CODE)
    set_target_properties(ordan_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(ordan_test_pch PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  target_link_libraries(ordan_test_pch PRIVATE GTest::gtest)
  target_compile_options(ordan_test_pch PRIVATE ${ORDAN_TEST_COMPILE_OPTIONS})
  if(ORDAN_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(ordan_test_pch PRIVATE -Wno-subobject-linkage)
  endif()
  ordan_pch_options(ordan_test_pch)
  target_precompile_headers(ordan_test_pch PRIVATE ${ORDAN_TEST_PCH_HEADERS})
endfunction()


# ordan_add_library(<name> <sources...>): a shared library, compiled from
# batches of ORDAN_UNITY_LIB_BATCH sources when ORDAN_UNITY_LIBS is on.
function(ordan_add_library name)
  set(srcs ${ARGN})
  if(ORDAN_UNITY_LIBS)
    ordan_unity_sources(srcs ${name} BATCH ${ORDAN_UNITY_LIB_BATCH} ORDERED ${srcs})
  endif()
  add_library(${name} SHARED ${srcs})
  # Once loaded (by a plug-in module among others) it stays for the life of
  # the process: its statics made on first use and never destroyed outlive
  # every user, and are not lost with each plug-in's unload.
  target_link_options(${name} PRIVATE "LINKER:-z,nodelete")
  ordan_bind_locally(${name})
  if(ORDAN_UNITY_LIBS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # As in the test batches: GCC takes the included sources for headers and
    # warns that a class of a source has a member of its unnamed namespace.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# ordan_search_system_libraries_first(<program>): the loader looks each
# symbol up through the process's objects in the order the program names
# them (its own libraries, then theirs), and most look-ups land in the
# system libraries that came 10th to 20th: the C++ library's into itself
# (its function tables), everyone's into it, ICU's and the C library. Named
# first, they halve the objects searched (a print job: 2.4 M fewer
# instructions, its port monitor 0.8 M). SQLite, once the largest, is
# compiled into platreg where it binds to itself at its link. The
# platform's core comes next: a print job's look-ups land there more than
# in all the other platform libraries together (268 to 177). The loader
# also finds each library that an object it loads names among the loaded
# ones in their order, and every library of the tree names the C++
# runtime's, the loader's own and the mathematics library, which came after
# the platform's: named among the first, a print job's loading took 0.16 M
# instructions fewer.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(ORDAN_LOADER_LIBRARY -l:ld-linux-x86-64.so.2)
endif()
# A program with the platform's core built in (PLATFORM_BUILT_IN) names no
# core library; one with the C++ runtime and ICU built in (RUNTIME_BUILT_IN)
# names neither of theirs.
function(ordan_search_system_libraries_first target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PLATFORM_BUILT_IN;RUNTIME_BUILT_IN" "" "")
  set(core "$<TARGET_FILE:platcore>")
  if(arg_PLATFORM_BUILT_IN)
    set(core)
  endif()
  set(cxx -lstdc++)
  set(gcc -l:libgcc_s.so.1)
  set(icu -licuuc)
  if(arg_RUNTIME_BUILT_IN)
    set(cxx)
    set(gcc)
    set(icu)
  endif()
  target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed" ${cxx} -l:libc.so.6
                      ${gcc} ${ORDAN_LOADER_LIBRARY} -l:libm.so.6 ${core} ${icu} "LINKER:--pop-state")
endfunction()

# ordan_search_tools_first(<module>): a look-up that the program's objects
# do not answer goes on through the module's own objects in the order its
# link names them (the module, then its libraries and theirs), and most of a
# plug-in module's land in toolbase and hubmodel, which the shared plug-in
# code names after the platform's: named first, each such look-up walks
# past four objects fewer (a print job: some 1,300 look-ups).
function(ordan_search_tools_first target)
  target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed" "$<TARGET_FILE:toolbase>"
                      "$<TARGET_FILE:hubmodel>" "LINKER:--pop-state")
endfunction()

# ordan_bind_locally(<library>): nothing replaces a library's functions from
# outside (no program or module of the tree defines one, as a DLL's
# functions are its own on the platform), so its calls to its exported
# functions go straight to them, and its vtables, type information and
# function pointers are bound at its link, not looked up by the loader each
# time a process loads it (some 3,500 lookups a print job). Its variables
# stay preemptible: a program uses a library's variable through a copy of
# its own (a copy relocation), which the library must use too, and a
# variable defined in several libraries (a static member of a template, an
# inline variable, a static library's) is one object. A program or plug-in
# with a vtable or type information of its own for one of the library's
# classes uses that copy, which compares equal by name. BindLocally.sh
# lists the variables from a first link.
function(ordan_bind_locally target)
  set(list "${CMAKE_CURRENT_BINARY_DIR}/${target}.preemptible")
  target_link_options(${target} PRIVATE "LINKER:-Bsymbolic-functions" "LINKER:--dynamic-list=${list}")
  set(launcher "${CMAKE_SOURCE_DIR}/cmake/BindLocally.sh")
  set_property(TARGET ${target} PROPERTY CXX_LINKER_LAUNCHER "${launcher}" "${CMAKE_NM}" "${list}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${launcher}")
endfunction()

# ordan_use_test_doubles(<target> [PLUGINS] [FEATURE_SERVICES] [DEVICE_CAPS])
# A fuzz target or benchmark that carries the shared plug-in code as a module
# would (PLUGINS) or the tests' doubles built into it: the handler tests'
# application feature services (FEATURE_SERVICES), the tests' access class to
# the device capabilities (DEVICE_CAPS). Nothing happens when the target, or
# what it asks for, is not built.
function(ordan_use_test_doubles target)
  cmake_parse_arguments(D "PLUGINS;FEATURE_SERVICES;DEVICE_CAPS" "" "" ${ARGN})
  if(NOT TARGET ${target} OR ((D_PLUGINS OR D_DEVICE_CAPS) AND NOT TARGET complugins_shared)
     OR (D_FEATURE_SERVICES AND NOT TARGET hubmodel))
    return()
  endif()
  # Each double is compiled once per folder (its programs share their
  # folder's options) and its objects linked into every program that asks.
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(D_FEATURE_SERVICES)
    set(double ${folder}_feature_services_double)
    if(NOT TARGET ${double})
      add_library(${double} OBJECT ${CMAKE_SOURCE_DIR}/datamodel/Handlers/tests/ApplicationFeatureServicesDouble.cpp)
      target_include_directories(${double} PUBLIC ${CMAKE_SOURCE_DIR}/datamodel/Handlers/tests)
      target_include_directories(${double} PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
      target_link_libraries(${double} PRIVATE hubmodel)
    endif()
    target_link_libraries(${target} PRIVATE ${double})
  endif()
  if(D_DEVICE_CAPS)
    set(double ${folder}_device_caps_double)
    if(NOT TARGET ${double})
      add_library(${double} OBJECT ${CMAKE_SOURCE_DIR}/complugins/tests/DeviceCapabilitiesTestDouble.cpp)
      target_include_directories(${double} PUBLIC ${CMAKE_SOURCE_DIR}/complugins/tests)
      target_include_directories(${double} PRIVATE ${CMAKE_SOURCE_DIR}/testsupport)
      target_link_libraries(${double} PRIVATE complugins_shared)
    endif()
    target_link_libraries(${target} PRIVATE ${double})
  endif()
  if(D_PLUGINS)
    target_link_libraries(${target} PRIVATE complugins_shared)
  endif()
endfunction()

# The measured run times of the test programs' suites (their shared set-up
# included), and of the tests or groups of tests of their slow suites, one
# "<program> <suite>.*, <suite>.<test> or <suite>.<test>:<suite>.<test>... <ms>" row each
# (cmake/TestTimes.tsv, written by scripts/test-times.py on one core of the
# GCC build). Read once; a program's rows land in ORDAN_TEST_TIMES_<program>.
set(ORDAN_TEST_TIMES_FILE ${CMAKE_CURRENT_LIST_DIR}/TestTimes.tsv)
# The run time a shard aims at, on one core of the GCC build: short enough to
# spread over two cores and for a slow shard not to end the run alone, long
# enough that starting its process stays a small part of it.
set(ORDAN_TEST_SHARD_MS 4000 CACHE STRING "Run time of a test shard (ms, one core)")
if(EXISTS ${ORDAN_TEST_TIMES_FILE})
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORDAN_TEST_TIMES_FILE})
  file(STRINGS ${ORDAN_TEST_TIMES_FILE} ordan_time_rows REGEX "^[^#]")
  foreach(row IN LISTS ordan_time_rows)
    string(REPLACE "\t" ";" row "${row}")
    list(LENGTH row row_length)
    if(NOT row_length EQUAL 3)
      message(FATAL_ERROR "${ORDAN_TEST_TIMES_FILE}: a row is <program> <pattern> <ms>: ${row}")
    endif()
    list(GET row 0 program)
    list(GET row 1 pattern)
    list(GET row 2 ms)
    set_property(GLOBAL APPEND PROPERTY ORDAN_TEST_TIMES_${program} "${ms}|${pattern}")
  endforeach()
  unset(ordan_time_rows)
endif()

# The shard with the least load of load_0 .. load_<last_shard> in the
# caller's scope (the first of equals), into out.
function(_ordan_least_loaded_shard out)
  set(least 0)
  foreach(shard RANGE 1 ${last_shard})
    if(load_${shard} LESS load_${least})
      set(least ${shard})
    endif()
  endforeach()
  set(${out} ${least} PARENT_SCOPE)
endfunction()

# ordan_add_test_shards(<program> <test file count>): the program's CTest
# tests. A program with measured times is cut into shards of about
# ORDAN_TEST_SHARD_MS each: its suites (a slow suite's tests one by one) go,
# the slowest first, to the shard with the least so far, and each shard runs
# its own through a gtest filter. The shard with the least also runs
# whatever no shard names (new suites and tests), so that every test runs
# once. CTest starts the slowest shards first (COST). A program not measured
# yet runs in shards of about four test files, through gtest's own sharding.
function(ordan_add_test_shards name file_count)
  set(environment "ORDAN_SOURCE_DIR=${CMAKE_SOURCE_DIR};ORDAN_PLATFORM_ROOT=${CMAKE_BINARY_DIR}/test-platform-root")
  get_property(items GLOBAL PROPERTY ORDAN_TEST_TIMES_${name})
  if(NOT items)
    math(EXPR shard_count "(${file_count} + 3) / 4")
    math(EXPR last_shard "${shard_count} - 1")
    foreach(shard RANGE ${last_shard})
      add_test(NAME ${name}.shard${shard} COMMAND ${name})
      set_tests_properties(${name}.shard${shard} PROPERTIES ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${shard_count};GTEST_SHARD_INDEX=${shard};${environment}")
    endforeach()
    return()
  endif()
  # Sorted by time, the slowest first: the times padded to one width.
  # A row slower than a shard has a shard of its own; the others fill shards
  # of ORDAN_TEST_SHARD_MS.
  set(sorted)
  set(total 0)
  set(alone 0)
  set(rest_ms 0)
  foreach(item IN LISTS items)
    string(REPLACE "|" ";" item "${item}")
    list(GET item 0 ms)
    list(GET item 1 pattern)
    math(EXPR total "${total} + ${ms}")
    if(ms LESS ORDAN_TEST_SHARD_MS)
      math(EXPR rest_ms "${rest_ms} + ${ms}")
    else()
      math(EXPR alone "${alone} + 1")
    endif()
    string(LENGTH "${ms}" width)
    set(padded "${ms}")
    if(width LESS 9)
      math(EXPR width "9 - ${width}")
      string(REPEAT "0" ${width} zeros)
      string(PREPEND padded "${zeros}")
    endif()
    list(APPEND sorted "${padded}|${pattern}")
  endforeach()
  list(SORT sorted ORDER DESCENDING)
  math(EXPR shard_count "${alone} + (${rest_ms} + ${ORDAN_TEST_SHARD_MS} - 1) / ${ORDAN_TEST_SHARD_MS}")
  if(shard_count LESS 2)
    add_test(NAME ${name}.shard0 COMMAND ${name})
    math(EXPR cost "${total} / 1000 + 1")
    set_tests_properties(${name}.shard0 PROPERTIES ENVIRONMENT "${environment}" COST ${cost})
    return()
  endif()
  math(EXPR last_shard "${shard_count} - 1")
  foreach(shard RANGE ${last_shard})
    set(load_${shard} 0)
    set(patterns_${shard})
  endforeach()
  foreach(item IN LISTS sorted)
    string(REPLACE "|" ";" item "${item}")
    list(GET item 0 ms)
    list(GET item 1 pattern)
    math(EXPR ms "${ms} + 0")  # without the padding's zeros
    _ordan_least_loaded_shard(least)
    math(EXPR load_${least} "${load_${least}} + ${ms}")
    list(APPEND patterns_${least} "${pattern}")
  endforeach()
  # The shard with the least runs what the others do not name.
  _ordan_least_loaded_shard(rest)
  set(others)
  foreach(shard RANGE ${last_shard})
    if(NOT shard EQUAL rest)
      list(APPEND others ${patterns_${shard}})
    endif()
  endforeach()
  foreach(shard RANGE ${last_shard})
    if(shard EQUAL rest)
      list(JOIN others ":" filter)
      set(filter "-${filter}")
    else()
      list(JOIN patterns_${shard} ":" filter)
    endif()
    # CTest's cost is in seconds.
    math(EXPR cost_whole "${load_${shard}} / 1000")
    math(EXPR cost_part "${load_${shard}} % 1000 + 1000")
    string(SUBSTRING "${cost_part}" 1 3 cost_part)
    add_test(NAME ${name}.shard${shard} COMMAND ${name})
    set_tests_properties(${name}.shard${shard} PROPERTIES ENVIRONMENT "GTEST_FILTER=${filter};${environment}"
                         COST ${cost_whole}.${cost_part})
  endforeach()
endfunction()

# ordan_add_test_program(<name> [WHOLE_BATCHES] LIBS <libs...> DIRS <test dirs...>)
# WHOLE_BATCHES: as many unity batches as whole batches of ORDAN_UNITY_BATCH
# files fit, the rest spread over them, so that programs cut from one parse
# their headers no more often than the one program did. The sources are the
# .cpp files of the folders' tests/ subfolders, but for their modules/
# folders: the modules the tests load are targets of their own.
function(ordan_add_test_program name)
  if(NOT ORDAN_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "WHOLE_BATCHES" "" "LIBS;DIRS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS T_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER found INCLUDE REGEX "/tests/")
    list(FILTER found EXCLUDE REGEX "/tests/modules/")
    list(APPEND srcs ${found})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  list(LENGTH srcs file_count)
  if(ORDAN_UNITY_TESTS)
    set(batch_size ${ORDAN_UNITY_BATCH})
    if(T_WHOLE_BATCHES)
      math(EXPR batches "${file_count} / ${ORDAN_UNITY_BATCH}")
      if(batches LESS 1)
        set(batches 1)
      endif()
      math(EXPR batch_size "(${file_count} + ${batches} - 1) / ${batches}")
    endif()
    ordan_unity_sources(compiled ${name} BATCH ${batch_size} ${srcs})
  else()
    set(compiled ${srcs})
  endif()
  add_executable(${name} ${compiled})
  # A test program is the tests' layer, whatever folder defines it.
  set_target_properties(${name} PROPERTIES ORDAN_LAYER tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} ordan_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  # Test bodies are expanded macros that the optimiser takes long over and
  # that run in milliseconds either way; the libraries keep the build type's.
  target_compile_options(${name} PRIVATE ${ORDAN_TEST_COMPILE_OPTIONS})
  if(ORDAN_UNITY_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes the included sources of a batch for headers and warns that a
    # test's class derives from its file's fixture in an unnamed namespace.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  ordan_test_pch_target()
  target_precompile_headers(${name} REUSE_FROM ordan_test_pch)
  # CTest runs each program in shards, not one process per test: loading and
  # relocating a test program costs more than most of its tests, several times
  # more under the sanitizers.
  ordan_add_test_shards(${name} ${file_count})
endfunction()

# ordan_glob_include_dirs(<out-var> <dir>...): every folder below the given
# ones that holds a header, so that headers are included by their class name.
function(ordan_glob_include_dirs out)
  set(result)
  foreach(dir IN LISTS ARGN)
    list(APPEND result ${dir})
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${dir}/*.h)
    list(FILTER hdrs EXCLUDE REGEX "/tests/")
    foreach(h IN LISTS hdrs)
      get_filename_component(d ${h} DIRECTORY)
      list(APPEND result ${d})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# ordan_generate_table(<target> INPUT <table.tsv> OUTPUT <file> MACRO <name>)
# The build turns the table into <file> (one MACRO(...) call per row, see
# TsvToCpp.cmake) in the target's generated folder, which the target and its
# users get as an include folder.
function(ordan_generate_table target)
  cmake_parse_arguments(G "" "INPUT;OUTPUT;MACRO" "" ${ARGN})
  if(NOT G_INPUT OR NOT G_OUTPUT OR NOT G_MACRO)
    message(FATAL_ERROR "ordan_generate_table: INPUT, OUTPUT and MACRO are required")
  endif()
  get_filename_component(input ${G_INPUT} ABSOLUTE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated/${target})
  set(output ${dir}/${G_OUTPUT})
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TsvToCpp.cmake)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DMACRO=${G_MACRO} -P ${script}
    DEPENDS ${input} ${script} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TsvRead.cmake
    COMMENT "Generating ${G_OUTPUT}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# ordan_generate_vocabulary(<target> FEATURES <tsv> VALUES <tsv> NAMES <tsv>)
# The build writes DataModelVocabulary.h, the enumerators of every feature and
# value (see TsvToVocabulary.cmake), in the target's generated folder, which
# the target and its users get as an include folder.
function(ordan_generate_vocabulary target)
  cmake_parse_arguments(G "" "FEATURES;VALUES;NAMES" "" ${ARGN})
  if(NOT G_FEATURES OR NOT G_VALUES OR NOT G_NAMES)
    message(FATAL_ERROR "ordan_generate_vocabulary: FEATURES, VALUES and NAMES are required")
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated/${target})
  set(output ${dir}/DataModelVocabulary.h)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TsvToVocabulary.cmake)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DFEATURES=${G_FEATURES} -DVALUES=${G_VALUES} -DNAMES=${G_NAMES}
      -DOUTPUT=${output} -P ${script}
    DEPENDS ${G_FEATURES} ${G_VALUES} ${G_NAMES} ${script}
      ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TsvRead.cmake
    COMMENT "Generating DataModelVocabulary.h"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# ordan_attach_version_block(<target> DESCRIPTION <text>
#                            [RESOURCES <type> <name> <file> ...])
# After each link, verstamp writes the target's version block beside it
# ("<file>.rsrc"), so that the deliverable answers its file version, language
# and description through the platform's version queries; RESOURCES adds
# custom resources read from files (e.g. PSPROC "#106" <procset>: quote a
# "#" name). The version is the build's driver version, read from the one
# place that defines it.
set(ORDAN_VERSION_SOURCE ${CMAKE_SOURCE_DIR}/utilities/utilitiesdll/CurrentBuildDriverVersion.cpp)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORDAN_VERSION_SOURCE})
file(READ ${ORDAN_VERSION_SOURCE} ordan_version_text)
if(NOT ordan_version_text MATCHES
   "gkoCurrentBuildDriverVersion\\(([0-9]+), ([0-9]+), ([0-9]+), ([0-9]+)\\);")
  message(FATAL_ERROR "${ORDAN_VERSION_SOURCE} defines no gkoCurrentBuildDriverVersion(a, b, c, d)")
endif()
set(ORDAN_FILE_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}.${CMAKE_MATCH_4}")
unset(ordan_version_text)

function(ordan_attach_version_block target)
  cmake_parse_arguments(V "" "DESCRIPTION" "RESOURCES" ${ARGN})
  if(NOT V_DESCRIPTION)
    message(FATAL_ERROR "ordan_attach_version_block: DESCRIPTION is required")
  endif()
  list(LENGTH V_RESOURCES resource_words)
  math(EXPR resource_rest "${resource_words} % 3")
  if(NOT resource_rest EQUAL 0)
    message(FATAL_ERROR "ordan_attach_version_block: RESOURCES takes <type> <name> <file> triples")
  endif()
  set(resource_args)
  while(V_RESOURCES)
    list(POP_FRONT V_RESOURCES type name file)
    list(APPEND resource_args --resource ${type} ${name} ${file})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${file})
  endwhile()
  add_dependencies(${target} verstamp)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND verstamp $<TARGET_FILE:${target}> ${ORDAN_FILE_VERSION} ${target} ${V_DESCRIPTION} ${resource_args}
    COMMENT "Version block of ${target}"
    VERBATIM)
endfunction()

# ordan_unloadable_module(<target> [EXPORTS <pattern>...])
# A plug-in module that must really leave the process at its last
# FreeLibrary: GCC's unique symbols (inline and template statics the module
# refers to by address) would mark it undeletable for the dynamic linker, so
# its destructors - and the libraries they free - would never run. It also
# exports its entry points alone, as a DLL's export table names them: its C
# names and the C++ ones EXPORTS matches. The libraries loaded with it would
# otherwise bind their own template, typeinfo and inline-variable references
# to the module's copies, and the dynamic linker would keep the module until
# those libraries go - which the module's own statics bring about, at process
# exit, from inside the module.
function(ordan_unloadable_module target)
  cmake_parse_arguments(U "" "" "EXPORTS" ${ARGN})
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  set(map "${CMAKE_CURRENT_BINARY_DIR}/${target}-exports.map")
  set(globals "[!_]*;")
  foreach(pattern IN LISTS U_EXPORTS)
    string(APPEND globals " ${pattern};")
  endforeach()
  file(CONFIGURE OUTPUT "${map}" CONTENT "{\n  global: ${globals}\n  local: *;\n};\n")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${map}")
endfunction()

# ordan_write_link_graph(<file>): every target of the tree, one a line: its
# name, the folder that defines it, the targets it links and its layer when
# the target names one (ORDAN_LAYER), tab-separated; read by the layering
# check. Called last, when every link is declared.
function(ordan_collect_targets out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    ordan_collect_targets(found ${sub})
    list(APPEND targets ${found})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(ordan_write_link_graph file)
  ordan_collect_targets(targets ${CMAKE_SOURCE_DIR})
  set(text "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    set(libs)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(found ${target} ${property})
      if(found)
        list(APPEND libs ${found})
      endif()
    endforeach()
    set(linked)
    foreach(lib IN LISTS libs)
      # $<LINK_ONLY:x> is still a link; other expressions name no target.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      if(TARGET ${lib} AND NOT lib MATCHES "::")
        list(APPEND linked ${lib})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES linked)
    get_target_property(layer ${target} ORDAN_LAYER)
    if(NOT layer)
      set(layer "")
    endif()
    string(APPEND text "${target}\t${folder}\t${linked}\t${layer}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()
