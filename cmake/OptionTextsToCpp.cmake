# The sheets' own words for a value, from the options of their pick-one
# controls (uicomponent/GuiDll/UIDefinition/Options.tsv): one
#   NAME(value, text id)
# per value that the options name by a text id alike wherever they offer it.
# A value given by keyword, a value below the first model value (a tree
# item's number) or unspecified, a text that is no id, an option whose text a
# string request computes, and a value whose options name it by different ids
# are left out: the sheets' words for it depend on the list. A value one list
# names by an id and another by a text of its own ("RGB" beside "Red, green,
# blue") takes the id, which every language has.
#
#   cmake -DINPUT=<Options.tsv> -DOUTPUT=<file.inc> -DMACRO=<NAME> -P OptionTextsToCpp.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var INPUT OUTPUT MACRO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "OptionTextsToCpp: ${var} is not set")
  endif()
endforeach()

file(STRINGS "${INPUT}" lines)
set(values "")
set(header TRUE)
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(header)
    set(header FALSE)
    continue()
  endif()
  string(REPLACE "\t" ";" cells "${line}")
  list(LENGTH cells count)
  if(count LESS 3)
    continue()
  endif()
  list(GET cells 1 value)
  list(GET cells 2 text)
  set(request "")
  if(count GREATER 7)
    list(GET cells 7 request)
  endif()
  if(NOT value MATCHES "^[0-9]+$" OR NOT request STREQUAL "" OR value LESS_EQUAL 5001)
    continue()
  endif()
  # A text that is no id (the text itself, or the value's display string)
  # still counts as another name of the value.
  if(NOT text MATCHES "^[0-9]+$")
    set(text "-${text}")
  endif()
  if(DEFINED text_${value})
    if(text_${value} MATCHES "^-" AND text MATCHES "^[0-9]+$" AND NOT text_${value} STREQUAL "-")
      set(text_${value} "${text}")
    elseif(NOT text_${value} STREQUAL text AND NOT text MATCHES "^-")
      set(text_${value} "-")
    endif()
  else()
    set(text_${value} "${text}")
    list(APPEND values ${value})
  endif()
endforeach()

set(result "// Generated from Options.tsv; edit the table, not this file.\n")
foreach(value IN LISTS values)
  if(text_${value} MATCHES "^[0-9]+$")
    string(APPEND result "${MACRO}(${value}, ${text_${value}})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}.tmp" "${result}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
