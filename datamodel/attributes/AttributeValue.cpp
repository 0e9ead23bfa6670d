#include "AttributeValue.h"

#include "ExceptionClasses.h"
#include "ListValue.h"
#include "OrdanAssert.h"
#include "Transactor.h"

AttributeValue::~AttributeValue() = default;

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

void AttributeValue::SetIsSpecified(bool fSpecified) {
  if (fSpecified && !OkToSetToSpecified()) return;
  ChangeBracket oChange(*this);
  m_fSpecified = fSpecified;
}

void AttributeValue::BeginChange() {
  if (m_poTransactor != nullptr) m_poTransactor->BeginChange();
}

void AttributeValue::EndChange() {
  if (m_poTransactor != nullptr) m_poTransactor->EndChange();
}

ListValue& AttributeValue::GetListValue() {
  // Only the two list classes carry the list syntaxes (and answer IsList),
  // so the syntax tells without a virtual call or a run-time cast.
  if (m_eSyntax != AVTE_LISTOFVALUES && m_eSyntax != AVTE_LISTOFATTRIBUTES) [[unlikely]]
    X_THROW(ExceptionAttributeValueTypeMismatch, u"Can't convert a '%s' object to a ListValue!",
            GetTypeDebugDisplayString().GetLpcwstr());
  return static_cast<ListValue&>(*this);
}

const ListValue& AttributeValue::GetListValue() const { return const_cast<AttributeValue*>(this)->GetListValue(); }

CXString AttributeValue::GetBaseDumpDisplayString() const {
  return CXString::FormatString(u"%s is %s", GetTypeDebugDisplayString().GetLpcwstr(),
                                m_fSpecified ? u"Specified" : u"Unspecified");
}

CXString AttributeValue::GetDumpDisplayString(bool) const { return GetBaseDumpDisplayString(); }
