// Identifies a value by a signed number, adding that number to the kind and behaviour of the base
// identifier. The polymorphic comparisons check the other identifier's kind, then cast down and
// use the typed operators. In byte form the identifier part is just the number, written by the two
// state methods and read back by WalkBufferToSetIdentifier.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesValueId.h"

#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanUtilities.h"

AttributeBytesValueId::AttributeBytesValueId() : m_lValueId(0) {}

AttributeBytesValueId::AttributeBytesValueId(LONG lValueId) : m_lValueId(lValueId) {}

AttributeBytesValueId::AttributeBytesValueId(const AttributeBytesValueId& kroOther)
    : AttributeBytesId(kroOther), m_lValueId(kroOther.m_lValueId) {}

AttributeBytesValueId& AttributeBytesValueId::operator=(const AttributeBytesValueId& kroOther) {
  AttributeBytesId::operator=(kroOther);
  m_lValueId = kroOther.m_lValueId;
  return *this;
}

AttributeBytesValueId::~AttributeBytesValueId() = default;

LONG AttributeBytesValueId::GetValueId() const { return m_lValueId; }

void AttributeBytesValueId::SetValueId(LONG lValueId) { m_lValueId = lValueId; }

bool AttributeBytesValueId::operator==(const AttributeBytesValueId& kroOther) const {
  return AttributeBytesId::operator==(kroOther) && m_lValueId == kroOther.m_lValueId;
}

bool AttributeBytesValueId::operator<(const AttributeBytesValueId& kroOther) const {
  // Only the numbers are compared, as signed values, so -1 sorts before 0.
  return m_lValueId < kroOther.m_lValueId;
}

AttributeBytesId::AttributeBytesIdEnum AttributeBytesValueId::GetAttributeBytesIdType() const {
  return ABIDE_VALUE;
}

std::unique_ptr<AttributeBytesId> AttributeBytesValueId::Clone() const {
  return std::make_unique<AttributeBytesValueId>(*this);
}

bool AttributeBytesValueId::IsEqual(const AttributeBytesId& kroOther) const {
  // The kind check must come before the cast: static_cast does no check of its own, and another
  // identifier kind has no m_lValueId to read.
  if (kroOther.GetAttributeBytesIdType() != ABIDE_VALUE) return false;
  return *this == static_cast<const AttributeBytesValueId&>(kroOther);
}

bool AttributeBytesValueId::LessThan(const AttributeBytesId& kroOther) const {
  // Identifiers of different kinds are ordered by the base class, which lets a mixed collection be
  // sorted; the numbers matter only within this kind.
  if (kroOther.GetAttributeBytesIdType() != ABIDE_VALUE) return AttributeBytesId::operator<(kroOther);
  return *this < static_cast<const AttributeBytesValueId&>(kroOther);
}

CXString AttributeBytesValueId::GetDumpDisplayString(bool fDetailed) const {
  return OrdanUtilities::formatString(u"%s: %ld (0x%lx)",
                                      AttributeBytesId::GetDumpDisplayString(fDetailed).GetLpcwstr(),
                                      m_lValueId, m_lValueId);
}

void AttributeBytesValueId::Dump(bool) const {}

ByteBuffer AttributeBytesValueId::GetIdentifierState() const {
  // Must produce the same bytes as AppendIdentifierState, which writes the number straight into
  // the caller's buffer without a temporary one.
  return ByteBuffer::createFromLongValue(m_lValueId);
}

void AttributeBytesValueId::WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  m_lValueId = ByteBuffer::WalkBufferToGetLong(rpCursor, rdwRemaining);
}

void AttributeBytesValueId::AppendIdentifierState(ByteBuffer& rbufState) const { rbufState.appendLongValue(m_lValueId); }

#undef ORDAN_FILE_CATEGORIES
