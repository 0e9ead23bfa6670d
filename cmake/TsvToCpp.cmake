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

include(${CMAKE_CURRENT_LIST_DIR}/TsvRead.cmake)
ordan_tsv_read(T "${INPUT}")

set(result "// Generated from ${T_NAME}; edit the table, not this file.\n")
list(LENGTH T_KINDS column_count)
math(EXPR last "${column_count} - 1")
# Each column's kind and name looked up once, not in every row.
foreach(i RANGE ${last})
  list(GET T_KINDS ${i} kind_${i})
  list(GET T_COLUMNS ${i} name_${i})
endforeach()
if(T_ROWS GREATER 0)
  math(EXPR last_row "${T_ROWS} - 1")
  foreach(row RANGE ${last_row})
    set(input_name "${T_NAME}")
    set(line_number ${T_LINE_${row}})
    # Cells are joined as text: a restored ';' must not split them again.
    set(joined "")
    foreach(i RANGE ${last})
      ordan_tsv_cell(cell T ${row} ${i})
      set(kind "${kind_${i}}")
      set(name "${name_${i}}")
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
  endforeach()
endif()

file(WRITE "${OUTPUT}.tmp" "${result}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
