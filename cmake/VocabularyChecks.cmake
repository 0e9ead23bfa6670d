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
file(WRITE "${WORK}/features.tsv" "feature:int\tkeyword:wstr\n46\tsides\n46\tsides\n2\tkvnd-job\n7\tkvnd-Odd_name.x\n"
     "277\tkvnd-job-id\n867\tjob-id\n144\tfinishings\n750\tkvnd-device-bidi-communication\n286\tkvnd-print-jtkf\n"
     "1055\tkvnd-ui-weight\n2186\tkvnd-mismatch-type\n123\tsource-rgb\n")
file(WRITE "${WORK}/values.tsv" "value:int\tkeyword:wstr\tfeatures:ints\n5421\ttwo-sided-long-edge\t46\n7611\toff\t46 2\n"
     "7612\toff\t2\n6252\t13\t144\n6254\t20\t144\n5010\t---\t144\n5001\tunspecified\t1\n"
     "7750\tbidi-communication-auto\t750\n7751\tkvnd-device-bidi-communication-off\t750\n7280\tdrv-saved\t2\n"
     "11041\tkvnd-ui--1\t1055\n11043\tkvnd-ui-1\t1055\n10456\tkvnd-mismatch-color\t2186\n"
     "10459\tkvnd-mismatch-type-color\t2186\n6020\tAdobe RGB\t123\n11065\tadobe-rgb\t123\n")
file(WRITE "${WORK}/names.tsv" "enum:ident\tname:ident\tis:str\trole:ident\nfeature\tFEAT_ANY\t1\tname\n"
     "feature\tFEAT_PRINT_Jtkf\t286\tname\nvalue\tVAL_FIN_BOOKLET_MAKER\t6252\tname\nvalue\tVAL_BASE\t5000\tbound\n"
     "value\tVAL_LAST\t6254\tbound\nvalue\tVAL_NEXT\tVAL_BASE + VAL_FIN_BOOKLET_MAKER\tbound\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DFEATURES=${WORK}/features.tsv -DVALUES=${WORK}/values.tsv
                  -DNAMES=${WORK}/names.tsv -DOUTPUT=${WORK}/vocabulary.h -P ${CMAKE_DIR}/TsvToVocabulary.cmake
                RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  fail("the generator fails on good tables: ${error}")
endif()
file(READ "${WORK}/vocabulary.h" header)
foreach(line IN ITEMS
    "  FEAT_JOB = 2,\n"                 # the vendor's prefix dropped, '-' to '_'
    "  FEAT_ODD_NAME_X = 7,\n"          # every other character to '_'
    "  FEAT_ANY = 1,\n"
    "  FEAT_SIDES = 46,\n"              # a feature's rows give one enumerator
    "  FEAT_KVND_JOB_ID = 277,\n"       # the prefix kept where job-id gives the name
    "  FEAT_JOB_ID = 867,\n"
    "  FEAT_PRINT_Jtkf = 286,\n"        # the name NAMES gives in place of the keyword's
    "  VAL_SIDES_TWO_SIDED_LONG_EDGE = 5421,\n"  # the value's own feature, then its words
    "  VAL_SIDES_OFF = 7611,\n  VAL_JOB_OFF = 7612,\n"  # one keyword of two features
    "  VAL_FIN_BOOKLET_MAKER = 6252,\n"
    "  VAL_FINISHINGS_20 = 6254,\n"     # a number keyword named by its feature
    "  VAL_FINISHINGS = 5010,\n"        # nothing left of the keyword
    "  VAL_UNSPECIFIED = 5001,\n"       # the wildcard's value
    "  VAL_DEVICE_BIDI_COMMUNICATION_AUTO = 7750,\n"  # the feature's last words said once
    "  VAL_DEVICE_BIDI_COMMUNICATION_OFF = 7751,\n"   # and its first words
    "  VAL_JOB_SAVED = 7280,\n"         # the driver's prefix dropped
    "  VAL_UI_WEIGHT_MINUS_1 = 11041,\n  VAL_UI_WEIGHT_1 = 11043,\n"
    "  VAL_MISMATCH_TYPE_MISMATCH_COLOR = 10456,\n"   # kept whole where said once they meet
    "  VAL_MISMATCH_TYPE_MISMATCH_TYPE_COLOR = 10459,\n"
    "  VAL_SOURCE_RGB_ADOBE_RGB_6020 = 6020,\n" "  VAL_SOURCE_RGB_ADOBE_RGB_11065 = 11065,\n"  # only the number tells
    "  VAL_BASE = 5000,\n  VAL_LAST = 6254,\n  VAL_NEXT = VAL_BASE + VAL_FIN_BOOKLET_MAKER,\n")
  string(FIND "${header}" "${line}" at)
  if(at LESS 0)
    fail("the generated header lacks '${line}':\n${header}")
  endif()
endforeach()
foreach(gone "FEAT_SIDES = 46,\n  FEAT_SIDES" "FEAT_KVND_PRINT_JTKF" "FEAT_PRINT_JTKF" "VAL_FINISHINGS_13")
  string(FIND "${header}" "${gone}" at)
  if(at GREATER_EQUAL 0)
    fail("the generated header has '${gone}':\n${header}")
  endif()
endforeach()

# Tables the generator refuses, with what it says.
set(bad_cases
  "names.tsv|enum:ident\tname:ident\tis:str\trole:ident\nfeature\tFEAT_X\tFEAT_NOTHING\tbound\n|names nothing"
  "names.tsv|enum:ident\tname:ident\tis:str\trole:ident\nfeature\tFEAT_X\tFEAT_JOB\tbound\n|would be a second name of FEAT_JOB (2)"
  "names.tsv|enum:ident\tname:ident\tis:str\trole:ident\nstate\tFEAT_X\t3\tname\n|neither feature nor value"
  "names.tsv|enum:ident\tname:ident\tis:str\trole:ident\nfeature\tFEAT_X\t3\tname\nfeature\tFEAT_X\t4\tname\n|named twice"
  "names.tsv|enum:ident\tname:ident\tis:str\trole:ident\nfeature\tFEAT_X\t3\tkind\n|neither name nor bound"
  "names.tsv|enum:ident\tname:ident\tis:str\trole:ident\nfeature\tFEAT_X\t3 + 4\tname\n|which is not a number"
  "names.tsv|enum:ident\tname:ident\tis:str\trole:ident\nfeature\tFEAT_X\t46\tname\nfeature\tFEAT_Y\t46\tname\n|would be a second name of 46 (FEAT_X)"
  "names.tsv|enum:ident\tname:ident\tis:str\trole:ident\nfeature\tFEAT_SIDES\t47\tname\n|FEAT_SIDES would name 46"
  "names.tsv|enum:ident\tname:ident\tis:str\trole:ident\nfeature\tFEAT_7\t7\tname\n|a bare number"
  "values.tsv|value:int\tkeyword:wstr\tfeatures:ints\n6252\t13\t144\n6253\t13\t1\n|would be named VAL_13, a bare number"
  "features.tsv|feature:int\tkeyword:wstr\n2\tkvnd-job\n46\tsides\n46\tduplex\n|is 'duplex' here and 'sides' before"
  "features.tsv|feature:int\tkeyword:wstr\n2\tkvnd-job\n46\tsides\n47\tsides\n48\tsides-46\n|would name"
  "features.tsv|feature:int\tkeyword:wstr\n2\tkvnd-job\n9\tany\n|FEAT_ANY would name 9 ('any'), and names.tsv:2 names 1 so")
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
