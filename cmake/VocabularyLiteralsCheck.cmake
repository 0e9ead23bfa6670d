# Fails on a feature or value number written as a literal in a production
# source: every feature and value has its generated name (DataModelVocabulary.h,
# see TsvToVocabulary.cmake), and a number typed twice drifts silently.
#
#   cmake -DROOT=<source tree> -DALLOW=<allow-list> -P VocabularyLiteralsCheck.cmake
#
# Looked at: the .h, .cpp and .inc files under ROOT but those of tests/,
# testsupport/, bench/, fuzz/ and build folders. What counts as a literal:
#   static_cast<...tagFeatureEnum>(46), static_cast<...tagValueEnum>(5421)
#   FeatureId(46), ValueId(5421), SettingIdentifier(46)
#   FEAT_SIDES = 46, VAL_OFF = 7611 (a local constant of the vocabulary's kind)
#   o.GetValueEnum() == 7241, static_cast<int>(o.GetValueEnum()) != 7280 (a
#     value compared with a number)
#   Helper(46), where some source defines Helper as a function from an integer
#     (int, int32_t, LONG, DWORD and their kin) to a feature or value
#     (tagFeatureEnum, tagValueEnum, FeatureId, ValueId, SettingIdentifier and
#     their kin): the per-file cast helpers; the functional casts
#     tagFeatureEnum(46), AttributeBytesFeatureId(210) alike
#   FeatureId oSides(46), ValueId oOff{7611} (an object of the vocabulary's
#     types made from a number)
#   case 46: in a switch over a feature or a value: a subject calling
#     GetFeatureEnum(), GetLeafFeatureEnum() or GetValueEnum(), or naming a
#     variable of the file declared tagFeatureEnum/tagValueEnum or set from
#     such a call (int iValue = o.GetValueEnum(); with a static_cast at most)
#   NfPath(DM::FEAT_FINISHINGS_COL, 984), Top({209, 769}): a number handed to
#     a path helper, a function to a SettingIdentifier or ListOfFeaturesRef
#     from integers and lists of integers (after a SettingIdentifier or
#     ListOfFeaturesRef context at most)
#   constexpr LONG klMediaCol = 210 (any declarator of the line; or an
#     enumerator, enum : int32_t { kMediaCol = 210 }), where the
#     same file hands klMediaCol to one of the casts or helpers above,
#     compares it with such a call or has it as a case of such a switch: a
#     number kept under a local name
# 0 and 1 (no feature, the wildcard; indices) are not counted.
#
# ALLOW names the files that may still hold such literals, one path relative
# to ROOT a line ('#' starts a comment). A listed file that holds none is an
# error too, so that the list only shrinks.
cmake_minimum_required(VERSION 3.25)

foreach(var ROOT ALLOW)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "VocabularyLiteralsCheck: ${var} is not set")
  endif()
endforeach()

set(allowed)
file(STRINGS "${ALLOW}" allow_lines)
foreach(line IN LISTS allow_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(NOT line STREQUAL "")
    list(APPEND allowed "${line}")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/*.h" "${ROOT}/*.cpp" "${ROOT}/*.inc")
list(FILTER files EXCLUDE REGEX "(^|/)(tests|testsupport|bench|fuzz|build[^/]*|\\.git)/")
list(SORT files)

set(number "[ ]*([0-9]+)[ ]*\\)")
set(vocabulary_type "(tagFeatureEnum|tagValueEnum|FeatureId|ValueId|SettingIdentifier)")
set(int_parameter "\\([ ]*(const[ ]+)?(int|int16_t|int32_t|int64_t|long|short|unsigned|unsigned int|uint16_t|uint32_t|size_t|INT|UINT|LONG|ULONG|SHORT|WORD|DWORD)[ ]+[A-Za-z_][A-Za-z0-9_]*[ ]*\\)")
set(helper_definition "${vocabulary_type}[ ]+([A-Za-z_][A-Za-z0-9_]*)[ ]*${int_parameter}")

# The cast helpers, wherever they are defined.
set(helpers FeatureId ValueId SettingIdentifier AttributeBytesFeatureId tagFeatureEnum tagValueEnum)
set(value_casts ValueId tagValueEnum)  # those of them to a value
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" lines REGEX "${helper_definition}")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "${helper_definition}" definitions "${line}")
    foreach(definition IN LISTS definitions)
      string(REGEX MATCH "${helper_definition}" definition "${definition}")
      list(APPEND helpers "${CMAKE_MATCH_2}")
      set(name "${CMAKE_MATCH_2}")
      if(CMAKE_MATCH_1 MATCHES "Value")
        list(APPEND value_casts "${name}")
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES helpers)
list(JOIN helpers "|" helper_names)

# The path helpers, from features to a setting after a context at most:
# SettingIdentifier NfPath(int a, int b), Top(std::initializer_list<int> il),
# Under(const ListOfFeaturesRef& kro, std::initializer_list<int> il).
set(path_definition "(SettingIdentifier|ListOfFeaturesRef)[ ]+([A-Za-z_][A-Za-z0-9_]*)[ ]*\\(([^()]*)\\)")
set(feature_parameter "^(const[ ]+)?(int|int32_t|LONG|std::initializer_list<int>|std::initializer_list<int32_t>)[ &]+[A-Za-z_][A-Za-z0-9_]*$")
set(context_parameter "^(const[ ]+)?(SettingIdentifier|ListOfFeaturesRef)[ &]+[A-Za-z_][A-Za-z0-9_]*$")
set(path_helpers)
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" lines REGEX "${path_definition}")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "${path_definition}" definitions "${line}")
    foreach(definition IN LISTS definitions)
      string(REGEX MATCH "${path_definition}" definition "${definition}")
      set(name "${CMAKE_MATCH_2}")
      string(REPLACE "," ";" parameters "${CMAKE_MATCH_3}")
      set(path TRUE)
      set(first TRUE)
      set(features FALSE)
      foreach(parameter IN LISTS parameters)
        string(STRIP "${parameter}" parameter)
        if(parameter MATCHES "${feature_parameter}")
          set(features TRUE)
        elseif(NOT (first AND parameter MATCHES "${context_parameter}"))
          set(path FALSE)
        endif()
        set(first FALSE)
      endforeach()
      if(path AND features)
        list(APPEND path_helpers "${name}")
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES path_helpers)
list(JOIN path_helpers "|" path_names)
# A call of one (not another object's member of that name) with the number
# or the name as an argument of its own.
set(path_call_head "(^|[^A-Za-z0-9_.>])(${path_names})\\(([^()]*[{, ])?")
set(path_call_tail "[ ]*([,}][^()]*)?\\)")

set(patterns
  "^@constant [A-Za-z_][A-Za-z0-9_]* = [0-9]+$"
  "^case [0-9]+:$"
  "^[A-Za-z_][A-Za-z0-9_]* [=!<>]+ [0-9]+$"
  "^value [!=]= [0-9]+$"
  "^call [A-Za-z_][A-Za-z0-9_]*\\(\\) [=!<>]+ [0-9]+$"
  "static_cast<[A-Za-z0-9_: ]*(tagFeatureEnum|tagValueEnum)>\\(${number}"
  "(^|[^A-Za-z0-9_])(${helper_names})\\(${number}"
  "(^|[^A-Za-z0-9_])(FEAT|VAL)_[A-Za-z0-9_]+[ ]*=[ ]*[0-9]+"
  "GetValueEnum\\(\\)[ )]*[!=]=[ ]*[0-9]+"
  "${vocabulary_type}[ &]+[A-Za-z_][A-Za-z0-9_]*[ ]*[({][ ]*[0-9]+[ ]*[)}]")
list(JOIN patterns "|" any_pattern)
if(path_helpers)
  # Too many groups to join the others.
  set(path_call "${path_call_head}([2-9]|[1-9][0-9]+)${path_call_tail}")
  list(APPEND patterns "${path_call}")
endif()

# A constant of an integer type set to a number, on a line of its own.
# Any of its declarators: constexpr int kA = DM::FEAT_SIDES, kB = 47;
set(constant_definition "(constexpr|const)[ ]+(int|int32_t|int64_t|long|LONG|ULONG|DWORD|unsigned|unsigned int|uint32_t|size_t)[ ]+([^;]*[ ,])?([A-Za-z_][A-Za-z0-9_]*)[ ]*=[ ]*([0-9]+)[ ]*(;|,|$)")
# An enumerator or a line of them: enum : int32_t { kSides = 46, kTrays = 192 };
set(enumerator_definition "^[ ]*(enum[^{]*{)?([ ]*[A-Za-z_][A-Za-z0-9_]*[ ]*=[^,;{}]*,)*[ ]*[A-Za-z_][A-Za-z0-9_]*[ ]*=[ ]*[0-9]+[ ]*(,|}|$)")
set(feature_use "(static_cast<[A-Za-z0-9_: ]*(tagFeatureEnum|tagValueEnum)>|(^|[^A-Za-z0-9_])(${helper_names}))\\([ ]*")
set(vocabulary_call "Get(Leaf)?(Feature|Value)Enum\\(\\)")
set(qualifier "([A-Za-z_][A-Za-z0-9_]*::)*")  # a name's namespaces: wp::kSides
# A variable set from such a call: the call's object chain, cast at most.
# Read a line at a time, with '@' for the text's ';' (see vocabulary_uses).
set(call_chain "[A-Za-z_][A-Za-z0-9_]*(\\.|->)[^@]*${vocabulary_call}")
set(vocabulary_variable "([A-Za-z_][A-Za-z0-9_]*)[ ]*=[ ]*(static_cast<[A-Za-z0-9_: ]*>\\([ ]*${call_chain}[ ]*\\)|${call_chain})[ ]*@")
set(vocabulary_declaration "(tagFeatureEnum|tagValueEnum)[ &]+([A-Za-z_][A-Za-z0-9_]*)")
# The readers of an option's value number (AttributeBytes lists and DEVMODEs).
set(value_reader "GetOptionValue(FromAttributeBytes|ByIndex)?\\(")
set(reader_variable "([A-Za-z_][A-Za-z0-9_]*)[ ]*=[ ]*(static_cast<[A-Za-z0-9_: ]*>\\([ ]*)?[A-Za-z_][A-Za-z0-9_]*(\\.|->)[^@=]*${value_reader}[^@]*@")
set(reader_comparison "${value_reader}[^@]*\\)[ )]*([!=]=)[ ]*([0-9]+)")

# ---- Helpers that read a feature or a value, and parameters that carry one ----
# A file's helper that returns a vocabulary call counts as that call:
#   inline int Opt(DataModelFeatureServices& ro, const SettingIdentifier& kro) {
#     return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());
#   }
# (a body without blocks whose last statement returns the call, cast at most;
# or a helper of such a helper), a function declared to return tagValueEnum
# or tagFeatureEnum, and a lambda of the file of that body
# (const auto fnUnit = [&]() { return DsgOption(p, ko); };). Their calls are
# compared with a number, switched on or kept in a variable as the call is.
# A parameter of a function of the file that the file calls with a value (a
# variable of a value, such a call) holds a value in the function's body:
# int mediaColorOffset(int iColor) { switch (iColor) { case 6754: ...
# where the file has mediaColorOffset(iColor) with iColor = Opt(...). Read a
# line at a time: the parameter's definition, with its '{', on one line.
# A helper defined in a header counts wherever it is called, one defined in a
# source only in that source (its names are short: Opt, Value).
set(helper_type "(^|[^A-Za-z0-9_])(int|int16_t|int32_t|int64_t|long|LONG|ULONG|DWORD|unsigned|UINT|tagFeatureEnum|tagValueEnum)[ &]+")
set(helper_head "([A-Za-z_][A-Za-z0-9_]*::)*([A-Za-z_][A-Za-z0-9_]*)[ ]*\\(([^(){}@]|\\([^(){}@]*\\))*\\)[ ]*(const[ ]*)?(override[ ]*)?{")
set(lambda_head "auto[ ]+([A-Za-z_][A-Za-z0-9_]*)[ ]*=[ ]*\\[[&=A-Za-z0-9_, ]*\\][ ]*(\\(([^(){}@]|\\([^(){}@]*\\))*\\)[ ]*)?(->[ ]*[A-Za-z0-9_:]+[ ]*)?{")
set(call_arguments "\\([^@{}?()]*(\\([^@{}?()]*\\)[^@{}?()]*)*\\)")  # one level of brackets within
set(value_calls "GetValueEnum\\(\\)|GetOptionValue(FromAttributeBytes|ByIndex)?${call_arguments}")
set(feature_calls "Get(Leaf)?FeatureEnum\\(\\)")
# The last statement of a body: return the call, cast at most.
# The call's object chain before it: names, '.', '->', '::' and closed brackets.
set(helper_return "return[ ]*(static_cast<[A-Za-z0-9_: ]*>[ ]*\\()?([A-Za-z0-9_:. ]|->|\\(([^()@]|\\(([^()@]|\\([^()@]*\\))*\\))*\\))*[^A-Za-z0-9_]")
set(declared_helper "tag(Feature|Value)Enum[ ]+([A-Za-z_][A-Za-z0-9_]*::)*([A-Za-z_][A-Za-z0-9_]*)[ ]*\\(")
set(global_value_helpers)
set(global_feature_helpers)
set(helper_files)
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" returns REGEX "return[ ]+[^;?]*[A-Za-z0-9_]\\(|tag(Feature|Value)Enum[ ]+[A-Za-z_][A-Za-z0-9_:]*[ ]*\\(")
  if(NOT returns)
    continue()
  endif()
  string(REPLACE ";" "@" returns "${returns}")
  string(REGEX MATCHALL "${declared_helper}" declared "${returns}")
  set(value_here)
  set(feature_here)
  foreach(one IN LISTS declared)
    string(REGEX MATCH "${declared_helper}" one "${one}")
    if(CMAKE_MATCH_1 STREQUAL "Value")
      list(APPEND value_here "${CMAKE_MATCH_3}")
    else()
      list(APPEND feature_here "${CMAKE_MATCH_3}")
    endif()
  endforeach()
  # The bodies without blocks that end in a return of a call.
  file(READ "${ROOT}/${file}" content)
  string(REPLACE ";" "@" content "${content}")
  string(REGEX MATCHALL "${helper_type}${helper_head}[^{}]*return[^{}@]*[A-Za-z0-9_]\\([^{}@]*@[ \n]*}" bodies "${content}")
  string(REGEX MATCHALL "${lambda_head}[^{}]*return[^{}@]*[A-Za-z0-9_]\\([^{}@]*@[ \n]*}" lambdas "${content}")
  list(APPEND bodies ${lambdas})
  set(bodies_${file} "${bodies}")
  set(value_helpers_${file} "${value_here}")
  set(feature_helpers_${file} "${feature_here}")
  if(bodies)
    list(APPEND helper_files "${file}")
  endif()
  if(file MATCHES "\\.h$")
    list(APPEND global_value_helpers ${value_here})
    list(APPEND global_feature_helpers ${feature_here})
  endif()
endforeach()
# helper_calls(<out> <calls> <names...>): the calls and calls of the names.
function(helper_calls out calls)
  set(names ${ARGN})
  list(REMOVE_DUPLICATES names)
  if(names)
    list(JOIN names "|" names)
    string(APPEND calls "|(${names})${call_arguments}")
  endif()
  set(${out} "${calls}" PARENT_SCOPE)
endfunction()
# Two rounds: a helper of a helper.
foreach(round 1 2)
  foreach(file IN LISTS helper_files)
    foreach(kind value feature)
      helper_calls(calls "${${kind}_calls}" ${global_${kind}_helpers} ${${kind}_helpers_${file}})
      set(found_here)
      foreach(one IN LISTS bodies_${file})
        if(one MATCHES "${helper_return}(${calls})[ )]*@[ \n]*}$")
          if(one MATCHES "^${lambda_head}")
            list(APPEND found_here "${CMAKE_MATCH_1}")
          elseif(one MATCHES "^${helper_type}${helper_head}")
            list(APPEND found_here "${CMAKE_MATCH_4}")
          endif()
        endif()
      endforeach()
      list(APPEND ${kind}_helpers_${file} ${found_here})
      if(file MATCHES "\\.h$")
        list(APPEND global_${kind}_helpers ${found_here})
      endif()
    endforeach()
  endforeach()
endforeach()
# The casts and the vocabulary's own calls are seen already.
foreach(kind value feature)
  list(REMOVE_DUPLICATES global_${kind}_helpers)
  list(REMOVE_ITEM global_${kind}_helpers ${helpers} GetValueEnum GetOptionValue GetOptionValueFromAttributeBytes
       GetOptionValueByIndex GetFeatureEnum GetLeafFeatureEnum)
endforeach()
if(DEFINED HELPERS_OUT)
  file(WRITE "${HELPERS_OUT}" "global value: ${global_value_helpers}\nglobal feature: ${global_feature_helpers}\n")
  foreach(file IN LISTS files)
    if(value_helpers_${file} OR feature_helpers_${file})
      file(APPEND "${HELPERS_OUT}" "${file}: value ${value_helpers_${file}} feature ${feature_helpers_${file}}\n")
    endif()
  endforeach()
endif()

# vocabulary_add_variables(<pattern variable> <name group>): the variables
# the line sets or declares (for vocabulary_uses).
macro(vocabulary_add_variables pattern group)
  string(REGEX MATCHALL "${${pattern}}" found "${line}")
  foreach(one IN LISTS found)
    string(REGEX MATCH "${${pattern}}" one "${one}")
    list(APPEND variables "${CMAKE_MATCH_${group}}")
    if(one MATCHES "GetValueEnum|tagValueEnum|GetOptionValue" OR (file_value_helpers AND one MATCHES "${value_helper_call}"))
      list(APPEND of_values 1)
    else()
      list(APPEND of_values 0)
    endif()
    math(EXPR new_variables "${new_variables} + 1")
    # A helper's call may open an initializer list: its line's own depth.
    if("${pattern}" STREQUAL "helper_variable")
      list(APPEND new_tags l)
    else()
      list(APPEND new_tags d)
    endif()
  endforeach()
endmacro()

# The uses of the helpers and parameters, a line at a time in vocabulary_uses.
# helper_copies(): a variable set from a variable of a value or a feature.
macro(helper_copies)
  if(line MATCHES "${copy_variable}")
    set(copied "${CMAKE_MATCH_1}")
    list(FIND variables "${CMAKE_MATCH_3}" index)
    list(GET of_values ${index} of_value)
    list(APPEND variables "${copied}")
    list(APPEND of_values ${of_value})
    math(EXPR new_variables "${new_variables} + 1")
    list(APPEND new_tags d)
  endif()
endmacro()
# helper_carriers(): the calls of the line with a value or a feature as an
# argument (a variable of one or a helper's call), as name|index|kind: the
# argument's index counted by the commas before it, no brackets among them;
# a generated name (DM::FEAT_SIDES) as an argument carries a feature too.
macro(helper_carriers)
  set(argument_heads)
  if(variables)
    list(APPEND argument_heads "(${variable_names})[ ]*[,)]")
  endif()
  if(file_value_helpers)
    list(APPEND argument_heads "(${file_value_names})[ ]*\\(")
  endif()
  if(file_feature_helpers)
    list(APPEND argument_heads "(${file_feature_names})[ ]*\\(")
  endif()
  if(line MATCHES "(FEAT|VAL)_")
    list(APPEND argument_heads "[A-Za-z_:]*((FEAT|VAL)_[A-Za-z0-9_]+)[ ]*[,)]")
  endif()
  foreach(head IN LISTS argument_heads)
    set(carrier_call "(^|[^A-Za-z0-9_.>])([A-Za-z_][A-Za-z0-9_]*)[ ]*\\(([^()@]*,[ ]*)?${head}")
    string(REGEX MATCHALL "${carrier_call}" found "${line}")
    foreach(one IN LISTS found)
      string(REGEX MATCH "${carrier_call}" one "${one}")
      set(callee "${CMAKE_MATCH_2}")
      set(argument "${CMAKE_MATCH_4}")
      string(REGEX MATCHALL "," commas "${CMAKE_MATCH_3}")
      list(LENGTH commas index)
      list(FIND variables "${argument}" at)
      if(at GREATER_EQUAL 0)
        list(GET of_values ${at} of_value)
      elseif(argument IN_LIST file_value_helpers OR argument MATCHES "^VAL_")
        set(of_value 1)
      else()
        set(of_value 0)
      endif()
      # Only a function the file defines has parameters to find.
      if(content MATCHES "[A-Za-z0-9_>*&][ ]+([A-Za-z_][A-Za-z0-9_]*::)*${callee}[ ]*\\([^()@]*\\)[ ]*(const[ ]*)?{")
        list(APPEND carriers_found "${callee}|${index}|${of_value}")
      endif()
    endforeach()
  endforeach()
endmacro()
# helper_parameters(): the parameters of a value or a feature of a function
# of the file whose definition opens on the line.
macro(helper_parameters)
  foreach(carrier IN LISTS carriers)
    string(REPLACE "|" ";" carrier "${carrier}")
    list(GET carrier 0 callee)
    list(GET carrier 1 index)
    list(GET carrier 2 of_value)
    if(line MATCHES "[A-Za-z0-9_>*&][ ]+([A-Za-z_][A-Za-z0-9_]*::)*${callee}[ ]*\\(([^()@]*)\\)[ ]*(const[ ]*)?{")
      string(REPLACE "," ";" parameters "${CMAKE_MATCH_2}")
      list(LENGTH parameters count)
      if(index LESS count)
        list(GET parameters ${index} parameter)
        string(STRIP "${parameter}" parameter)
        if(parameter MATCHES "^(const[ ]+)?[A-Za-z_][A-Za-z0-9_:]*[ &]+([A-Za-z_][A-Za-z0-9_]*)$")
          list(APPEND variables "${CMAKE_MATCH_2}")
          list(APPEND of_values ${of_value})
          math(EXPR new_parameters "${new_parameters} + 1")
          list(APPEND new_tags p)
        endif()
      endif()
    endif()
  endforeach()
endmacro()
# helper_comparisons(): a helper's call compared with a number.
macro(helper_comparisons)
  foreach(kind value feature)
    if(file_${kind}_helpers)
      set(helper_comparison "(^|[^A-Za-z0-9_])(${file_${kind}_names})[ ]*\\([^@]*\\)[ )]*(==|!=|>=|<=|<|>)[ ]*([0-9]+)([^A-Za-z0-9_.]|$)")
      string(REGEX MATCHALL "${helper_comparison}" found "${line}")
      foreach(one IN LISTS found)
        string(REGEX MATCH "${helper_comparison}" one "${one}")
        set(number "${CMAKE_MATCH_4}")
        if(number GREATER 1 AND ((kind STREQUAL "value" AND number GREATER_EQUAL 5000) OR (kind STREQUAL "feature" AND number LESS 5000)))
          list(APPEND literals "call ${CMAKE_MATCH_2}() ${CMAKE_MATCH_3} ${number}")
        endif()
      endforeach()
    endif()
  endforeach()
endmacro()

# helper_named_comparisons(): a number a variable the file compares with a
# generated name is equal or unequal to (a value's from 5000 on, a feature's
# below).
macro(helper_named_comparisons)
  # Equality only: a bound (iValue >= 5000, lPaper >= 10000) may be no value.
  set(named_comparison "(^|[^A-Za-z0-9_.>]|static_cast<[A-Za-z0-9_: ]*>\\([ ]*)(${named_names})[ )]*(==|!=)[ ]*([0-9]+)([^A-Za-z0-9_.]|$)")
  vocabulary_compared(named_comparison named_variables named_of_values)
endmacro()

# vocabulary_compared(<comparison> <names> <kinds>): the numbers in range the
# comparison's matches on the line compare a name of the list with (groups:
# 2 name, 3 operator, 4 number).
macro(vocabulary_compared comparison names kinds)
  string(REGEX MATCHALL "${${comparison}}" found "${line}")
  foreach(one IN LISTS found)
    string(REGEX MATCH "${${comparison}}" one "${one}")
    set(number "${CMAKE_MATCH_4}")
    set(compared "${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${number}")
    list(FIND ${names} "${CMAKE_MATCH_2}" index)
    list(GET ${kinds} ${index} of_value)
    if(number GREATER 1 AND ((of_value AND number GREATER_EQUAL 5000) OR (NOT of_value AND number LESS 5000)))
      list(APPEND literals "${compared}")
    endif()
  endforeach()
endmacro()

# vocabulary_uses(<content> <out literals> <out names> <out carriers>): the numbers and the
# names that are cases of a switch over a feature or a value in the file, and
# the numbers compared with a variable of a feature (below 5000) or a value
# (from 5000 on). A variable counts from the line that sets or declares it to
# the end of its block.
function(vocabulary_uses content out_literals out_names out_carriers)
  # Braces in texts and characters are no blocks.
  string(REGEX REPLACE "\"([^\"\\\n]|\\\\.)*\"" "\"\"" content "${content}")
  string(REGEX REPLACE "'[{}]'" "' '" content "${content}")
  # One list element a line: the text's own ';' and brackets would cut or join them.
  string(REPLACE ";" "@" content "${content}")
  string(REPLACE "[" "(" content "${content}")
  string(REPLACE "]" ")" content "${content}")
  string(REPLACE "\\" "/" content "${content}")
  # A line ending in '=' goes on with the next: const int kiType =\n Opt(...).
  string(REGEX REPLACE "([^=!<>])=[ ]*\n[ ]*" "\\1= " content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(carriers_found)
  # The variables the file compares with a generated name hold one of its
  # kind throughout the file: iValue == DM::VAL_OFF_7611 ... iValue == 7610.
  set(named_variables)
  set(named_of_values)
  foreach(kind VAL FEAT)
    set(named_comparison "(^|[^A-Za-z0-9_.>])([A-Za-z_][A-Za-z0-9_]*)[ ]*(==|!=|>=|<=|<|>)[ ]*([A-Za-z_]+::)?${kind}_[A-Za-z0-9_]")
    string(REGEX MATCHALL "${named_comparison}" found "${content}")
    foreach(one IN LISTS found)
      string(REGEX MATCH "${named_comparison}" one "${one}")
      set(name "${CMAKE_MATCH_2}")
      if(NOT name MATCHES "^(FEAT|VAL)_" AND NOT name IN_LIST named_variables)
        list(APPEND named_variables "${name}")
        if(kind STREQUAL "VAL")
          list(APPEND named_of_values 1)
        else()
          list(APPEND named_of_values 0)
        endif()
      endif()
    endforeach()
  endforeach()
  # And those it hands to a cast to a value: ValueId(DsgV(iValue)).
  list(JOIN value_casts "|" value_cast_names)
  set(cast_argument "(static_cast<[A-Za-z0-9_: ]*tagValueEnum>|(^|[^A-Za-z0-9_])(${value_cast_names}))\\([ ]*([A-Za-z_][A-Za-z0-9_]*)[ ]*\\)")
  string(REGEX MATCHALL "${cast_argument}" found "${content}")
  foreach(one IN LISTS found)
    string(REGEX MATCH "${cast_argument}" one "${one}")
    set(name "${CMAKE_MATCH_4}")
    if(NOT name MATCHES "^(FEAT|VAL)_" AND NOT name IN_LIST named_variables)
      list(APPEND named_variables "${name}")
      list(APPEND named_of_values 1)
    endif()
  endforeach()
  # Not a name the file also declares set from a plain other name
  # (const int kiValue = i): two variables of one name.
  foreach(name IN LISTS named_variables)
    if(content MATCHES "[A-Za-z0-9_>][ ]+${name}[ ]*=[ ]*[A-Za-z_][A-Za-z0-9_]*[ ]*@")
      list(FIND named_variables "${name}" index)
      list(REMOVE_AT named_variables ${index})
      list(REMOVE_AT named_of_values ${index})
    endif()
  endforeach()
  list(JOIN named_variables "|" named_names)
  set(depth 0)
  set(variables)  # the variables of a feature or a value in scope
  set(of_values)  # 1 for each of them that holds a value, 0 for a feature
  set(scopes)     # the depth each of them was set at
  set(starts)     # the depth each open switch starts at
  set(kinds)      # 1 for a switch over a feature or a value, else 0
  set(opened)     # 1 once the switch's body is open
  set(literals)
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*" "" line "${line}")
    set(new_variables 0)
    set(new_parameters 0)  # they come last, and live in the body the line opens
    set(new_tags)  # for each new variable: d depth after the line, l before, p the body
    set(line_depth ${depth})
    vocabulary_add_variables(vocabulary_variable 1)
    vocabulary_add_variables(reader_variable 1)
    vocabulary_add_variables(vocabulary_declaration 2)
    list(JOIN variables "|" variable_names)
    if(file_helpers AND line MATCHES "=")
      vocabulary_add_variables(helper_variable 1)
    endif()
    if(variables AND line MATCHES "=")
      set(copy_variable "([A-Za-z_][A-Za-z0-9_]*)[ ]*=[ ]*(static_cast<[A-Za-z0-9_: ]*>\\([ ]*)?(${variable_names})[ )]*@")
      helper_copies()
    endif()
    if(carriers AND line MATCHES "\\)[ ]*(const[ ]*)?{")
      helper_parameters()
    endif()
    list(JOIN variables "|" variable_names)
    if(line MATCHES "\\(")
      set(argument_gate "FEAT_|VAL_")
      if(variables)
        string(APPEND argument_gate "|${variable_names}")
      endif()
      if(file_helpers)
        string(APPEND argument_gate "|${file_helper_names}")
      endif()
      if(line MATCHES "${argument_gate}")
        helper_carriers()
      endif()
    endif()
    if(file_helpers AND line MATCHES "[=!<>][ ]*[0-9]")
      helper_comparisons()
    endif()
    if(named_variables AND line MATCHES "[=!<>][ ]*[0-9]")
      helper_named_comparisons()
    endif()
    # A variable of a value or a feature cast and compared:
    # static_cast<int>(eFamily) == 8434.
    if(variables AND line MATCHES "static_cast<[^>]*>\\([ ]*(${variable_names})[ ]*\\)[ ]*(==|!=|>=|<=|<|>)[ ]*[0-9]")
      set(cast_comparison "static_cast<[A-Za-z0-9_: ]*>\\([ ]*(${variable_names})[ ]*\\)[ ]*(==|!=|>=|<=|<|>)[ ]*([0-9]+)")
      string(REGEX MATCHALL "${cast_comparison}" found "${line}")
      foreach(one IN LISTS found)
        string(REGEX MATCH "${cast_comparison}" one "${one}")
        list(FIND variables "${CMAKE_MATCH_1}" index)
        list(GET of_values ${index} of_value)
        set(number "${CMAKE_MATCH_3}")
        if(number GREATER 1 AND ((of_value AND number GREATER_EQUAL 5000) OR (NOT of_value AND number LESS 5000)))
          list(APPEND literals "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${number}")
        endif()
      endforeach()
    endif()
    if(variables AND line MATCHES "[=!<>][ ]*[0-9]")
      set(comparison "(^|[^A-Za-z0-9_.>])(${variable_names})[ ]*(==|!=|>=|<=|<|>)[ ]*([0-9]+)([^A-Za-z0-9_.]|$)")
      vocabulary_compared(comparison variables of_values)
    endif()
    # A value read and compared with a number: o.GetOptionValue(kro) != 7611.
    if(line MATCHES "GetOptionValue")
      string(REGEX MATCHALL "${reader_comparison}" found "${line}")
      foreach(one IN LISTS found)
        string(REGEX MATCH "${reader_comparison}" one "${one}")
        if(CMAKE_MATCH_3 GREATER_EQUAL 5000)
          list(APPEND literals "value ${CMAKE_MATCH_2} ${CMAKE_MATCH_3}")
        endif()
      endforeach()
    endif()
    # The kind of a switch: 1 over a feature, 2 over a value, 0 over else.
    if(line MATCHES "(^|[^A-Za-z0-9_])switch[ ]*\\((.*)\\)")
      set(subject "${CMAKE_MATCH_2}")
      set(kind 0)
      if(subject MATCHES "GetValueEnum\\(\\)|${value_reader}")
        set(kind 2)
      elseif(subject MATCHES "${vocabulary_call}")
        set(kind 1)
      elseif(named_variables AND subject MATCHES "^[ ]*(static_cast<[A-Za-z0-9_: ]*>\\()?[ ]*(${named_names})[ )]*$")
        list(FIND named_variables "${CMAKE_MATCH_2}" index)
        list(GET named_of_values ${index} of_value)
        math(EXPR kind "${of_value} + 1")
      elseif(file_value_helpers AND subject MATCHES "${value_helper_call}")
        set(kind 2)
      elseif(file_feature_helpers AND subject MATCHES "${feature_helper_call}")
        set(kind 1)
      elseif(variables AND subject MATCHES "(^|[^A-Za-z0-9_])(${variable_names})([^A-Za-z0-9_]|$)")
        list(FIND variables "${CMAKE_MATCH_2}" index)
        list(GET of_values ${index} of_value)
        math(EXPR kind "${of_value} + 1")
      endif()
      list(APPEND starts ${depth})
      list(APPEND kinds ${kind})
      list(APPEND opened 0)
    endif()
    if(kinds AND line MATCHES "case[ ]")
      list(GET kinds -1 kind)
      if(kind)
        string(REGEX MATCHALL "(^|[^A-Za-z0-9_])case[ ]+${qualifier}[A-Za-z0-9_]+[ ]*:" cases "${line}")
        foreach(one IN LISTS cases)
          string(REGEX MATCH "case[ ]+${qualifier}([A-Za-z0-9_]+)" one "${one}")
          set(label "${CMAKE_MATCH_2}")
          if(label MATCHES "^[0-9]+$")
            # A feature's number is below 5000, a value's from 5000 on.
            if(label GREATER 1 AND ((kind EQUAL 1 AND label LESS 5000) OR (kind EQUAL 2 AND label GREATER_EQUAL 5000)))
              list(APPEND literals "case ${label}:")
            endif()
          else()
            list(APPEND names "${label}")
          endif()
        endforeach()
      endif()
    endif()
    string(REGEX MATCHALL "{" open_braces "${line}")
    string(REGEX MATCHALL "}" close_braces "${line}")
    list(LENGTH open_braces open_count)
    list(LENGTH close_braces close_count)
    math(EXPR depth "${depth} + ${open_count} - ${close_count}")
    # A variable lives in the block its line leaves open (a parameter's in
    # the body its line opens), until that block closes.
    foreach(tag IN LISTS new_tags)
      if(tag STREQUAL "d")
        list(APPEND scopes ${depth})
      elseif(tag STREQUAL "l")
        list(APPEND scopes ${line_depth})
      else()
        math(EXPR scope "${line_depth} + 1")
        list(APPEND scopes ${scope})
      endif()
    endforeach()
    while(scopes)
      list(GET scopes -1 scope)
      if(NOT depth LESS scope)
        break()
      endif()
      list(POP_BACK scopes)
      list(POP_BACK variables)
      list(POP_BACK of_values)
    endwhile()
    while(starts)
      list(GET starts -1 start)
      list(GET opened -1 open)
      if(depth GREATER start)
        list(POP_BACK opened)
        list(APPEND opened 1)
        break()
      elseif(open)
        list(POP_BACK starts)
        list(POP_BACK kinds)
        list(POP_BACK opened)
      else()
        break()
      endif()
    endwhile()
  endforeach()
  set(${out_literals} "${literals}" PARENT_SCOPE)
  set(${out_names} "${names}" PARENT_SCOPE)
  list(REMOVE_DUPLICATES carriers_found)
  set(${out_carriers} "${carriers_found}" PARENT_SCOPE)
endfunction()

# The files with a feature or a value and a numbered case or a comparison
# with a number in them.
set(case_files)
foreach(file IN LISTS files)
  # The helpers the file sees (see helper_find).
  set(file_value_helpers ${global_value_helpers} ${value_helpers_${file}})
  set(file_feature_helpers ${global_feature_helpers} ${feature_helpers_${file}})
  set(helper_calls)
  foreach(kind value feature)
    list(REMOVE_DUPLICATES file_${kind}_helpers)
    list(REMOVE_ITEM file_${kind}_helpers ${helpers} GetValueEnum GetOptionValue GetOptionValueFromAttributeBytes
         GetOptionValueByIndex GetFeatureEnum GetLeafFeatureEnum)
    list(JOIN file_${kind}_helpers "|" file_${kind}_names)
    set(helpers_${kind}_${file} ${file_${kind}_helpers})
    if(file_${kind}_helpers)
      list(APPEND helper_calls "(^|[^A-Za-z0-9_])(${file_${kind}_names})[ ]*\\(")
    endif()
  endforeach()
  list(JOIN helper_calls "|" helper_calls)
  if(helper_calls)
    set(helper_calls "|${helper_calls}")
  endif()
  file(STRINGS "${ROOT}/${file}" vocabulary REGEX "${vocabulary_call}|tagFeatureEnum|tagValueEnum|GetOptionValue|[=<>][ ]*([A-Za-z_]+::)?(VAL|FEAT)_${helper_calls}" LIMIT_COUNT 1)
  if(vocabulary)
    file(STRINGS "${ROOT}/${file}" numbered REGEX "case[ ]+[0-9]+[ ]*:|[=!<>][ ]*[0-9]" LIMIT_COUNT 1)
    if(numbered)
      list(APPEND case_files "${file}")
    endif()
  endif()
endforeach()

set(problems "")
set(problem_count 0)
set(held)
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" lines REGEX "${any_pattern}")
  if(path_helpers)
    file(STRINGS "${ROOT}/${file}" path_lines REGEX "${path_call}")
    list(APPEND lines ${path_lines})
  endif()
  file(STRINGS "${ROOT}/${file}" constants REGEX "${constant_definition}|${enumerator_definition}")
  set(found FALSE)
  set(case_names)
  if(constants OR file IN_LIST case_files)
    file(READ "${ROOT}/${file}" content)
  endif()
  if(file IN_LIST case_files)
    foreach(kind value feature)
      # Those the file calls: shorter expressions.
      set(file_${kind}_helpers)
      foreach(name IN LISTS helpers_${kind}_${file})
        string(FIND "${content}" "${name}" at)
        if(at GREATER_EQUAL 0)
          list(APPEND file_${kind}_helpers "${name}")
        endif()
      endforeach()
      list(JOIN file_${kind}_helpers "|" file_${kind}_names)
      set(${kind}_helper_call "(^|[^A-Za-z0-9_])(${file_${kind}_names})[ ]*\\(")
    endforeach()
    set(file_helpers ${file_value_helpers} ${file_feature_helpers})
    list(JOIN file_helpers "|" file_helper_names)
    set(helper_variable "([A-Za-z_][A-Za-z0-9_]*)[ ]*=[ ]*(static_cast<[A-Za-z0-9_: ]*>\\([ ]*)?([A-Za-z_][A-Za-z0-9_]*(::|\\.|->))*(${file_helper_names})[ ]*\\(")  # the call may go on over lines
    # Again while the parameters that carry a value or a feature grow (a
    # parameter handed on to another function), three times at most.
    set(carriers)
    foreach(run 1 2 3)
      vocabulary_uses("${content}" use_literals case_names found_carriers)
      list(APPEND found_carriers ${carriers})
      list(REMOVE_DUPLICATES found_carriers)
      list(SORT found_carriers)
      if(found_carriers STREQUAL carriers)
        break()
      endif()
      set(carriers "${found_carriers}")
    endforeach()
    list(APPEND lines ${use_literals})
  endif()
  if(constants)
    foreach(line IN LISTS constants)
      # Every declarator of the line: constexpr int kA = 46, kB = 47;
      string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ ]*=[ ]*[0-9]+[ ]*(;|,|}|$)" declarators "${line}")
      foreach(declarator IN LISTS declarators)
        string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*)[ ]*=[ ]*([0-9]+)" declarator "${declarator}")
        set(name "${CMAKE_MATCH_1}")
        set(value "${CMAKE_MATCH_2}")
        if(value MATCHES "^[01]$")
          continue()
        endif()
        list(FIND case_names "${name}" case_index)
        set(path_use FALSE)
        if(path_helpers AND content MATCHES "${path_call_head}${qualifier}${name}${path_call_tail}")
          set(path_use TRUE)
        endif()
        if(path_use OR case_index GREATER_EQUAL 0 OR content MATCHES "${feature_use}${qualifier}${name}[ ]*\\)"
           OR content MATCHES "${vocabulary_call}[ )]*[!=]=[ ]*${qualifier}${name}([^A-Za-z0-9_]|$)"
           OR content MATCHES "(^|[^A-Za-z0-9_])${name}[ ]*[!=]=[ ]*[^;=]*${vocabulary_call}")
          list(APPEND lines "@constant ${name} = ${value}")
        endif()
      endforeach()
    endforeach()
  endif()
  foreach(line IN LISTS lines)
    # The model's enumerations of changes and the like share the FEAT_ prefix.
    string(REGEX REPLACE "FEAT_CHANGE_[A-Za-z0-9_]+[ ]*=" "" line "${line}")
    set(literal "")
    foreach(pattern IN LISTS patterns)
      string(REGEX MATCHALL "${pattern}" matches "${line}")
      foreach(match IN LISTS matches)
        string(REGEX MATCH "([0-9]+)[ )}:]*$" tail "${match}")
        if(NOT CMAKE_MATCH_1 MATCHES "^[01]$")
          string(REGEX REPLACE "^[^A-Za-z0-9_]" "" literal "${match}")
          string(STRIP "${literal}" literal)
          break()
        endif()
      endforeach()
      if(NOT literal STREQUAL "")
        break()
      endif()
    endforeach()
    if(literal STREQUAL "")
      continue()
    endif()
    set(found TRUE)
    list(FIND allowed "${file}" listed)
    if(listed LESS 0)
      string(APPEND problems "  ${file}: ${literal}\n")
      math(EXPR problem_count "${problem_count} + 1")
    endif()
  endforeach()
  if(found)
    list(APPEND held "${file}")
  endif()
endforeach()

foreach(file IN LISTS allowed)
  list(FIND held "${file}" index)
  if(index LESS 0)
    string(APPEND problems "  ${file}: listed in the allow-list, holds no number: remove it from the list\n")
    math(EXPR problem_count "${problem_count} + 1")
  endif()
endforeach()

if(problem_count GREATER 0)
  message(FATAL_ERROR "Feature or value numbers written as literals (use the names of "
    "DataModelVocabulary.h):\n${problems}")
endif()
list(LENGTH held held_count)
list(LENGTH files file_count)
message(STATUS "${file_count} files, ${held_count} of them allowed to hold numbers")
