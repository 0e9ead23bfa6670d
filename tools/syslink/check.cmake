# Links prog.cpp with the system's default linker (the compiler's own, no
# -fuse-ld) against every shared library in LIBDIR, each needed whether used
# or not, and runs it. Arguments: COMPILER, SOURCE, LIBDIR, WORK.
file(GLOB libraries RELATIVE ${LIBDIR} ${LIBDIR}/lib*.so)
if(NOT libraries)
  message(FATAL_ERROR "no libraries in ${LIBDIR}")
endif()
set(names)
foreach(library IN LISTS libraries)
  list(APPEND names "-l:${library}")
endforeach()
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${COMPILER} ${SOURCE} -o ${WORK}/prog -L${LIBDIR} -Wl,--no-as-needed ${names}
                        -Wl,-rpath,${LIBDIR}
                RESULT_VARIABLE linked OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT linked EQUAL 0)
  message(FATAL_ERROR "the system's linker did not link a program against ${libraries}:\n${out}")
endif()
execute_process(COMMAND ${WORK}/prog RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT ran EQUAL 0 OR NOT out MATCHES "linked and ran")
  message(FATAL_ERROR "the program linked against ${libraries} did not run (${ran}):\n${out}")
endif()
message(STATUS "linked against ${libraries} and ran")
