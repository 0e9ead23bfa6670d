# The vocabulary generator's naming rule, run on small tables of its own
# under WORK (the literal check's cases: tools/vocabulary/tests).
#
#   cmake -DCMAKE_DIR=<cmake folder> -DWORK=<scratch folder> -P VocabularyChecks.cmake
cmake_minimum_required(VERSION 3.25)

set(failures 0)
macro(fail what)
  message(SEND_ERROR "${what}")
  math(EXPR failures "${failures} + 1")
endmacro()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# ---- The naming rule ----
file(WRITE "${WORK}/features.tsv" "feature:int\tkeyword:wstr\n46\tsides\n46\tsides\n2\tkvnd-job\n7\tkvnd-Odd_name.x\n9\tany\n")
file(WRITE "${WORK}/values.tsv" "value:int\tkeyword:wstr\n5421\ttwo-sided-long-edge\n7611\toff\n7750\toff\n6252\t13\n5010\t---\n6730\tISO Coated v2 (ECI)\n")
file(WRITE "${WORK}/names.tsv" "enum:ident\tname:ident\tis:str\nfeature\tFEAT_ANY\t1\nvalue\tVAL_BASE\t5000\nvalue\tVAL_NEXT\tVAL_BASE + VAL_13\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DFEATURES=${WORK}/features.tsv -DVALUES=${WORK}/values.tsv
                  -DNAMES=${WORK}/names.tsv -DOUTPUT=${WORK}/vocabulary.h -P ${CMAKE_DIR}/TsvToVocabulary.cmake
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  fail("the generator fails on good tables: ${error}")
endif()
file(READ "${WORK}/vocabulary.h" header)
foreach(line IN ITEMS
    "  FEAT_KVND_JOB = 2,\n"            # lower case to upper, '-' to '_'
    "  FEAT_KVND_ODD_NAME_X = 7,\n"     # every other character to '_'
    "  FEAT_ANY_9 = 9,\n"               # a name NAMES defines takes the suffix
    "  FEAT_SIDES = 46,\n"              # a feature's rows give one enumerator
    "  FEAT_ANY = 1,\n"
    "  VAL_5010 = 5010,\n"              # nothing left of the keyword
    "  VAL_TWO_SIDED_LONG_EDGE = 5421,\n"
    "  VAL_13 = 6252,\n"
    "  VAL_ISO_COATED_V2_ECI = 6730,\n"
    "  VAL_OFF_7611 = 7611,\n  VAL_OFF_7750 = 7750,\n"  # one keyword, two numbers
    "  VAL_BASE = 5000,\n  VAL_NEXT = VAL_BASE + VAL_13,\n")
  string(FIND "${header}" "${line}" at)
  if(at LESS 0)
    fail("the generated header lacks '${line}':\n${header}")
  endif()
endforeach()
string(FIND "${header}" "FEAT_SIDES = 46,\n  FEAT_SIDES" twice)
if(twice GREATER_EQUAL 0)
  fail("FEAT_SIDES is written twice")
endif()

# Tables the generator refuses, with what it says.
set(bad_cases
  "names.tsv|enum:ident\tname:ident\tis:str\nfeature\tFEAT_JOB\tFEAT_NOTHING\n|names nothing"
  "names.tsv|enum:ident\tname:ident\tis:str\nfeature\tFEAT_JOB\tFEAT_KVND_JOB\n|would be a second name of FEAT_KVND_JOB (2)"
  "names.tsv|enum:ident\tname:ident\tis:str\nstate\tFEAT_X\t3\n|neither feature nor value"
  "names.tsv|enum:ident\tname:ident\tis:str\nfeature\tFEAT_X\t3\nfeature\tFEAT_X\t4\n|named twice"
  "features.tsv|feature:int\tkeyword:wstr\n2\tkvnd-job\n46\tsides\n46\tduplex\n|is 'duplex' here and 'sides' before"
  "features.tsv|feature:int\tkeyword:wstr\n2\tkvnd-job\n46\tsides\n47\tsides\n48\tsides-46\n|would name")
foreach(case IN LISTS bad_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 table)
  list(GET parts 1 content)
  list(GET parts 2 expected)
  file(MAKE_DIRECTORY "${WORK}/bad")
  foreach(name features values names)
    file(COPY_FILE "${WORK}/${name}.tsv" "${WORK}/bad/${name}.tsv")
  endforeach()
  file(WRITE "${WORK}/bad/${table}" "${content}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFEATURES=${WORK}/bad/features.tsv -DVALUES=${WORK}/bad/values.tsv
                    -DNAMES=${WORK}/bad/names.tsv -DOUTPUT=${WORK}/bad/vocabulary.h -P ${CMAKE_DIR}/TsvToVocabulary.cmake
                  RESULT_VARIABLE status ERROR_VARIABLE error)
  string(FIND "${error}" "${expected}" at)
  if(status EQUAL 0 OR at LESS 0)
    fail("the generator took a bad ${table} (expected '${expected}'): ${error}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "vocabulary checks failed")
endif()
