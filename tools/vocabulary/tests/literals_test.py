#!/usr/bin/env python3
"""The literal check on small trees: each case writes a few files and an
allow-list, runs the check and compares its verdict and the line it names
(file:line: literal). Case names say what each plants."""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import literals  # noqa: E402

# The generated names the offset rule knows (the generated header's lines);
# each file is written as "path=content"; the snippets below are shared by several cases.
VOCABULARY = "  FEAT_SIDES = 46,\n  FEAT_COPIES = 47,\n  VAL_MEDIA_TRAY_1 = 7153,\n  VAL_TRAY_2 = 7154,\n  VAL_PAGE_LAYOUT_OUTLINES_OFF = 7611,\n"
NAMED = "a/Named.cpp=int f() { return Get(DM::FEAT_SIDES) + Get(DM::VAL_PAGE_LAYOUT_OUTLINES_OFF) }"
HELPER = "a/Helper.h=constexpr DM::tagFeatureEnum LoF(int32_t n) { return static_cast<DM::tagFeatureEnum>(n) }"
# Numbers handed to a path helper, a function to a setting from feature
# numbers (after a context at most); its named form, another object's member
# of the name and a function of other parameters pass.
PATHS = "p/Paths.h=SettingIdentifier NfPath(int a, int b);\nSettingIdentifier Top(std::initializer_list<int> il);\nSettingIdentifier Under(const ListOfFeaturesRef& kro, const std::initializer_list<int32_t>& il);\nSettingIdentifier ItemPath(unsigned int ui, const char16_t* p);"
# Path helpers with an index first (after a context at most): the numbers
# after the index are features; the index itself and other parameters pass.
INDEX_PATHS = "t/Paths.h=SettingIdentifier inTray(unsigned uiTray, std::initializer_list<int> il);\nSettingIdentifier ScItem(const SettingIdentifier& kro, unsigned int uiItem, int i);\nListOfFeaturesRef Entry(unsigned int uiIndex);"
# A header's member of a value, switched on or compared in another file;
# its numbers below 5000 pass.
MEMBER = "v/Code.h=class Code {\n  DataModelIds::tagValueEnum m_eColorSet;\n};"
# A function of one line handing an integer parameter to a cast or a helper:
# a number or a constant in that place of its calls in the file; the other
# places, named arguments and another file's calls pass. A list helper to a
# FeatureIdList is a path helper.
FORWARDER = "w/Fw.cpp=bool GfCaps(Caps& ro, int i) { return ro.IsSupported(GfAt(i), true); }\nSettingIdentifier GfAt(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }\nvoid CeSet(Services& ro, const SettingIdentifier& kro, int iValue) { ro.Set(kro, ValueId(static_cast<DM::tagValueEnum>(iValue))); }"
# A forwarder of several lines, a member one, and one through another
# forwarder; a parameter the body keeps to itself passes.
LONG_FORWARDER = "x/Long.cpp=int Integer(Services* p, int iFeature, int iDefault) {\n  const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(iFeature));\n  int i = iDefault;\n  return p->Get(ko, i) ? i : iDefault;\n}\nvoid Page::set(int iFeature, int iValue) {\n  setOption(iFeature, iValue);\n}\nvoid Page::setOption(int iFeature, int iValue) {\n  m_p->Set(FeatureId(static_cast<DM::tagFeatureEnum>(iFeature)), iValue);\n}"
API = ("a/Api.h=void Rotate(int iAngle, DM::tagFeatureEnum eFeature);\nvoid Put(DM::tagFeatureEnum e);\nvoid Put(int i);\n"
       "int Scale(int i) { return i * 2; }\nbool IsOff(int iValue) {\n  return iValue == DM::VAL_PAGE_LAYOUT_OUTLINES_OFF;\n}\n"
       "int Column(int iFeature) {\n  switch (iFeature) {\n    case DM::FEAT_SIDES: return 1;\n  }\n  return 0;\n}")
LISTS = ("l/Lists.h=SettingIdentifier Under(const ListOfFeaturesRef& kro, std::initializer_list<int> il);\n"
         "int32_t Family(Services* p) { return static_cast<int32_t>(p->GetValue().GetValueEnum()); }\n"
         "int FirstSet(Services& ro, const ListOfFeaturesRef& kro, std::initializer_list<int> il) {\n"
         "  for (int i : il) {\n    if (Get(ro, Under(kro, {i}))) return i;\n  }\n  return 0;\n}\n"
         "bool DsgIn(std::initializer_list<int32_t> il, int32_t i) {\n  for (int32_t k : il)\n    if (k == i) return true;\n"
         "  return false;\n}")
FAMILY = "l/Use.cpp=bool f(Services* p) {\n  const auto fnFamilyIn = [&](std::initializer_list<int32_t> il) { return DsgIn(il, Family(p)); };\n"
TRAYS = ("t/Trays.cpp=struct Row {\n  LONG lValue;\n  const char16_t* psz;\n};\nconst Row kaTrays[] = {\n"
         "    {7153, u\"Tray_1\"},\n    {DM::VAL_TRAY_2, u\"Tray_2\"},\n};\nconst Row& RowOf(LONG lValue) {\n"
         "  for (const Row& kr : kaTrays)\n    if (kr.lValue == lValue) return kr;\n  return kaTrays[0];\n}\n"
         "const char16_t* f(DM::tagValueEnum eTray) { return RowOf(eTray).psz; }")
CASES_NEW = [
    # A number in the place of a parameter of the vocabulary's types, or of an
    # integer a function of any file compares with a generated name or
    # switches on with generated cases; other places, disagreeing overloads,
    # names, small numbers and another kind's range pass.
    ("argument_vocabulary_type", "b/Use.cpp:1: argument 46 of Rotate()", "", [API, "b/Use.cpp=void f() { Rotate(90, 46); }"]),
    ("argument_compared", "b/Use.cpp:1: argument 7610 of IsOff()", "", [API, "b/Use.cpp=bool g() { return IsOff(7610); }"]),
    ("argument_switched", "b/Use.cpp:2: argument 47 of Column()", "", [API, "b/Use.cpp=int g() {\n  return Column(47);\n}"]),
    ("argument_other", None, "", [API, "b/Use.cpp=void f() { Rotate(90, DM::FEAT_SIDES); Rotate(0, 1); Put(46); Scale(46); IsOff(46); }"]),
    # Numbers in a brace list handed to a function that uses its elements as
    # features, or tests a value's membership in it (also through a lambda).
    ("list_features", "l/Use.cpp:1: list 317 to FirstSet()", "",
     [LISTS, "l/Use.cpp=int f(Services& ro) { return FirstSet(ro, oContext, {317, DM::FEAT_SIDES, 319}); }"]),
    ("list_membership", "l/Use.cpp:1: list 8434 to DsgIn()", "", [LISTS, "l/Use.cpp=bool f(Services* p) { return DsgIn({8434}, Family(p)); }"]),
    ("list_lambda", "l/Use.cpp:4: list 8433 to fnFamilyIn()", "", [LISTS, FAMILY + "  return fnFamilyIn({DM::VAL_PAGE_LAYOUT_OUTLINES_OFF,\n  8433});\n}"]),
    ("list_other", None, "", [LISTS, FAMILY + "  return fnFamilyIn({DM::VAL_PAGE_LAYOUT_OUTLINES_OFF}) || DsgIn({3, 4000}, iCount);\n}"]),
    # A generated name plus a number that is a value of the tables, a number
    # handed to a cast plus something, a variable of a value plus or minus a
    # number in its range; an offset of a difference and sums outside the
    # tables pass.
    ("name_offset", "o/Off.cpp:1: DM::VAL_MEDIA_TRAY_1 + 1", "", ["o/Off.cpp=auto v = DM::VAL_MEDIA_TRAY_1 + 1;"]),
    ("cast_offset", "o/Off.cpp:2: ThV(7153 + ...", "",
     ["o/Off.cpp=DM::tagValueEnum ThV(int i) { return static_cast<DM::tagValueEnum>(i); }\nauto f(int ki) { return ThV(7153 + ki); }"]),
    ("variable_offset", "o/Off.cpp:1: eTray - 7153", "", ["o/Off.cpp=int f(DM::tagValueEnum eTray) { return eTray - 7153; }"]),
    ("offset_variable", "o/Off.cpp:1: 7153 + eTray", "", ["o/Off.cpp=int f(DM::tagValueEnum eTray) { return 7153 + eTray; }"]),
    ("offset_other", None, "",
     ["o/Off.cpp=int f(int ki, DM::tagValueEnum eTray) { return ki - DM::VAL_MEDIA_TRAY_1 + 1 + DM::VAL_PAGE_LAYOUT_OUTLINES_OFF + 3 + (eTray - 46) + (ki - 7153); }"]),
    # Tables of rows whose first column is compared with a value's variable
    # or handed to a cast; rows of other tables pass.
    ("table_compared", "t/Trays.cpp:6: row 7153 of kaTrays", "", [TRAYS]),
    ("table_cast", "t/Ranges.cpp:7: row 2276 of kaRanges", "",
     ["t/Ranges.cpp=SettingIdentifier NfPath(int i) { return SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)); }\n"
      "struct Pair {\n  int iFeature;\n  int iLower;\n};\nconst Pair kaRanges[] = {\n    {2276, 1}, {DM::FEAT_SIDES, 0}};\n"
      "void f() { for (const Pair& k : kaRanges) Add(NfPath(k.iFeature), k.iLower); }"]),
    ("table_parameter", "t/Slots.cpp:5: row 7153 of kaSlots", "",
     ["t/Code.h=class Code {\n  DataModelIds::tagValueEnum m_eSlot;\n};",
      "t/Slots.cpp=struct Row {\n  LONG lValue;\n  const char16_t* psz;\n};\nconst Row kaSlots[] = {{7153, u\"Tray_1\"}};\n"
      "template <size_t N>\nconst Row& RowOf(const Row (&kaRows)[N], LONG lValue) {\n  for (const Row& kr : kaRows)\n"
      "    if (kr.lValue == lValue) return kr;\n  return kaRows[0];\n}\nconst char16_t* Code::f() { return RowOf(kaSlots, m_eSlot).psz; }"]),
    ("table_other", None, "",
     ["t/Sizes.cpp=struct Size {\n  int iWidth;\n  int iHeight;\n};\nconst Size kaSizes[] = {\n    {2276, 1}, {7153, 0}};\n"
      "bool f(DM::tagValueEnum e) { for (const Size& k : kaSizes) if (k.iWidth > 10 && e == DM::VAL_PAGE_LAYOUT_OUTLINES_OFF) return true; return false; }"]),
]

# ---- Helpers that read a feature or a value, and parameters that carry one ----
# A helper (in a header, or in the source itself) that returns a vocabulary
# call counts as the call: compared, switched on, kept in a variable (also
# over two lines), a lambda of that body, a function declared to return a
# value. A parameter the file hands a value to holds one, also through a
# parameter handed on; so do variables copied from one (through a cast at
# most), variables the file compares with a generated name or hands to a
# value cast, and a variable of one cast and compared.
READS = "m/Reads.h=inline int Opt(DataModelFeatureServices& ro, const SettingIdentifier& kro) {\n  return static_cast<int>(ro.GetOptionFeature(kro).GetValue().GetValueEnum());\n}\nDataModelIds::tagValueEnum GetControllerFamily(bool fReport);"

CASES = [
    ('clean', None, '', [NAMED, HELPER, "a/Index.cpp=int g() { return LoF(0) + LoF(1) + Pick(46) }"]),
    ('cast', 'a/Cast.cpp:1: static_cast<DM::tagFeatureEnum>(46)', '', [NAMED, "a/Cast.cpp=auto e = static_cast<DM::tagFeatureEnum>(46)"]),
    ('value_cast', 'a/Cast.cpp:1: static_cast<DataModelIds::tagValueEnum>( 5421 )', '', ["a/Cast.cpp=auto v = static_cast<DataModelIds::tagValueEnum>( 5421 )"]),
    ('helper_call', 'b/User.cpp:1: LoF(46)', '', [HELPER, "b/User.cpp=int h() { return Get(LoF(46)) }"]),
    # A helper taking the platform's integer types is a helper as well.
    ('platform_helper', 'b/Rot.cpp:2: RotV(5110)', '', ["b/Rot.cpp=DM::tagValueEnum RotV(LONG l) { return static_cast<DM::tagValueEnum>(l) }\nauto e = RotV(5110)"]),
    # A value compared with a number, as it is or cast to an integer.
    ('value_compare', 'g/Cmp.cpp:1: GetValueEnum()) != 7280', '', ["g/Cmp.cpp=bool f(const ValueId& o) { return static_cast<int>(o.GetValueEnum()) != 7280 }"]),
    ('value_compare_plain', 'g/Cmp.cpp:1: GetValueEnum() == 7241', '', ["g/Cmp.cpp=bool f(const ValueId& o) { return o.GetValueEnum() == 7241 }"]),
    ('value_compare_named', None, '', ["g/Cmp.cpp=bool f(const ValueId& o) { return o.GetValueEnum() == DM::VAL_PAGE_LAYOUT_2_UP }"]),
    ('feature_id', 'b/Id.inc:1: FeatureId(46)', '', ["b/Id.inc=  {FeatureId(46), 2},"]),
    ('constant', 'c/Ids.h:1: FEAT_SIDES = 46', '', ["c/Ids.h=enum { FEAT_SIDES = 46 }"]),
    ('allowed', None, 'c/Ids.h', [NAMED, "c/Ids.h=enum { FEAT_SIDES = 46 }"]),
    ('stale', 'a/Named.cpp: listed in the allow-list, holds no number', 'a/Named.cpp', [NAMED]),
    ('tests_aside', None, '', ["a/tests/T.cpp=auto e = static_cast<DM::tagFeatureEnum>(46)", "testsupport/S.h=auto e = static_cast<DM::tagFeatureEnum>(46)"]),
    ('change_enum', None, '', ["d/Ids.h=enum C { FEAT_CHANGE_ANY = 22001 }"]),
    ('functional_cast', 'e/Cast.cpp:1: tagFeatureEnum(1026)', '', ["e/Cast.cpp=auto e = DM::tagFeatureEnum(1026)"]),
    ('attribute_id', 'e/Id.cpp:1: AttributeBytesFeatureId(155)', '', ["e/Id.cpp=auto o = AttributeBytesFeatureId(155)"]),
    # A number under a local name, handed to a cast or a helper in its file.
    ('local_constant', 'f/Xps.cpp:1: constant klMediaCol = 210', '', ["f/Xps.cpp=constexpr LONG klMediaCol = 210\nauto o = AttributeBytesFeatureId(klMediaCol)"]),
    ('local_declarators', 'f/Bg.cpp:1: constant kiType = 2403', '', [HELPER, "f/Bg.cpp=constexpr int kiForms = 206, kiType = 2403, kiRows = 3\nauto e = LoF( kiType )"]),
    ('local_after_name', 'f/Named.cpp:1: constant kiType = 2403', '', [HELPER, "f/Named.cpp=constexpr int kiForms = DM::FEAT_SIDES, kiType = 2403\nauto e = LoF(kiType)"]),
    ('local_cast', 'f/Ui.cpp:1: constant kPrinterName = 255', '', ["f/Ui.cpp=constexpr int32_t kPrinterName = 255\nauto e = static_cast<DataModelIds::tagFeatureEnum>(kPrinterName)"]),
    ('local_other', None, '', [HELPER, "f/Rows.cpp=constexpr int kiRows = 210\nconstexpr int kiOne = 1\nauto e = Pick(kiRows) + LoF(kiOne)"]),
    # Numbered cases of a switch over a feature or a value: over the call, over
    # a variable set from it (cast at most) or declared of the enumeration, and a
    # local constant cased there or compared with the call.
    ('case_call', 'h/Sw.cpp:3: case 46:', '', ["h/Sw.cpp=int f(const SettingIdentifier& o) {\n  switch (static_cast<int>(o.GetLeafFeatureEnum())) {\n    case 46:\n      return 1;\n    default:\n      return 0;\n  }\n}"]),
    ('case_variable', 'h/Sw.cpp:6: case 7241:', '', ["h/Sw.cpp=int f(const OptionFeature& o) {\n  const int kiValue = static_cast<int>(o.GetValue().GetValueEnum());\n  switch (kiValue)\n  {\n    case DM::VAL_PAGE_LAYOUT_1_UP: return 1;\n    case 7241: return 2;\n  }\n  return 0;\n}"]),
    ('case_parameter', 'h/Sw.cpp:3: case 2403:', '', ["h/Sw.cpp=int f(DM::tagFeatureEnum eFeature) {\n  switch (eFeature) {\n    case DM::FEAT_SIDES: case 2403: return 1;\n  }\n  return 0;\n}"]),
    ('case_constant', 'h/Sw.cpp:1: constant kiTrays = 192', '', ["h/Sw.cpp=constexpr int kiTrays = 192;\nint f(const SettingIdentifier& o) {\n  switch (o.GetLeafFeatureEnum()) {\n    case kiTrays: return 1;\n  }\n  return 0;\n}"]),
    ('compared_constant', 'h/Cmp.cpp:1: constant kiNUp = 7241', '', ["h/Cmp.cpp=constexpr int kiNUp = 7241;\nbool f(const ValueId& o) { return o.GetValueEnum() == kiNUp; }"]),
    ('object_from_number', 'h/Obj.cpp:1: FeatureId oSides(46)', '', ["h/Obj.cpp=const FeatureId oSides(46);"]),
    # Named cases pass; so do numbered cases of other switches, also after a
    # switch over a feature has closed and where a variable's block has ended.
    ('case_named', None, '', ["h/Sw.cpp=int f(const SettingIdentifier& o) {\n  switch (o.GetLeafFeatureEnum()) {\n    case DM::FEAT_SIDES: {\n      return 1;\n    }\n  }\n  return 0;\n}\nint g(int iKind) {\n  switch (iKind) {\n    case 46: return 2;\n  }\n  return 0;\n}"]),
    ('case_other', None, '', ['h/Sw.cpp=int f(const OptionFeature& o, int iCode) {\n  if (iCode > 2) {\n    const int kiValue = o.GetValue().GetValueEnum();\n    if (kiValue == DM::VAL_PAGE_LAYOUT_OUTLINES_OFF) return 1;\n  }\n  const int kiValue = iCode;\n  switch (kiValue) {\n    case 2: return "{"[0];\n    case 5: return \'}\';\n  }\n  const int kiCode = timeStampCode(o.GetValue().GetValueEnum());\n  switch (kiCode) {\n    case 6: return 3;\n  }\n  return 0;\n}']),
    ('path_numbers', 'p/Use.cpp:1: NfPath(DM::FEAT_FINISHINGS_COL, 984)', '', [PATHS, "p/Use.cpp=auto o = NfPath(DM::FEAT_FINISHINGS_COL, 984);"]),
    ('path_list', 'p/Use.cpp:1: Top({209, DM::FEAT_SIDES})', '', [PATHS, "p/Use.cpp=auto o = Top({209, DM::FEAT_SIDES});"]),
    ('path_context', 'p/Use.cpp:1: Under(koContext, {DM::FEAT_MEDIA_COL, 174})', '', [PATHS, "p/Use.cpp=auto o = Under(koContext, {DM::FEAT_MEDIA_COL, 174});"]),
    ('path_constant', 'p/Use.cpp:1: constant kiTrays = 192', '', [PATHS, "p/Use.cpp=constexpr int kiTrays = 192;\nauto o = Top({kiTrays, DM::FEAT_INPUT_TRAY});"]),
    ('path_named', None, '', [PATHS, 'p/Use.cpp=auto o = Top({DM::FEAT_MEDIA_COL, DM::FEAT_SIDES}) + NfPath(kiA, kiB) + Under(koContext, {1});\nauto p = oPlot.Top(46) + ItemPath(2, u"x");\nconstexpr int kiRows = 3;\nauto q = Grid(kiRows);']),
    # Numbers compared with a variable of a feature or a value; a feature's
    # variable compared with a value's number (and the reverse), a named form and
    # a variable whose block has ended pass.
    ('compared_feature', 'q/Cmp.cpp:3: kiLeaf >= 105', '', ["q/Cmp.cpp=bool f(const SettingIdentifier& kro) {\n  const int kiLeaf = static_cast<int>(kro.GetLeafFeatureEnum());\n  return kiLeaf >= 105 && kiLeaf <= DM::FEAT_COLOR_HSV_VALUE;\n}"]),
    ('compared_value', 'q/Cmp.cpp:1: eValue != 7363', '', ["q/Cmp.cpp=bool f(DM::tagValueEnum eValue) { return eValue != 7363; }"]),
    ('compared_other', None, '', ["q/Cmp.cpp=bool f(const OptionFeature& o, int i) {\n  {\n    const int kiValue = o.GetValue().GetValueEnum();\n    if (kiValue == DM::VAL_DRIVER_PDL_PS || kiValue < 3) return true;\n  }\n  const int kiValue = i;\n  return kiValue == 7363;\n}"]),
    # An enumerator, and a constant named under its namespace.
    ('enumerator', 'r/Enum.cpp:3: constant kFeatTrays = 192', '', [HELPER, "r/Enum.cpp=enum : int32_t {\n  kFeatSides = DM::FEAT_SIDES,\n  kFeatTrays = 192,\n  kRows = 3,\n};\nauto e = LoF(kFeatTrays) + LoF(kFeatSides) + Pick(kRows);"]),
    ('enumerator_line', 'r/Enum.cpp:1: constant kValOff = 7611', '', ["r/Enum.cpp=enum : int32_t { kValOn = DM::VAL_PAGE_LAYOUT_OUTLINES_ON, kValOff = 7611 };\nbool f(const ValueId& o) { return o.GetValueEnum() == kValOff; }"]),
    ('qualified_constant', 'r/Wp.cpp:1: constant kJobOrientation = 3', '', [HELPER, "r/Wp.cpp=namespace wp { constexpr int kJobOrientation = 3; }\nauto e = LoF(wp::kJobOrientation);"]),
    # A value read from attribute bytes or a DEVMODE: compared, switched on or
    # kept in a variable. Numbers outside a switch's range (a value's from 5000
    # on, a feature's below) pass.
    ('reader_compare', 's/Rd.cpp:1: value != 5421', '', ["s/Rd.cpp=bool f(XDevmode& ro) { return ro.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_SIDES)) != 5421; }"]),
    ('reader_case', 's/Rd.cpp:3: case 5470:', '', ["s/Rd.cpp=int f(XDevmode& ro) {\n  switch (ro.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_PRINT_QUALITY_LEVEL))) {\n    case 5470: return 1;\n  }\n  return 0;\n}"]),
    ('reader_variable', 's/Rd.cpp:3: lFeed == 5440', '', ["s/Rd.cpp=bool f(const AttributeBytesIndexedList& o) {\n  const LONG lFeed = o.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_FEED_ORIENTATION));\n  return lFeed == 5440;\n}"]),
    ('reader_other', None, '', ["s/Rd.cpp=int f(XDevmode& ro, const SettingIdentifier& kro) {\n  if (ro.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_SIDES)) == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE) return 1;\n  switch (ro.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DM::FEAT_COPIES))) {\n    case 3: return 3;\n  }\n  switch (kro.GetLeafFeatureEnum()) {\n    case 5421: return 4;\n  }\n  return 0;\n}"]),
    ('index_path_list', 't/Use.cpp:1: inTray(ui, {477, DM::FEAT_MEDIA_COL, 168})', '', [INDEX_PATHS, "t/Use.cpp=auto o = inTray(ui, {477, DM::FEAT_MEDIA_COL, 168});"]),
    ('index_path_context', 't/Use.cpp:1: ScItem(koContext, 4u, 174)', '', [INDEX_PATHS, "t/Use.cpp=auto o = ScItem(koContext, 4u, 174);"]),
    ('index_path_constant', 't/Use.cpp:1: constant kiName = 174', '', [INDEX_PATHS, "t/Use.cpp=constexpr int kiName = 174;\nauto o = ScItem(koContext, 0u, kiName);"]),
    ('index_path_named', None, '', [INDEX_PATHS, "t/Use.cpp=auto o = inTray(2, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}) + ScItem(koContext, 4, DM::FEAT_COLORANT_NAME) + Entry(7);"]),
    # A declarator on a later line of its declaration; a constant compared with a
    # variable of a feature, either way round; a path helper's call with a call
    # among its arguments. Other assignments and comparisons pass.
    ('continued_declarator', 'u/Cont.cpp:2: constant kiUri = 884', '', [HELPER, "u/Cont.cpp=constexpr int kiAlerts = DM::FEAT_ALERT_STATUS_COL,\n              kiBrief = DM::FEAT_ALERT_TEXT_BRIEF, kiUri = 884;\nauto e = LoF(kiUri);"]),
    ('continued_assignment', 'u/Cont.cpp:4: constant iReal = 106', '', [HELPER, "u/Cont.cpp=int f(int i) {\n  int iReal = 0;\n  if (i)\n    iReal = 106;\n  return LoF(iReal);\n}"]),
    ('compared_with_variable', 'u/Cmp.cpp:1: constant kiTrayFeed = 711', '', ["u/Cmp.cpp=constexpr int kiTrayFeed = 711;\nbool f(const SettingIdentifier& kro) {\n  const int kiLeaf = static_cast<int>(kro.GetLeafFeatureEnum());\n  return kiLeaf == kiTrayFeed;\n}"]),
    ('variable_compared_with', 'u/Cmp.cpp:1: constant kiBwLightness = 120', '', ["u/Cmp.cpp=constexpr int kiBwLightness = 120;\nbool f(DM::tagFeatureEnum eFeature) { return kiBwLightness != eFeature; }"]),
    ('path_call_argument', 'u/Use.cpp:1: Under(po->GetFeatures(), {255})', '', [PATHS, "u/Use.cpp=auto o = Under(po->GetFeatures(), {255});"]),
    ('continued_other', None, '', [HELPER, "u/Other.cpp=constexpr int kiA = DM::FEAT_SIDES,\n              kiRows = 3;\nint f(const SettingIdentifier& kro, int i) {\n  int iCount = 0;\n  iCount = 12;\n  const int kiLeaf = static_cast<int>(kro.GetLeafFeatureEnum());\n  return LoF(kiA) + (kiLeaf == kiA) + (i == kiRows) + iCount + Under(po->GetFeatures(), {DM::FEAT_SIDES});\n}"]),
    ('member_case', 'v/Code.cpp:3: case 6019:', '', [MEMBER, "v/Code.cpp=void Code::f() {\n  switch (static_cast<LONG>(m_eColorSet)) {\n    case 6019: break;\n  }\n}"]),
    ('member_compare', 'v/Code.cpp:1: m_eColorSet == 6018', '', [MEMBER, "v/Code.cpp=bool Code::g() const { return m_eColorSet == 6018; }"]),
    ('member_other', None, '', [MEMBER, "v/Code.cpp=int Code::f() {\n  switch (m_eColorSet) {\n    case DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC: return 1;\n    case 3: return 2;\n  }\n  return m_eOther == 6018;\n}"]),
    ('forwarded_number', 'w/Fw.cpp:4: forwarded GfCaps(roCaps, 46)', '', [FORWARDER + "\nbool f(Caps& roCaps) { return GfCaps(roCaps, 46); }"]),
    ('forwarded_value', 'w/Fw.cpp:4: forwarded CeSet(*po, koPreset, 11171)', '', [FORWARDER + "\nvoid f() { CeSet(*po, koPreset, 11171); }"]),
    ('forwarded_constant', 'w/Fw.cpp:4: constant kiDraft = 54', '', [FORWARDER + "\nconstexpr int kiDraft = 54;\nbool f(Caps& roCaps) { return GfCaps(roCaps, kiDraft); }"]),
    ('forwarded_other', None, '', [FORWARDER + "\nconstexpr int kiRows = 3;\nbool f(Caps& roCaps) { return GfCaps(roCaps, DM::FEAT_SIDES) && GfCaps(aoCaps(3), DM::FEAT_COPIES) && Rows(roCaps, kiRows); }"]),
    # Another file's calls are seen by the rule on any file's functions.
    ('forwarded_other_file', 'w/Other.cpp:1: argument 46 of GfCaps()', '',
     [FORWARDER, "w/Other.cpp=bool g(Caps& roCaps) { return GfCaps(roCaps, 46); }"]),
    ('list_helper', 'w/List.cpp:2: ZList({2093, DM::FEAT_COPIES})', '', ["w/List.cpp=FeatureIdList ZList(std::initializer_list<int> il);\nauto o = ZList({2093, DM::FEAT_COPIES});"]),
    ('long_forwarder', 'x/Long.cpp:12: forwarded Integer(m_p, 2461,', '', [LONG_FORWARDER + "\nint f() { return Integer(m_p, 2461, 12139); }"]),
    ('member_forwarder', 'x/Long.cpp:12: forwarded setOption(2245,', '', [LONG_FORWARDER + "\nvoid g() { setOption(2245, 10483); }"]),
    ('forwarder_of_forwarder', 'x/Long.cpp:12: forwarded set(2245,', '', [LONG_FORWARDER + "\nvoid g() { set(2245, 10483); }"]),
    ('long_forwarder_other', None, '', [LONG_FORWARDER + "\nconstexpr int kiDefault = 12139;\nint f() { return Integer(m_p, DM::FEAT_SIDES, kiDefault) + Integer(m_p, DM::FEAT_COPIES, 7); }"]),
    ('helper_compare', 'm/Use.cpp:1: call Opt() == 5191', '', [READS, "m/Use.cpp=bool f(DataModelFeatureServices& ro, const SettingIdentifier& o) { return Supported(ro, o) && Opt(ro, o) == 5191; }"]),
    ('helper_case', 'm/Use.cpp:3: case 9710:', '', [READS, "m/Use.cpp=int f(DataModelFeatureServices& ro) {\n  switch (Opt(ro, Top({DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE}))) {\n    case 9710: return 11844;\n  }\n  return 0;\n}"]),
    ('helper_variable', 'm/Use.cpp:4: kiType != 6351', '', [READS, "m/Use.cpp=bool f(DataModelFeatureServices& ro) {\n  const int kiType =\n      Opt(ro, Top({DM::FEAT_SEPARATOR_SHEETS_TYPE}));\n  return kiType != 6351;\n}"]),
    ('helper_declared', 'm/Use.cpp:1: call GetControllerFamily() == 8430', '', [READS, "m/Use.cpp=bool f(ProductData* p) { return p->GetControllerFamily(true) == 8430; }"]),
    ('helper_lambda', 'm/Dsg.cpp:7: call fnUnit() == 8889', '', ["m/Dsg.cpp=int32_t DsgOption(Services* p, const SettingIdentifier& kro) {\n  if (p == nullptr) return DM::VAL_UNSPECIFIED;\n  return static_cast<int32_t>(p->GetOptionFeature(kro).GetValue().GetValueEnum());\n}\nbool f(Services* p, const SettingIdentifier& ko) {\n  const auto fnUnit = [&] { return DsgOption(p, ko); };\n  return fnUnit() == 8889;\n}"]),
    ('parameter', 'm/Media.cpp:3: case 6754:', '', [READS, "m/Media.cpp=int Offset(int iColor) {\n  switch (iColor) {\n    case 6754: return 0;\n    default: return 10;\n  }\n}\nint f(DataModelFeatureServices& ro) {\n  int iColor = DM::VAL_UNSPECIFIED;\n  if (Supported(ro, Top({DM::FEAT_MEDIA_COLOR}))) {\n    iColor = Opt(ro, Top({DM::FEAT_MEDIA_COLOR}));\n    return Offset(iColor);\n  }\n  return 0;\n}"]),
    ('parameter_named', 'm/Fin.cpp:1: iFeature == 320', '', ["m/Fin.cpp=int Column(int iFeature) { return iFeature == 320 ? 0 : 1; }\nint Image(int iFeature, int iValue) {\n  return Column(iFeature) + iValue;\n}\nint f(const OptionFeatureRef& o) { return Image(DM::FEAT_UI_FINSHING_BIND, o.GetValue().GetValueEnum()); }"]),
    ('copied_variable', 'm/Copy.cpp:4: iPath == 9854', '', ["m/Copy.cpp=bool f(const ListOfFeaturesRef& ko, int iPath) {\n  const int kiPath = static_cast<int>(ko.GetOptionFeature(FeatureId(DM::FEAT_TRAY_PAPER_PATH)).GetValue().GetValueEnum());\n  if (kiPath != DM::VAL_UNSPECIFIED) iPath = kiPath;\n  return iPath == 9854;\n}"]),
    ('copied_cast', 'm/Copy.cpp:3: ki == 10800', '', ["m/Copy.cpp=int f(DM::tagValueEnum eValue) {\n  const int ki = static_cast<int>(eValue);\n  return ki == 10800 ? -1 : 0;\n}"]),
    ('cast_compare', 'm/Cast.cpp:2: eFamily != 8433', '', ["m/Cast.cpp=bool f(DM::tagValueEnum eFamily) {\n  return static_cast<int>(eFamily) != 8433;\n}"]),
    ('named_variable', 'm/Named.cpp:3: iUnit != 7952', '', ["m/Named.cpp=bool f(int32_t iUnit) {\n  if (iUnit == DM::VAL_KVND_INCH) return true;\n  return iUnit != 7952;\n}"]),
    ('value_cast_argument', 'm/Named.cpp:3: iValue == 10964', '', ["m/Named.cpp=DM::tagValueEnum DsgV(int32_t i) { return static_cast<DM::tagValueEnum>(i); }\nCXString f(int32_t iValue) {\n  if (iValue == 10964) return CXString();\n  return ValueId(DsgV(iValue)).GetDisplayString();\n}"]),
    # A variable set from a helper's call compared or summed holds no value:
    # its numbers plus something pass.
    ('helper_compared_held', None, '', [READS, "m/Page.cpp=LONGLONG f(DataModelFeatureServices& ro) {\n  const int k = Opt(ro, Top({DM::FEAT_SIDES})) == DM::VAL_PAGE_LAYOUT_OUTLINES_OFF ? 0 : 1;\n  const int kiTwo = Opt(ro, Top({DM::FEAT_COPIES})) + 1;\n  if (k) return 11820 + k;\n  return 7153 + kiTwo;\n}"]),
    # A source's helper is not another source's; a call inside a returned call
    # (a bool of a value) is no value; small numbers, a closed one-line
    # function's parameter and another kind's range pass.
    ('helper_other', None, '', ["m/A.cpp=int Value(const OptionFeatureRef& o) { return o.GetValue().GetValueEnum(); }", "m/B.cpp=int g(const Row& o) { return o.Value(3) == 7421 || Value(o) == 7421; }\nint Count(int i) { return i + 1; }\nbool h(int i) { return i < 4; }\nint k(int j) { return Count(DM::FEAT_SIDES) + (j < 9); }", "m/C.cpp=int32_t Family(Services* p) { return static_cast<int32_t>(p->GetValue().GetValueEnum()); }\nbool In(std::initializer_list<int32_t> il, int32_t i);\nint f(Services* p, int n) {\n  const auto fnIn = [&](std::initializer_list<int32_t> il) { return In(il, Family(p)); };\n  if (fnIn({1, 2}) == 3 || Family(p) < 4) return 1;\n  return n == 5000;\n}"]),
]

# ---- Local aliases of generated names (with an allow-list of aliases) ----
# A const or constexpr declarator (cast at most, any of its line, on a later
# line of its declaration) or an enumerator set to a generated name fails.
# Names used where they are meant, a parameter's default, a variable, a
# comparison, a comment, a name the header has not, tests and listed files
# pass; a listed file without an alias fails.
ALIAS_CLEAN = ("n/Clean.cpp=void f(const DM::tagValueEnum ke = DM::VAL_PAGE_LAYOUT_OUTLINES_OFF);\nint g(DM::tagValueEnum e) {\n"
               "  DM::tagValueEnum eNow = DM::VAL_PAGE_LAYOUT_OUTLINES_OFF;\n  const bool kf = e == DM::VAL_TRAY_2;\n"
               "  // constexpr DM::tagFeatureEnum kSides = DM::FEAT_SIDES;\n  constexpr int kiAny = DM::FEAT_CHANGE_ANY;\n"
               "  return Get(DM::FEAT_SIDES) + kf + eNow + kiAny;\n}")
ALIAS_CASES = [
    ("alias_constexpr", "n/Al.cpp:1: alias keOff = DM::VAL_PAGE_LAYOUT_OUTLINES_OFF", "", "", ["n/Al.cpp=constexpr DM::tagValueEnum keOff = DM::VAL_PAGE_LAYOUT_OUTLINES_OFF;"]),
    ("alias_const_int", "n/Al.h:2: alias kCopies = DataModelIds::FEAT_COPIES", "", "",
     ["n/Al.h=namespace sv {\nconst int32_t kCopies = DataModelIds::FEAT_COPIES;\n}"]),
    ("alias_cast", "n/Al.cpp:1: alias kiSides = DM::FEAT_SIDES", "", "", ["n/Al.cpp=static constexpr int kiSides = static_cast<int>(DM::FEAT_SIDES);"]),
    ("alias_continued", "n/Al.cpp:2: alias keTray2 = DM::VAL_TRAY_2", "", "",
     ["n/Al.cpp=constexpr DM::tagValueEnum keTray1 = DM::VAL_MEDIA_TRAY_1,\n                         keTray2 = DM::VAL_TRAY_2;"]),
    ("alias_enumerator", "n/En.cpp:3: enumerator kCopies = DM::FEAT_COPIES", "", "",
     ["n/En.cpp=enum : int32_t {\n  kRows = 3,\n  kCopies = DM::FEAT_COPIES,\n};"]),
    ("alias_clean", None, "", "", [ALIAS_CLEAN, "n/tests/T.cpp=constexpr DM::tagFeatureEnum kSides = DM::FEAT_SIDES;",
                                   "testsupport/N.h=inline constexpr int32_t kSides = DataModelIds::FEAT_SIDES;"]),
    ("alias_allowed", None, "", "n/Al.cpp", [ALIAS_CLEAN, "n/Al.cpp=constexpr DM::tagValueEnum keOff = DM::VAL_PAGE_LAYOUT_OUTLINES_OFF;"]),
    ("alias_stale", "n/Clean.cpp: listed in the allow-list of aliases, holds none", "", "n/Clean.cpp", [ALIAS_CLEAN]),
]

# ---- Ternaries, returns, pair tables and membership tests ----
# Each failing case names its rule: with that rule switched off the tree
# passes (the rule finds what the others miss).
RETURNS = ("r/Mm.h=int MismatchOf(bool c) { return c ? 7153 : DM::VAL_TRAY_2; }\n"
           "int Level(bool c) {\n  if (c) return 46;\n  return 7611;\n}")
RULE_CASES = [
    # A number that is a branch of a ternary in a feature's or a value's
    # place: a cast's, a function's of Places, over lines; other places and
    # another kind's range pass.
    ("ternary_cast", "a/T.cpp:1: ternary 46 to static_cast()", "",
     ["a/T.cpp=auto e = static_cast<DM::tagFeatureEnum>(c ? 46 : DM::FEAT_COPIES);"], "ternary"),
    ("ternary_place", "b/Use.cpp:3: ternary 47 to Rotate()", "",
     [API, "b/Use.cpp=void f(bool c) {\n  Rotate(90, c ? DM::FEAT_SIDES\n             : 47);\n}"], "ternary"),
    # A statement's ternary and a number set to a variable the file compares
    # with a generated name.
    ("ternary_assigned", "a/T.cpp:3: ternary 7154 to iOption", "",
     ["a/T.cpp=int f(bool c, int iOption) {\n  if (iOption == DM::VAL_PAGE_LAYOUT_OUTLINES_OFF) return 0;\n  if (c) iOption = c ? DM::VAL_TRAY_2 : 7154;\n  return iOption;\n}"],
     "ternary"),
    ("number_assigned", "a/T.cpp:3: iOption = 7153", "",
     ["a/T.cpp=int f(bool c, int iOption) {\n  if (iOption == DM::VAL_PAGE_LAYOUT_OUTLINES_OFF) return 0;\n  if (c) iOption = 7153;\n  return iOption;\n}"], "ternary"),
    ("ternary_other", None, "",
     [API, "b/Use.cpp=void f(bool c, int iOption) {\n  Rotate(c ? 90 : 180, DM::FEAT_SIDES);\n  Scale(c ? 46 : 47);\n"
           "  auto o = ValueId(c ? 46 : 47);\n  auto e = FeatureId(c ? DM::FEAT_SIDES : DM::FEAT_COPIES);\n"
           "  if (iOption == DM::VAL_PAGE_LAYOUT_OUTLINES_OFF) iOption = c ? 46 : 3;\n  int iCount = 7153;\n}"], None),
    # A lambda's integer handed on in the place of a function's feature.
    ("lambda_handed", "b/Use.cpp:3: argument 47 of fnSet()", "",
     [API, "b/Use.cpp=void f() {\n  const auto fnSet = [&](int iAngle, int iFeature) { Rotate(iAngle, iFeature); };\n  fnSet(90, 47);\n}"], "lambda"),
    # A number an integer function returns (as it stands or as a ternary's
    # branch) where a file hands its result to a cast, or sets it to a
    # variable it hands to one; a result used otherwise passes.
    ("return_cast", "r/Mm.h:3: return 46 from Level()", "",
     [RETURNS, "r/Use.cpp=auto o = FeatureId(static_cast<DM::tagFeatureEnum>(Level(true)));"], "return"),
    ("return_set", "r/Mm.h:1: return 7153 from MismatchOf()", "",
     [RETURNS, "r/Use.cpp=void f(bool c) {\n  int iMismatch = DM::VAL_PAGE_LAYOUT_OUTLINES_OFF;\n  if (c) iMismatch = MismatchOf(c);\n"
               "  Set(ValueId(static_cast<DM::tagValueEnum>(iMismatch)));\n}"], "return"),
    ("return_other", None, "",
     [RETURNS, "r/Use.cpp=auto n = Level(true) + 1;\nauto o = FeatureId(static_cast<DM::tagFeatureEnum>(MismatchOf(true) ? DM::FEAT_SIDES : DM::FEAT_COPIES));"],
     None),
    # Rows of a table whose first column is a feature or a value: a struct of
    # no name whose first field is handed to a cast, rows beside a row of a
    # generated name, pairs whose first member is handed to a cast. Rows of
    # other tables and another kind's range pass.
    ("pair_anonymous", "p/Rows.cpp:6: row 123 of kaCorrections", "",
     ["p/Rows.cpp=void f(Job& ro) {\n  static const struct {\n    LONG lFeature;\n    const char16_t* psz;\n  } kaCorrections[] = {{DM::FEAT_SIDES, u\"Text\"},\n"
      "    {123, u\"Images\"}};\n  for (const auto& kr : kaCorrections) ro.Get(AttributeBytesFeatureId(kr.lFeature));\n}"], "pair"),
    ("pair_named_row", "p/Map.cpp:2: row 7153 of a table", "",
     ["p/Map.cpp=const std::map<int, const wchar_t*> kmNames = {{DM::VAL_TRAY_2, L\"Tray2\"},\n    {7153, L\"Tray1\"}};"], "pair"),
    ("pair_first", "p/Use.cpp:1: row 7611 of kaNames", "",
     ["p/Pair.h=typedef std::pair<LONG, LPCWSTR> NamePair;",
      "p/Use.cpp=const NamePair kaNames[] = {{7611, L\"Off\"}};\nvoid f() { for (const auto& k : kaNames) Use(ValueId(static_cast<DM::tagValueEnum>(k.first))); }"], "pair"),
    ("pair_other", None, "",
     ["p/Other.cpp=const struct {\n  int iCap;\n  const char16_t* psz;\n} kaNames[] = {{12, u\"DC_BINNAMES\"}};\n"
      "const std::map<int, const wchar_t*> kmNames = {{DM::VAL_TRAY_2, L\"Tray2\"}, {3, L\"Three\"}};\n"
      "const std::pair<int, int> kaSizes[] = {{46, 1}};\nint f() { return kaNames[0].iCap + kaSizes[0].first; }"], None),
    # Equality with a number of a variable the function hands to a cast or
    # sets from one, and the cases of a switch over one or over such a cast;
    # another function's variable and a switch within pass.
    ("membership_cast", "m/M.cpp:3: iFeature == 47", "",
     ["m/M.cpp=bool f(int iFeature) {\n  Use(FeatureId(static_cast<DM::tagFeatureEnum>(iFeature)));\n  return iFeature == 46 || iFeature == 47;\n}"],
     "membership"),
    ("membership_switch_cast", "m/M.cpp:3: case 46:", "",
     ["m/M.cpp=int f(int v) {\n  switch (static_cast<DM::tagFeatureEnum>(v)) {\n    case 46: return 1;\n  }\n  return 0;\n}"], "membership"),
    ("membership_switch_variable", "m/M.cpp:4: case 47:", "",
     [HELPER, "m/M.cpp=int f(int v) {\n  const auto e = LoF(v);\n  switch (e) {\n    case 47: return 1;\n  }\n  return 0;\n}"], "membership"),
    ("membership_other", None, "",
     [HELPER, "m/M.cpp=void f(int i) { Use(LoF(i)); }\nbool g(int i) { return i == 46; }\nint h(int v, int k) {\n"
              "  switch (LoF(v)) {\n    case DM::FEAT_SIDES:\n      switch (k) {\n        case 46: return 2;\n      }\n  }\n"
              "  return v == DM::FEAT_COPIES || v == 1;\n}"], None),
]


def run_case(name, expected, allow, *rest):
    """expected: None for a tree that passes, else a text the report must carry;
    rest: the allow-list of aliases, if the case has one, and the files."""
    aliases, specs = rest if len(rest) == 2 else (None, rest[0])
    work = tempfile.mkdtemp(prefix=f"vocabulary-{os.getpid()}-")
    root = os.path.join(work, "tree")
    try:
        for spec in specs:
            path, content = spec.split("=", 1)
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(content + "\n")
        with open(os.path.join(root, "allow"), "w", encoding="utf-8") as f:
            f.write(f"# the files not yet converted\n{allow}\n")
        with open(os.path.join(work, "vocabulary.h"), "w", encoding="utf-8") as f:
            f.write(VOCABULARY)
        alias_allow = None
        if aliases is not None:
            alias_allow = os.path.join(root, "aliases")
            with open(alias_allow, "w", encoding="utf-8") as f:
                f.write(f"# the files still holding aliases\n{aliases}\n")
        code, report = literals.check(root, os.path.join(root, "allow"), os.path.join(work, "vocabulary.h"), alias_allow)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if expected is None and code == 0 or expected is not None and code != 0 and f"  {expected}" in report:
        return True
    print(f"FAIL {name}: exit {code}, expected {'a pass' if expected is None else repr(expected)}\n{report}")
    return False


def run_rule_case(name, expected, allow, specs, rule):
    """A case of RULE_CASES: as planted, then (a failing one) with its rule switched off, where the tree passes."""
    if not run_case(name, expected, allow, specs):
        return False
    if rule is None:
        return True
    literals.OFF = {rule}
    try:
        return run_case(f"{name} without the rule {rule}", None, allow, specs)
    finally:
        literals.OFF = set()


def main():
    results = [run_case(*case) for case in CASES + CASES_NEW + ALIAS_CASES] + [run_rule_case(*case) for case in RULE_CASES]
    print(f"{results.count(True)} of {len(results)} cases as expected")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
