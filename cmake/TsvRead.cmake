# Reads a table (TSV) for the scripts that turn tables into C++.
#
#   include(TsvRead.cmake)
#   ordan_tsv_read(<prefix> <table.tsv>)
#
# The first line names the columns as name:kind, separated by tabs (the kinds
# are listed in TsvToCpp.cmake). Every further line is one row with one cell
# per column; empty lines and lines starting with '#' are skipped. Sets, in the
# caller's scope:
#   <prefix>_NAME     the table's file name, for messages
#   <prefix>_COLUMNS  the column names
#   <prefix>_KINDS    the column kinds
#   <prefix>_ROWS     the number of rows
#   <prefix>_LINE_<i> the line number of row i (0-based)
#   <prefix>_ROW_<i>  the cells of row i, masked: take a cell out with
#                     ordan_tsv_cell, which restores what the list hides.
cmake_minimum_required(VERSION 3.25)

function(ordan_unmask out text)
  string(REPLACE "<ORDAN_SEMICOLON>" ";" text "${text}")
  string(REPLACE "<ORDAN_LBRACKET>" "[" text "${text}")
  string(REPLACE "<ORDAN_RBRACKET>" "]" text "${text}")
  string(REPLACE "<ORDAN_BACKSLASH>" "\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# ordan_tsv_cell(<out> <prefix> <row> <column index>)
# Few cells hold a masked character: the four replacements in every cell
# were half of a table's generation (ValueTable.tsv's 2.8 s).
function(ordan_tsv_cell out prefix row column)
  list(GET ${prefix}_ROW_${row} ${column} cell)
  if(cell MATCHES "<ORDAN_")
    ordan_unmask(cell "${cell}")
  endif()
  set(${out} "${cell}" PARENT_SCOPE)
endfunction()

# ordan_tsv_column(<out> <prefix> <name>): the index of a column, or an error.
function(ordan_tsv_column out prefix name)
  list(FIND ${prefix}_COLUMNS "${name}" index)
  if(index LESS 0)
    message(FATAL_ERROR "${${prefix}_NAME}: no column '${name}'")
  endif()
  set(${out} ${index} PARENT_SCOPE)
endfunction()

function(ordan_tsv_read prefix input)
  file(READ "${input}" content)
  # CMake lists split at ';', keep '[...]' together and read '\;' as an
  # escaped separator: mask all three, and drop CRs.
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\\" "<ORDAN_BACKSLASH>" content "${content}")
  string(REPLACE ";" "<ORDAN_SEMICOLON>" content "${content}")
  string(REPLACE "[" "<ORDAN_LBRACKET>" content "${content}")
  string(REPLACE "]" "<ORDAN_RBRACKET>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")

  get_filename_component(input_name "${input}" NAME)
  set(kinds)
  set(names)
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
    set(${prefix}_ROW_${row_count} "${cells}" PARENT_SCOPE)
    set(${prefix}_LINE_${row_count} ${line_number} PARENT_SCOPE)
    math(EXPR row_count "${row_count} + 1")
  endforeach()
  if(NOT kinds)
    message(FATAL_ERROR "${input_name}: no header line")
  endif()
  set(${prefix}_NAME "${input_name}" PARENT_SCOPE)
  set(${prefix}_COLUMNS "${names}" PARENT_SCOPE)
  set(${prefix}_KINDS "${kinds}" PARENT_SCOPE)
  set(${prefix}_ROWS ${row_count} PARENT_SCOPE)
endfunction()
