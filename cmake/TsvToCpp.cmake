# Turns a table (TSV) into C++: one macro call per row.
#
#   cmake -DINPUT=<table.tsv> -DOUTPUT=<file.inc> -DMACRO=<NAME> -P TsvToCpp.cmake
#
# The first line names the columns as name:kind, separated by tabs. Kinds:
#   ident  a C++ identifier, written as it is
#   int    a decimal or 0x-hexadecimal integer, written as it is
#   str    a narrow string literal "..."
#   wstr   a UTF-16 string literal u"..."
#   ints   blank-separated integers, written as a parenthesised list "(a, b)"
#          ("()" when the cell is empty); the parentheses keep the commas
#          inside one macro argument, and the includer unwraps them, e.g.
#          with #define ORDAN_BRACES(...) {__VA_ARGS__}
# Every further line is one row with one cell per column; empty lines and
# lines starting with '#' are skipped. Each row becomes
#   NAME(cell, cell, ...)
# in the order of the table, so that the includer defines NAME as it needs.
cmake_minimum_required(VERSION 3.25)

foreach(var INPUT OUTPUT MACRO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "TsvToCpp: ${var} is not set")
  endif()
endforeach()

file(READ "${INPUT}" content)
# CMake lists split at ';', keep '[...]' together and read '\;' as an escaped
# separator: mask all three, and drop CRs.
string(REPLACE "\r" "" content "${content}")
string(REPLACE "\\" "<ORDAN_BACKSLASH>" content "${content}")
string(REPLACE ";" "<ORDAN_SEMICOLON>" content "${content}")
string(REPLACE "[" "<ORDAN_LBRACKET>" content "${content}")
string(REPLACE "]" "<ORDAN_RBRACKET>" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

function(ordan_unmask out text)
  string(REPLACE "<ORDAN_SEMICOLON>" ";" text "${text}")
  string(REPLACE "<ORDAN_LBRACKET>" "[" text "${text}")
  string(REPLACE "<ORDAN_RBRACKET>" "]" text "${text}")
  string(REPLACE "<ORDAN_BACKSLASH>" "\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

get_filename_component(input_name "${INPUT}" NAME)
set(kinds)
set(names)
set(result "// Generated from ${input_name}; edit the table, not this file.\n")
set(line_number 0)
set(row_count 0)
foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  # Tabs to list separators; an empty cell stays an empty element.
  string(REPLACE "\t" ";" cells "${line}")
  list(LENGTH cells cell_count)
  if(NOT kinds)
    foreach(cell IN LISTS cells)
      if(NOT cell MATCHES "^([A-Za-z_][A-Za-z0-9_]*):(ident|int|str|wstr|ints)$")
        message(FATAL_ERROR "${input_name}:${line_number}: column '${cell}' is not name:kind (ident, int, str, wstr, ints)")
      endif()
      list(APPEND names "${CMAKE_MATCH_1}")
      list(APPEND kinds "${CMAKE_MATCH_2}")
    endforeach()
    list(LENGTH kinds column_count)
    continue()
  endif()
  if(NOT cell_count EQUAL column_count)
    message(FATAL_ERROR "${input_name}:${line_number}: ${cell_count} cells, the table has ${column_count} columns")
  endif()
  # Cells are joined as text: a restored ';' must not split them again.
  set(joined "")
  math(EXPR last "${column_count} - 1")
  foreach(i RANGE ${last})
    list(GET cells ${i} cell)
    list(GET kinds ${i} kind)
    list(GET names ${i} name)
    ordan_unmask(cell "${cell}")
    if(kind STREQUAL "ident")
      if(NOT cell MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        message(FATAL_ERROR "${input_name}:${line_number}: ${name} '${cell}' is not an identifier")
      endif()
      set(arg "${cell}")
    elseif(kind STREQUAL "int")
      if(NOT cell MATCHES "^-?([0-9]+|0[xX][0-9A-Fa-f]+)$")
        message(FATAL_ERROR "${input_name}:${line_number}: ${name} '${cell}' is not an integer")
      endif()
      set(arg "${cell}")
    elseif(kind STREQUAL "ints")
      string(STRIP "${cell}" cell)
      if(cell STREQUAL "")
        set(arg "()")
      else()
        string(REGEX REPLACE " +" ";" items "${cell}")
        foreach(item IN LISTS items)
          if(NOT item MATCHES "^-?([0-9]+|0[xX][0-9A-Fa-f]+)$")
            message(FATAL_ERROR "${input_name}:${line_number}: ${name} item '${item}' is not an integer")
          endif()
        endforeach()
        list(JOIN items ", " joined_items)
        set(arg "(${joined_items})")
      endif()
    else()
      string(REPLACE "\\" "\\\\" cell "${cell}")
      string(REPLACE "\"" "\\\"" cell "${cell}")
      if(kind STREQUAL "wstr")
        set(arg "u\"${cell}\"")
      else()
        set(arg "\"${cell}\"")
      endif()
    endif()
    if(i GREATER 0)
      string(APPEND joined ", ")
    endif()
    string(APPEND joined "${arg}")
  endforeach()
  string(APPEND result "${MACRO}(${joined})\n")
  math(EXPR row_count "${row_count} + 1")
endforeach()
if(NOT kinds)
  message(FATAL_ERROR "${input_name}: no header line")
endif()

file(WRITE "${OUTPUT}.tmp" "${result}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
