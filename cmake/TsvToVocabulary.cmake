# Turns the dictionary tables into the vocabulary header: one enumerator for
# every feature and every value, named from its keyword.
#
#   cmake -DFEATURES=<FeatureTable.tsv> -DVALUES=<ValueTable.tsv>
#         -DNAMES=<VocabularyNames.tsv> -DOUTPUT=<header> -P TsvToVocabulary.cmake
#
# FEATURES has the columns feature:int and keyword:wstr (a feature may take
# several rows, all with one keyword); VALUES has value:int and keyword:wstr.
#
# The naming rule: the prefix (FEAT_ or VAL_), then the keyword with every run
# of characters other than ASCII letters and digits turned into one '_',
# leading and trailing '_' dropped, and the letters made upper case:
#   sides (46)                  -> FEAT_SIDES
#   two-sided-long-edge (5421)  -> VAL_TWO_SIDED_LONG_EDGE
#   ISO Coated v2 (ECI)         -> VAL_ISO_COATED_V2_ECI
# Where that name is not a name of one number alone (several keywords of the
# table give it, or NAMES defines it), every number that would take it gets
# the suffix _<number>; a keyword that gives nothing after the prefix gives
# the prefix and the number:
#   off (7611, 7750, ...)       -> VAL_OFF_7611, VAL_OFF_7750, ...
#   ---  (5010)                 -> VAL_5010
#
# NAMES adds the names that are not keywords' (enum:ident, name:ident,
# is:str): the bounds of the number ranges and the numbers the model has
# without a keyword. enum is "feature" or "value"; is is a number or a sum of
# numbers and names of the same enumeration ("A + B"). A number has one name:
# a row that is just another name for a keyword's number is refused.
cmake_minimum_required(VERSION 3.25)

foreach(var FEATURES VALUES NAMES OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "TsvToVocabulary: ${var} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/TsvRead.cmake)

ordan_tsv_read(N "${NAMES}")
ordan_tsv_column(n_enum N enum)
ordan_tsv_column(n_name N name)
ordan_tsv_column(n_is N is)
set(extra_feature)
set(extra_value)
if(N_ROWS GREATER 0)
  math(EXPR last "${N_ROWS} - 1")
  foreach(row RANGE ${last})
    ordan_tsv_cell(kind N ${row} ${n_enum})
    ordan_tsv_cell(name N ${row} ${n_name})
    ordan_tsv_cell(is N ${row} ${n_is})
    if(NOT kind MATCHES "^(feature|value)$")
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: enum '${kind}' is neither feature nor value")
    endif()
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: '${name}' is not an identifier")
    endif()
    if(NOT is MATCHES "^[A-Za-z0-9_]+( \\+ [A-Za-z0-9_]+)*$")
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: '${is}' is not a number, a name or a sum of them")
    endif()
    if(DEFINED reserved_${name})
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: '${name}' is named twice")
    endif()
    set(reserved_${name} "${is}")
    set(reserved_line_${name} ${N_LINE_${row}})
    list(APPEND extra_${kind} ${name})
  endforeach()
endif()

# ordan_vocabulary(<prefix> <table> <number column> <out>): the enumerator
# lines of one table, in the order of the numbers.
function(ordan_vocabulary prefix table column out)
  ordan_tsv_read(T "${table}")
  ordan_tsv_column(c_number T ${column})
  ordan_tsv_column(c_keyword T keyword)
  set(numbers)
  math(EXPR last "${T_ROWS} - 1")
  foreach(row RANGE ${last})
    ordan_tsv_cell(number T ${row} ${c_number})
    ordan_tsv_cell(keyword T ${row} ${c_keyword})
    if(NOT number MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${T_NAME}:${T_LINE_${row}}: ${column} '${number}' is not a number")
    endif()
    if(DEFINED keyword_${number})
      if(NOT keyword_${number} STREQUAL keyword)
        message(FATAL_ERROR "${T_NAME}:${T_LINE_${row}}: ${number} is '${keyword}' here and '${keyword_${number}}' before")
      endif()
      continue()
    endif()
    set(keyword_${number} "${keyword}")
    list(APPEND numbers ${number})
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" name "${keyword}")
    string(REGEX REPLACE "^_+|_+$" "" name "${name}")
    string(TOUPPER "${name}" name)
    set(name "${prefix}${name}")
    set(name_${number} "${name}")
    list(APPEND takers_${name} ${number})
  endforeach()
  list(SORT numbers COMPARE NATURAL)
  set(lines "")
  foreach(number IN LISTS numbers)
    set(name "${name_${number}}")
    list(LENGTH takers_${name} takers)
    if(name STREQUAL prefix)
      set(name "${prefix}${number}")
    elseif(takers GREATER 1 OR DEFINED reserved_${name})
      set(name "${name}_${number}")
    endif()
    if(DEFINED taken_${name} OR DEFINED reserved_${name})
      message(FATAL_ERROR "${T_NAME}: ${name} would name ${number} and another number")
    endif()
    set(taken_${name} ${number})
    string(APPEND lines "  ${name} = ${number},\n")
  endforeach()
  # Names of NAMES that stand for a keyword's name must find it.
  foreach(name IN LISTS extra_${ARGV4})
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" parts "${reserved_${name}}")
    foreach(part IN LISTS parts)
      if(NOT part MATCHES "^[0-9]+$" AND NOT DEFINED taken_${part} AND NOT DEFINED reserved_${part})
        message(FATAL_ERROR "${N_NAME}:${reserved_line_${name}}: ${name} is '${part}', which names nothing")
      endif()
    endforeach()
    if(DEFINED taken_${reserved_${name}})
      message(FATAL_ERROR "${N_NAME}:${reserved_line_${name}}: ${name} would be a second name of ${reserved_${name}} (${taken_${reserved_${name}}})")
    endif()
    string(APPEND lines "  ${name} = ${reserved_${name}},\n")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

ordan_vocabulary(FEAT_ "${FEATURES}" feature feature_lines feature)
ordan_vocabulary(VAL_ "${VALUES}" value value_lines value)

get_filename_component(features_name "${FEATURES}" NAME)
get_filename_component(values_name "${VALUES}" NAME)
get_filename_component(names_name "${NAMES}" NAME)
set(result "#pragma once
// Generated from ${features_name}, ${values_name} and ${names_name};
// edit the tables, not this file. The names follow the rule of
// cmake/TsvToVocabulary.cmake.
#include <cstdint>

namespace DataModelIds {

enum tagFeatureEnum : int32_t {
${feature_lines}};

enum tagValueEnum : int32_t {
${value_lines}};

}  // namespace DataModelIds
")

file(WRITE "${OUTPUT}.tmp" "${result}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
