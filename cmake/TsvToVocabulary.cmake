# Turns the dictionary tables into the vocabulary header: one enumerator for
# every feature and every value, named so that a reader of the code knows
# what it names without the tables.
#
#   cmake -DFEATURES=<FeatureTable.tsv> -DVALUES=<ValueTable.tsv>
#         -DNAMES=<VocabularyNames.tsv> -DOUTPUT=<header> -P TsvToVocabulary.cmake
#
# FEATURES has the columns feature:int and keyword:wstr (a feature may take
# several rows, all with one keyword); VALUES has value:int, keyword:wstr and
# features:ints (the features the value belongs to, its own feature first).
#
# The naming rule, in this order:
# 1. A number NAMES names has that name: the names the design gives
#    (FEAT_MS_TRUE_TYPE_OPTION, VAL_FIN_1_STAPLE_TL), the bounds of the number
#    ranges and the numbers without a keyword.
# 2. A keyword's words are its runs of ASCII letters and digits, upper case.
#    The vendor's and the driver's prefixes, a first word "kvnd" or "drv",
#    are dropped, unless a keyword without them gives the same name
#    (job-id and kvnd-job-id: FEAT_JOB_ID, FEAT_KVND_JOB_ID). A '-' before a
#    digit that begins the keyword or follows a separator is the word MINUS
#    (kvnd-ui--1 of kvnd-ui-line-weight-adjustment:
#    VAL_UI_LINE_WEIGHT_ADJUSTMENT_UI_MINUS_1).
# 3. A feature is FEAT_ and its words:
#    sides (46)                         -> FEAT_SIDES
#    kvnd-ms-copies (5)                 -> FEAT_MS_COPIES
# 4. A value is VAL_, the words of its own feature (the first of its
#    features, by rule 2), and its own words; its leading words that repeat
#    the feature's first or last words are said once (one word at least
#    stays), unless saying them once gives two values one name. A value of
#    no feature of the table (the wildcard's) is VAL_ and its words:
#    20 of finishings (6254)            -> VAL_FINISHINGS_20
#    two-sided-long-edge of sides       -> VAL_SIDES_TWO_SIDED_LONG_EDGE
#    bidi-communication-auto of
#      kvnd-device-bidi-communication   -> VAL_DEVICE_BIDI_COMMUNICATION_AUTO
#    unspecified of the wildcard (5001) -> VAL_UNSPECIFIED
# 5. Where numbers would still share a name (keywords that differ only in
#    case or punctuation: "Adobe RGB" and adobe-rgb), each takes the suffix
#    _<number>: the tables hold no other word that tells them apart.
# The generator refuses tables that would give a name of digits alone after
# its prefix (VAL_13), or one name to two numbers (a NAMES name that a
# keyword gives to another number, a NAMES name given twice or to a number
# that has one).
#
# NAMES has the columns enum:ident, name:ident, is:str and role:ident. enum is
# "feature" or "value"; is is a number or a sum of numbers and names of the
# same enumeration ("A + B"). role "name" makes name the number's own (rule 1;
# is is a number); role "bound" adds a second name for a number, the bound of
# a range, which may also have a keyword's name. A row that is just another
# name for a name is refused.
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
ordan_tsv_column(n_role N role)
set(extra_feature)
set(extra_value)
if(N_ROWS GREATER 0)
  math(EXPR last "${N_ROWS} - 1")
  foreach(row RANGE ${last})
    ordan_tsv_cell(kind N ${row} ${n_enum})
    ordan_tsv_cell(name N ${row} ${n_name})
    ordan_tsv_cell(is N ${row} ${n_is})
    ordan_tsv_cell(role N ${row} ${n_role})
    if(NOT role MATCHES "^(name|bound)$")
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: role '${role}' is neither name nor bound")
    endif()
    if(role STREQUAL "name" AND NOT is MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: ${name} is the name of '${is}', which is not a number")
    endif()
    if(NOT kind MATCHES "^(feature|value)$")
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: enum '${kind}' is neither feature nor value")
    endif()
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: '${name}' is not an identifier")
    endif()
    if(NOT is MATCHES "^[A-Za-z0-9_]+( \\+ [A-Za-z0-9_]+)*$")
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: '${is}' is not a number, a name or a sum of them")
    endif()
    if(name MATCHES "^(FEAT|VAL)_[0-9_]*$")
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: '${name}' is a bare number: name what it stands for")
    endif()
    if(DEFINED reserved_${name})
      message(FATAL_ERROR "${N_NAME}:${N_LINE_${row}}: '${name}' is named twice")
    endif()
    set(reserved_${name} "${is}")
    set(reserved_line_${name} ${N_LINE_${row}})
    set(role_${name} ${role})
    list(APPEND extra_${kind} ${name})
  endforeach()
endif()

# ordan_vocabulary_words(<out> <keyword>): the keyword's words (rule 2,
# prefixes kept), a list.
function(ordan_vocabulary_words out keyword)
  string(TOUPPER "${keyword}" words)
  # A '-' that follows a separator or begins the keyword, before a digit, is a minus sign.
  string(REGEX REPLACE "(^|[^A-Z0-9])-([0-9])" "\\1;MINUS;\\2" words "${words}")
  string(REGEX REPLACE "[^A-Z0-9]+" ";" words "${words}")
  list(REMOVE_ITEM words "")
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

# ordan_vocabulary_short(<out> <words>): the words without the vendor's or
# the driver's prefix.
function(ordan_vocabulary_short out words)
  list(LENGTH words count)
  if(count GREATER 1)
    list(GET words 0 first)
    if(first STREQUAL "KVND" OR first STREQUAL "DRV")
      list(REMOVE_AT words 0)
    endif()
  endif()
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

# ordan_vocabulary_join(<out> <feature words> <value words> <whole>): the
# name's words after the prefix, the value's leading words that repeat the
# feature's first or last words said once unless whole (rule 4).
function(ordan_vocabulary_join out feature value whole)
  list(LENGTH feature nf)
  list(LENGTH value nv)
  set(drop 0)
  math(EXPR most "${nv} - 1")
  if(whole)
    set(most 0)
  endif()
  if(nf LESS most)
    set(most ${nf})
  endif()
  if(most GREATER 0)
    foreach(k RANGE 1 ${most})
      list(SUBLIST value 0 ${k} lead)
      list(SUBLIST feature 0 ${k} first)
      math(EXPR from "${nf} - ${k}")
      list(SUBLIST feature ${from} ${k} last)
      if(lead STREQUAL first OR lead STREQUAL last)
        set(drop ${k})
      endif()
    endforeach()
  endif()
  list(SUBLIST value ${drop} -1 value)
  set(words ${feature} ${value})
  list(JOIN words "_" name)
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# ordan_vocabulary_read(<kind> <table> <number column>): the numbers of one
# table in order (numbers_<kind>), each number's keyword (keyword_<n>) and
# first feature (owner_<n>), in the caller's scope.
macro(ordan_vocabulary_read kind table column)
  ordan_tsv_read(T "${table}")
  ordan_tsv_column(c_number T ${column})
  ordan_tsv_column(c_keyword T keyword)
  set(c_features -1)
  if(${kind} STREQUAL "value")
    list(FIND T_COLUMNS features c_features)
  endif()
  set(numbers_${kind})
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
    set(kind_of_${number} ${kind})
    set(owner_${number} "")
    if(c_features GREATER_EQUAL 0)
      ordan_tsv_cell(features T ${row} ${c_features})
      string(REGEX MATCH "^[0-9]+" owner_${number} "${features}")
    endif()
    list(APPEND numbers_${kind} ${number})
  endforeach()
  list(SORT numbers_${kind} COMPARE NATURAL)
  set(table_${kind} "${T_NAME}")
endmacro()

# ordan_vocabulary_lines(<kind> <prefix> <out>): the enumerator lines of one
# enumeration, the keywords' numbers in order and then the names of NAMES.
# Sets words_<n> (rule 2's words) of every number for the values' pass.
macro(ordan_vocabulary_lines kind prefix out)
  # Rule 2: the short words, kept long where two keywords meet.
  foreach(number IN LISTS numbers_${kind})
    ordan_vocabulary_words(long_${number} "${keyword_${number}}")
    ordan_vocabulary_short(short_${number} "${long_${number}}")
  endforeach()
  # Then the repeated words kept where saying them once made names meet
  # (rule 4), then the number (rule 5).
  foreach(pass short long whole suffix)
    set(whole FALSE)
    foreach(number IN LISTS numbers_${kind})
      if(pass STREQUAL "short")
        set(use "${short_${number}}")
      elseif(pass STREQUAL "long")
        list(LENGTH takers_${name_${number}} takers)
        if(takers LESS 2 OR NOT DEFINED plain_${name_${number}})
          continue()
        endif()
        set(use "${long_${number}}")
      elseif(pass STREQUAL "whole")
        list(LENGTH takers_${name_${number}} takers)
        if(takers LESS 2)
          continue()
        endif()
        set(use "${words_${number}}")
        set(whole TRUE)
      else()
        list(LENGTH takers_${name_${number}} takers)
        if(takers GREATER 1)
          set(final_${number} "${name_${number}}_${number}")
        else()
          set(final_${number} "${name_${number}}")
        endif()
        continue()
      endif()
      set(words_${number} "${use}")
      set(owner "${owner_${number}}")
      if("${kind}" STREQUAL "value" AND NOT owner STREQUAL "" AND DEFINED feature_words_${owner})
        ordan_vocabulary_join(joined "${feature_words_${owner}}" "${use}" ${whole})
      else()
        list(JOIN use "_" joined)
      endif()
      set(name_${number} "${prefix}${joined}")
    endforeach()
    if(NOT pass STREQUAL "suffix")
      foreach(number IN LISTS numbers_${kind})
        unset(takers_${name_${number}})
      endforeach()
      # A number NAMES names leaves its keyword's name to the others.
      foreach(number IN LISTS numbers_${kind})
        if(NOT DEFINED given_${number})
          list(APPEND takers_${name_${number}} ${number})
          if(pass STREQUAL "short" AND "${short_${number}}" STREQUAL "${long_${number}}")
            set(plain_${name_${number}} 1)
          endif()
        endif()
      endforeach()
    endif()
  endforeach()
  set(lines "")
  foreach(number IN LISTS numbers_${kind})
    if(DEFINED given_${number})
      set(name "${given_${number}}")
    else()
      set(name "${final_${number}}")
      if(name MATCHES "^${prefix}[0-9_]*$")
        message(FATAL_ERROR "${table_${kind}}: ${number} ('${keyword_${number}}') would be named ${name}, a bare number: "
                            "give it a name in ${N_NAME}")
      endif()
      if(DEFINED reserved_${name})
        message(FATAL_ERROR "${table_${kind}}: ${name} would name ${number} ('${keyword_${number}}'), "
                            "and ${N_NAME}:${reserved_line_${name}} names ${reserved_${name}} so")
      endif()
    endif()
    if(DEFINED taken_${name})
      message(FATAL_ERROR "${table_${kind}}: ${name} would name ${number} and ${taken_${name}}")
    endif()
    set(taken_${name} ${number})
    string(APPEND lines "  ${name} = ${number},\n")
  endforeach()
  # Names of NAMES that stand for a keyword's name must find it.
  foreach(name IN LISTS extra_${kind})
    if("${given_${reserved_${name}}}" STREQUAL name)
      continue()
    endif()
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" parts "${reserved_${name}}")
    foreach(part IN LISTS parts)
      if(NOT part MATCHES "^[0-9]+$" AND NOT DEFINED taken_${part} AND NOT DEFINED reserved_${part})
        message(FATAL_ERROR "${N_NAME}:${reserved_line_${name}}: ${name} is '${part}', which names nothing")
      endif()
    endforeach()
    if(DEFINED taken_${reserved_${name}})
      message(FATAL_ERROR "${N_NAME}:${reserved_line_${name}}: ${name} would be a second name of ${reserved_${name}} (${taken_${reserved_${name}}})")
    endif()
    if(DEFINED taken_${name})
      message(FATAL_ERROR "${N_NAME}:${reserved_line_${name}}: ${name} would name ${reserved_${name}} and ${taken_${name}}")
    endif()
    string(APPEND lines "  ${name} = ${reserved_${name}},\n")
  endforeach()
  set(${out} "${lines}")
endmacro()

ordan_vocabulary_read(feature "${FEATURES}" feature)
ordan_vocabulary_read(value "${VALUES}" value)
# A NAMES row whose number has a keyword gives that number its name (rule 1).
foreach(kind feature value)
  foreach(name IN LISTS extra_${kind})
    set(is "${reserved_${name}}")
    if(role_${name} STREQUAL "name" AND DEFINED keyword_${is} AND "${kind}" STREQUAL "${kind_of_${is}}")
      if(DEFINED given_${is})
        message(FATAL_ERROR "${N_NAME}:${reserved_line_${name}}: ${name} would be a second name of ${is} (${given_${is}})")
      endif()
      set(given_${is} "${name}")
    endif()
  endforeach()
endforeach()
ordan_vocabulary_lines(feature FEAT_ feature_lines)
foreach(number IN LISTS numbers_feature)
  set(feature_words_${number} "${words_${number}}")
endforeach()
ordan_vocabulary_lines(value VAL_ value_lines)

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
