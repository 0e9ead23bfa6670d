#!/usr/bin/env python3
"""Fails on a feature or value number written as a literal in a production
source: every feature and value has its generated name (DataModelVocabulary.h,
see cmake/TsvToVocabulary.cmake), and a number typed twice drifts silently.

  literals.py --root <source tree> --allow <allow-list> --vocabulary <generated DataModelVocabulary.h>
              [--allow-aliases <allow-list of aliases>]

Looked at: the .h, .cpp and .inc files under ROOT but those of tests/,
testsupport/, bench/, fuzz/ and build folders. What counts as a literal:
  static_cast<...tagFeatureEnum>(46), static_cast<...tagValueEnum>(5421)
  FeatureId(46), ValueId(5421), SettingIdentifier(46)
  FEAT_SIDES = 46, VAL_OFF = 7611 (a local constant of the vocabulary's kind)
  o.GetValueEnum() == 7241, static_cast<int>(o.GetValueEnum()) != 7280 (a
    value compared with a number)
  Helper(46), where some source defines Helper as a function from an integer
    (int, int32_t, LONG, DWORD and their kin) to a feature or value
    (tagFeatureEnum, tagValueEnum, FeatureId, ValueId, SettingIdentifier and
    their kin): the per-file cast helpers; the functional casts
    tagFeatureEnum(46), AttributeBytesFeatureId(210) alike
  FeatureId oSides(46), ValueId oOff{7611} (an object of the vocabulary's
    types made from a number)
  case 46: in a switch over a feature or a value: a subject calling
    GetFeatureEnum(), GetLeafFeatureEnum() or GetValueEnum(), or naming a
    variable of the file declared tagFeatureEnum/tagValueEnum or set from
    such a call (int iValue = o.GetValueEnum(); with a static_cast at most)
  NfPath(DM::FEAT_FINISHINGS_COL, 984), Top({209, 769}): a number handed to
    a path helper, a function to a SettingIdentifier or ListOfFeaturesRef
    from integers and lists of integers (after a SettingIdentifier or
    ListOfFeaturesRef context at most)
  constexpr LONG klMediaCol = 210 (any declarator of the line; or an
    enumerator, enum : int32_t { kMediaCol = 210 }), where the
    same file hands klMediaCol to one of the casts or helpers above,
    compares it with such a call or has it as a case of such a switch: a
    number kept under a local name
  the calls of a file's helpers that read a feature or a value, the variables
    and parameters that hold one, and a header's members of one: compared
    with a number in range or switched on (see "Helpers that read" below)
  GfCaps(roCaps, 46): a number in the place of a parameter the function
    (of the same file) hands to a cast or a helper
  Rotate(90, 46), FirstSet(ro, oContext, {317, 319}), fnFamilyIn({8433}): a
    number, or the numbers of a brace list, in the place of a parameter that
    a function of any file (a lambda of the same file) takes as a feature or
    a value: of the vocabulary's types, an integer its body hands to a cast,
    a helper or a path helper, compares with a generated name or switches on
    with generated cases, a list whose elements it so uses or tests a
    value's or a feature's membership in (see "Numbers handed to functions")
  DM::VAL_MEDIA_TRAY_1 + 1 (a generated name plus or minus a number whose sum
    is in the tables: the generated header gives the numbers), ThV(7153 + ki) (a number
    handed to a cast plus something), iTrayName - 7153, 7153 + eTray (a
    variable of a value or a feature plus or minus a number in its range)
  {7153, u"Tray_1", ...}: a row of a table whose first column the file hands
    to a cast or a helper, or compares with a vocabulary call, a variable of
    a feature or a value, or a parameter its calls hand one
  Get(c ? 46 : DM::FEAT_COPIES), iOption = kf ? 8178 : 8176, iOption = 8170
    (a branch of a ternary in the place of a cast, a helper or a function
    taking a feature or a value, or set to a variable the file hands to one
    or compares with a generated name; a number set to such a variable)
  int Level() { return 46; } where some file hands Level()'s result to a
    cast or a helper, compares it with a generated name or sets it to a
    variable the file hands to one (as a ternary's branch too)
  {123, u"Images"}: a row of a table whose first column holds a generated
    name in another row, of a struct of no name or of pairs whose first
    field the file hands to a cast or a helper
  x == 46 || x == 47, switch (x) { case 46: }: x a variable the function
    hands to a cast or a helper or sets from one; switch (LoF(v)) alike
  fnSet(90, 47), fnSet a lambda handing its integer on to a function's place
    of a feature or a value
0 and 1 (no feature, the wildcard; indices) are not counted. A feature's
number is below 5000, a value's from 5000 on.

With --allow-aliases, a local alias of a generated name fails too: a
const or constexpr declarator (a parameter's default aside) or an
enumerator set to a name of the generated header, cast at most:
  constexpr DM::tagValueEnum keJsState4 = DM::VAL_JOB_STATE_4;
  enum : int32_t { kPadDialog = DM::FEAT_FINISHING_PAD_DIALOG };
  const int32_t kX = DataModelIds::FEAT_SIDES;
The generated name is written where the alias is used. ALLOW_ALIASES names
the files that may still hold aliases, as ALLOW does for literals.

ALLOW names the files that may still hold such literals, one path relative
to ROOT a line ('#' starts a comment). A listed file that holds none is an
error too, so that the list only shrinks.

Each file is read once; the helpers, forwarders and members that other files
see are collected from the files held in memory before any file is checked.
Lines are read as pieces cut at ';' where a rule reads "a statement".
"""

import argparse
import bisect
import os
import re
import sys

IDENT = r"[A-Za-z_][A-Za-z0-9_]*"
INT_TYPES = ("int|int16_t|int32_t|int64_t|long|short|unsigned|unsigned int|uint16_t|uint32_t|size_t|"
             "INT|UINT|LONG|ULONG|SHORT|WORD|DWORD")
NUMBER = r"[ ]*([0-9]+)[ ]*\)"
VOCABULARY_TYPE = "(tagFeatureEnum|tagValueEnum|FeatureId|ValueId|SettingIdentifier)"
INT_PARAMETER = rf"\([ ]*(const[ ]+)?({INT_TYPES})[ ]+{IDENT}[ ]*\)"
INT_PARAMETER_DECLARATION = rf"(const[ ]+)?({INT_TYPES})[ ]+{IDENT}"
HELPER_DEFINITION = re.compile(rf"{VOCABULARY_TYPE}[ ]+({IDENT})[ ]*{INT_PARAMETER}")
CASTS = ["FeatureId", "ValueId", "SettingIdentifier", "AttributeBytesFeatureId", "tagFeatureEnum", "tagValueEnum"]
OWN_CALLS = ["GetValueEnum", "GetOptionValue", "GetOptionValueFromAttributeBytes", "GetOptionValueByIndex",
             "GetFeatureEnum", "GetLeafFeatureEnum"]
ENUM_CAST = r"static_cast<[A-Za-z0-9_: ]*(tagFeatureEnum|tagValueEnum)>"
QUALIFIER = rf"({IDENT}::)*"  # a name's namespaces: wp::kSides
VOCABULARY_CALL = r"Get(Leaf)?(Feature|Value)Enum\(\)"

# Forwarders: a function handing an integer parameter to a cast or a helper
# (or to another forwarder of its file); a number or a constant in that place
# of its calls in the same file is a feature or a value:
#   bool GfCapsSupport(ICapabilitiesIntegrator& ro, int i) { return ro.IsSupported(GfAt(i), true); }
#   void BtnSetBool(Services& ro, int iFeature, bool f) {
#     ro.GetBooleanFeature(BtnFeature(iFeature)).SetValue(f);
#   }
# A body of one line is read up to its first ';', a longer one up to the line
# that closes it at the head's indentation.
FORWARDER_LINE = re.compile(rf"^[ ]*[A-Za-z_][A-Za-z0-9_:<>*& ]*[ *&:]({IDENT})[ ]*\(([^()]*)\)[ ]*(const[ ]*)?{{.*}}[ ]*$",
                            re.M)
FORWARDER_HEAD = re.compile(rf"^[ ]*[A-Za-z_][A-Za-z0-9_:<>*& ]*[ *&:]({IDENT})[ ]*\(([^()]*)\)[ ]*(const[ ]*)?{{(.*)$")
FORWARDER_OPEN = re.compile(rf"^([ ]*)[A-Za-z_][A-Za-z0-9_:<>*& ]*[ *&:]({IDENT})[ ]*\(([^()]*[(, ])?"
                            rf"{INT_PARAMETER_DECLARATION}[ ]*[,)][^()]*\)[ ]*(const[ ]*)?(override[ ]*)?{{[ ]*$", re.M)
FORWARDER_ARGUMENT = r"[ ]*([^,()]|\([^()]*\))*,"

# The path helpers, from features to a setting (or a list of features) after
# a context at most: SettingIdentifier NfPath(int a, int b),
# Top(std::initializer_list<int> il), FeatureIdList ZList(std::initializer_list<int> il),
# Under(const ListOfFeaturesRef& kro, std::initializer_list<int> il).
PATH_DEFINITION = re.compile(rf"(SettingIdentifier|ListOfFeaturesRef|FeatureIdList)[ ]+({IDENT})[ ]*\(([^()]*)\)")
FEATURE_PARAMETER = re.compile(rf"(const[ ]+)?(int|int32_t|LONG|std::initializer_list<int>|"
                               rf"std::initializer_list<int32_t>)[ &]+{IDENT}")
CONTEXT_PARAMETER = re.compile(rf"(const[ ]+)?(SettingIdentifier|ListOfFeaturesRef)[ &]+{IDENT}")
# The path helpers with an index first, after a context at most:
# inTray(unsigned uiTray, std::initializer_list<int> il),
# ScItem(const SettingIdentifier& kro, unsigned int uiItem, int i). The
# index (an unsigned parameter) is no feature: its argument is skipped.
INDEX_PARAMETER = re.compile(rf"(const[ ]+)?(unsigned|unsigned int|uint32_t|size_t|UINT|ULONG|DWORD)[ ]+{IDENT}")
# A call of one (not another object's member of that name) with the number
# or the name as an argument of its own; other arguments may call a function
# (Under(po->GetFeatures(), {255})).
CALL_ARGUMENT = r"([^()]|\([^()]*\))"
PATH_CALL_TAIL = rf"[ ]*([,}}]{CALL_ARGUMENT}*)?\)"
IN_RANGE = r"([2-9]|[1-9][0-9]+)"

# A constant of an integer type set to a number, on a line of its own.
# Any of its declarators: constexpr int kA = DM::FEAT_SIDES, kB = 47;
CONSTANT_DEFINITION = (r"(constexpr|const)[ ]+(int|int32_t|int64_t|long|LONG|ULONG|DWORD|unsigned|unsigned int|uint32_t|"
                       rf"size_t)[ ]+([^;]*[ ,])?({IDENT})[ ]*=[ ]*([0-9]+)[ ]*(;|,|$)")
# An enumerator or a line of them: enum : int32_t { kSides = 46, kTrays = 192 };
ENUMERATOR_DEFINITION = (rf"^[ ]*(enum[^{{]*{{)?([ ]*{IDENT}[ ]*=[^,;{{}}]*,)*[ ]*{IDENT}[ ]*=[ ]*[0-9]+"
                         r"[ ]*(,|}|$)")
# A line of declarators ending a declaration begun above:
#   constexpr int kiAlerts = DM::FEAT_ALERT_STATUS_COL,
#                 kiBrief = DM::FEAT_ALERT_TEXT_BRIEF, kiUri = 884;
CONTINUED_DECLARATORS = rf"^[ ]*({IDENT}[ ]*=[^,;{{}}()]*,[ ]*)*{IDENT}[ ]*=[ ]*[0-9]+[ ]*[,;]?[ ]*(//.*)?$"
CONSTANT_LINE = re.compile(rf"{CONSTANT_DEFINITION}|{ENUMERATOR_DEFINITION}|{CONTINUED_DECLARATORS}", re.M)
ASSIGNED_NUMBER = re.compile(r"[A-Za-z0-9_][ ]*=[ ]*[0-9]")
DECLARATOR = re.compile(rf"({IDENT})[ ]*=[ ]*([0-9]+)[ ]*(;|,|}}|$)")

# Read a line at a time, with '@' for the text's ';' (see Uses).
CALL_CHAIN = rf"{IDENT}(\.|->)[^@]*{VOCABULARY_CALL}"
VOCABULARY_VARIABLE = re.compile(rf"({IDENT})[ ]*=[ ]*(static_cast<[A-Za-z0-9_: ]*>\([ ]*{CALL_CHAIN}[ ]*\)|"
                                 rf"{CALL_CHAIN})[ ]*@")
VOCABULARY_DECLARATION = re.compile(rf"(tagFeatureEnum|tagValueEnum)[ &]+({IDENT})")
# The readers of an option's value number (AttributeBytes lists and DEVMODEs).
VALUE_READER = r"GetOptionValue(FromAttributeBytes|ByIndex)?\("
READER_VARIABLE = re.compile(rf"({IDENT})[ ]*=[ ]*(static_cast<[A-Za-z0-9_: ]*>\([ ]*)?{IDENT}(\.|->)[^@=]*"
                             rf"{VALUE_READER}[^@]*@")
READER_COMPARISON = re.compile(rf"{VALUE_READER}[^@]*\)[ )]*([!=]=)[ ]*([0-9]+)")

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
HELPER_TYPE = r"(^|[^A-Za-z0-9_])(int|int16_t|int32_t|int64_t|long|LONG|ULONG|DWORD|unsigned|UINT|tagFeatureEnum|tagValueEnum)[ &]+"
HELPER_HEAD = rf"({IDENT}::)*({IDENT})[ ]*\(([^(){{}}@]|\([^(){{}}@]*\))*\)[ ]*(const[ ]*)?(override[ ]*)?{{"
LAMBDA_HEAD = (rf"auto[ ]+({IDENT})[ ]*=[ ]*\[[&=A-Za-z0-9_, ]*\][ ]*(\(([^(){{}}@]|\([^(){{}}@]*\))*\)[ ]*)?"
               r"(->[ ]*[A-Za-z0-9_:]+[ ]*)?{")
BODY_TAIL = r"[^{}]*return[^{}@]*[A-Za-z0-9_]\([^{}@]*@[ \n]*}"
RETURN_BLOCK = re.compile(r"\{" + BODY_TAIL)
HELPER_BODY_BEFORE = re.compile(HELPER_TYPE + HELPER_HEAD + r"\Z")
LAMBDA_BODY_BEFORE = re.compile(LAMBDA_HEAD + r"\Z")
HELPER_BODY_HEAD = re.compile(HELPER_TYPE + HELPER_HEAD)
LAMBDA_BODY_HEAD = re.compile(LAMBDA_HEAD)
CALL_ARGUMENTS = r"\([^@{}?()]*(\([^@{}?()]*\)[^@{}?()]*)*\)"  # one level of brackets within
KIND_CALLS = {"value": rf"GetValueEnum\(\)|GetOptionValue(FromAttributeBytes|ByIndex)?{CALL_ARGUMENTS}",
              "feature": r"Get(Leaf)?FeatureEnum\(\)"}
# The last statement of a body: return the call, cast at most.
# The call's object chain before it: names, '.', '->', '::' and closed brackets.
HELPER_RETURN = (r"return[ ]*(static_cast<[A-Za-z0-9_: ]*>[ ]*\()?([A-Za-z0-9_:. ]|->|"
                 r"\(([^()@]|\(([^()@]|\([^()@]*\))*\))*\))*[^A-Za-z0-9_]")
RETURN_LINE = re.compile(r"return[ ]+[^;?\n]*[A-Za-z0-9_]\(|tag(Feature|Value)Enum[ ]+[A-Za-z_][A-Za-z0-9_:]*[ ]*\(")
DECLARED_HELPER = re.compile(rf"tag(Feature|Value)Enum[ ]+({IDENT}::)*({IDENT})[ ]*\(")
# The members of a feature or a value a header declares (a class's
# DataModelIds::tagValueEnum m_eColorAdjustmentSet): variables of every file.
MEMBER_DECLARATION = re.compile(r"(tagFeatureEnum|tagValueEnum)[ ]+(m_[A-Za-z0-9_]+)[ ]*(;|=|{|$)")

EXCLUDED = re.compile(r"(^|/)(tests|testsupport|bench|fuzz|build[^/]*|\.git)/")
NAMED_OPERAND = re.compile(r"[=<>][ ]*([A-Za-z_]+::)?(VAL|FEAT)_")
SPACED_CALL = re.compile(rf"(?<![A-Za-z0-9_])({IDENT})[ ]*\(")
# A numbered case, a comparison with a number, an offset (of 10 at least),
# a row beginning with a number.
NUMBERED = re.compile(r"case[ ]+[0-9]+[ ]*:|[=!<>][ ]*[0-9]|[+-][ ]*[0-9]{2}|[0-9]{2}[ ]*[+-]|\{[ ]*[0-9]{2,}[ ]*,")
DEFINITION = re.compile(rf"[A-Za-z0-9_>*&][ ]+({IDENT}::)*({IDENT})[ ]*\([^()@]*\)[ ]*(const[ ]*)?{{")
NAMED_COMPARISON = {kind: re.compile(rf"(==|!=|>=|<=|<|>)[ ]*([A-Za-z_]+::)?{kind}_[A-Za-z0-9_]")
                    for kind in ("VAL", "FEAT")}
IDENT_BEFORE = re.compile(rf"(?<![A-Za-z0-9_]){IDENT}\Z")
CAST_ARGUMENT = re.compile(rf"(?:(?P<cast>static_cast<[A-Za-z0-9_: ]*tagValueEnum>)|(?<![A-Za-z0-9_])(?P<callee>{IDENT}))"
                           rf"\([ ]*(?P<name>{IDENT})[ ]*\)")
OFFSET_QUICK = re.compile(r"[+-][ ]*[0-9]{2}|[0-9]{2}[ ]*[+-]")
VARIABLE_OFFSET = re.compile(rf"(?<![A-Za-z0-9_.>])({IDENT})[ ]*([+-])[ ]*([0-9]+)(?![A-Za-z0-9_.])")
OFFSET_VARIABLE = re.compile(rf"(?<![A-Za-z0-9_.])([0-9]+)[ ]*([+-])[ ]*({IDENT})(?![A-Za-z0-9_(])")
WORD = re.compile(IDENT)
COPIED_NAME = re.compile(rf"(?<=[A-Za-z0-9_>])[ ]+({IDENT})[ ]*=[ ]*{IDENT}[ ]*@")
COPY_VARIABLE = re.compile(rf"({IDENT})[ ]*=[ ]*(static_cast<[A-Za-z0-9_: ]*>\([ ]*)?({IDENT})[ )]*@")
CAST_COMPARISON = re.compile(rf"static_cast<[A-Za-z0-9_: ]*>\([ ]*({IDENT})[ ]*\)[ ]*(==|!=|>=|<=|<|>)[ ]*([0-9]+)")
VARIABLE_COMPARISON = re.compile(rf"(^|[^A-Za-z0-9_.>])({IDENT})[ ]*(==|!=|>=|<=|<|>)[ ]*([0-9]+)([^A-Za-z0-9_.]|$)")
NAME_AFTER_VARIABLE = re.compile(rf"(^|[^A-Za-z0-9_.>])({IDENT})[ ]*[!=]=[ ]*{QUALIFIER}({IDENT})([^A-Za-z0-9_.(]|$)")
NAME_BEFORE_VARIABLE = re.compile(rf"(^|[^A-Za-z0-9_.>]){QUALIFIER}({IDENT})[ ]*[!=]=[ ]*({IDENT})([^A-Za-z0-9_.(]|$)")
TOKEN = re.compile(rf"(?<![A-Za-z0-9_])({IDENT})(?![A-Za-z0-9_])")
# A call's argument: a variable, a helper's call, a generated name.
CARRIER_CALL = re.compile(rf"(^|[^A-Za-z0-9_.>])({IDENT})[ ]*\(")
VARIABLE_ARGUMENT = re.compile(rf"({IDENT})[ ]*[,)]")
HELPER_ARGUMENT = re.compile(rf"({IDENT})[ ]*\(")
NAME_ARGUMENT = re.compile(r"[A-Za-z_:]*((FEAT|VAL)_[A-Za-z0-9_]+)[ ]*[,)]")
ANY_NUMBER_OPERAND = re.compile(r"[=!<>][ ]*[0-9]")
COMMENT = re.compile(r"//.*")


def alternatives(names):
    return "|".join(names)


def unique(items):
    return list(dict.fromkeys(items))


CALL_HEAD = re.compile(rf"(?<![A-Za-z0-9_])({IDENT})\(|{ENUM_CAST}\(")


def calls_of(text, callees):
    """The offsets after the '(' of the calls of callees (and of the casts to the vocabulary's types)."""
    return [m.end() for m in CALL_HEAD.finditer(text) if m.group(1) is None or m.group(1) in callees]


def matches_of(regex, text, group, names):
    """regex's matches in text (as MATCHALL finds them) whose group is one of names:
    regex stands for a pattern with the alternation of names in the group's place."""
    at = 0
    while at <= len(text):
        m = regex.search(text, at)
        if not m:
            return
        if m.group(group) in names:
            yield m
            at = m.end() if m.end() > m.start() else m.start() + 1
        else:
            at = m.start() + 1


ARGUMENTS_END = re.compile(r"[()@]")


def carrier_calls(line, head, names):
    """(callee, argument index, argument) of the calls in line with an argument head
    matches (of names, if given): the index counted by the commas before it, no
    brackets among them; MATCHALL's way, leftmost call first, last argument first."""
    at = 0
    while True:
        m = CARRIER_CALL.search(line, at)
        if not m:
            return
        start = m.end()
        bound = ARGUMENTS_END.search(line, start)
        stop = bound.start() if bound else len(line)
        candidates = []
        comma = line.find(",", start, stop)
        while comma >= 0:
            candidates.append(comma + 1)
            comma = line.find(",", comma + 1, stop)
        candidates.reverse()
        hit = None
        for candidate in candidates + [start]:
            position = candidate
            if candidate != start:
                while position < len(line) and line[position] == " ":
                    position += 1
            a = head.match(line, position)
            if a and (names is None or a.group(1) in names):
                hit = (m.group(2), line.count(",", start, candidate), a.group(1), a.end())
                break
        if hit:
            yield hit[:3]
            at = hit[3]
        else:
            at = m.start() + 1


def kind_of(items, name):
    """The kind (1 value, 0 feature) of the first of items of that name (else the last's)."""
    return next((of for n, of in items if n == name), items[-1][1] if items else 0)


def in_range(number, of_value):
    """A feature's number is below 5000, a value's from 5000 on; 0 and 1 are no numbers."""
    return number > 1 and (number >= 5000 if of_value else number < 5000)


class Source:
    """One file, read once: its text, its lines and, on demand, its pieces."""

    def __init__(self, path, text):
        self.path = path
        self.header = path.endswith(".h")
        self.text = text
        self.lines = text.split("\n")
        self.starts = None
        self.words = None

    def tokens(self):
        """The file's identifiers."""
        if self.words is None:
            self.words = set(re.findall(IDENT, self.text))
        return self.words

    def line_of(self, offset):
        if self.starts is None:
            self.starts = [0] + [m.end() for m in re.finditer("\n", self.text)]
        return bisect.bisect_right(self.starts, offset)

    def matching_lines(self, regex, quick=None, needle=None):
        """(number, line) of the lines regex finds something in: the whole text searched first
        (for quick, if given: a regex that finds something on each line regex does; needle:
        a text each such line holds)."""
        if quick is not None:
            numbers = sorted({self.line_of(m.start()) for m in quick.finditer(self.text)})
            return [(n, self.lines[n - 1]) for n in numbers if regex.search(self.lines[n - 1])]
        if not regex.search(self.text):
            return []
        return [(n, line) for n, line in enumerate(self.lines, 1) if (needle is None or needle in line) and regex.search(line)]


def read_tree(root):
    sources = []
    for folder, dirs, names in os.walk(root):
        at = os.path.relpath(folder, root).replace(os.sep, "/")
        dirs[:] = sorted(d for d in dirs if not EXCLUDED.search(os.path.normpath(os.path.join(at, d)) + "/"))
        for name in names:
            if not name.endswith((".h", ".cpp", ".inc")):
                continue
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            if EXCLUDED.search(rel):
                continue
            with open(full, "rb") as f:
                text = f.read().decode("utf-8", errors="replace").replace("\r", "")
            sources.append(Source(rel, text))
    sources.sort(key=lambda s: s.path)
    return sources


def read_allow(path):
    allowed = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                allowed.append(line)
    return allowed


VALUE_PARTNER = re.compile(r"GetValueEnum|GetOptionValue|(^|[^A-Za-z0-9_])VAL_")
FEATURE_PARTNER = re.compile(r"FeatureEnum|(^|[^A-Za-z0-9_])FEAT_")


class Tree:
    """What every file sees: the cast helpers, the path helpers, the helpers
    that read a feature or a value, the headers' members; per file its
    forwarders."""

    def __init__(self, sources, vocabulary=None):
        self.sources = sources
        self.vocabulary = vocabulary or {}  # generated name: number
        self.features = {n for name, n in self.vocabulary.items() if name.startswith("FEAT_")}
        self.values = {n for name, n in self.vocabulary.items() if name.startswith("VAL_")}
        self.collect_casts()
        self.collect_forwarders()
        self.collect_paths()
        self.collect_readers()
        self.collect_members()
        self.compile_patterns()
        self.regexes = {}
        self.partner_calls = {}  # path: see partner_kind()
        self.calls = {}  # path: see vocabulary_calls()
        self.variables = {}  # path: see variable_kinds()
        self.results = None  # see result_kinds()
        self.pairs = None  # see pair_types()
        self.places = Places(self)

    def compiled(self, pattern):
        """pattern compiled once for all files."""
        regex = self.regexes.get(pattern)
        if regex is None:
            regex = self.regexes[pattern] = re.compile(pattern)
        return regex

    def partner_kind(self, source, text):
        """'V' or 'F' if text (an argument) reads or names a value or a feature, else None."""
        # The file's helpers' calls as one alternation each, made once a file.
        calls = self.partner_calls.get(source.path)
        if calls is None:
            helpers = self.helpers_of(source)
            calls = self.partner_calls[source.path] = tuple(
                self.compiled(rf"(^|[^A-Za-z0-9_])({alternatives(helpers[kind])})[ ]*\(") if helpers[kind] else None
                for kind in ("value", "feature"))
        if VALUE_PARTNER.search(text) or (calls[0] is not None and calls[0].search(text)):
            return "V"
        if FEATURE_PARTNER.search(text) or (calls[1] is not None and calls[1].search(text)):
            return "F"
        return None

    def collect_casts(self):
        self.helpers = list(CASTS)
        self.value_casts = ["ValueId", "tagValueEnum"]
        for source in self.sources:
            for _, line in source.matching_lines(HELPER_DEFINITION, needle="("):
                for m in HELPER_DEFINITION.finditer(line):
                    self.helpers.append(m.group(2))
                    if "Value" in m.group(1):
                        self.value_casts.append(m.group(2))
        self.helpers = unique(self.helpers)
        self.helper_names = alternatives(self.helpers)
        self.helper_set = set(self.helpers)

    def collect_forwarders(self):
        self.forwarder_heads = {}
        for source in self.sources:
            # A definition of one line ends in '}', a head alone in '{'.
            lines = [line for line in source.lines if line.rstrip(" ").endswith("}") and "(" in line and
                     FORWARDER_LINE.search(line)]
            opens = [line for line in source.lines if line.rstrip(" ").endswith("{") and "(" in line and
                     FORWARDER_OPEN.search(line)]
            if not lines and not opens:
                continue
            forwarders = []
            heads = []
            # Twice: a forwarder may hand its parameter to one defined after it.
            for _ in range(2):
                heads = []
                for line in lines:
                    for piece in line.split(";"):
                        m = FORWARDER_HEAD.search(piece)
                        if m:
                            self.forwarder(m.group(1), m.group(2), m.group(4), forwarders, heads)
                for line in opens:
                    m = FORWARDER_OPEN.search(line)
                    if not m:
                        continue
                    indent = m.group(1)
                    parameters = re.sub(r"^[^(]*\(", "", line, count=1)
                    parameters = re.sub(r"\)[^)]*$", "", parameters, count=1)
                    at = source.text.find(line + "\n")
                    if at < 0:
                        continue
                    # The body after the head: the head names the parameters itself.
                    body = source.text[at + len(line):]
                    close = body.find("\n" + indent + "}")
                    if close > 0:
                        body = body[:close]
                    self.forwarder(m.group(2), parameters, body, forwarders, heads)
            if heads:
                self.forwarder_heads[source.path] = unique(heads)

    def forwarder(self, name, parameters, body, forwarders, heads):
        """Adds to heads the call heads up to each integer parameter that body
        hands to a cast, a helper or one of forwarders, and name to forwarders."""
        head = rf"(^|[^A-Za-z0-9_.>]){name}\("
        callees = self.helper_set.union(forwarders)
        for parameter in parameters.split(",") if parameters != "" else []:
            parameter = parameter.strip()
            if re.fullmatch(INT_PARAMETER_DECLARATION, parameter):
                handed = re.compile(rf"([^()]*[ ,(])?{parameter.rsplit(' ', 1)[-1]}[ ]*[,)]")
                if any(handed.match(body, at) for at in calls_of(body, callees)):
                    heads.append(head + "[ ]*")
                    forwarders.append(name)
            head += FORWARDER_ARGUMENT

    def collect_paths(self):
        path_helpers, index_helpers, context_index_helpers = [], [], []
        for source in self.sources:
            for _, line in source.matching_lines(PATH_DEFINITION, needle="("):
                for piece in line.split(";"):
                    for m in PATH_DEFINITION.finditer(piece):
                        name = m.group(2)
                        parameters = [p.strip() for p in m.group(3).split(",")] if m.group(3) != "" else []
                        path, first, features = True, True, False
                        for parameter in parameters:
                            if FEATURE_PARAMETER.fullmatch(parameter):
                                features = True
                            elif not (first and CONTEXT_PARAMETER.fullmatch(parameter)):
                                path = False
                            first = False
                        if path and features:
                            path_helpers.append(name)
                        # One with an index first (see INDEX_PARAMETER).
                        context = False
                        if len(parameters) > 1 and CONTEXT_PARAMETER.fullmatch(parameters[0]):
                            context = True
                            parameters = parameters[1:]
                        if not parameters:
                            continue
                        index, parameters = parameters[0], parameters[1:]
                        if not INDEX_PARAMETER.fullmatch(index) or not parameters:
                            continue
                        if all(FEATURE_PARAMETER.fullmatch(p) for p in parameters):
                            (context_index_helpers if context else index_helpers).append(name)
        self.path_helpers = unique(path_helpers)
        # The arguments each one's calls skip before its features.
        self.path_skips = {}
        for names, skip in ((path_helpers, 0), (index_helpers, 1), (context_index_helpers, 2)):
            for name in names:
                self.path_skips.setdefault(name, set()).add(skip)
        # The heads of their calls, past the skipped arguments: (names, skipped arguments).
        self.index_call_heads = []
        if index_helpers:
            self.index_call_heads.append((set(index_helpers), r"([^,()]|\([^()]*\))*,"))
        if context_index_helpers:
            self.index_call_heads.append((set(context_index_helpers), r"([^,()]|\([^()]*\))*,[^,()]*,"))

    def collect_readers(self):
        self.global_helpers = {"value": [], "feature": []}
        self.file_helpers = {}
        bodies_of = {}
        for source in self.sources:
            if not RETURN_LINE.search(source.text):
                continue
            mine = {"value": [], "feature": []}
            joined = source.text.replace(";", "@")
            # Only a line with "Enum" can declare one (see DECLARED_HELPER).
            for n, line in enumerate(joined.split("\n") if "Enum" in joined else ()):
                if "Enum" in line and RETURN_LINE.search(source.lines[n]):
                    for m in DECLARED_HELPER.finditer(line):
                        mine["value" if m.group(1) == "Value" else "feature"].append(m.group(3))
            # The bodies without blocks that end in a return of a call.
            bodies, lambdas = [], []
            for block in RETURN_BLOCK.finditer(joined):
                # Its head before the brace: a function's or a lambda's.
                for heads, found in ((HELPER_BODY_BEFORE, bodies), (LAMBDA_BODY_BEFORE, lambdas)):
                    head = heads.search(joined, max(0, block.start() - 400), block.start() + 1)
                    if head:
                        found.append(joined[head.start():block.end()])
            bodies += lambdas
            self.file_helpers[source.path] = mine
            if bodies:
                bodies_of[source.path] = (source, bodies)
            if source.header:
                for kind in mine:
                    self.global_helpers[kind] += mine[kind]
        # Two rounds: a helper of a helper.
        for _ in range(2):
            for source, bodies in bodies_of.values():
                mine = self.file_helpers[source.path]
                for kind in ("value", "feature"):
                    calls = KIND_CALLS[kind]
                    names = unique(self.global_helpers[kind] + mine[kind])
                    if names:
                        calls += f"|({alternatives(names)}){CALL_ARGUMENTS}"
                    returned = re.compile(rf"{HELPER_RETURN}({calls})[ )]*@[ \n]*}}$")
                    found = []
                    for body in bodies:
                        if returned.search(body):
                            m = LAMBDA_BODY_HEAD.match(body)
                            if m:
                                found.append(m.group(1))
                            else:
                                m = HELPER_BODY_HEAD.match(body)
                                if m:
                                    found.append(m.group(4))
                    mine[kind] += found
                    if source.header:
                        self.global_helpers[kind] += found
        # The casts and the vocabulary's own calls are seen already.
        seen = set(self.helpers) | set(OWN_CALLS)
        for kind in self.global_helpers:
            self.global_helpers[kind] = [n for n in unique(self.global_helpers[kind]) if n not in seen]

    def helpers_of(self, source):
        """The helpers reading a value and a feature that the file sees."""
        mine = self.file_helpers.get(source.path, {"value": [], "feature": []})
        seen = set(self.helpers) | set(OWN_CALLS)
        return {kind: [n for n in unique(self.global_helpers[kind] + mine[kind]) if n not in seen]
                for kind in ("value", "feature")}

    def collect_members(self):
        self.members = []  # (name, of_value)
        for source in self.sources:
            if source.header:
                for _, line in source.matching_lines(MEMBER_DECLARATION):
                    for piece in line.split(";"):
                        for m in MEMBER_DECLARATION.finditer(piece):
                            self.members.append((m.group(2), 1 if re.search(
                                "GetValueEnum|tagValueEnum|GetOptionValue", m.group(0)) else 0))
        self.member_names = {name for name, _ in self.members}

    def compile_patterns(self):
        """The literals a line may hold as it stands: (regex, group, names,
        quick): a match counts if its group is one of names (None: any); quick
        finds the lines that may hold one (a text or a regex; None: regex)."""
        head = r"(^|[^A-Za-z0-9_.>])([A-Za-z_][A-Za-z0-9_]*)\("
        argument_number = re.compile(rf"[({{, ]{IN_RANGE}[ ]*[,}})]")
        patterns = [
            (r"^(@constant [A-Za-z_][A-Za-z0-9_]* = [0-9]+|case [0-9]+:|[A-Za-z_][A-Za-z0-9_]* [=!<>]+ [0-9]+|"
             r"value [!=]= [0-9]+|call [A-Za-z_][A-Za-z0-9_]*\(\) [=!<>]+ [0-9]+)$", None, None, None),
            (ENUM_CAST + r"\(" + NUMBER, None, None, "static_cast<"),
            (rf"(^|[^A-Za-z0-9_])({IDENT})\(" + NUMBER, 2, self.helper_set, re.compile(r"\([ ]*[0-9]+[ ]*\)")),
            (r"(^|[^A-Za-z0-9_])(FEAT|VAL)_[A-Za-z0-9_]+[ ]*=[ ]*[0-9]+", None, None,
             re.compile(r"(FEAT|VAL)_[A-Za-z0-9_]+[ ]*=[ ]*[0-9]")),
            (r"GetValueEnum\(\)[ )]*[!=]=[ ]*[0-9]+", None, None, "GetValueEnum()"),
            (VOCABULARY_TYPE + r"[ &]+[A-Za-z_][A-Za-z0-9_]*[ ]*[({][ ]*[0-9]+[ ]*[)}]", None, None, None)]
        if self.path_helpers:
            patterns.append((rf"{head}({CALL_ARGUMENT}*[{{, ])?{IN_RANGE}{PATH_CALL_TAIL}", 2,
                             set(self.path_helpers), argument_number))
        for names, skipped in self.index_call_heads:
            patterns.append((rf"{head}{skipped}({CALL_ARGUMENT}*[{{, ])?{IN_RANGE}{PATH_CALL_TAIL}", 2, names,
                             argument_number))
        self.patterns = [(re.compile(p, re.M), group, names, re.compile(quick.pattern, re.M) if isinstance(
            quick, re.Pattern) else quick) for p, group, names, quick in patterns]

    def literal_lines(self, source):
        """(number, line) of the lines that may hold a literal, and the patterns that may find one."""
        text = source.text
        numbers = set()
        relevant = []
        for pattern in self.patterns:
            regex, _, names, quick = pattern
            if names is not None and not names & source.tokens():
                continue
            if isinstance(quick, str):
                if quick not in text:
                    continue
                quick = regex
            elif quick is None:
                quick = regex
            found = [m.start() for m in quick.finditer(text)]
            if found:
                relevant.append(pattern)
                numbers.update(source.line_of(at) for at in found)
        return [(n, source.lines[n - 1]) for n in sorted(numbers)], relevant


TAIL = re.compile(r"([0-9]+)[ )}:]*$")
CHANGE_ENUM = re.compile(r"FEAT_CHANGE_[A-Za-z0-9_]+[ ]*=")


def first_literal(patterns, piece):
    """The literal the first pattern that finds one finds in piece, or ''."""
    piece = CHANGE_ENUM.sub("", piece)
    for regex, group, names, _ in patterns:
        for m in (regex.finditer(piece) if names is None else matches_of(regex, piece, group, names)):
            tail = TAIL.search(m.group(0))
            if not (tail and tail.group(1) in ("0", "1")):
                return re.sub(r"^[^A-Za-z0-9_]", "", m.group(0)).strip()
    return ""


class Uses:
    """The numbers and the names that are cases of a switch over a feature or
    a value in a file, and the numbers compared with a variable of a feature
    (below 5000) or a value (from 5000 on). A variable counts from the line
    that sets or declares it to the end of its block."""

    def __init__(self, tree, source, helpers):
        self.tree = tree
        text = source.text
        # Braces in texts and characters are no blocks.
        text = re.sub(r'"([^"\\\n]|\\.)*"', '""', text)
        text = re.sub(r"'[{}]'", "' '", text)
        text = text.replace(";", "@").replace("[", "(").replace("]", ")").replace("\\", "/")
        # A line ending in '=' goes on with the next: const int kiType =\n Opt(...).
        self.lines = []  # (number, line)
        raw = text.split("\n")
        n = 0
        while n < len(raw):
            line, first = raw[n], n + 1
            while n + 1 < len(raw):
                stripped = line.rstrip(" ")
                if len(stripped) < 2 or stripped[-1] != "=" or stripped[-2] in "=!<>":
                    break
                line = stripped + " " + raw[n + 1].lstrip(" ")
                n += 1
            self.lines.append((first, line))
            n += 1
        self.content = "\n".join(line for _, line in self.lines)
        self.prepared = []  # (number, line without its comment, the braces it opens less those it closes)
        for number, line in self.lines:
            line = COMMENT.sub("", line) if "//" in line else line
            self.prepared.append((number, line, line.count("{") - line.count("}"), frozenset(WORD.findall(line)),
                                  ANY_NUMBER_OPERAND.search(line) is not None))
        # Those the file calls: shorter expressions.
        self.kind_helpers = {kind: [n for n in names if n in source.text] for kind, names in helpers.items()}
        self.kind_names = {kind: alternatives(names) for kind, names in self.kind_helpers.items()}
        self.kind_call = {kind: tree.compiled(rf"(^|[^A-Za-z0-9_])({names})[ ]*\(") for kind, names in self.kind_names.items()}
        self.file_helpers = self.kind_helpers["value"] + self.kind_helpers["feature"]
        self.file_helper_names = alternatives(self.file_helpers)
        self.file_helper_set = set(self.file_helpers)
        # The call may go on over lines.
        self.helper_variable = tree.compiled(rf"({IDENT})[ ]*=[ ]*(static_cast<[A-Za-z0-9_: ]*>\([ ]*)?({IDENT}(::|\.|->))*"
                                          rf"({self.file_helper_names})[ ]*\(")
        self.named = self.named_variables()
        self.named_names = alternatives(name for name, _ in self.named)
        self.defines = None
        self.fields = {}  # the fields compared with a variable of a feature (0) or a value (1)
        self.cache = {}

    def rx(self, pattern):
        compiled = self.cache.get(pattern)
        if compiled is None:
            compiled = self.cache[pattern] = re.compile(pattern)
        return compiled

    def named_variables(self):
        """The variables the file compares with a generated name hold one of its
        kind throughout the file: iValue == DM::VAL_PAGE_LAYOUT_OUTLINES_OFF ... iValue == 7610;
        so do those it hands to a cast to a value: ValueId(DsgV(iValue))."""
        named = []
        for kind in ("VAL", "FEAT"):
            for m in NAMED_COMPARISON[kind].finditer(self.content):
                # The name before the operator, after no '.' or '->'.
                end = m.start()
                while end > 0 and self.content[end - 1] == " ":
                    end -= 1
                before = IDENT_BEFORE.search(self.content, max(0, end - 200), end)
                if not before or (before.start() > 0 and self.content[before.start() - 1] in ".>"):
                    continue
                name = before.group(0)
                if not re.match("(FEAT|VAL)_", name) and name not in (n for n, _ in named):
                    named.append((name, 1 if kind == "VAL" else 0))
        casts = set(self.tree.value_casts)
        for m in CAST_ARGUMENT.finditer(self.content):
            name = m.group("name")
            if (m.group("cast") or m.group("callee") in casts) and not re.match("(FEAT|VAL)_", name) and \
                    name not in (n for n, _ in named):
                named.append((name, 1))
        # Not a name the file also declares set from a plain other name
        # (const int kiValue = i): two variables of one name.
        if not named:
            return named
        copied = {m.group(1) for m in COPIED_NAME.finditer(self.content)}
        return [(name, of) for name, of in named if name not in copied]

    def defined(self, callee):
        """Whether the file defines callee (only such a function has parameters to find)."""
        if self.defines is None:
            self.defines = {m.group(2) for m in DEFINITION.finditer(self.content)}
        return callee in self.defines

    def run(self, carriers):
        literals, names, found_carriers = [], [], []
        variables = list(self.tree.members)  # (name, of_value) of the variables in scope
        scopes = [0] * len(variables)  # the depth each of them was set at
        variable_set = {}  # name: how many of variables have it
        for n, _ in variables:
            variable_set[n] = variable_set.get(n, 0) + 1

        def push(name, of_value, tag):
            variables.append((name, of_value))
            variable_set[name] = variable_set.get(name, 0) + 1
            new.append(tag)

        switches = []  # [start depth, kind (1 feature, 2 value, 0 else), opened]
        depth = 0
        kind_helpers, kind_names = self.kind_helpers, self.kind_names
        carrier_list = [c.split("|") for c in carriers]
        for number, line, delta, words, numbered in self.prepared:
            new = []  # (name, of_value, tag): d depth after the line, l before, p the body it opens
            line_depth = depth

            def add(regex, group, tag="d", compared_out=False):
                for m in regex.finditer(line):
                    one = m.group(0)
                    if compared_out and HELD_COMPARISON.match(line, after_call(line, m.end())):
                        continue  # k = Opt(...) == DM::VAL_PAGE_LAYOUT_OUTLINES_ON ? 0 : 1 holds no value
                    of_value = 1 if (re.search("GetValueEnum|tagValueEnum|GetOptionValue", one) or (
                        kind_helpers["value"] and self.kind_call["value"].search(one))) else 0
                    push(m.group(group), of_value, tag)

            if "=" in line:
                if "Enum()" in line:
                    add(VOCABULARY_VARIABLE, 1)
                if "GetOptionValue" in line:
                    add(READER_VARIABLE, 1)
            if "tag" in line:
                add(VOCABULARY_DECLARATION, 2)
            if self.file_helpers and "=" in line and not words.isdisjoint(self.file_helper_set):
                add(self.helper_variable, 1, "l", True)  # a helper's call may open an initializer list
            # The rules below on variables need one on the line.
            with_variable = not variable_set.keys().isdisjoint(words)
            if with_variable and "=" in line:
                # A variable set from a variable of a value or a feature.
                m = next(matches_of(COPY_VARIABLE, line, 3, variable_set), None)
                if m:
                    of_value = kind_of(variables, m.group(3))
                    push(m.group(1), of_value, "d")
            if carrier_list and "{" in line and re.search(r"\)[ ]*(const[ ]*)?{", line):
                # The parameters of a value or a feature of a function of the file
                # whose definition opens on the line.
                for callee, index, of_value in carrier_list:
                    if callee not in line:
                        continue
                    m = re.search(rf"[A-Za-z0-9_>*&][ ]+({IDENT}::)*{callee}[ ]*\(([^()@]*)\)[ ]*(const[ ]*)?{{", line)
                    if m:
                        parameters = m.group(2).split(",") if m.group(2) != "" else []
                        if int(index) < len(parameters):
                            p = re.fullmatch(rf"(const[ ]+)?[A-Za-z_][A-Za-z0-9_:]*[ &]+({IDENT})",
                                             parameters[int(index)].strip())
                            if p:
                                push(p.group(2), int(of_value), "p")
            with_variable = not variable_set.keys().isdisjoint(words)
            if "(" in line:
                if "FEAT_" in line or "VAL_" in line or not variable_set.keys().isdisjoint(words) or not words.isdisjoint(
                        self.file_helper_set):
                    self.carriers(line, variables, variable_set, found_carriers)
            if self.file_helpers and numbered:
                # A helper's call compared with a number.
                for kind in ("value", "feature"):
                    if kind_helpers[kind]:
                        for m in self.rx(rf"(^|[^A-Za-z0-9_])({kind_names[kind]})[ ]*\([^@]*\)[ )]*(==|!=|>=|<=|<|>)"
                                         r"[ ]*([0-9]+)([^A-Za-z0-9_.]|$)").finditer(line):
                            if in_range(int(m.group(4)), kind == "value"):
                                literals.append((number, f"call {m.group(2)}() {m.group(3)} {m.group(4)}"))
            if self.named and numbered:
                # Equality only: a bound (iValue >= 5000, lPaper >= 10000) may be no value.
                self.compared(self.rx(rf"(^|[^A-Za-z0-9_.>]|static_cast<[A-Za-z0-9_: ]*>\([ ]*)({self.named_names})[ )]*"
                                      r"(==|!=)[ ]*([0-9]+)([^A-Za-z0-9_.]|$)").finditer(line), self.named, number, literals)
            if with_variable and numbered and "static_cast" in line:
                # A variable of a value or a feature cast and compared:
                # static_cast<int>(eFamily) == 8434.
                for m in matches_of(CAST_COMPARISON, line, 1, variable_set):
                    of_value = kind_of(variables, m.group(1))
                    if in_range(int(m.group(3)), of_value):
                        literals.append((number, f"{m.group(1)} {m.group(2)} {m.group(3)}"))
            if with_variable and numbered:
                self.compared(matches_of(VARIABLE_COMPARISON, line, 2, variable_set), variables, number, literals)
            # A name compared with such a variable, either way round (kiLeaf ==
            # kiTrayFeed): counted like a case's name (a local constant's use).
            if with_variable and ("==" in line or "!=" in line):
                for m in matches_of(NAME_AFTER_VARIABLE, line, 2, variable_set):
                    names.append(m.group(4))
                for m in matches_of(NAME_BEFORE_VARIABLE, line, 4, variable_set):
                    names.append(m.group(3))
            # A variable plus or minus a number in its range: iTrayName - 7153.
            if with_variable and ("+" in line or "-" in line) and OFFSET_QUICK.search(line):
                for m in matches_of(VARIABLE_OFFSET, line, 1, variable_set):
                    if in_range(int(m.group(3)), kind_of(variables, m.group(1))):
                        literals.append((number, f"{m.group(1)} {m.group(2)} {m.group(3)}"))
                for m in matches_of(OFFSET_VARIABLE, line, 3, variable_set):
                    if in_range(int(m.group(1)), kind_of(variables, m.group(3))):
                        literals.append((number, f"{m.group(1)} {m.group(2)} {m.group(3)}"))
            # A row's field compared with such a variable: kr.lValue == lValue.
            if with_variable and ("==" in line or "!=" in line) and ("." in line or "->" in line):
                for m in FIELD_COMPARED.finditer(line):
                    if m.group("field") and m.group("name") in variable_set:
                        self.fields.setdefault(m.group("field"), kind_of(variables, m.group("name")))
                    elif m.group("after") and m.group("before") in variable_set:
                        self.fields.setdefault(m.group("after"), kind_of(variables, m.group("before")))
            # A value read and compared with a number: o.GetOptionValue(kro) != 7611.
            if "GetOptionValue" in line:
                for m in READER_COMPARISON.finditer(line):
                    if int(m.group(3)) >= 5000:
                        literals.append((number, f"value {m.group(2)} {m.group(3)}"))
            if "switch" in line:
                m = re.search(r"(^|[^A-Za-z0-9_])switch[ ]*\((.*)\)", line)
                if m:
                    switches.append([depth, self.switch_kind(m.group(2), variables, variable_set), 0])
            if switches and "case " in line and switches[-1][1]:
                kind = switches[-1][1]
                for m in re.finditer(rf"(^|[^A-Za-z0-9_])case[ ]+{QUALIFIER}([A-Za-z0-9_]+)[ ]*:", line):
                    label = re.search(rf"case[ ]+{QUALIFIER}([A-Za-z0-9_]+)", m.group(0)).group(2)
                    if label.isdigit():
                        if in_range(int(label), kind == 2):
                            literals.append((number, f"case {label}:"))
                    else:
                        names.append(label)
            depth += delta
            # A variable lives in the block its line leaves open (a parameter's in
            # the body its line opens), until that block closes.
            for tag in new:
                scopes.append(depth if tag == "d" else line_depth if tag == "l" else line_depth + 1)
            while scopes and depth < scopes[-1]:
                scopes.pop()
                name = variables.pop()[0]
                variable_set[name] -= 1
                if not variable_set[name]:
                    del variable_set[name]
            while switches:
                if depth > switches[-1][0]:
                    switches[-1][2] = 1
                    break
                if switches[-1][2]:
                    switches.pop()
                else:
                    break
        return literals, names, sorted(set(found_carriers))

    def switch_kind(self, subject, variables, variable_set):
        if re.search(rf"GetValueEnum\(\)|{VALUE_READER}", subject):
            return 2
        if re.search(VOCABULARY_CALL, subject):
            return 1
        if self.named:
            m = self.rx(rf"^[ ]*(static_cast<[A-Za-z0-9_: ]*>\()?[ ]*({self.named_names})[ )]*$").search(subject)
            if m:
                return kind_of(self.named, m.group(2)) + 1
        if self.kind_helpers["value"] and self.kind_call["value"].search(subject):
            return 2
        if self.kind_helpers["feature"] and self.kind_call["feature"].search(subject):
            return 1
        if variables:
            m = next(matches_of(TOKEN, subject, 1, variable_set), None)
            if m:
                return kind_of(variables, m.group(1)) + 1
        return 0

    @staticmethod
    def compared(matches, kinds, number, literals):
        """The numbers in range the matches compare a name of kinds with
        (groups: 2 name, 3 operator, 4 number)."""
        for m in matches:
            of_value = kind_of(kinds, m.group(2))
            if in_range(int(m.group(4)), of_value):
                literals.append((number, f"{m.group(2)} {m.group(3)} {m.group(4)}"))

    def carriers(self, line, variables, variable_set, found):
        """The calls of the line with a value or a feature as an argument (a
        variable of one or a helper's call), as name|index|kind: the argument's
        index counted by the commas before it, no brackets among them; a
        generated name (DM::FEAT_SIDES) as an argument carries a feature too."""
        heads = []
        if variables:
            heads.append((VARIABLE_ARGUMENT, variable_set))
        if self.kind_helpers["value"]:
            heads.append((HELPER_ARGUMENT, set(self.kind_helpers["value"])))
        if self.kind_helpers["feature"]:
            heads.append((HELPER_ARGUMENT, set(self.kind_helpers["feature"])))
        if "FEAT_" in line or "VAL_" in line:
            heads.append((NAME_ARGUMENT, None))
        for head, names in heads:
            for callee, index, argument in carrier_calls(line, head, names):
                of_value = next((of for n, of in variables if n == argument), None)
                if of_value is None:
                    of_value = 1 if argument in self.kind_helpers["value"] or argument.startswith("VAL_") else 0
                if self.defined(callee):
                    found.append(f"{callee}|{index}|{of_value}")


# ---- Numbers handed to functions, in lists, as offsets and as table rows ----
# A function of any file, declared or defined, whose parameter is of the
# vocabulary's types, or an integer its body uses as a feature or a value
# (hands to a cast, a helper or a path helper, compares with a generated name,
# switches on with generated cases), or a list of integers whose elements its
# body so uses or compares with such a parameter (bool In(std::initializer_list<int> il, DM::tagValueEnum e));
# a lambda of the file alike, also one handing its list on. A number in that
# place of its calls in any file, and the numbers of a brace list there, are
# literals: Rotate(46), FirstSet(ro, oContext, {317, 319}), fnFamilyIn({8433}).
# Overloads must agree: a place counts where every signature of the name has it.
SIGNATURE_TAIL = re.compile(r"\((?P<parameters>[^()]*)\)[ ]*(const[ ]*)?(noexcept[ ]*)?(override[ ]*)?(?P<end>;|\{|$)", re.M)


WORD_RUN = re.compile(r"\w*")  # \w: what isalnum() takes, and '_'
REVERSED = {}  # text: the text backwards


def reversed_text(text):
    backwards = REVERSED.get(text)
    if backwards is None:
        if len(REVERSED) > 64:
            REVERSED.clear()
        backwards = REVERSED[text] = text[::-1]
    return backwards


def word_before(text, end):
    """The start of the identifier ending at end, or None."""
    # Matched forwards in the reversed text: a character loop in Python was
    # 6% of the whole check.
    m = WORD_RUN.match(reversed_text(text), len(text) - end)
    i = end - (m.end() - m.start())
    return i if i < end and not text[i].isdigit() else None


def head_before(text, at):
    """(type, name, offset of the name) of a declaration whose '(' is at at:
    a type's last word, then spaces or '*'/'&', then the name, qualified at most."""
    end = at
    while end > 0 and text[end - 1] == " ":
        end -= 1
    start = word_before(text, end)
    if start is None:
        return None
    name = text[start:end]
    first = start
    while first >= 2 and text[first - 2:first] == "::":
        qualifier = word_before(text, first - 2)
        if qualifier is None:
            return None
        first = qualifier
    separator = first
    while separator > 0 and text[separator - 1] in " *&":
        separator -= 1
    if separator == first:
        return None
    type_start = word_before(text, separator)
    if type_start is None:
        return None
    return text[type_start:separator], name, start
LAMBDA = re.compile(rf"auto[ ]+(?P<name>{IDENT})[ ]*=[ ]*\[[&=A-Za-z0-9_, ]*\][ ]*\((?P<parameters>[^()]*)\)[ ]*"
                    r"(->[ ]*[A-Za-z0-9_:]+[ ]*)?\{")
NOT_A_TYPE = {"return", "else", "new", "delete", "case", "throw", "sizeof", "co_return", "not", "and", "or", "goto",
              "typedef", "using", "if", "while", "for", "switch", "do"}
PARAMETER = re.compile(r"(const[ ]+)?(?P<type>[A-Za-z_][A-Za-z0-9_:<>, ]*?)([ ]+const)?[ &*]+(?P<name>[A-Za-z_][A-Za-z0-9_]*)")
INTEGER_TYPE = re.compile(rf"({INT_TYPES})")
LIST_TYPE = re.compile(r"std::initializer_list<[ ]*(const[ ]+)?([A-Za-z0-9_:]+)[ ]*>")


SPLIT_MARKS = re.compile(r"[({<\[)}>\],]")  # what split_top() looks at: the rest it skips


def split_top(text, stop=None):
    """The parts of text between commas outside brackets, braces and angle
    brackets, as (offset, part); with stop (a closing bracket's offset wanted)
    None when the text's brackets do not close."""
    parts, depth, start = [], 0, 0
    if "," not in text:
        return [(0, text)]
    for m in SPLIT_MARKS.finditer(text):
        c = m.group(0)
        if c in "({<[":
            depth += 1
        elif c in ")}>]":
            depth -= 1
        elif depth == 0:
            i = m.start()
            parts.append((start, text[start:i]))
            start = i + 1
    parts.append((start, text[start:]))
    return parts


BRACKET_MARKS = {}  # stops: a pattern of the characters unmatched_bracket() looks at


def unmatched_bracket(text, at, step, stops):
    """Walking from at by step (1 or -1): (offset of the first bracket that
    does not close, commas before it at its level), or None at one of stops
    outside brackets or at the text's end."""
    opening, closing = ("({[", ")}]") if step > 0 else (")}]", "({[")
    marks = BRACKET_MARKS.get(stops)
    if marks is None:
        marks = BRACKET_MARKS[stops] = re.compile("[" + re.escape("(){}[]," + stops) + "]")
    # Only the brackets, commas and stops count: the search skips the rest
    # (backwards in the reversed text).
    if step > 0:
        offsets = (m.start() for m in marks.finditer(text, at))
    else:
        last = len(text) - 1
        offsets = (last - m.start() for m in marks.finditer(reversed_text(text), len(text) - at))
    depth, commas = 0, []
    for i in offsets:
        c = text[i]
        if c in opening:
            depth += 1
        elif c in closing:
            if depth == 0:
                return i, commas
            depth -= 1
        elif depth == 0 and c == ",":
            commas.append(i)
        elif depth == 0 and c in stops:
            return None
    return None


# What follows a helper's call set to a variable that makes the variable no
# value or feature: a comparison, a condition or a sum.
HELD_COMPARISON = re.compile(r"[ )]*([=!<>]=|[<>?+*/-]|&&|\|\|)")


def after_call(line, at):
    """The offset after the call whose '(' ends at at, or the line's end if it goes on."""
    found = unmatched_bracket(line, at, 1, "@")
    return found[0] + 1 if found else len(line)


def call_arguments(text, at):
    """The arguments of the call whose '(' ends at at: [(offset, text)], or None."""
    found = unmatched_bracket(text, at, 1, ";")
    if found is None:
        return None
    end, commas = found
    starts = [at] + [c + 1 for c in commas]
    ends = commas + [end]
    return [(start, text[start:stop]) for start, stop in zip(starts, ends)]


BRACE = re.compile(r"[{}]")


def block_at(text, at):
    """The text of the block whose '{' is at at, up to its closing brace."""
    depth = 0
    for m in BRACE.finditer(text, at):
        depth += 1 if m.group(0) == "{" else -1
        if depth == 0:
            return text[at:m.end()]
    return text[at:]


VALUE_TYPE = re.compile(r"(^|[^A-Za-z0-9_])ValueId")
FEATURE_TYPE = re.compile(r"(^|[^A-Za-z0-9_])(FeatureId|SettingIdentifier)$")


def type_kind(type_):
    if "tagValueEnum" in type_ or VALUE_TYPE.search(type_):
        return "v"
    if "tagFeatureEnum" in type_ or FEATURE_TYPE.search(type_):
        return "f"
    return None


class Places:
    """The places (function, argument index) that take a feature ('f'), a
    value ('v'), or a list of them ('F', 'V'), from every file's signatures."""

    def __init__(self, tree):
        self.tree = tree
        groups = {}  # (name, types): [kinds]
        returns = {}  # (name, types): the return type's last word
        self.uses = {}  # body: its uses (see body_uses)
        self.heads = {}  # path: the offsets of the names of its signatures
        self.lambdas = {}  # path: {name: [kinds]}
        self.bodies = {}  # path: [(name, the return type's last word, offset of its '{', body)]
        for source in tree.sources:
            text = source.text
            if "(" not in text:
                continue
            heads = set()
            bodies = []
            for m in SIGNATURE_TAIL.finditer(text):
                # The head before the bracket: a type, then the (qualified) name.
                head = head_before(text, m.start())
                if not head or head[0] in NOT_A_TYPE or head[1] in NOT_A_TYPE:
                    continue
                parameters = self.parameters(m.group("parameters"))
                if parameters is None:
                    continue
                heads.add(head[2])
                body = block_at(text, m.end() - 1) if m.group("end") == "{" else ""
                if body:
                    bodies.append((head[1], head[0], m.end() - 1, body))
                kinds = self.kinds(parameters, body, {}, source)
                key = (head[1], tuple(t for t, _ in parameters))
                returns[key] = head[0]
                old = groups.get(key)
                groups[key] = kinds if old is None else [a or b for a, b in zip(old, kinds)]
            self.heads[source.path] = heads
            if bodies:
                self.bodies[source.path] = bodies
        self.places = {}  # name: {index: kind} where every signature agrees
        self.signatures = {}  # name: [(types, kinds)] but those of casts and path helpers
        by_name = {}
        for (name, types), kinds in groups.items():
            if name in tree.helper_set or name in tree.path_skips and returns[(name, types)] in (
                    "SettingIdentifier", "ListOfFeaturesRef", "FeatureIdList") and self.path_signature(types):
                continue
            by_name.setdefault(name, []).append(kinds)
            self.signatures.setdefault(name, []).append((types, kinds))
        # Only the names with a place of a feature or a value are looked for.
        self.signatures = {name: signatures for name, signatures in self.signatures.items()
                           if any(any(kinds) for _, kinds in signatures)}
        self.signature_names = set(self.signatures)
        for name, signatures in by_name.items():
            places = {}
            for index in range(max(len(k) for k in signatures)):
                found = {k[index] if index < len(k) else "-" for k in signatures}
                found.discard("-")
                if len(found) == 1:
                    kind = found.pop()
                    if kind:
                        places[index] = kind
            if places:
                self.places[name] = places
        for source in tree.sources:
            if "auto" in source.text and "[" in source.text:
                self.lambdas[source.path] = self.file_lambdas(source)

    @staticmethod
    def path_signature(types):
        """Whether types are those of a path helper (a context, an index at most, then features)."""
        rest = list(types)
        if rest and CONTEXT_PARAMETER.fullmatch(rest[0] + " x"):
            rest = rest[1:]
        if len(rest) > 1 and INDEX_PARAMETER.fullmatch(rest[0] + " x"):
            rest = rest[1:]
        return bool(rest) and all(FEATURE_PARAMETER.fullmatch(t + " x") for t in rest)

    def kind_at(self, name, arguments, index):
        """The kind the signatures of name that the call's arguments fit agree on at index."""
        argument = arguments[index][1].strip()
        fitting = [kinds for types, kinds in self.signatures.get(name, ())
                   if len(kinds) >= len(arguments) and not (argument.startswith("{") and not LIST_TYPE.fullmatch(types[index]))]
        found = {kinds[index] for kinds in fitting}
        return found.pop() if len(found) == 1 else None

    @staticmethod
    def parameters(text):
        """[(type, name)] of a parameter list, or None where one is no declaration."""
        if text.strip() in ("", "void"):
            return []
        parameters = []
        for _, part in split_top(text):
            part = part.split("=", 1)[0].strip()
            m = PARAMETER.fullmatch(part)
            if not m:
                return None
            parameters.append((re.sub(r"[ ]+", " ", m.group("type")), m.group("name")))
        return parameters

    def kinds(self, parameters, body, lambdas, source=None, lambda_=False):
        kinds = [type_kind(t) for t, _ in parameters]
        if not body:
            return kinds
        for i, (type_, name) in enumerate(parameters):
            if kinds[i] is None and INTEGER_TYPE.fullmatch(type_.replace("const ", "")):
                kinds[i] = self.use_of(body, name)
        if lambda_ and "lambda" not in OFF and None in kinds:
            # A lambda's integer handed on in the place of a function's feature or value:
            # [&](int iOption) { BtnReadBool(ro, iOption, f); }.
            for m in CALL_HEAD.finditer(body):
                places = self.places_of(m.group(1), lambdas) if m.group(1) else None
                arguments = call_arguments(body, m.end()) if places else None
                for index, (_, argument) in enumerate(arguments or ()):
                    for i, (type_, name) in enumerate(parameters):
                        if kinds[i] is None and argument.strip() == name and places.get(index) in ("f", "v") and \
                                INTEGER_TYPE.fullmatch(type_.replace("const ", "")):
                            kinds[i] = places[index]
        for i, (type_, name) in enumerate(parameters):
            m = LIST_TYPE.fullmatch(type_)
            if not m or kinds[i]:
                continue
            element = type_kind(m.group(2))
            if element:
                kinds[i] = element.upper()
                continue
            loop = re.search(rf"for[ ]*\([^:;()]*?({IDENT})[ ]*:[ ]*{name}[ ]*\)", body)
            if loop:
                kind = self.use_of(body, loop.group(1))
                if not kind:
                    # Compared with another parameter of a feature or a value.
                    for j, (_, other) in enumerate(parameters):
                        if j != i and kinds[j] in ("f", "v") and re.search(
                                rf"(?<![A-Za-z0-9_.>])({loop.group(1)}[ ]*[!=]=[ ]*{other}|{other}[ ]*[!=]=[ ]*"
                                rf"{loop.group(1)})(?![A-Za-z0-9_])", body):
                            kind = kinds[j]
                        elif j != i and kinds[j] is None and re.search(
                                rf"(?<![A-Za-z0-9_.>])({loop.group(1)}[ ]*==[ ]*{other}|{other}[ ]*==[ ]*"
                                rf"{loop.group(1)})(?![A-Za-z0-9_])", body):
                            kind = f"m{j}"  # a membership test: the other's argument tells
                kinds[i] = kind.upper() if kind else None
            if not kinds[i]:
                # Handed on in the place of a list of one, or to a membership
                # test whose other argument tells: DsgIn(il, DsgFamily(p)).
                for m in CALL_HEAD.finditer(body):
                    arguments = call_arguments(body, m.end()) if m.group(1) else None
                    if not arguments:
                        continue
                    places = self.places_of(m.group(1), lambdas)
                    for index, (_, argument) in enumerate(arguments):
                        kind = places.get(index) or ""
                        if argument.strip() != name:
                            continue
                        if kind in ("F", "V"):
                            kinds[i] = kind
                        elif kind.startswith("M") and source is not None and int(kind[1:]) < len(arguments):
                            kinds[i] = self.tree.partner_kind(source, arguments[int(kind[1:])][1])
        return kinds

    def places_of(self, name, lambdas):
        return lambdas.get(name) or getattr(self, "places", {}).get(name, {})

    def use_of(self, body, name):
        """'f' or 'v' if body uses name as a feature or a value, else None."""
        if name not in body:
            return None
        uses = self.uses.get(body)
        if uses is None:
            uses = self.uses[body] = self.body_uses(body)
        return uses.get(name)

    def body_uses(self, body):
        """The names body hands to a cast, a helper or a path helper, compares
        with a generated name or switches on with generated cases: {name: 'f' or 'v'}."""
        uses = {}
        for m in CALL_HEAD.finditer(body):
            callee = m.group(1)
            if callee is None or callee in self.tree.helper_set:
                kind = ("v" if "Value" in m.group(0) else "f") if callee is None else (
                    "v" if callee in self.tree.value_casts else "f")
                arguments = call_arguments(body, m.end()) or []
                for _, argument in arguments:
                    uses.setdefault(argument.strip(), kind)
            elif callee in self.tree.path_skips:
                for name in path_arguments(body, m.end(), self.tree.path_skips[callee]):
                    uses.setdefault(name, "f")
        for m in NAME_COMPARED_WITH.finditer(body):
            uses.setdefault(m.group("name") or m.group("other"), "v" if "VAL_" in m.group(0) else "f")
        for m in SWITCH_ON_NAMES.finditer(body):
            uses.setdefault(m.group("name"), "v" if m.group("kind") == "VAL" else "f")
        return uses

    def file_lambdas(self, source):
        lambdas = {}
        for m in LAMBDA.finditer(source.text):
            parameters = self.parameters(m.group("parameters"))
            if parameters:
                kinds = self.kinds(parameters, block_at(source.text, m.end() - 1), lambdas, source, True)
                places = {i: k for i, k in enumerate(kinds) if k in ("f", "v", "F", "V")}
                if places:
                    lambdas[m.group("name")] = places
        return lambdas


NAME_COMPARED_WITH = re.compile(rf"(?<![A-Za-z0-9_.>])(?P<name>{IDENT})[ ]*[!=]=[ ]*{QUALIFIER}(FEAT|VAL)_|"
                                rf"(FEAT|VAL)_[A-Za-z0-9_]*[ ]*[!=]=[ ]*(?P<other>{IDENT})(?![A-Za-z0-9_])")
SWITCH_ON_NAMES = re.compile(rf"switch[ ]*\([ ]*(static_cast<[^>]*>\()?[ ]*(?P<name>{IDENT})[ )]*\)[^{{]*\{{[^}}]*?"
                             rf"case[ ]+{QUALIFIER}(?P<kind>FEAT|VAL)_")


def name_calls(text, names):
    """(offset, name) of each of names written whole right before a '(', in the text's order."""
    found = []
    for name in names:
        at = text.find(name + "(")
        while at >= 0:
            if not at or not (text[at - 1].isalnum() or text[at - 1] == "_"):
                found.append((at, name))
            at = text.find(name + "(", at + 1)
    return sorted(found)
LIST_NUMBER = re.compile(r"(?<![A-Za-z0-9_.])([0-9]+)(?![A-Za-z0-9_.])")


def handed_numbers(tree, source):
    """The numbers and brace lists of numbers in the places of Places."""
    places = tree.places
    found = []
    text = source.text
    lambdas = places.lambdas.get(source.path, {})
    names = (places.signature_names | set(lambdas)) & source.tokens()
    if not names:
        return found
    heads = places.heads.get(source.path, set())
    for start, name in name_calls(text, names):
        end = start + len(name) + 1
        if start in heads:
            continue
        arguments = call_arguments(text, end)
        if not arguments:
            continue
        where = lambdas.get(name) or {i: places.kind_at(name, arguments, i) for i in range(len(arguments))}
        for index, kind in where.items():
            if index >= len(arguments) or not kind:
                continue
            at, argument = arguments[index]
            stripped = argument.strip()
            if kind in ("f", "v") and stripped.isdigit() and in_range(int(stripped), kind == "v"):
                found.append((source.line_of(at), f"argument {stripped} of {name}()"))
            if kind.startswith("M") and int(kind[1:]) < len(arguments):
                kind = tree.partner_kind(source, arguments[int(kind[1:])][1]) or ""
            if kind in ("F", "V") and stripped.startswith("{") and stripped.endswith("}"):
                for number in LIST_NUMBER.finditer(re.sub(r"\{[^{}]*\{[^{}]*\}", "", stripped[1:-1])):
                    if in_range(int(number.group(1)), kind == "V"):
                        found.append((source.line_of(at + argument.find(number.group(1))),
                                      f"list {number.group(1)} to {name}()"))
    return found


# A generated name plus or minus a number whose sum is a feature or a value of
# the tables (DM::VAL_MEDIA_TRAY_1 + 2, where no operator binds the name
# first), and a number handed to a cast or a helper plus or minus something
# (ThV(7153 + ki)). The numbers of a variable of a feature or a value plus or
# minus a number in its range (iTrayName - 7153) are found with the variables.
NAME_OFFSET = re.compile(rf"(?:^|(?<=[(,={{?!<>&|])|(?<=[^:]:)|(?<=return))[ ]*(?<![A-Za-z0-9_:])"
                         rf"(?P<name>{QUALIFIER}(?P<last>(?:FEAT|VAL)_[A-Za-z0-9_]+))"
                         r"[ ]*(?P<op>[+-])[ ]*(?P<n>[0-9]+)(?![A-Za-z0-9_.])[ ]*(?=[),;}?:=!<>&|]|$)", re.M)
NAME_OFFSET_QUICK = re.compile(r"(FEAT|VAL)_[A-Za-z0-9_]+[ ]*[+-][ ]*[0-9]")
CAST_OFFSET_QUICK = re.compile(r"\([ ]*[0-9]+[ ]*[+-]")
CAST_OFFSET = re.compile(rf"(?:(?P<cast>{ENUM_CAST})|(?<![A-Za-z0-9_])(?P<callee>{IDENT}))\([ ]*(?P<n>[0-9]+)[ ]*[+-]")


def offsets(tree, source):
    found = []
    text = source.text
    if tree.vocabulary and NAME_OFFSET_QUICK.search(text):
        for m in NAME_OFFSET.finditer(text):
            base = tree.vocabulary.get(m.group("last"))
            if base is None or m.group("last").startswith("FEAT_CHANGE_"):
                continue
            number = base + int(m.group("n")) * (1 if m.group("op") == "+" else -1)
            if number in (tree.values if m.group("last").startswith("VAL_") else tree.features):
                found.append((source.line_of(m.start("name")), f"{m.group('name')} {m.group('op')} {m.group('n')}"))
    for m in CAST_OFFSET.finditer(text) if CAST_OFFSET_QUICK.search(text) else ():
        callee = m.group("callee")
        if callee is None or callee in tree.helper_set:
            of_value = "Value" in m.group(0) if callee is None else callee in tree.value_casts
            if in_range(int(m.group("n")), of_value):
                found.append((source.line_of(m.start()), re.sub(r"[ ]*[+-]$", "", m.group(0)) + " + ..."))
    return found


# Tables of rows whose first column the file hands to a cast or a helper or
# compares with a vocabulary call or a variable of a feature or a value:
#   struct Row { LONG lValue; const char16_t* psz; };
#   const Row kaTrays[] = {{7153, u"Tray_1"}, ...};  ... if (kr.lValue == lValue)
# (lValue a value's parameter): its rows' numbers are values.
STRUCT = re.compile(rf"struct[ ]+(?P<name>{IDENT})[^;{{()]*\{{[ \n]*(?:const[ ]+)?[A-Za-z_][A-Za-z0-9_:<>]*[ *&]+"
                    rf"(?P<field>{IDENT})[ ]*(=[^;]*)?;")
FIELD_ARGUMENT = re.compile(rf"\([ ]*{IDENT}(\.|->)(?P<field>{IDENT})[ ]*\)")
FIELD_CALL_COMPARED = re.compile(rf"{VOCABULARY_CALL}[ )]*[!=]=[ ]*{IDENT}(\.|->)(?P<field>{IDENT})|"
                                 rf"(\.|->)(?P<other>{IDENT})[ ]*[!=]=[ ]*[^;=]*{VOCABULARY_CALL}")
FIELD_COMPARED = re.compile(rf"(?<![A-Za-z0-9_.>]){IDENT}(\.|->)(?P<field>{IDENT})[ ]*[!=]=[ ]*(?P<name>{IDENT})"
                            r"(?![A-Za-z0-9_.(])|(?<![A-Za-z0-9_.>])(?P<before>[A-Za-z_][A-Za-z0-9_]*)[ ]*[!=]=[ ]*"
                            rf"{IDENT}(\.|->)(?P<after>{IDENT})(?![A-Za-z0-9_(])")


def parameter_kind(tree, source, name):
    """1 (a value) or 0 (a feature) if name is a parameter of a function of the
    file whose calls in the file hand it a value or a feature, else None."""
    text = source.text
    members = dict(tree.members)
    for m in re.finditer(rf"[ &*]{name}[ ]*[,)]", text):
        # Back to the bracket that opens the parameter list.
        found = unmatched_bracket(text, m.start(), -1, ";{}")
        if found is None or text[found[0]] != "(":
            continue
        i, commas = found[0], len(found[1])
        head = head_before(text, i)
        if not head:
            continue
        for call in re.finditer(rf"(?<![A-Za-z0-9_]){head[1]}[ ]*\(", text):
            if call.start() == head[2]:
                continue
            arguments = call_arguments(text, call.end())
            if arguments and commas < len(arguments):
                argument = arguments[commas][1].strip()
                if argument in members:
                    return members[argument]
                kind = tree.partner_kind(source, argument)
                if kind:
                    return 1 if kind == "V" else 0
    return None


def table_rows(tree, source, fields):
    """The first column's numbers of the file's tables of rows whose first field
    is one of fields ({field: 1 value, 0 feature})."""
    text = source.text
    found = []
    structs = [m for m in STRUCT.finditer(text)] if "struct" in text else []
    firsts = {m.group("field") for m in structs}
    if not firsts:
        return found
    table_fields(tree, source, fields)
    if firsts - set(fields) and ("==" in text or "!=" in text) and any(f in text for f in firsts - set(fields)):
        # Compared with a parameter the file's calls hand a value or a feature:
        # const Row& RowOf(const Row (&kaRows)[N], LONG lValue) ... RowOf(kaTrays, m_eTray).
        for m in FIELD_COMPARED.finditer(text):
            field, name = (m.group("field"), m.group("name")) if m.group("field") else (m.group("after"), m.group("before"))
            if field in firsts and field not in fields:
                kind = parameter_kind(tree, source, name)
                if kind is not None:
                    fields[field] = kind
    if not fields:
        return found
    for m in structs:
        field = m.group("field")
        if field not in fields:
            continue
        for table in re.finditer(rf"(?<![A-Za-z0-9_]){m.group('name')}[ ]+(?P<table>{IDENT})[ ]*\[[^\]]*\][ ]*=?[ ]*\{{", text):
            block = block_at(text, table.end() - 1)
            for row in re.finditer(r"\{[ ]*([0-9]+)[ ]*,", block[1:]):
                if in_range(int(row.group(1)), fields[field]):
                    found.append((source.line_of(table.end() + row.start()), f"row {row.group(1)} of {table.group('table')}"))
    return found


# ---- Ternaries, returns, pair tables and membership tests ----
# Each rule has a name: "ternary" (a ternary's branch, a number set to a
# variable of a feature or a value), "return", "pair", "membership" and
# "lambda" (a lambda's parameter handed on, see Places.kinds). OFF holds the
# names of those switched off: the planted cases show that each one finds
# what the others miss.
OFF = set()


def place_kind(tree, source, text, paren, index, arguments):
    """'f', 'v' or 'n' (either) if the argument at index of the call whose '(' is at paren
    is a feature's or a value's place: of a cast, a helper, a function of
    Places (a lambda of the file), a path helper past its skipped arguments
    or a forwarder of the file; else None."""
    if text[paren - 1] == ">":
        cast = ENUM_CAST_BEFORE.search(text, max(0, paren - 120), paren)
        return ("v" if "Value" in cast.group(0) else "f") if cast else None
    start = word_before(text, paren)
    if start is None:
        return None
    callee = text[start:paren]
    if callee in tree.helper_set:
        return "v" if callee in tree.value_casts else "f"
    if start in tree.places.heads.get(source.path, ()):
        return None  # a declaration's parameter
    skips = tree.path_skips.get(callee)
    if skips is not None and start and text[start - 1] not in ".>" and any(index >= s for s in skips):
        return "f"
    lambdas = tree.places.lambdas.get(source.path, {})
    if callee in lambdas:
        kind = lambdas[callee].get(index)
    else:
        kind = tree.places.kind_at(callee, arguments, index) if callee in tree.places.signatures else None
    if kind in ("f", "v"):
        return kind
    # A forwarder's place takes either kind.
    argument = arguments[index]
    begin = argument[0] + len(argument[1]) - len(argument[1].lstrip(" "))
    for head in tree.forwarder_heads.get(source.path, ()):
        m = tree.compiled(head).match(text, max(0, start - 1))
        if m and m.end() == begin:
            return "n"
    return None


# The branches of a ternary that are numbers: f(c ? 46 : 47).
# (Each begins with its literal: the search skips to it.)
TERNARY_THEN = re.compile(r"\?[ \n]*(?P<n>[0-9]+)(?=[ \n]*:(?!:))")
TERNARY_ELSE = re.compile(r":(?!:)[ \n]*(?P<n>[0-9]+)[ \n]*(?=[),;])")
# A number set to a variable: iOption = 8170; (see variable_kinds).
NUMBER_SET = re.compile(r"=[ ]*(?P<n>[0-9]+)[ ]*;")  # not after one of "=!<>+-*/%&|^" (checked)
ASSIGNMENT = re.compile(r"(?<![=!<>+\-*/%&|^])=(?!=)")


def assigned_name(text, start, at, ternary=True):
    """The name set by the last assignment between start and at (before the '?' of a ternary), or None."""
    assignments = list(ASSIGNMENT.finditer(text, start, at))
    if not assignments or ternary and "?" not in text[assignments[-1].end():at]:
        return None
    end = assignments[-1].start()
    while end > start and text[end - 1] == " ":
        end -= 1
    begin = word_before(text, end)
    return text[begin:end] if begin is not None and begin >= start and text[begin - 1] not in ".>" else None


# Read from a generated name: the name compared with it or set to it before it, compared with it after it.
GENERATED = re.compile(r"(?<![A-Za-z0-9])(FEAT|VAL)_[A-Za-z0-9_]*")
NAMED_BEFORE = re.compile(rf"(?<![A-Za-z0-9_.>])(?P<name>{IDENT})[ ]*(=|==|!=)[ ]*{QUALIFIER}\Z")
NAMED_AFTER = re.compile(rf"[ ]*[!=]=[ ]*(?P<name>{IDENT})(?![A-Za-z0-9_.(])")


def variable_kinds(tree, source):
    """{name: 'f' or 'v' (None where uses disagree)} of the names the file hands
    to a cast or a helper, sets to or compares with a generated name."""
    kinds = tree.variables.get(source.path)
    if kinds is not None:
        return kinds
    kinds = {}
    text = source.text

    def add(name, kind):
        kinds[name] = kind if kinds.get(name, kind) == kind else None

    for _, end, kind in vocabulary_calls(tree, source):
        m = HANDED_AT.match(text, end)
        if m:
            add(m.group("name"), kind)
    for m in GENERATED.finditer(text) if "FEAT_" in text or "VAL_" in text else ():
        kind = "v" if m.group(1) == "VAL" else "f"
        for found in (NAMED_BEFORE.search(text, max(0, m.start() - 80), m.start()), NAMED_AFTER.match(text, m.end())):
            if found:
                add(found.group("name"), kind)
    tree.variables[source.path] = kinds
    return kinds


def ternaries(tree, source):
    """The numbers that are a branch of a ternary handed to a feature's or a value's
    place or set to a variable of one, and the numbers set to such a variable."""
    text = source.text
    found = []
    for m in NUMBER_SET.finditer(text) if "= " in text else ():
        if int(m.group("n")) < 2 or m.start() and text[m.start() - 1] in "=!<>+-*/%&|^":
            continue
        start = max(text.rfind(";", 0, m.start()), text.rfind("{", 0, m.start()), text.rfind("}", 0, m.start()),
                    text.rfind(")", 0, m.start())) + 1
        name = assigned_name(text, start, m.start() + 1, False)
        kind = variable_kinds(tree, source).get(name) if name else None
        if kind and in_range(int(m.group("n")), kind == "v"):
            found.append((source.line_of(m.start("n")), f"{name} = {m.group('n')}"))
    if "?" not in text:
        return found
    for m in [m for regex in (TERNARY_THEN, TERNARY_ELSE) for m in regex.finditer(text)]:
        number, at = m.group("n"), m.start("n")
        if int(number) < 2 or m.group(0)[0] == ":" and (m.start() < 2 or text[m.start() - 1] not in " \n" or
                                                        text[m.start() - 2] in ":?"):
            continue
        bracket = unmatched_bracket(text, at, -1, ";{}")
        if bracket is None:
            # A statement's: iOrientation = kf ? 5011 : 5010, iOrientation a variable of a value.
            start = max(text.rfind(";", 0, at), text.rfind("{", 0, at), text.rfind("}", 0, at)) + 1
            name = assigned_name(text, start, at)
            if name:
                kind = variable_kinds(tree, source).get(name)
                if kind and in_range(int(number), kind == "v"):
                    found.append((source.line_of(at), f"ternary {number} to {name}"))
            continue
        if text[bracket[0]] != "(":
            continue
        paren, commas = bracket[0], len(bracket[1])
        arguments = call_arguments(text, paren + 1)
        if not arguments or commas >= len(arguments):
            continue
        if "?" not in arguments[commas][1][:at - arguments[commas][0]]:
            continue
        kind = place_kind(tree, source, text, paren, commas, arguments)
        if kind and (kind == "n" or in_range(int(number), kind == "v")):
            start = word_before(text, paren)
            callee = text[start:paren] if start is not None else "static_cast"
            found.append((source.line_of(at), f"ternary {number} to {callee}()"))
    return found


# The calls of the casts and the helpers: each helper's name is searched
# for as it stands (a search for a text of its own is quick).
CAST_CALL = re.compile(r"static_cast<[A-Za-z0-9_: ]*tag(?P<kind>Feature|Value)Enum>\(")
HANDED_AT = re.compile(rf"[ ]*(?P<name>{IDENT})[ ]*\)")
RESULT_AT = re.compile(rf"[ ]*(?:{IDENT}(?:\.|->|::))*(?P<name>{IDENT})[ ]*\(")
SET_BEFORE = re.compile(rf"(?<![A-Za-z0-9_.>])(?P<name>{IDENT})[ ]*=[ ]*\Z")
SET_CALL_AT = re.compile(rf"[ ]*=[ \n]*(?:{IDENT}(?:\.|->|::))*(?P<call>{IDENT})[ ]*\(")


def vocabulary_calls(tree, source):
    """[(offset of the call, offset after its '(', 'f' or 'v')] of the file's casts and helpers, in order."""
    calls = tree.calls.get(source.path)
    if calls is not None:
        return calls
    text = source.text
    calls = []
    if "Enum>(" in text:
        calls += [(m.start(), m.end(), "v" if m.group("kind") == "Value" else "f") for m in CAST_CALL.finditer(text)]
    # A helper called with no word before it is one of the file's identifiers.
    words = source.tokens()
    for helper in tree.helpers:
        if helper in words and helper + "(" in text:
            kind = "v" if helper in tree.value_casts else "f"
            for m in tree.compiled(re.escape(helper) + r"\(").finditer(text):
                if not m.start() or not (text[m.start() - 1].isalnum() or text[m.start() - 1] in "_.>"):
                    calls.append((m.start(), m.end(), kind))
    calls.sort()
    tree.calls[source.path] = calls
    return calls


# A call's result handed to a cast or a helper (FeatureId(SidesOf(ro)),
# static_cast<DM::tagValueEnum>(p->TrayOf(i))), compared with a generated
# name or set to a variable the file hands to one (iMismatch = MismatchOf(...)).
RESULT_COMPARED = re.compile(rf"\)[ )]*[!=]=[ ]*{QUALIFIER}(?P<kind>FEAT|VAL)_")
RETURN_STATEMENT = re.compile(r"(?<![A-Za-z0-9_])return[ ]+(?P<expression>[^;{}]*);")
RETURN_BRANCH = re.compile(r"^[ (]*(?P<n>[0-9]+)[ )]*$|\?[ ]*(?P<then>[0-9]+)[ ]*:(?!:)|"
                           r"(?<!:):(?!:)[ ]*(?P<other>[0-9]+)[ )]*$")


def result_kinds(tree):
    """{name: 'f' or 'v'} of the functions whose results some file hands to a
    cast or a helper, compares with a generated name or sets to a variable it
    hands to one (None where they disagree)."""
    if tree.results is not None:
        return tree.results
    kinds = {}
    seen = set(tree.helpers) | set(OWN_CALLS) | NOT_A_TYPE | {"static_cast"}
    for source in tree.sources:
        text = source.text
        found = []
        handed = {}
        for _, end, kind in vocabulary_calls(tree, source):
            m = RESULT_AT.match(text, end)
            # The call is the whole argument: FeatureId(Which(c)), not FeatureId(Which(c) ? ...).
            close = unmatched_bracket(text, m.end(), 1, ";") if m else None
            if close and text[close[0]] == ")" and text[close[0] + 1:close[0] + 40].lstrip(" \n")[:1] in (")", ","):
                found.append((m.group("name"), kind))
            m = HANDED_AT.match(text, end)
            if m:
                handed[m.group("name")] = kind
        if "FEAT_" in text or "VAL_" in text:
            for m in RESULT_COMPARED.finditer(text):
                # The call whose ')' is compared: its name before its '('.
                bracket = unmatched_bracket(text, m.start(), -1, ";{}")
                start = word_before(text, bracket[0]) if bracket and text[bracket[0]] == "(" else None
                if start is not None:
                    found.append((text[start:bracket[0]], "v" if m.group("kind") == "VAL" else "f"))
        for name, kind in handed.items():
            at = text.find(name)
            while at >= 0:
                after = at + len(name)
                if not (at and (text[at - 1].isalnum() or text[at - 1] in "_.>")):
                    m = SET_CALL_AT.match(text, after)
                    if m:
                        found.append((m.group("call"), kind))
                at = text.find(name, after)
        for name, kind in found:
            if name not in seen:
                kinds[name] = kind if kinds.get(name, kind) == kind else None
    tree.results = kinds
    return kinds


def returned_numbers(tree, source):
    """The numbers a function returns (as it stands, or as a ternary's branch)
    whose return type is of the vocabulary's types, or an integer whose
    result some file hands to a cast or a helper or compares with a generated name."""
    found = []
    bodies = tree.places.bodies.get(source.path)
    if not bodies or "return" not in source.text:
        return found
    results = result_kinds(tree)
    for name, returned, at, body in bodies:
        kind = type_kind(returned)
        if kind is None and (INTEGER_TYPE.fullmatch(returned) or returned == "auto"):
            kind = results.get(name)
        if kind is None or "return" not in body:
            continue
        for m in RETURN_STATEMENT.finditer(body):
            expression = m.group("expression").strip()
            wrapped = expression.startswith("(") and expression.endswith(")")
            for branch in RETURN_BRANCH.finditer(expression):
                # A branch of the expression itself, not of a call's argument.
                depth = expression.count("(", 0, branch.start()) - expression.count(")", 0, branch.start())
                if depth > (1 if wrapped else 0):
                    continue
                number = branch.group("n") or branch.group("then") or branch.group("other")
                if in_range(int(number), kind == "v"):
                    found.append((source.line_of(at + m.start()), f"return {number} from {name}()"))
    return found


# Rows of a table whose first column is a feature or a value: a row of a
# generated name in that column, a struct of no name ({LONG lFeature; ...}
# kaRows[] = {...}) or pairs whose first field the file hands to a cast or a
# helper or compares with a vocabulary call.
NAMED_ROW = re.compile(rf"\{{[ \n]*{QUALIFIER}(?P<kind>FEAT|VAL)_[A-Za-z0-9_]+[ \n]*,")
NUMBER_ROW = re.compile(r"\{[ \n]*([0-9]+)[ \n]*,")
ANONYMOUS_TABLE = re.compile(rf"struct[ \n]*\{{[ \n]*(?:const[ ]+)?[A-Za-z_][A-Za-z0-9_:<>]*[ *&]+"
                             rf"(?P<field>{IDENT})[ ]*"
                             rf"(=[^;]*)?;[^{{}}]*\}}[ \n]*(?P<table>{IDENT})[ ]*\[[^\]]*\][ \n]*=?[ \n]*\{{")
PAIR_TYPE = re.compile(rf"(typedef[ ]+std::pair<[^;]*>[ ]*(?P<typedef>{IDENT})[ ]*;|"
                       rf"using[ ]+(?P<using>{IDENT})[ ]*=[ ]*std::pair<)")
ARRAY_INITIALIZER = re.compile(r"\][ \n]*=?[ \n]*\{")
PAIR_TABLE = r"(?P<type>{types})[ ]+(?P<table>{ident})[ ]*\[[^\]]*\][ \n]*=?[ \n]*\{{"


def pair_types(tree):
    """The element types of pairs: std::pair and the names typedef and using give it."""
    if tree.pairs is None:
        tree.pairs = set()
        for source in tree.sources:
            if "std::pair<" in source.text and ("typedef" in source.text or "using" in source.text):
                tree.pairs.update(m.group("typedef") or m.group("using") for m in PAIR_TYPE.finditer(source.text))
    return tree.pairs


def table_fields(tree, source, fields):
    """Adds to fields ({field: 1 value, 0 feature}) the fields the file hands to a cast or a helper or
    compares with a vocabulary call."""
    text = source.text
    for m in FIELD_ARGUMENT.finditer(text):
        callee = word_before(text, m.start())
        callee = text[callee:m.start()] if callee is not None else None
        if callee in tree.helper_set:
            fields.setdefault(m.group("field"), 1 if callee in tree.value_casts else 0)
        elif text[m.start() - 1] == ">":
            cast = ENUM_CAST_BEFORE.search(text, max(0, m.start() - 120), m.start())
            if cast:
                fields.setdefault(m.group("field"), 1 if "Value" in cast.group(0) else 0)
    if "Enum()" in text:
        for m in FIELD_CALL_COMPARED.finditer(text):
            fields.setdefault(m.group("field") or m.group("other"), 1 if "Value" in m.group(0) else 0)


def pair_rows(tree, source, fields):
    """The numbers in range of the first column of the file's tables of rows
    whose first column is a feature or a value (fields: see table_rows)."""
    found = []
    text = source.text
    rows = {}  # the offset of a table's '{': (name, kind)
    covered = -1  # the end of the last table found: its other rows are passed over
    for m in NAMED_ROW.finditer(text) if "FEAT_" in text or "VAL_" in text else ():
        if m.start() < covered:
            continue
        bracket = unmatched_bracket(text, m.start(), -1, ";")
        if bracket is not None and text[bracket[0]] == "{":
            rows.setdefault(bracket[0], (None, 1 if m.group("kind") == "VAL" else 0))
            covered = bracket[0] + len(block_at(text, bracket[0]))
    tables = []
    if "struct" in text and ANONYMOUS_TABLE.search(text):
        tables += [(m, m.group("field")) for m in ANONYMOUS_TABLE.finditer(text)]
    if ARRAY_INITIALIZER.search(text) and ("pair" in text or any(t in text for t in pair_types(tree))):
        types = "|".join(["std::pair<[^;=]*>"] + sorted(pair_types(tree)))
        tables += [(m, "first") for m in tree.compiled(PAIR_TABLE.format(types=types, ident=IDENT)).finditer(text)]
    if tables:
        fields = dict(fields)
        table_fields(tree, source, fields)
        for m, field in tables:
            if field in fields:
                rows[m.end() - 1] = (m.group("table"), fields[field])
    for at, (name, kind) in rows.items():
        block = block_at(text, at)
        depth = 0
        for i, c in enumerate(block):
            if c in "{}":
                depth += 1 if c == "{" else -1
                if c == "{" and depth == 2:
                    row = NUMBER_ROW.match(block, i)
                    if row and in_range(int(row.group(1)), kind):
                        found.append((source.line_of(at + i), f"row {row.group(1)} of {name or 'a table'}"))
    return found


# Membership tests in a function's body on a variable the body hands to a
# cast or a helper or sets from one (x == 46 || x == 47), and the cases of a
# switch over one or over such a cast (switch (static_cast<DM::tagFeatureEnum>(v))).
SUBJECT_CALL = re.compile(rf"(?:(?P<cast>{ENUM_CAST})|(?P<callee>{IDENT}))\(.*\)")
EQUALITY = re.compile(rf"(?<![A-Za-z0-9_.>])(?P<name>{IDENT})[ )]*(?P<op>==|!=)[ ]*(?P<n>[0-9]+)(?![A-Za-z0-9_.])|"
                      rf"(?<![A-Za-z0-9_.])(?P<m>[0-9]+)[ ]*(?P<op2>==|!=)[ ]*(?P<other>{IDENT})(?![A-Za-z0-9_.(])")
SWITCH = re.compile(r"(?<![A-Za-z0-9_])switch[ ]*\(")
CASE_NUMBER = re.compile(r"(?<![A-Za-z0-9_])case[ ]+([0-9]+)[ ]*:")


def handed_kind(tree, m):
    callee = m.group("callee")
    if callee is None:
        return "v" if "Value" in m.group("cast") else "f"
    if callee in tree.helper_set:
        return "v" if callee in tree.value_casts else "f"
    return None


def carried(tree, source, at, body):
    """{name: 'f' or 'v' (None where uses disagree)} of the variables a body
    hands to a cast or a helper or sets from one."""
    names = {}
    text = source.text
    for start, end, kind in vocabulary_calls(tree, source):
        if start < at or start >= at + len(body):
            continue
        for m in (HANDED_AT.match(text, end), SET_BEFORE.search(text, max(at, start - 80), start)):
            if m:
                name = m.group("name")
                names[name] = kind if names.get(name, kind) == kind else None
    return names


def memberships(tree, source):
    """The numbers in range compared with a variable that the function's body
    hands to a cast or a helper or sets from one, and the cases of a switch
    over one or over such a cast."""
    found = []
    bodies = tree.places.bodies.get(source.path)
    if not bodies or not vocabulary_calls(tree, source):
        return found
    for _, _, at, body in bodies:
        if "==" not in body and "!=" not in body and "case" not in body:
            continue
        names = carried(tree, source, at, body)
        if not names and "switch" not in body:
            continue
        if "==" in body or "!=" in body:
            for m in EQUALITY.finditer(body):
                name, op, number = (m.group("name"), m.group("op"), m.group("n")) if m.group("name") else (
                    m.group("other"), m.group("op2"), m.group("m"))
                kind = names.get(name)
                if kind and in_range(int(number), kind == "v"):
                    found.append((source.line_of(at + m.start()), f"{name} {op} {number}"))
        for m in SWITCH.finditer(body) if "switch" in body else ():
            arguments = call_arguments(body, m.end())
            if not arguments or len(arguments) != 1:
                continue
            subject = arguments[0][1].strip()
            kind = names.get(subject)
            if kind is None:
                cast = SUBJECT_CALL.fullmatch(subject)
                kind = handed_kind(tree, cast) if cast else None
            if not kind:
                continue
            close = arguments[0][0] + len(arguments[0][1])
            brace = body.find("{", close)
            if brace < 0 or body[close + 1:brace].strip():
                continue
            block = block_at(body, brace)
            # Not the cases of a switch within.
            for inner in reversed(list(SWITCH.finditer(block, 1))):
                opening = block.find("{", inner.end())
                if opening > 0:
                    end = opening + len(block_at(block, opening))
                    block = block[:inner.start()] + re.sub(r"[^\n]", " ", block[inner.start():end]) + block[end:]
            for case in CASE_NUMBER.finditer(block):
                if in_range(int(case.group(1)), kind == "v"):
                    found.append((source.line_of(at + brace + case.start()), f"case {case.group(1)}:"))
    return found


def check_file(tree, source, allowed):
    """The literals of the file: (line number, text)."""
    found = []
    lines, patterns = tree.literal_lines(source)
    for n, line in lines:
        for piece in line.split(";"):
            literal = first_literal(patterns, piece)
            if literal:
                found.append((n, literal))
    heads = tree.forwarder_heads.get(source.path, [])
    for head in heads:
        forwarded = re.compile(head + r"([2-9]|[1-9][0-9]+)[ ]*[,)]")
        for n, line in source.matching_lines(forwarded):
            for piece in line.split(";"):
                piece = COMMENT.sub("", piece)
                for m in forwarded.finditer(piece):
                    found.append((n, "forwarded " + re.sub("^[^A-Za-z_]", "", m.group(0))))
    case_names = []
    fields = {}
    helpers = tree.helpers_of(source)
    if is_case_file(tree, source, helpers):
        uses = Uses(tree, source, helpers)
        # Again while the parameters that carry a value or a feature grow (a
        # parameter handed on to another function), three times at most.
        carriers = []
        for _ in range(3):
            literals, case_names, new_carriers = uses.run(carriers)
            new_carriers = sorted(set(new_carriers) | set(carriers))
            if new_carriers == carriers:
                break
            carriers = new_carriers
        found += literals
        fields = uses.fields
    found += constants(tree, source, heads, case_names)
    found += handed_numbers(tree, source)
    found += offsets(tree, source)
    found += table_rows(tree, source, fields)
    for rule, find in (("ternary", ternaries), ("return", returned_numbers), ("membership", memberships)):
        if rule not in OFF:
            found += find(tree, source)
    if "pair" not in OFF:
        found += pair_rows(tree, source, fields)
    return unique(found)


def is_case_file(tree, source, helpers):
    """Whether the file has a feature or a value and a numbered case or a
    comparison with a number in it."""
    text = source.text
    if not NUMBERED.search(text):
        return False
    if any(word in text for word in ("Enum()", "tagFeatureEnum", "tagValueEnum", "GetOptionValue")) or \
            NAMED_OPERAND.search(text):
        return True
    names = set(helpers["value"]) | set(helpers["feature"])
    if names & source.tokens() and any(m.group(1) in names for m in SPACED_CALL.finditer(text)):
        return True
    return bool(tree.member_names & source.tokens())


def constants(tree, source, heads, case_names):
    """The constants of the file set to a number that the file uses as a feature or a value."""
    found = []
    used = None
    seen = set()
    for n, line in source.matching_lines(CONSTANT_LINE, ASSIGNED_NUMBER):
        for piece in line.split(";"):
            if piece in seen:
                continue
            seen.add(piece)
            # Every declarator of the line: constexpr int kA = 46, kB = 47;
            for m in DECLARATOR.finditer(piece):
                name, value = m.group(1), m.group(2)
                if value in ("0", "1"):
                    continue
                if used is None:
                    used = vocabulary_operands(tree, source.text, heads) | set(case_names)
                if name in used:
                    found.append((n, f"constant {name} = {value}"))
    return found


ONE_ARGUMENT = re.compile(rf"\([ ]*{QUALIFIER}(?P<name>{IDENT})[ ]*\)")
ENUM_CAST_BEFORE = re.compile(ENUM_CAST + r"\Z")
COMPARED_WITH_CALL = re.compile(rf"{VOCABULARY_CALL}[ )]*[!=]=[ ]*(?P<chain>({IDENT}::)*{IDENT})(?![A-Za-z0-9_])")
COMPARED_TO_CALL = re.compile(rf"(?<![A-Za-z0-9_])({IDENT})[ ]*[!=]=[ ]*[^;=]*{VOCABULARY_CALL}")
PATH_HEAD = re.compile(rf"(?<![A-Za-z0-9_.>])({IDENT})\(")
CHAIN_END = re.compile(rf"({IDENT}::)*({IDENT})[ ]*")


def vocabulary_operands(tree, text, heads):
    """The names the text hands to a cast, a helper, a path helper or a
    forwarder's place, or compares with a vocabulary call."""
    used = set()
    for m in ONE_ARGUMENT.finditer(text):
        callee = word_before(text, m.start())
        if callee is not None and text[callee:m.start()] in tree.helper_set or text[m.start() - 1] == ">" and \
                ENUM_CAST_BEFORE.search(text, max(0, m.start() - 120), m.start()):
            used.add(m.group("name"))
    if "Enum()" in text:
        for m in COMPARED_WITH_CALL.finditer(text):
            used.update(m.group("chain").split("::"))
        used.update(m.group(1) for m in COMPARED_TO_CALL.finditer(text))
    for head in heads:
        regex = re.compile(rf"{head}{QUALIFIER}(?P<name>{IDENT})[ ]*[,)]")
        at = 0
        while True:
            m = regex.search(text, at)
            if not m:
                break
            used.add(m.group("name"))
            at = m.start() + 1
    if tree.path_skips:
        for m in PATH_HEAD.finditer(text):
            skip = tree.path_skips.get(m.group(1))
            if skip is not None:
                used.update(path_arguments(text, m.end(), skip))
    return used


def path_arguments(text, at, skips):
    """The names a path helper's call (its arguments from at) holds as features
    of its own: after the skipped arguments (any of skips: 0, 1 index or 2 a
    context and an index), at the call's level, alone or in a brace list; no
    call in the call's arguments has brackets within."""
    depth, commas, names = 0, 0, []
    start = at
    i = at
    while i < len(text):
        c = text[i]
        if c == "(":
            depth += 1
            if depth > 1:
                return []
        elif c == ")":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0:
            if c == ",":
                commas += 1
            if (i == start or text[i - 1] in "{, ") and (c.isalpha() or c == "_") and (
                    i == start or not (text[i - 1].isalnum() or text[i - 1] == "_")):
                m = CHAIN_END.match(text, i)
                if m and m.end() < len(text) and text[m.end()] in ",})" and any(commas >= s for s in skips):
                    names.append(m.group(2))
        i += 1
    else:
        return []
    return names


# ---- Local aliases of generated names ----
# A constant or an enumerator standing for a generated name
#   constexpr DM::tagValueEnum keJsState4 = DM::VAL_JOB_STATE_4;
#   enum : int32_t { kPadDialog = DM::FEAT_FINISHING_PAD_DIALOG, ... };
#   const int32_t kX = static_cast<int32_t>(DataModelIds::FEAT_SIDES);
# is a second name for it: the generated name is written where it is used.
# A declarator of a const or constexpr declaration (not a parameter's
# default) or an enumerator, set to a name of the generated header.
ALIAS_VALUE = re.compile(r"=[ \t\n]*(static_cast<[^<>()]*>[ ]*\([ ]*)?(?P<name>([A-Za-z_]+::)?(?P<last>(FEAT|VAL)_[A-Za-z0-9_]+))"
                         r"[ \t\n]*\)?[ \t\n]*(?=[,;}]|$)")
ALIAS_HEAD = re.compile(r"^((static|inline|extern|thread_local)[ \t\n]+)*(constexpr|const)(?![A-Za-z0-9_])|"
                        r"^((static|inline)[ \t\n]+)*[A-Za-z_][A-Za-z0-9_:<> ]*[ \t\n]const(?![A-Za-z0-9_])")
ENUM_HEAD = re.compile(r"(^|[^A-Za-z0-9_])enum([^A-Za-z0-9_][^;{}]*)?$")
COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def aliases(tree, source):
    """The file's constants and enumerators set to a generated name: (line number, text)."""
    text = source.text
    if not ALIAS_VALUE.search(text):
        return []
    text = COMMENTS.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    found = []
    for m in ALIAS_VALUE.finditer(text):
        if m.group("last") not in tree.vocabulary or m.start() and text[m.start() - 1] in "=!<>":
            continue
        end = m.start()
        while end and text[end - 1] in " \t\n":
            end -= 1
        at = end
        while at and (text[at - 1].isalnum() or text[at - 1] == "_"):
            at -= 1
        if at == end or text[at].isdigit():
            continue
        start = max(text.rfind(";", 0, at), text.rfind("{", 0, at), text.rfind("}", 0, at))
        head = text[start + 1:at]
        if head.count("(") != head.count(")"):
            continue  # a parameter's default, a condition
        head = "\n".join(line for line in head.split("\n") if not line.lstrip().startswith("#")).strip()
        if ALIAS_HEAD.search(head):
            kind = "alias"
        elif start >= 0 and text[start] == "{" and ENUM_HEAD.search(
                text[max(text.rfind(";", 0, start), text.rfind("}", 0, start)) + 1:start].strip()):
            kind = "enumerator"
        else:
            continue
        found.append((source.line_of(at), f"{kind} {text[at:end]} = {m.group('name')}"))
    return found


def read_vocabulary(path):
    """The generated names and their numbers (the generated header's "  NAME = 46," lines)."""
    with open(path, encoding="utf-8") as f:
        return {m.group(1): int(m.group(2)) for m in re.finditer(r"^[ ]*((?:FEAT|VAL)_[A-Za-z0-9_]+) = ([0-9]+),",
                                                                 f.read(), re.M)}


def check(root, allow, vocabulary, alias_allow=None):
    """(exit code, report) for the tree under root, the allow-list at allow,
    the generated header at vocabulary and the allow-list of the files that
    may still hold aliases at alias_allow (aliases are not looked for without one)."""
    allowed = read_allow(allow)
    alias_allowed = read_allow(alias_allow) if alias_allow else []
    sources = read_tree(root)
    tree = Tree(sources, read_vocabulary(vocabulary))
    problems = []
    alias_problems = []
    held = set()
    alias_held = set()
    for source in sources:
        found = check_file(tree, source, allowed)
        if found:
            held.add(source.path)
            if source.path not in allowed:
                problems += [f"  {source.path}:{n}: {literal}" for n, literal in sorted(found)]
        found = aliases(tree, source) if alias_allow else []
        if found:
            alias_held.add(source.path)
            if source.path not in alias_allowed:
                alias_problems += [f"  {source.path}:{n}: {alias}" for n, alias in sorted(found)]
    for path in allowed:
        if path not in held:
            problems.append(f"  {path}: listed in the allow-list, holds no number: remove it from the list")
    for path in alias_allowed:
        if path not in alias_held:
            alias_problems.append(f"  {path}: listed in the allow-list of aliases, holds none: remove it from the list")
    report = ""
    if problems:
        report += ("Feature or value numbers written as literals (use the names of DataModelVocabulary.h):\n"
                   + "\n".join(problems) + "\n")
    if alias_problems:
        report += ("Local aliases of generated names (write the generated name where the alias is used):\n"
                   + "\n".join(alias_problems) + "\n")
    if report:
        return 1, report
    return 0, (f"{len(sources)} files, {len(held)} of them allowed to hold numbers, "
               f"{len(alias_held)} to hold aliases\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--allow", required=True)
    parser.add_argument("--vocabulary", required=True, help="the generated DataModelVocabulary.h")
    parser.add_argument("--allow-aliases", help="the files that may still hold aliases of generated names")
    args = parser.parse_args()
    for path in (args.allow, args.vocabulary) + ((args.allow_aliases,) if args.allow_aliases else ()):
        if not os.path.isfile(path):
            sys.stderr.write(f"literals.py: {path} cannot be read (the generated header is written by the build)\n")
            return 2
    code, report = check(args.root, args.allow, args.vocabulary, args.allow_aliases)
    (sys.stderr if code else sys.stdout).write(report)
    return code


if __name__ == "__main__":
    sys.exit(main())
