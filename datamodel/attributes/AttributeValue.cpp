#include "AttributeValue.h"

#include "OrdanAssert.h"

CXString AttributeValue::GetDebugDisplayString(AttributeValueEnum eSyntax) {
  static const char16_t* const kapszNames[] = {
      u"AVTE_UNSPECIFIED", u"AVTE_OPTION",           u"AVTE_INTEGER",          u"AVTE_DIMENSION",
      u"AVTE_STRING",      u"AVTE_BOOLEAN",          u"AVTE_RANGEOFINTEGER",   u"AVTE_RANGEOFDIMENSION",
      u"AVTE_PAGESIZE",    u"AVTE_RESOLUTION",       u"AVTE_LISTOFVALUES",     u"AVTE_LISTOFATTRIBUTES",
      u"AVTE_BYTES",       u"AVTE_DATETIME"};
  if (eSyntax >= AVTE_UNSPECIFIED && eSyntax <= AVTE_DATETIME) return CXString(kapszNames[eSyntax - 1]);
  X_UNREACHABLE(u"Unrecognized AttributeValueEnumType of %ld (0x%lx). You may need to update GetDebugDisplayString() "
                u"with a recently added derived class enum type.",
                static_cast<LONG>(eSyntax), static_cast<LONG>(eSyntax));
  return CXString(u"UNKNOWN!");
}
