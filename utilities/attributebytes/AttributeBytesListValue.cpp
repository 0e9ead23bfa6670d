#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesListValue.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

AttributeBytesListValue::AttributeBytesListValue() : AttributeBytesValue(true), m_bKindOfList(0) {}

AttributeBytesListValue::AttributeBytesListValue(const BYTE& kbKindOfList,
                                                 const AttributeBytesRawList& kroRawList)
    : AttributeBytesValue(true), m_bKindOfList(kbKindOfList), m_oRawList(kroRawList) {}

AttributeBytesListValue::AttributeBytesListValue(const BYTE& kbKindOfList, AttributeBytesRawList&& rroRawList)
    : AttributeBytesValue(true), m_bKindOfList(kbKindOfList), m_oRawList(std::move(rroRawList)) {}

AttributeBytesListValue::AttributeBytesListValue(const AttributeBytesListValue& kroOther)
    : AttributeBytesValue(kroOther), m_bKindOfList(kroOther.m_bKindOfList), m_oRawList(kroOther.m_oRawList) {}

AttributeBytesListValue& AttributeBytesListValue::operator=(const AttributeBytesListValue& kroOther) {
  AttributeBytesValue::operator=(kroOther);
  m_bKindOfList = kroOther.m_bKindOfList;
  m_oRawList = kroOther.m_oRawList;
  return *this;
}

AttributeBytesListValue::~AttributeBytesListValue() = default;

void AttributeBytesListValue::GetValue(AttributeBytesRawList& roRawList) const { roRawList = m_oRawList; }

void AttributeBytesListValue::SetValue(const AttributeBytesRawList& kroRawList) { m_oRawList = kroRawList; }

BYTE AttributeBytesListValue::GetKindOfList() const { return m_bKindOfList; }

void AttributeBytesListValue::SetKindOfList(const BYTE& kbKindOfList) { m_bKindOfList = kbKindOfList; }

bool AttributeBytesListValue::operator==(const AttributeBytesListValue& kroOther) const {
  return AttributeBytesValue::operator==(kroOther) && m_bKindOfList == kroOther.m_bKindOfList &&
         m_oRawList == kroOther.m_oRawList;
}

bool AttributeBytesListValue::operator<(const AttributeBytesListValue&) const { return false; }

AttributeBytesValue::AttributeBytesValueEnum AttributeBytesListValue::GetAttributeBytesValueType() const {
  return ABVTE_LIST;
}

bool AttributeBytesListValue::IsList() const { return true; }

std::unique_ptr<AttributeBytesValue> AttributeBytesListValue::Clone() const {
  return std::make_unique<AttributeBytesListValue>(*this);
}

bool AttributeBytesListValue::IsEqual(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() != ABVTE_LIST) return false;
  return *this == static_cast<const AttributeBytesListValue&>(kroOther);
}

bool AttributeBytesListValue::LessThan(const AttributeBytesValue& kroOther) const {
  if (kroOther.GetAttributeBytesValueType() == ABVTE_LIST) return false;
  return static_cast<LONG>(ABVTE_LIST) < static_cast<LONG>(kroOther.GetAttributeBytesValueType());
}

CXString AttributeBytesListValue::GetDumpDisplayString(bool fDetailed) const {
  const LONG lKindOfList = m_bKindOfList;
  return OrdanUtilities::formatString(u"%s: Value is a list (of type %d / 0x%lx)",
                                      AttributeBytesValue::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      lKindOfList, lKindOfList);
}

void AttributeBytesListValue::Dump(bool) const {}

ByteBuffer AttributeBytesListValue::GetValueState() const {
  ByteBuffer bufState = ByteBuffer::createFromByteValue(m_bKindOfList);
  // Refuses a nested state whose size does not fit the count.
  bufState.append(ByteBuffer::createCountedBytesFormat(m_oRawList.GetAttributeBytesRawListState()));
  return bufState;
}

void AttributeBytesListValue::AppendValueState(ByteBuffer& rbufState) const {
  // Written in place: kind, count, then the nested state, with the same
  // limit as the counted-bytes form.
  const size_t uiNestedSize = m_oRawList.GetAttributeBytesRawListStateSize();
  if (uiNestedSize > 0x7FFFFFFFu)
    X_THROW(ExceptionInvalidArgument, u"The buffer holds %lu bytes, but counted bytes hold at most %ld.",
            static_cast<DWORD>(uiNestedSize), static_cast<LONG>(0x7FFFFFFF));
  rbufState.appendByte(m_bKindOfList);
  rbufState.appendLongValue(static_cast<LONG>(uiNestedSize));
  m_oRawList.AppendAttributeBytesRawListState(rbufState);
}

void AttributeBytesListValue::WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const BYTE bKindOfList = ByteBuffer::WalkBufferToGetByte(rpCursor, rdwRemaining);
  // The nested state is read where it lies, without a copy of its bytes.
  DWORD dwCount = 0;
  const BYTE* kpbNested = ByteBuffer::WalkBufferToGetCountedBytesInPlace(rpCursor, rdwRemaining, dwCount);
  // The import changes the list only once the state is known good, and
  // keeps the list's buffer for a reader that reuses this value.
  m_oRawList.ImportAttributeBytesRawListState(kpbNested, dwCount);
  m_bKindOfList = bKindOfList;
}

#undef ORDAN_FILE_CATEGORIES
