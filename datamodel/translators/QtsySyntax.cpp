#include "QtsySyntax.h"

#include "OrdanAssert.h"

namespace {

const char16_t* const kapszNames[] = {
    u"EQTSY_INTEGER",           u"EQTSY_BOOLEAN",          u"EQTSY_KEYWORD",
    u"EQTSY_ENUM",              u"EQTSY_TEXT",             u"EQTSY_NAME",
    u"EQTSY_URI",               u"EQTSY_RANGE",            u"EQTSY_MIMEMEDIA",
    u"EQTSY_RESOLUTION",        u"EQTSY_OCTETSTRING",      u"EQTSY_DATETIME",
    u"EQTSY_DIMENSION",         u"EQTSY_RANGEOFDIMENSION", u"EQTSY_KEYWORD_OR_NAME",
    u"EQTSY_COLLECTION",        u"EQTSY_1SETOF",           u"EQTSY_1SETOF_INTEGER",
    u"EQTSY_1SETOF_KEYWORD",    u"EQTSY_1SETOF_ENUM",      u"EQTSY_1SETOF_NAME",
    u"EQTSY_1SETOF_URI",        u"EQTSY_1SETOF_TEXT",      u"EQTSY_1SETOF_RANGE",
    u"EQTSY_1SETOF_MIMEMEDIA",  u"EQTSY_1SETOF_RESOLUTION", u"EQTSY_1SETOF_OCTETSTRING",
    u"EQTSY_1SETOF_DATETIME",   u"EQTSY_1SETOF_DIMENSION", u"EQTSY_1SETOF_RANGEOFDIMENSION",
    u"EQTSY_1SETOF_KEYWORD_OR_NAME", u"EQTSY_1SETOF_COLLECTION"};

// The member syntax of each set, 418 to 432; the simple syntaxes are their own.
const QtsySyntax::QtsySyntaxEnum kaeLeafOfSet[] = {
    QtsySyntax::EQTSY_INTEGER,     QtsySyntax::EQTSY_KEYWORD,         QtsySyntax::EQTSY_ENUM,
    QtsySyntax::EQTSY_NAME,        QtsySyntax::EQTSY_URI,             QtsySyntax::EQTSY_TEXT,
    QtsySyntax::EQTSY_RANGE,       QtsySyntax::EQTSY_MIMEMEDIA,       QtsySyntax::EQTSY_RESOLUTION,
    QtsySyntax::EQTSY_OCTETSTRING, QtsySyntax::EQTSY_DATETIME,        QtsySyntax::EQTSY_DIMENSION,
    QtsySyntax::EQTSY_RANGEOFDIMENSION, QtsySyntax::EQTSY_KEYWORD_OR_NAME, QtsySyntax::EQTSY_COLLECTION};

}  // namespace

QtsySyntax QtsySyntax::GetLeafSyntax(QtsySyntaxEnum eQtsySyntax) {
  if (eQtsySyntax >= EQTSY_INTEGER && eQtsySyntax <= EQTSY_1SETOF) return QtsySyntax(eQtsySyntax);
  if (eQtsySyntax >= EQTSY_1SETOF_INTEGER && eQtsySyntax <= EQTSY_1SETOF_COLLECTION)
    return QtsySyntax(kaeLeafOfSet[eQtsySyntax - EQTSY_1SETOF_INTEGER]);
  X_UNREACHABLE(u"Unrecognized QtsySyntaxEnumType value of %ld (0x%lx). You may need to update "
                u"GetLeafSyntax(QtsySyntaxEnumType) with a recently added enum value.",
                static_cast<LONG>(eQtsySyntax), static_cast<LONG>(eQtsySyntax));
  return QtsySyntax(EQTSY_KEYWORD);
}

QtsySyntax QtsySyntax::Get1setOfSyntax() const {
  if (m_eQtsySyntax >= EQTSY_INTEGER && m_eQtsySyntax <= EQTSY_COLLECTION && m_eQtsySyntax != EQTSY_BOOLEAN) {
    for (int i = 0; i < static_cast<int>(sizeof(kaeLeafOfSet) / sizeof(kaeLeafOfSet[0])); ++i)
      if (kaeLeafOfSet[i] == m_eQtsySyntax) return QtsySyntax(static_cast<QtsySyntaxEnum>(EQTSY_1SETOF_INTEGER + i));
  }
  X_UNREACHABLE(u"Invalid QtsySyntaxEnumType value of %ld (0x%lx). This method only support simple syntaxes that can "
                u"be assigned to a 1SetOf. You may need to update Get1setOfSyntax() with a recently added enum value "
                u"or consider your logic.",
                static_cast<LONG>(m_eQtsySyntax), static_cast<LONG>(m_eQtsySyntax));
  return QtsySyntax(EQTSY_1SETOF_KEYWORD);
}

CXString QtsySyntax::GetDumpDisplayString(bool) const { return GetDebugDisplayString(m_eQtsySyntax); }

CXString QtsySyntax::GetDebugDisplayString(QtsySyntaxEnum eQtsySyntax) {
  if (eQtsySyntax >= EQTSY_INTEGER && eQtsySyntax <= EQTSY_1SETOF_COLLECTION)
    return CXString(kapszNames[eQtsySyntax - EQTSY_INTEGER]);
  X_UNREACHABLE(u"Unrecognized QtsySyntaxEnumType value of %ld (0x%lx). You may need to update "
                u"GetDebugDisplayString(QtsySyntaxEnumType) with a recently added enum value.",
                static_cast<LONG>(eQtsySyntax), static_cast<LONG>(eQtsySyntax));
  return CXString(u"UNKNOWN!");
}
