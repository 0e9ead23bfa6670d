/*
 * Converts between syntax numbers, the texts a document uses for them and the enumerator names
 * shown in messages. The work rests on constant tables: two are indexed by the distance from the
 * first number of a range, and one is searched by text or by number. Text coming in goes through
 * GetSimpleSyntaxEnum, where EQTSY_NO_MORE_ENUMS means no match. For text going out,
 * GetSimpleSyntax can first reduce a typed set to a syntax that has a text. Numbers that a method
 * cannot answer are reported and followed by a fallback return value.
 */
#include "QtsySyntax.h"

#include <vector>

#include "OrdanAssert.h"

namespace {

// The index is the number minus 401, so order and count must follow the enumeration without a gap:
// 405 reads entry 4, EQTSY_TEXT, and 432 reads entry 31, the last. An enumerator added in the
// middle needs its name at the same place here, or the names after it shift by one.
const char16_t* const kapszNames[] = {u"EQTSY_INTEGER",
                                      u"EQTSY_BOOLEAN",
                                      u"EQTSY_KEYWORD",
                                      u"EQTSY_ENUM",
                                      u"EQTSY_TEXT",
                                      u"EQTSY_NAME",
                                      u"EQTSY_URI",
                                      u"EQTSY_RANGE",
                                      u"EQTSY_MIMEMEDIA",
                                      u"EQTSY_RESOLUTION",
                                      u"EQTSY_OCTETSTRING",
                                      u"EQTSY_DATETIME",
                                      u"EQTSY_DIMENSION",
                                      u"EQTSY_RANGEOFDIMENSION",
                                      u"EQTSY_KEYWORD_OR_NAME",
                                      u"EQTSY_COLLECTION",
                                      u"EQTSY_1SETOF",
                                      u"EQTSY_1SETOF_INTEGER",
                                      u"EQTSY_1SETOF_KEYWORD",
                                      u"EQTSY_1SETOF_ENUM",
                                      u"EQTSY_1SETOF_NAME",
                                      u"EQTSY_1SETOF_URI",
                                      u"EQTSY_1SETOF_TEXT",
                                      u"EQTSY_1SETOF_RANGE",
                                      u"EQTSY_1SETOF_MIMEMEDIA",
                                      u"EQTSY_1SETOF_RESOLUTION",
                                      u"EQTSY_1SETOF_OCTETSTRING",
                                      u"EQTSY_1SETOF_DATETIME",
                                      u"EQTSY_1SETOF_DIMENSION",
                                      u"EQTSY_1SETOF_RANGEOFDIMENSION",
                                      u"EQTSY_1SETOF_KEYWORD_OR_NAME",
                                      u"EQTSY_1SETOF_COLLECTION"};

// The member syntax of each set, 418 to 432; the simple syntaxes are their own.
const QtsySyntax::QtsySyntaxEnum kaeLeafOfSet[] = {QtsySyntax::EQTSY_INTEGER,
                                                   QtsySyntax::EQTSY_KEYWORD,
                                                   QtsySyntax::EQTSY_ENUM,
                                                   QtsySyntax::EQTSY_NAME,
                                                   QtsySyntax::EQTSY_URI,
                                                   QtsySyntax::EQTSY_TEXT,
                                                   QtsySyntax::EQTSY_RANGE,
                                                   QtsySyntax::EQTSY_MIMEMEDIA,
                                                   QtsySyntax::EQTSY_RESOLUTION,
                                                   QtsySyntax::EQTSY_OCTETSTRING,
                                                   QtsySyntax::EQTSY_DATETIME,
                                                   QtsySyntax::EQTSY_DIMENSION,
                                                   QtsySyntax::EQTSY_RANGEOFDIMENSION,
                                                   QtsySyntax::EQTSY_KEYWORD_OR_NAME,
                                                   QtsySyntax::EQTSY_COLLECTION};

}  // namespace

QtsySyntax QtsySyntax::GetLeafSyntax(QtsySyntaxEnum eQtsySyntax) {
  // The plain set, 417, belongs to this range as well: it does not tell what its members are, so
  // there is nothing to reduce it to.
  if (eQtsySyntax >= EQTSY_INTEGER && eQtsySyntax <= EQTSY_1SETOF) return QtsySyntax(eQtsySyntax);
  // The distance from 418 is the index into the member table: 423, the set of texts, gives 5 and
  // so EQTSY_TEXT. The range check keeps the index between 0 and 14. A new set needs its entry at
  // the matching place in the table.
  if (eQtsySyntax >= EQTSY_1SETOF_INTEGER && eQtsySyntax <= EQTSY_1SETOF_COLLECTION)
    return QtsySyntax(kaeLeafOfSet[eQtsySyntax - EQTSY_1SETOF_INTEGER]);
  X_UNREACHABLE(
      u"Unrecognized QtsySyntaxEnumType value of %ld (0x%lx). You may need to update "
      u"GetLeafSyntax(QtsySyntaxEnumType) with a recently added enum value.",
      static_cast<LONG>(eQtsySyntax), static_cast<LONG>(eQtsySyntax));
  // The fallback is a syntax that has a document text, so a following GetSyntaxString still finds
  // one.
  return QtsySyntax(EQTSY_KEYWORD);
}

// Reads the member table backwards, so one table serves both directions: EQTSY_TEXT is found at
// position 5, and 418 plus 5 is 423. GetLeafSyntax turns that result back into EQTSY_TEXT.
QtsySyntax QtsySyntax::Get1setOfSyntax() const {
  // Boolean lies within 401 to 416 but has no entry in the member table, so it is excluded by name
  // and goes straight to the report, as do the numbers from 417 upwards.
  if (m_eQtsySyntax >= EQTSY_INTEGER && m_eQtsySyntax <= EQTSY_COLLECTION && m_eQtsySyntax != EQTSY_BOOLEAN) {
    for (int i = 0; i < static_cast<int>(sizeof(kaeLeafOfSet) / sizeof(kaeLeafOfSet[0])); ++i)
      if (kaeLeafOfSet[i] == m_eQtsySyntax)
        return QtsySyntax(static_cast<QtsySyntaxEnum>(EQTSY_1SETOF_INTEGER + i));
  }
  X_UNREACHABLE(
      u"Invalid QtsySyntaxEnumType value of %ld (0x%lx). This method only support simple syntaxes that can "
      u"be assigned to a 1SetOf. You may need to update Get1setOfSyntax() with a recently added enum value "
      u"or consider your logic.",
      static_cast<LONG>(m_eQtsySyntax), static_cast<LONG>(m_eQtsySyntax));
  return QtsySyntax(EQTSY_1SETOF_KEYWORD);
}

// The detail flag changes nothing here; the enumerator's name is the whole dump.
CXString QtsySyntax::GetDumpDisplayString(bool) const { return GetDebugDisplayString(m_eQtsySyntax); }

CXString QtsySyntax::GetDebugDisplayString(QtsySyntaxEnum eQtsySyntax) {
  // The table is read without a check of its own, so this test is what keeps the index between 0
  // and 31.
  if (eQtsySyntax >= EQTSY_INTEGER && eQtsySyntax <= EQTSY_1SETOF_COLLECTION)
    return CXString(kapszNames[eQtsySyntax - EQTSY_INTEGER]);
  X_UNREACHABLE(
      u"Unrecognized QtsySyntaxEnumType value of %ld (0x%lx). You may need to update "
      u"GetDebugDisplayString(QtsySyntaxEnumType) with a recently added enum value.",
      static_cast<LONG>(eQtsySyntax), static_cast<LONG>(eQtsySyntax));
  return CXString(u"UNKNOWN!");
}

namespace {

// The syntax strings in the order a document's string is tried.
struct SyntaxString {
  const char16_t* kpsz;
  QtsySyntax::QtsySyntaxEnum e;
};
// Each text and each number occurs once, so the order decides how many comparisons a lookup takes,
// not its result. A syntax missing from this table can neither be read from a document nor be
// found by the search in GetSyntaxString.
const SyntaxString kaSyntaxStrings[] = {{u"keyword", QtsySyntax::EQTSY_KEYWORD},
                                        {u"name", QtsySyntax::EQTSY_NAME},
                                        {u"1setOf", QtsySyntax::EQTSY_1SETOF},
                                        {u"collection", QtsySyntax::EQTSY_COLLECTION},
                                        {u"integer", QtsySyntax::EQTSY_INTEGER},
                                        {u"rangeOfInteger", QtsySyntax::EQTSY_RANGE},
                                        {u"text", QtsySyntax::EQTSY_TEXT},
                                        {u"boolean", QtsySyntax::EQTSY_BOOLEAN},
                                        {u"enum", QtsySyntax::EQTSY_ENUM},
                                        {u"mimeMediaType", QtsySyntax::EQTSY_MIMEMEDIA},
                                        {u"uri", QtsySyntax::EQTSY_URI},
                                        {u"resolution", QtsySyntax::EQTSY_RESOLUTION},
                                        {u"octetString", QtsySyntax::EQTSY_OCTETSTRING},
                                        {u"dateTime", QtsySyntax::EQTSY_DATETIME}};

}  // namespace

// The result is stored before it is checked, so an unknown text still leaves a constructed object,
// holding 433. Callers that expect unknown texts can ask IsValidSyntaxString first, which does not
// report.
QtsySyntax::QtsySyntax(const CXString& krcsSyntax) : m_eQtsySyntax(GetSimpleSyntaxEnum(krcsSyntax)) {
  X_ASSERT((m_eQtsySyntax != EQTSY_NO_MORE_ENUMS),
           u"No syntax type conversion for '%s'. Show Selvo if this happens!", krcsSyntax.GetLpcwstr());
}

QtsySyntax::QtsySyntaxEnum QtsySyntax::GetSimpleSyntaxEnum(const CXString& krcsSyntax) {
  for (const SyntaxString& kro : kaSyntaxStrings)
    if (krcsSyntax.Compare(kro.kpsz) == 0) return kro.e;
  return EQTSY_NO_MORE_ENUMS;
}

// Writing and reading back is not symmetric: EQTSY_DIMENSION goes out as "integer" and comes back
// as EQTSY_INTEGER. Code that needs the difference must keep the number, not the text.
CXString QtsySyntax::GetSyntaxString(QtsySyntaxEnum eQtsySyntax) {
  // Every element names its syntax: the texts are made once and shared.
  static const std::vector<CXString> kvcsTexts = [] {
    // Filled in table order, so position i means the same syntax here and in kaSyntaxStrings; the
    // search below relies on that. As the initializer of a local static, this runs once, even when
    // several threads make the first call.
    std::vector<CXString> vcs;
    for (const SyntaxString& kro : kaSyntaxStrings) vcs.emplace_back(kro.kpsz);
    return vcs;
  }();
  switch (eQtsySyntax) {
    // The two dimension syntaxes have no table entry and borrow the text of another syntax. The
    // further call ends in the default branch, so it goes one level deep.
    case EQTSY_DIMENSION:
      return GetSyntaxString(EQTSY_INTEGER);
    case EQTSY_RANGEOFDIMENSION:
      return GetSyntaxString(EQTSY_RANGE);
    default:
      for (size_t i = 0; i < kvcsTexts.size(); ++i)
        if (kaSyntaxStrings[i].e == eQtsySyntax) return kvcsTexts[i];
  }
  X_UNREACHABLE(
      u"Invalid QtsySyntaxEnumType value of %ld (0x%lx). This method only support simple syntaxes. You may "
      u"need to update GetSyntaxString(QtsySyntaxEnumType) with a recently added enum value.",
      static_cast<LONG>(eQtsySyntax), static_cast<LONG>(eQtsySyntax));
  return CXString();
}

QtsySyntax QtsySyntax::GetSimpleSyntax(QtsySyntaxEnum eQtsySyntax, bool fPreferName) {
  // Reducing to the leaf first lets sets be resolved too: 431 becomes 415, and then 406 with
  // fPreferName or 403 without it. The plain set stays 417.
  const QtsySyntax oLeaf = GetLeafSyntax(eQtsySyntax);
  if (oLeaf.m_eQtsySyntax == EQTSY_KEYWORD_OR_NAME)
    return QtsySyntax(fPreferName ? EQTSY_NAME : EQTSY_KEYWORD);
  return oLeaf;
}

bool QtsySyntax::RequiresQtsySpacePreserve() const {
  switch (m_eQtsySyntax) {
    case EQTSY_TEXT:
    case EQTSY_NAME:
    case EQTSY_1SETOF_TEXT:
    case EQTSY_1SETOF_NAME:
      return true;
    // One of the two possible syntaxes, the name, keeps its white space and the other, the
    // keyword, does not. The caller has to choose through GetSimpleSyntax before asking.
    case EQTSY_KEYWORD_OR_NAME:
    case EQTSY_1SETOF_KEYWORD_OR_NAME:
      X_UNREACHABLE(
          u"Can't determine the answer for this kind of syntax (%s). Probably should have called "
          u"GetSimpleSyntax() first.",
          GetDebugDisplayString(m_eQtsySyntax).GetLpcwstr());
      return false;
    default:
      // Separates known syntaxes that do not need their white space from numbers that are no
      // syntax. An enumerator added inside the range gets false here without any report, so one
      // that needs preserving must join the cases above.
      if (m_eQtsySyntax >= EQTSY_INTEGER && m_eQtsySyntax <= EQTSY_1SETOF_COLLECTION) return false;
      X_UNREACHABLE(u"Unrecognized QtsySyntaxEnumType value of %ld (0x%lx).",
                    static_cast<LONG>(m_eQtsySyntax), static_cast<LONG>(m_eQtsySyntax));
      return false;
  }
}

bool QtsySyntax::IsValidSyntaxString(const CXString& krcsSyntax) {
  return GetSimpleSyntaxEnum(krcsSyntax) != EQTSY_NO_MORE_ENUMS;
}

// The output is overwritten on failure too: an unknown text leaves EQTSY_NO_MORE_ENUMS in it, not
// the caller's earlier value.
bool QtsySyntax::IsValidSyntaxString(const CXString& krcsSyntax, QtsySyntaxEnum& reQtsySyntax) {
  reQtsySyntax = GetSimpleSyntaxEnum(krcsSyntax);
  return reQtsySyntax != EQTSY_NO_MORE_ENUMS;
}
