# The vocabulary generator's naming rule and the literal check, run on small
# tables and trees of their own under WORK.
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

# ---- The literal check ----
# check(<name> <expect pass: TRUE/FALSE> <expected text> <allow-list> <file>=<content> ...)
# ('@' in a content is written as ';')
function(check name pass expected allow)
  set(root "${WORK}/tree-${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(spec IN LISTS ARGN)
    string(FIND "${spec}" "=" eq)
    string(SUBSTRING "${spec}" 0 ${eq} path)
    math(EXPR eq "${eq} + 1")
    string(SUBSTRING "${spec}" ${eq} -1 content)
    string(REPLACE "@" ";" content "${content}")  # '@' is ';': a list takes no ';'
    file(WRITE "${root}/${path}" "${content}\n")
  endforeach()
  file(WRITE "${root}/allow" "# the files not yet converted\n${allow}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DALLOW=${root}/allow
                    -P ${CMAKE_DIR}/VocabularyLiteralsCheck.cmake
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE error)
  string(FIND "${error}" "${expected}" at)
  if(pass)
    set(ok FALSE)
    if(status EQUAL 0)
      set(ok TRUE)
    endif()
  else()
    set(ok FALSE)
    if(NOT status EQUAL 0 AND at GREATER_EQUAL 0)
      set(ok TRUE)
    endif()
  endif()
  if(NOT ok)
    message(SEND_ERROR "literal check '${name}': status ${status}, expected ${pass} '${expected}':\n${error}")
    set(failures_here 1 PARENT_SCOPE)
  endif()
endfunction()

set(named "a/Named.cpp=int f() { return Get(DM::FEAT_SIDES) + Get(DM::VAL_OFF_7611) }")
set(helper "a/Helper.h=constexpr DM::tagFeatureEnum LoF(int32_t n) { return static_cast<DM::tagFeatureEnum>(n) }")
set(failures_here 0)
check(clean TRUE "" "" "${named}" "${helper}" "a/Index.cpp=int g() { return LoF(0) + LoF(1) + Pick(46) }")
check(cast FALSE "a/Cast.cpp: static_cast<DM::tagFeatureEnum>(46)" ""
      "${named}" "a/Cast.cpp=auto e = static_cast<DM::tagFeatureEnum>(46)")
check(value_cast FALSE "a/Cast.cpp: static_cast<DataModelIds::tagValueEnum>( 5421 )" ""
      "a/Cast.cpp=auto v = static_cast<DataModelIds::tagValueEnum>( 5421 )")
check(helper_call FALSE "b/User.cpp: LoF(46)" "" "${helper}" "b/User.cpp=int h() { return Get(LoF(46)) }")
# A helper taking the platform's integer types is a helper as well.
check(platform_helper FALSE "b/Rot.cpp: RotV(5110)" ""
      "b/Rot.cpp=DM::tagValueEnum RotV(LONG l) { return static_cast<DM::tagValueEnum>(l) }\nauto e = RotV(5110)")
# A value compared with a number, as it is or cast to an integer.
check(value_compare FALSE "g/Cmp.cpp: GetValueEnum()) != 7280" ""
      "g/Cmp.cpp=bool f(const ValueId& o) { return static_cast<int>(o.GetValueEnum()) != 7280 }")
check(value_compare_plain FALSE "g/Cmp.cpp: GetValueEnum() == 7241" ""
      "g/Cmp.cpp=bool f(const ValueId& o) { return o.GetValueEnum() == 7241 }")
check(value_compare_named TRUE "" "" "g/Cmp.cpp=bool f(const ValueId& o) { return o.GetValueEnum() == DM::VAL_2_UP }")
check(feature_id FALSE "b/Id.inc: FeatureId(46)" "" "b/Id.inc=  {FeatureId(46), 2},")
check(constant FALSE "c/Ids.h: FEAT_SIDES = 46" "" "c/Ids.h=enum { FEAT_SIDES = 46 }")
check(allowed TRUE "" "c/Ids.h" "${named}" "c/Ids.h=enum { FEAT_SIDES = 46 }")
check(stale FALSE "a/Named.cpp: listed in the allow-list, holds no number" "a/Named.cpp" "${named}")
check(tests_aside TRUE "" "" "a/tests/T.cpp=auto e = static_cast<DM::tagFeatureEnum>(46)"
      "testsupport/S.h=auto e = static_cast<DM::tagFeatureEnum>(46)")
check(change_enum TRUE "" "" "d/Ids.h=enum C { FEAT_CHANGE_ANY = 22001 }")
check(functional_cast FALSE "e/Cast.cpp: tagFeatureEnum(1026)" "" "e/Cast.cpp=auto e = DM::tagFeatureEnum(1026)")
check(attribute_id FALSE "e/Id.cpp: AttributeBytesFeatureId(155)" "" "e/Id.cpp=auto o = AttributeBytesFeatureId(155)")
# A number under a local name, handed to a cast or a helper in its file.
check(local_constant FALSE "f/Xps.cpp: constant klMediaCol = 210" ""
      "f/Xps.cpp=constexpr LONG klMediaCol = 210\nauto o = AttributeBytesFeatureId(klMediaCol)")
check(local_declarators FALSE "f/Bg.cpp: constant kiType = 2403" "" "${helper}"
      "f/Bg.cpp=constexpr int kiForms = 206, kiType = 2403, kiRows = 3\nauto e = LoF( kiType )")
check(local_after_name FALSE "f/Named.cpp: constant kiType = 2403" "" "${helper}"
      "f/Named.cpp=constexpr int kiForms = DM::FEAT_SIDES, kiType = 2403\nauto e = LoF(kiType)")
check(local_cast FALSE "f/Ui.cpp: constant kPrinterName = 255" ""
      "f/Ui.cpp=constexpr int32_t kPrinterName = 255\nauto e = static_cast<DataModelIds::tagFeatureEnum>(kPrinterName)")
check(local_other TRUE "" "" "${helper}" "f/Rows.cpp=constexpr int kiRows = 210\nconstexpr int kiOne = 1\nauto e = Pick(kiRows) + LoF(kiOne)")
# Numbered cases of a switch over a feature or a value: over the call, over
# a variable set from it (cast at most) or declared of the enumeration, and a
# local constant cased there or compared with the call.
check(case_call FALSE "h/Sw.cpp: case 46:" ""
      "h/Sw.cpp=int f(const SettingIdentifier& o) {\n  switch (static_cast<int>(o.GetLeafFeatureEnum())) {\n    case 46:\n      return 1@\n    default:\n      return 0@\n  }\n}")
check(case_variable FALSE "h/Sw.cpp: case 7241:" ""
      "h/Sw.cpp=int f(const OptionFeature& o) {\n  const int kiValue = static_cast<int>(o.GetValue().GetValueEnum())@\n  switch (kiValue)\n  {\n    case DM::VAL_1_UP: return 1@\n    case 7241: return 2@\n  }\n  return 0@\n}")
check(case_parameter FALSE "h/Sw.cpp: case 2403:" ""
      "h/Sw.cpp=int f(DM::tagFeatureEnum eFeature) {\n  switch (eFeature) {\n    case DM::FEAT_SIDES: case 2403: return 1@\n  }\n  return 0@\n}")
check(case_constant FALSE "h/Sw.cpp: constant kiTrays = 192" ""
      "h/Sw.cpp=constexpr int kiTrays = 192@\nint f(const SettingIdentifier& o) {\n  switch (o.GetLeafFeatureEnum()) {\n    case kiTrays: return 1@\n  }\n  return 0@\n}")
check(compared_constant FALSE "h/Cmp.cpp: constant kiNUp = 7241" ""
      "h/Cmp.cpp=constexpr int kiNUp = 7241@\nbool f(const ValueId& o) { return o.GetValueEnum() == kiNUp@ }")
check(object_from_number FALSE "h/Obj.cpp: FeatureId oSides(46)" "" "h/Obj.cpp=const FeatureId oSides(46)@")
# Named cases pass; so do numbered cases of other switches, also after a
# switch over a feature has closed and where a variable's block has ended.
check(case_named TRUE "" ""
      "h/Sw.cpp=int f(const SettingIdentifier& o) {\n  switch (o.GetLeafFeatureEnum()) {\n    case DM::FEAT_SIDES: {\n      return 1@\n    }\n  }\n  return 0@\n}\nint g(int iKind) {\n  switch (iKind) {\n    case 46: return 2@\n  }\n  return 0@\n}")
check(case_other TRUE "" ""
      "h/Sw.cpp=int f(const OptionFeature& o, int iCode) {\n  if (iCode > 2) {\n    const int kiValue = o.GetValue().GetValueEnum()@\n    if (kiValue == DM::VAL_OFF_7611) return 1@\n  }\n  const int kiValue = iCode@\n  switch (kiValue) {\n    case 2: return \"{\"[0]@\n    case 5: return '}'@\n  }\n  const int kiCode = timeStampCode(o.GetValue().GetValueEnum())@\n  switch (kiCode) {\n    case 6: return 3@\n  }\n  return 0@\n}")
# Numbers handed to a path helper, a function to a setting from feature
# numbers (after a context at most); its named form, another object's member
# of the name and a function of other parameters pass.
set(paths "p/Paths.h=SettingIdentifier NfPath(int a, int b)@\nSettingIdentifier Top(std::initializer_list<int> il)@\nSettingIdentifier Under(const ListOfFeaturesRef& kro, const std::initializer_list<int32_t>& il)@\nSettingIdentifier ItemPath(unsigned int ui, const char16_t* p)@")
check(path_numbers FALSE "p/Use.cpp: NfPath(DM::FEAT_FINISHINGS_COL, 984)" "" "${paths}"
      "p/Use.cpp=auto o = NfPath(DM::FEAT_FINISHINGS_COL, 984)@")
check(path_list FALSE "p/Use.cpp: Top({209, DM::FEAT_SIDES})" "" "${paths}" "p/Use.cpp=auto o = Top({209, DM::FEAT_SIDES})@")
check(path_context FALSE "p/Use.cpp: Under(koContext, {DM::FEAT_MEDIA_COL, 174})" "" "${paths}"
      "p/Use.cpp=auto o = Under(koContext, {DM::FEAT_MEDIA_COL, 174})@")
check(path_constant FALSE "p/Use.cpp: constant kiTrays = 192" "" "${paths}"
      "p/Use.cpp=constexpr int kiTrays = 192@\nauto o = Top({kiTrays, DM::FEAT_INPUT_TRAY})@")
check(path_named TRUE "" "" "${paths}"
      "p/Use.cpp=auto o = Top({DM::FEAT_MEDIA_COL, DM::FEAT_SIDES}) + NfPath(kiA, kiB) + Under(koContext, {1})@\nauto p = oPlot.Top(46) + ItemPath(2, u\"x\")@\nconstexpr int kiRows = 3@\nauto q = Grid(kiRows)@")
# Numbers compared with a variable of a feature or a value; a feature's
# variable compared with a value's number (and the reverse), a named form and
# a variable whose block has ended pass.
check(compared_feature FALSE "q/Cmp.cpp: kiLeaf >= 105" ""
      "q/Cmp.cpp=bool f(const SettingIdentifier& kro) {\n  const int kiLeaf = static_cast<int>(kro.GetLeafFeatureEnum())@\n  return kiLeaf >= 105 && kiLeaf <= DM::FEAT_COLOR_HSV_VALUE@\n}")
check(compared_value FALSE "q/Cmp.cpp: eValue != 7363" ""
      "q/Cmp.cpp=bool f(DM::tagValueEnum eValue) { return eValue != 7363@ }")
check(compared_other TRUE "" ""
      "q/Cmp.cpp=bool f(const OptionFeature& o, int i) {\n  {\n    const int kiValue = o.GetValue().GetValueEnum()@\n    if (kiValue == DM::VAL_PDL_PS || kiValue < 3) return true@\n  }\n  const int kiValue = i@\n  return kiValue == 7363@\n}")
# An enumerator, and a constant named under its namespace.
check(enumerator FALSE "r/Enum.cpp: constant kFeatTrays = 192" "" "${helper}"
      "r/Enum.cpp=enum : int32_t {\n  kFeatSides = DM::FEAT_SIDES,\n  kFeatTrays = 192,\n  kRows = 3,\n}@\nauto e = LoF(kFeatTrays) + LoF(kFeatSides) + Pick(kRows)@")
check(enumerator_line FALSE "r/Enum.cpp: constant kValOff = 7611" ""
      "r/Enum.cpp=enum : int32_t { kValOn = DM::VAL_ON_7610, kValOff = 7611 }@\nbool f(const ValueId& o) { return o.GetValueEnum() == kValOff@ }")
check(qualified_constant FALSE "r/Wp.cpp: constant kJobOrientation = 3" "" "${helper}"
      "r/Wp.cpp=namespace wp { constexpr int kJobOrientation = 3@ }\nauto e = LoF(wp::kJobOrientation)@")
# A value read from attribute bytes or a DEVMODE: compared, switched on or
# kept in a variable. Numbers outside a switch's range (a value's from 5000
# on, a feature's below) pass.
check(reader_compare FALSE "s/Rd.cpp: value != 5421" ""
      "s/Rd.cpp=bool f(XDevmode& ro) { return ro.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_SIDES)) != 5421@ }")
check(reader_case FALSE "s/Rd.cpp: case 5470:" ""
      "s/Rd.cpp=int f(XDevmode& ro) {\n  switch (ro.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_PRINT_QUALITY_LEVEL))) {\n    case 5470: return 1@\n  }\n  return 0@\n}")
check(reader_variable FALSE "s/Rd.cpp: lFeed == 5440" ""
      "s/Rd.cpp=bool f(const AttributeBytesIndexedList& o) {\n  const LONG lFeed = o.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_FEED_ORIENTATION))@\n  return lFeed == 5440@\n}")
check(reader_other TRUE "" ""
      "s/Rd.cpp=int f(XDevmode& ro, const SettingIdentifier& kro) {\n  if (ro.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_SIDES)) == DM::VAL_TWO_SIDED_LONG_EDGE) return 1@\n  switch (ro.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_COPIES))) {\n    case 3: return 3@\n  }\n  switch (kro.GetLeafFeatureEnum()) {\n    case 5421: return 4@\n  }\n  return 0@\n}")
# Path helpers with an index first (after a context at most): the numbers
# after the index are features; the index itself and other parameters pass.
set(index_paths "t/Paths.h=SettingIdentifier inTray(unsigned uiTray, std::initializer_list<int> il)@\nSettingIdentifier ScItem(const SettingIdentifier& kro, unsigned int uiItem, int i)@\nListOfFeaturesRef Entry(unsigned int uiIndex)@")
check(index_path_list FALSE "t/Use.cpp: inTray(ui, {477, DM::FEAT_MEDIA_COL, 168})" "" "${index_paths}"
      "t/Use.cpp=auto o = inTray(ui, {477, DM::FEAT_MEDIA_COL, 168})@")
check(index_path_context FALSE "t/Use.cpp: ScItem(koContext, 4u, 174)" "" "${index_paths}"
      "t/Use.cpp=auto o = ScItem(koContext, 4u, 174)@")
check(index_path_constant FALSE "t/Use.cpp: constant kiName = 174" "" "${index_paths}"
      "t/Use.cpp=constexpr int kiName = 174@\nauto o = ScItem(koContext, 0u, kiName)@")
check(index_path_named TRUE "" "" "${index_paths}"
      "t/Use.cpp=auto o = inTray(2, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}) + ScItem(koContext, 4, DM::FEAT_COLORANT_NAME) + Entry(7)@")
# A declarator on a later line of its declaration; a constant compared with a
# variable of a feature, either way round; a path helper's call with a call
# among its arguments. Other assignments and comparisons pass.
check(continued_declarator FALSE "u/Cont.cpp: constant kiUri = 884" "" "${helper}"
      "u/Cont.cpp=constexpr int kiAlerts = DM::FEAT_ALERT_STATUS_COL,\n              kiBrief = DM::FEAT_ALERT_TEXT_BRIEF, kiUri = 884@\nauto e = LoF(kiUri)@")
check(continued_assignment FALSE "u/Cont.cpp: constant iReal = 106" "" "${helper}"
      "u/Cont.cpp=int f(int i) {\n  int iReal = 0@\n  if (i)\n    iReal = 106@\n  return LoF(iReal)@\n}")
check(compared_with_variable FALSE "u/Cmp.cpp: constant kiTrayFeed = 711" ""
      "u/Cmp.cpp=constexpr int kiTrayFeed = 711@\nbool f(const SettingIdentifier& kro) {\n  const int kiLeaf = static_cast<int>(kro.GetLeafFeatureEnum())@\n  return kiLeaf == kiTrayFeed@\n}")
check(variable_compared_with FALSE "u/Cmp.cpp: constant kiBwLightness = 120" ""
      "u/Cmp.cpp=constexpr int kiBwLightness = 120@\nbool f(DM::tagFeatureEnum eFeature) { return kiBwLightness != eFeature@ }")
check(path_call_argument FALSE "u/Use.cpp: Under(po->GetFeatures(), {255})" "" "${paths}"
      "u/Use.cpp=auto o = Under(po->GetFeatures(), {255})@")
check(continued_other TRUE "" "" "${helper}"
      "u/Other.cpp=constexpr int kiA = DM::FEAT_SIDES,\n              kiRows = 3@\nint f(const SettingIdentifier& kro, int i) {\n  int iCount = 0@\n  iCount = 12@\n  const int kiLeaf = static_cast<int>(kro.GetLeafFeatureEnum())@\n  return LoF(kiA) + (kiLeaf == kiA) + (i == kiRows) + iCount + Under(po->GetFeatures(), {DM::FEAT_SIDES})@\n}")
# A header's member of a value, switched on or compared in another file;
# its numbers below 5000 pass.
set(member "v/Code.h=class Code {\n  DataModelIds::tagValueEnum m_eColorSet@\n}@")
check(member_case FALSE "v/Code.cpp: case 6019:" "" "${member}"
      "v/Code.cpp=void Code::f() {\n  switch (static_cast<LONG>(m_eColorSet)) {\n    case 6019: break@\n  }\n}")
check(member_compare FALSE "v/Code.cpp: m_eColorSet == 6018" "" "${member}"
      "v/Code.cpp=bool Code::g() const { return m_eColorSet == 6018@ }")
check(member_other TRUE "" "" "${member}"
      "v/Code.cpp=int Code::f() {\n  switch (m_eColorSet) {\n    case DM::VAL_AUTOMATIC_6019: return 1@\n    case 3: return 2@\n  }\n  return m_eOther == 6018@\n}")
# A function of one line handing an integer parameter to a cast or a helper:
# a number or a constant in that place of its calls in the file; the other
# places, named arguments and another file's calls pass. A list helper to a
# FeatureIdList is a path helper.
set(forwarder "w/Fw.cpp=bool GfCaps(Caps& ro, int i) { return ro.IsSupported(GfAt(i), true)@ }\nSettingIdentifier GfAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i))@ }\nvoid CeSet(Services& ro, const SettingIdentifier& kro, int iValue) { ro.Set(kro, ValueId(static_cast<DM::tagValueEnum>(iValue)))@ }")
check(forwarded_number FALSE "w/Fw.cpp: forwarded GfCaps(roCaps, 46)" "" "${forwarder}\nbool f(Caps& roCaps) { return GfCaps(roCaps, 46)@ }")
check(forwarded_value FALSE "w/Fw.cpp: forwarded CeSet(*po, koPreset, 11171)" "" "${forwarder}\nvoid f() { CeSet(*po, koPreset, 11171)@ }")
check(forwarded_constant FALSE "w/Fw.cpp: constant kiDraft = 54" "" "${forwarder}\nconstexpr int kiDraft = 54@\nbool f(Caps& roCaps) { return GfCaps(roCaps, kiDraft)@ }")
check(forwarded_other TRUE "" "" "${forwarder}\nconstexpr int kiRows = 3@\nbool f(Caps& roCaps) { return GfCaps(roCaps, DM::FEAT_SIDES) && GfCaps(aoCaps(3), DM::FEAT_COPIES) && Rows(roCaps, kiRows)@ }"
      "w/Other.cpp=bool g(Caps& roCaps) { return GfCaps(roCaps, 46)@ }")
check(list_helper FALSE "w/List.cpp: ZList({2093, DM::FEAT_COPIES})" ""
      "w/List.cpp=FeatureIdList ZList(std::initializer_list<int> il)@\nauto o = ZList({2093, DM::FEAT_COPIES})@")
# A forwarder of several lines, a member one, and one through another
# forwarder; a parameter the body keeps to itself passes.
set(long_forwarder "x/Long.cpp=int Integer(Services* p, int iFeature, int iDefault) {\n  const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(iFeature))@\n  int i = iDefault@\n  return p->Get(ko, i) ? i : iDefault@\n}\nvoid Page::set(int iFeature, int iValue) {\n  setOption(iFeature, iValue)@\n}\nvoid Page::setOption(int iFeature, int iValue) {\n  m_p->Set(FeatureId(static_cast<DM::tagFeatureEnum>(iFeature)), iValue)@\n}")
check(long_forwarder FALSE "x/Long.cpp: forwarded Integer(m_p, 2461," "" "${long_forwarder}\nint f() { return Integer(m_p, 2461, 12139)@ }")
check(member_forwarder FALSE "x/Long.cpp: forwarded setOption(2245," "" "${long_forwarder}\nvoid g() { setOption(2245, 10483)@ }")
check(forwarder_of_forwarder FALSE "x/Long.cpp: forwarded set(2245," "" "${long_forwarder}\nvoid g() { set(2245, 10483)@ }")
check(long_forwarder_other TRUE "" "" "${long_forwarder}\nconstexpr int kiDefault = 12139@\nint f() { return Integer(m_p, DM::FEAT_SIDES, kiDefault) + Integer(m_p, DM::FEAT_COPIES, 7)@ }")
# ---- Helpers that read a feature or a value, and parameters that carry one ----
# A helper (in a header, or in the source itself) that returns a vocabulary
# call counts as the call: compared, switched on, kept in a variable (also
# over two lines), a lambda of that body, a function declared to return a
# value. A parameter the file hands a value to holds one, also through a
# parameter handed on; so do variables copied from one (through a cast at
# most), variables the file compares with a generated name or hands to a
# value cast, and a variable of one cast and compared.
set(reads "m/Reads.h=inline int Opt(DataModelFeatureServices& ro, const SettingIdentifier& kro) {\n  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum())@\n}\nDataModelIds::tagValueEnum GetControllerFamily(bool fReport)@")
check(helper_compare FALSE "m/Use.cpp: call Opt() == 5191" "" "${reads}"
      "m/Use.cpp=bool f(DataModelFeatureServices& ro, const SettingIdentifier& o) { return Supported(ro, o) && Opt(ro, o) == 5191@ }")
check(helper_case FALSE "m/Use.cpp: case 9710:" "" "${reads}"
      "m/Use.cpp=int f(DataModelFeatureServices& ro) {\n  switch (Opt(ro, Top({DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE}))) {\n    case 9710: return 11844@\n  }\n  return 0@\n}")
check(helper_variable FALSE "m/Use.cpp: kiType != 6351" "" "${reads}"
      "m/Use.cpp=bool f(DataModelFeatureServices& ro) {\n  const int kiType =\n      Opt(ro, Top({DM::FEAT_SEPARATOR_SHEETS_TYPE}))@\n  return kiType != 6351@\n}")
check(helper_declared FALSE "m/Use.cpp: call GetControllerFamily() == 8430" "" "${reads}"
      "m/Use.cpp=bool f(ProductData* p) { return p->GetControllerFamily(true) == 8430@ }")
check(helper_lambda FALSE "m/Dsg.cpp: call fnUnit() == 8889" ""
      "m/Dsg.cpp=int32_t DsgOption(Services* p, const SettingIdentifier& kro) {\n  if (p == nullptr) return DM::VAL_UNSPECIFIED@\n  return static_cast<int32_t>(p->GetOptionFeature(kro).GetValue().GetValueEnum())@\n}\nbool f(Services* p, const SettingIdentifier& ko) {\n  const auto fnUnit = [&] { return DsgOption(p, ko)@ }@\n  return fnUnit() == 8889@\n}")
check(parameter FALSE "m/Media.cpp: case 6754:" "" "${reads}"
      "m/Media.cpp=int Offset(int iColor) {\n  switch (iColor) {\n    case 6754: return 0@\n    default: return 10@\n  }\n}\nint f(DataModelFeatureServices& ro) {\n  int iColor = DM::VAL_UNSPECIFIED@\n  if (Supported(ro, Top({DM::FEAT_MEDIA_COLOR}))) {\n    iColor = Opt(ro, Top({DM::FEAT_MEDIA_COLOR}))@\n    return Offset(iColor)@\n  }\n  return 0@\n}")
check(parameter_named FALSE "m/Fin.cpp: iFeature == 320" ""
      "m/Fin.cpp=int Column(int iFeature) { return iFeature == 320 ? 0 : 1@ }\nint Image(int iFeature, int iValue) {\n  return Column(iFeature) + iValue@\n}\nint f(const OptionFeatureRef& o) { return Image(DM::FEAT_KVND_UI_FINSHING_BIND, o.GetValue().GetValueEnum())@ }")
check(copied_variable FALSE "m/Copy.cpp: iPath == 9854" ""
      "m/Copy.cpp=bool f(const ListOfFeaturesRef& ko, int iPath) {\n  const int kiPath = static_cast<int>(ko.GetOptionFeature(FeatureId(DM::FEAT_TRAY_PAPER_PATH)).GetValue().GetValueEnum())@\n  if (kiPath != DM::VAL_UNSPECIFIED) iPath = kiPath@\n  return iPath == 9854@\n}")
check(copied_cast FALSE "m/Copy.cpp: ki == 10800" ""
      "m/Copy.cpp=int f(DM::tagValueEnum eValue) {\n  const int ki = static_cast<int>(eValue)@\n  return ki == 10800 ? -1 : 0@\n}")
check(cast_compare FALSE "m/Cast.cpp: eFamily != 8433" ""
      "m/Cast.cpp=bool f(DM::tagValueEnum eFamily) {\n  return static_cast<int>(eFamily) != 8433@\n}")
check(named_variable FALSE "m/Named.cpp: iUnit != 7952" ""
      "m/Named.cpp=bool f(int32_t iUnit) {\n  if (iUnit == DM::VAL_KVND_INCH) return true@\n  return iUnit != 7952@\n}")
check(value_cast_argument FALSE "m/Named.cpp: iValue == 10964" ""
      "m/Named.cpp=DM::tagValueEnum DsgV(int32_t i) { return static_cast<DM::tagValueEnum>(i)@ }\nCXString f(int32_t iValue) {\n  if (iValue == 10964) return CXString()@\n  return ValueId(DsgV(iValue)).GetDisplayString()@\n}")
# A source's helper is not another source's; a call inside a returned call
# (a bool of a value) is no value; small numbers, a closed one-line
# function's parameter and another kind's range pass.
check(helper_other TRUE "" ""
      "m/A.cpp=int Value(const OptionFeatureRef& o) { return o.GetValue().GetValueEnum()@ }"
      "m/B.cpp=int g(const Row& o) { return o.Value(3) == 7421 || Value(o) == 7421@ }\nint Count(int i) { return i + 1@ }\nbool h(int i) { return i < 4@ }\nint k(int j) { return Count(DM::FEAT_SIDES) + (j < 9)@ }"
      "m/C.cpp=int32_t Family(Services* p) { return static_cast<int32_t>(p->GetValue().GetValueEnum())@ }\nbool In(std::initializer_list<int32_t> il, int32_t i)@\nint f(Services* p, int n) {\n  const auto fnIn = [&](std::initializer_list<int32_t> il) { return In(il, Family(p))@ }@\n  if (fnIn({1, 2}) == 3 || Family(p) < 4) return 1@\n  return n == 5000@\n}")
math(EXPR failures "${failures} + ${failures_here}")

if(failures GREATER 0)
  message(FATAL_ERROR "vocabulary checks failed")
endif()
