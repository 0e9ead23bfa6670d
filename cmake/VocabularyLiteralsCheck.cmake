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
set(int_parameter_declaration "(const[ ]+)?(int|int16_t|int32_t|int64_t|long|short|unsigned|unsigned int|uint16_t|uint32_t|size_t|INT|UINT|LONG|ULONG|SHORT|WORD|DWORD)[ ]+[A-Za-z_][A-Za-z0-9_]*")
set(helper_definition "${vocabulary_type}[ ]+([A-Za-z_][A-Za-z0-9_]*)[ ]*${int_parameter}")

# The cast helpers, wherever they are defined.
set(helpers FeatureId ValueId SettingIdentifier AttributeBytesFeatureId tagFeatureEnum tagValueEnum)
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" lines REGEX "${helper_definition}")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "${helper_definition}" definitions "${line}")
    foreach(definition IN LISTS definitions)
      string(REGEX MATCH "${helper_definition}" definition "${definition}")
      list(APPEND helpers "${CMAKE_MATCH_2}")
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES helpers)
list(JOIN helpers "|" helper_names)

# Forwarders: a function handing an integer parameter to a cast or a helper
# (or to another forwarder of its file); a number or a constant in that place
# of its calls in the same file is a feature or a value:
#   bool GfCapsSupport(ICapabilitiesIntegrator& ro, int i) { return ro.IsSupported(GfAt(i), true); }
#   void BtnSetBool(Services& ro, int iFeature, bool f) {
#     ro.GetBooleanFeature(BtnFeature(iFeature)).SetValue(f);
#   }
# A body of one line is read up to its first ';' (file(STRINGS) cuts there),
# a longer one up to the line that closes it at the head's indentation.
set(forwarder_line "^[ ]*[A-Za-z_][A-Za-z0-9_:<>*& ]*[ *&:]([A-Za-z_][A-Za-z0-9_]*)[ ]*\\(([^()]*)\\)[ ]*(const[ ]*)?{.*}[ ]*$")
set(forwarder_head "^[ ]*[A-Za-z_][A-Za-z0-9_:<>*& ]*[ *&:]([A-Za-z_][A-Za-z0-9_]*)[ ]*\\(([^()]*)\\)[ ]*(const[ ]*)?{(.*)$")
set(forwarder_open "^([ ]*)[A-Za-z_][A-Za-z0-9_:<>*& ]*[ *&:]([A-Za-z_][A-Za-z0-9_]*)[ ]*\\(([^()]*[(, ])?${int_parameter_declaration}[ ]*[,)][^()]*\\)[ ]*(const[ ]*)?(override[ ]*)?{[ ]*$")
set(forwarder_argument "[ ]*([^,()]|\\([^()]*\\))*,")
set(forwarder_files)

# vocabulary_forwarder(): adds to 'heads' the call heads up to each integer
# parameter (of forwarder_parameters) that forwarder_body hands to a cast, a
# helper or one of 'forwarders', and forwarder_name to 'forwarders'.
macro(vocabulary_forwarder)
  string(REPLACE "," ";" forwarder_parameters "${forwarder_parameters}")
  set(head "(^|[^A-Za-z0-9_.>])${forwarder_name}\\(")
  list(JOIN forwarders "|" forwarder_names)
  if(forwarder_names)
    set(forwarder_names "|${forwarder_names}")
  endif()
  foreach(parameter IN LISTS forwarder_parameters)
    string(STRIP "${parameter}" parameter)
    if(parameter MATCHES "^${int_parameter_declaration}$")
      string(REGEX REPLACE ".*[ ]" "" parameter_name "${parameter}")
      if(forwarder_body MATCHES "(^|[^A-Za-z0-9_])(${helper_names}${forwarder_names}|static_cast<[A-Za-z0-9_: ]*(tagFeatureEnum|tagValueEnum)>)\\(([^()]*[ ,(])?${parameter_name}[ ]*[,)]")
        list(APPEND heads "${head}[ ]*")
        list(APPEND forwarders "${forwarder_name}")
      endif()
    endif()
    string(APPEND head "${forwarder_argument}")
  endforeach()
endmacro()

foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" lines REGEX "${forwarder_line}")
  file(STRINGS "${ROOT}/${file}" opens REGEX "${forwarder_open}")
  if(NOT lines AND NOT opens)
    continue()
  endif()
  if(opens)
    file(READ "${ROOT}/${file}" forwarder_content)
  endif()
  set(forwarders)
  # Twice: a forwarder may hand its parameter to one defined after it.
  foreach(round 1 2)
    set(heads)
    foreach(line IN LISTS lines)
      if(line MATCHES "${forwarder_head}")
        set(forwarder_name "${CMAKE_MATCH_1}")
        set(forwarder_parameters "${CMAKE_MATCH_2}")
        set(forwarder_body "${CMAKE_MATCH_4}")
        vocabulary_forwarder()
      endif()
    endforeach()
    foreach(line IN LISTS opens)
      if(NOT line MATCHES "${forwarder_open}")
        continue()
      endif()
      set(indent "${CMAKE_MATCH_1}")
      set(forwarder_name "${CMAKE_MATCH_2}")
      string(REGEX REPLACE "^[^(]*\\(" "" forwarder_parameters "${line}")
      string(REGEX REPLACE "\\)[^)]*$" "" forwarder_parameters "${forwarder_parameters}")
      string(FIND "${forwarder_content}" "${line}\n" at)
      if(at LESS 0)
        continue()
      endif()
      # The body after the head: the head names the parameters itself.
      string(LENGTH "${line}" length)
      math(EXPR at "${at} + ${length}")
      string(SUBSTRING "${forwarder_content}" ${at} -1 forwarder_body)
      string(FIND "${forwarder_body}" "\n${indent}}" close)
      if(close GREATER 0)
        string(SUBSTRING "${forwarder_body}" 0 ${close} forwarder_body)
      endif()
      vocabulary_forwarder()
    endforeach()
  endforeach()
  if(heads)
    list(REMOVE_DUPLICATES heads)
    list(APPEND forwarder_files "${file}")
    set("forwarder_heads_${file}" "${heads}")
  endif()
endforeach()

# The path helpers, from features to a setting (or a list of features) after
# a context at most: SettingIdentifier NfPath(int a, int b),
# Top(std::initializer_list<int> il), FeatureIdList ZList(std::initializer_list<int> il),
# Under(const ListOfFeaturesRef& kro, std::initializer_list<int> il).
set(path_definition "(SettingIdentifier|ListOfFeaturesRef|FeatureIdList)[ ]+([A-Za-z_][A-Za-z0-9_]*)[ ]*\\(([^()]*)\\)")
set(feature_parameter "^(const[ ]+)?(int|int32_t|LONG|std::initializer_list<int>|std::initializer_list<int32_t>)[ &]+[A-Za-z_][A-Za-z0-9_]*$")
set(context_parameter "^(const[ ]+)?(SettingIdentifier|ListOfFeaturesRef)[ &]+[A-Za-z_][A-Za-z0-9_]*$")
# The path helpers with an index first, after a context at most:
# inTray(unsigned uiTray, std::initializer_list<int> il),
# ScItem(const SettingIdentifier& kro, unsigned int uiItem, int i). The
# index (an unsigned parameter) is no feature: its argument is skipped.
set(index_parameter "^(const[ ]+)?(unsigned|unsigned int|uint32_t|size_t|UINT|ULONG|DWORD)[ ]+[A-Za-z_][A-Za-z0-9_]*$")
set(index_path_helpers)          # with the index first
set(context_index_path_helpers)  # with a context, then the index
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
      # One with an index first (see index_parameter).
      list(TRANSFORM parameters STRIP)
      set(context FALSE)
      list(LENGTH parameters count)
      if(count GREATER 1)
        list(GET parameters 0 parameter)
        if(parameter MATCHES "${context_parameter}")
          set(context TRUE)
          list(POP_FRONT parameters)
        endif()
      endif()
      list(POP_FRONT parameters index)
      if(NOT index MATCHES "${index_parameter}" OR NOT parameters)
        continue()
      endif()
      set(features TRUE)
      foreach(parameter IN LISTS parameters)
        if(NOT parameter MATCHES "${feature_parameter}")
          set(features FALSE)
        endif()
      endforeach()
      if(features AND context)
        list(APPEND context_index_path_helpers "${name}")
      elseif(features)
        list(APPEND index_path_helpers "${name}")
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES path_helpers)
list(JOIN path_helpers "|" path_names)
# A call of one (not another object's member of that name) with the number
# or the name as an argument of its own; other arguments may call a function
# (Under(po->GetFeatures(), {255})).
set(call_argument "([^()]|\\([^()]*\\))")
set(path_call_head "(^|[^A-Za-z0-9_.>])(${path_names})\\((${call_argument}*[{, ])?")
set(path_call_tail "[ ]*([,}]${call_argument}*)?\\)")

# The heads of their calls, past the skipped arguments (see path_call_head).
set(index_call_heads)
if(index_path_helpers)
  list(REMOVE_DUPLICATES index_path_helpers)
  list(JOIN index_path_helpers "|" names)
  list(APPEND index_call_heads "(^|[^A-Za-z0-9_.>])(${names})\\(([^,()]|\\([^()]*\\))*,(${call_argument}*[{, ])?")
endif()
if(context_index_path_helpers)
  list(REMOVE_DUPLICATES context_index_path_helpers)
  list(JOIN context_index_path_helpers "|" names)
  list(APPEND index_call_heads "(^|[^A-Za-z0-9_.>])(${names})\\(([^,()]|\\([^()]*\\))*,[^,()]*,(${call_argument}*[{, ])?")
endif()
set(index_calls)
foreach(head IN LISTS index_call_heads)
  list(APPEND index_calls "${head}([2-9]|[1-9][0-9]+)${path_call_tail}")
endforeach()

set(patterns
  "^@constant [A-Za-z_][A-Za-z0-9_]* = [0-9]+$"
  "^case [0-9]+:$"
  "^[A-Za-z_][A-Za-z0-9_]* [=!<>]+ [0-9]+$"
  "^value [!=]= [0-9]+$"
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
list(APPEND patterns ${index_calls})
list(APPEND patterns "^@forwarded .*")

# A constant of an integer type set to a number, on a line of its own.
# Any of its declarators: constexpr int kA = DM::FEAT_SIDES, kB = 47;
set(constant_definition "(constexpr|const)[ ]+(int|int32_t|int64_t|long|LONG|ULONG|DWORD|unsigned|unsigned int|uint32_t|size_t)[ ]+([^;]*[ ,])?([A-Za-z_][A-Za-z0-9_]*)[ ]*=[ ]*([0-9]+)[ ]*(;|,|$)")
# An enumerator or a line of them: enum : int32_t { kSides = 46, kTrays = 192 };
set(enumerator_definition "^[ ]*(enum[^{]*{)?([ ]*[A-Za-z_][A-Za-z0-9_]*[ ]*=[^,;{}]*,)*[ ]*[A-Za-z_][A-Za-z0-9_]*[ ]*=[ ]*[0-9]+[ ]*(,|}|$)")
# A line of declarators ending a declaration begun above (see constants).
set(continued_declarators "^[ ]*([A-Za-z_][A-Za-z0-9_]*[ ]*=[^,;{}()]*,[ ]*)*[A-Za-z_][A-Za-z0-9_]*[ ]*=[ ]*[0-9]+[ ]*[,;]?[ ]*(//.*)?$")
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

# vocabulary_add_variables(<pattern variable> <name group>): the variables
# the line sets or declares (for vocabulary_uses).
macro(vocabulary_add_variables pattern group)
  string(REGEX MATCHALL "${${pattern}}" found "${line}")
  foreach(one IN LISTS found)
    string(REGEX MATCH "${${pattern}}" one "${one}")
    list(APPEND variables "${CMAKE_MATCH_${group}}")
    if(one MATCHES "GetValueEnum|tagValueEnum|GetOptionValue")
      list(APPEND of_values 1)
    else()
      list(APPEND of_values 0)
    endif()
    math(EXPR new_variables "${new_variables} + 1")
  endforeach()
endmacro()

# The members of a feature or a value a header declares (a class's
# DataModelIds::tagValueEnum m_eColorAdjustmentSet): variables of every file.
set(member_declaration "(tagFeatureEnum|tagValueEnum)[ ]+(m_[A-Za-z0-9_]+)[ ]*(;|=|{|$)")
set(variables)
set(of_values)
set(new_variables 0)
foreach(file IN LISTS files)
  if(file MATCHES "\\.h$")
    file(STRINGS "${ROOT}/${file}" lines REGEX "${member_declaration}")
    foreach(line IN LISTS lines)
      vocabulary_add_variables(member_declaration 2)
    endforeach()
  endif()
endforeach()
set(member_variables ${variables})
set(member_of_values ${of_values})
set(member_pattern "")
if(member_variables)
  list(JOIN member_variables "|" member_pattern)
  set(member_pattern "|(^|[^A-Za-z0-9_])(${member_pattern})([^A-Za-z0-9_]|$)")
endif()

# vocabulary_uses(<content> <out literals> <out names>): the numbers and the
# names that are cases of a switch over a feature or a value in the file, and
# the numbers compared with a variable of a feature (below 5000) or a value
# (from 5000 on). A variable counts from the line that sets or declares it to
# the end of its block.
function(vocabulary_uses content out_literals out_names)
  # Braces in texts and characters are no blocks.
  string(REGEX REPLACE "\"([^\"\\\n]|\\\\.)*\"" "\"\"" content "${content}")
  string(REGEX REPLACE "'[{}]'" "' '" content "${content}")
  # One list element a line: the text's own ';' and brackets would cut or join them.
  string(REPLACE ";" "@" content "${content}")
  string(REPLACE "[" "(" content "${content}")
  string(REPLACE "]" ")" content "${content}")
  string(REPLACE "\\" "/" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(depth 0)
  set(variables)  # the variables of a feature or a value in scope
  set(of_values)  # 1 for each of them that holds a value, 0 for a feature
  set(scopes)     # the depth each of them was set at
  # The headers' members, in scope throughout.
  set(variables ${member_variables})
  set(of_values ${member_of_values})
  foreach(member IN LISTS member_variables)
    list(APPEND scopes 0)
  endforeach()
  set(starts)     # the depth each open switch starts at
  set(kinds)      # 1 for a switch over a feature or a value, else 0
  set(opened)     # 1 once the switch's body is open
  set(literals)
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "//.*" "" line "${line}")
    set(new_variables 0)
    vocabulary_add_variables(vocabulary_variable 1)
    vocabulary_add_variables(reader_variable 1)
    vocabulary_add_variables(vocabulary_declaration 2)
    list(JOIN variables "|" variable_names)
    if(variables AND line MATCHES "[=!<>][ ]*[0-9]")
      set(comparison "(^|[^A-Za-z0-9_.>])(${variable_names})[ ]*(==|!=|>=|<=|<|>)[ ]*([0-9]+)([^A-Za-z0-9_.]|$)")
      string(REGEX MATCHALL "${comparison}" found "${line}")
      foreach(one IN LISTS found)
        string(REGEX MATCH "${comparison}" one "${one}")
        set(number "${CMAKE_MATCH_4}")
        set(compared "${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${number}")
        list(FIND variables "${CMAKE_MATCH_2}" index)
        list(GET of_values ${index} of_value)
        if(number GREATER 1 AND ((of_value AND number GREATER_EQUAL 5000) OR (NOT of_value AND number LESS 5000)))
          list(APPEND literals "${compared}")
        endif()
      endforeach()
    endif()
    # A name compared with such a variable, either way round (kiLeaf ==
    # kiTrayFeed): counted like a case's name (a local constant's use).
    if(variables AND line MATCHES "[=!]=")
      # The name's group: 4 after the variable, 3 before it.
      set(named_groups 4 3)
      set(named_comparisons
        "(^|[^A-Za-z0-9_.>])(${variable_names})[ ]*[!=]=[ ]*${qualifier}([A-Za-z_][A-Za-z0-9_]*)([^A-Za-z0-9_.(]|$)"
        "(^|[^A-Za-z0-9_.>])${qualifier}([A-Za-z_][A-Za-z0-9_]*)[ ]*[!=]=[ ]*(${variable_names})([^A-Za-z0-9_.(]|$)")
      foreach(side IN ZIP_LISTS named_comparisons named_groups)
        string(REGEX MATCHALL "${side_0}" found "${line}")
        foreach(one IN LISTS found)
          string(REGEX MATCH "${side_0}" one "${one}")
          list(APPEND names "${CMAKE_MATCH_${side_1}}")
        endforeach()
      endforeach()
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
    while(new_variables GREATER 0)
      list(APPEND scopes ${depth})
      math(EXPR new_variables "${new_variables} - 1")
    endwhile()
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
endfunction()

# The files with a feature or a value and a numbered case or a comparison
# with a number in them.
set(case_files)
foreach(file IN LISTS files)
  file(STRINGS "${ROOT}/${file}" vocabulary REGEX "${vocabulary_call}|tagFeatureEnum|tagValueEnum|GetOptionValue${member_pattern}" LIMIT_COUNT 1)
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
  foreach(index_call IN LISTS index_calls)
    file(STRINGS "${ROOT}/${file}" path_lines REGEX "${index_call}")
    list(APPEND lines ${path_lines})
  endforeach()
  set(forwarder_heads)
  if(file IN_LIST forwarder_files)
    set(forwarder_heads "${forwarder_heads_${file}}")
  endif()
  foreach(head IN LISTS forwarder_heads)
    set(forwarded "${head}([2-9]|[1-9][0-9]+)[ ]*[,)]")
    file(STRINGS "${ROOT}/${file}" forwarded_lines REGEX "${forwarded}")
    foreach(line IN LISTS forwarded_lines)
      string(REGEX REPLACE "//.*" "" line "${line}")
      string(REGEX MATCHALL "${forwarded}" calls "${line}")
      foreach(call IN LISTS calls)
        string(REGEX REPLACE "^[^A-Za-z_]" "" call "${call}")
        list(APPEND lines "@forwarded ${call}")
      endforeach()
    endforeach()
  endforeach()
  file(STRINGS "${ROOT}/${file}" constants REGEX "${constant_definition}|${enumerator_definition}")
  # A declaration's later declarators on lines of their own:
  #   constexpr int kiAlerts = DM::FEAT_ALERT_STATUS_COL,
  #                 kiBrief = DM::FEAT_ALERT_TEXT_BRIEF, kiUri = 884;
  file(STRINGS "${ROOT}/${file}" continued REGEX "${continued_declarators}")
  if(continued)
    list(APPEND constants ${continued})
    list(REMOVE_DUPLICATES constants)
  endif()
  set(found FALSE)
  set(case_names)
  if(constants OR file IN_LIST case_files)
    file(READ "${ROOT}/${file}" content)
  endif()
  if(file IN_LIST case_files)
    vocabulary_uses("${content}" use_literals case_names)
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
        foreach(head IN LISTS index_call_heads)
          if(content MATCHES "${head}${qualifier}${name}${path_call_tail}")
            set(path_use TRUE)
          endif()
        endforeach()
        foreach(head IN LISTS forwarder_heads)
          if(content MATCHES "${head}${qualifier}${name}[ ]*[,)]")
            set(path_use TRUE)
          endif()
        endforeach()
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
