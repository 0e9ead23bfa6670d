// Turns typed values into bytes and back, leaving the payload to the derived classes. Writing puts
// the kind, the inverted flag and the payload into the buffer as one step. Reading takes the kind
// first, then either makes a new object through the factory or refills the one already held.
// Reader and writer must keep the same order of fields, because the bytes carry no names and the
// cursor only moves forward.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesValue.h"

#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueFactory.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

AttributeBytesValue::AttributeBytesValue(bool fIsSpecified) : m_fIsSpecified(fIsSpecified) {}

AttributeBytesValue::AttributeBytesValue(const AttributeBytesValue&) = default;

AttributeBytesValue& AttributeBytesValue::operator=(const AttributeBytesValue&) = default;

AttributeBytesValue::~AttributeBytesValue() = default;

bool AttributeBytesValue::IsList() const { return false; }

CXString AttributeBytesValue::GetDumpDisplayString(bool) const {
  return OrdanUtilities::formatString(u"%s value %s", GetTypeDebugDisplayString().GetLpcwstr(),
                                      m_fIsSpecified ? u"<specified>" : u"<unspecified>");
}

bool AttributeBytesValue::IsSpecified() const { return m_fIsSpecified; }

void AttributeBytesValue::SetIsSpecified(bool fIsSpecified) { m_fIsSpecified = fIsSpecified; }

ByteBuffer AttributeBytesValue::GetTypeAndValueState() const {
  ByteBuffer bufState;
  GetTypeAndValueState(bufState);
  return bufState;
}

// Builds the bytes in a local buffer first, so a payload that throws leaves the caller's buffer
// with its old contents. On success those contents are replaced, not appended to.
void AttributeBytesValue::GetTypeAndValueState(ByteBuffer& rbufState) const {
  ByteBuffer bufState;
  AppendTypeAndValueState(bufState);
  rbufState = std::move(bufState);
}

void AttributeBytesValue::AppendTypeAndValueState(ByteBuffer& rbufState) const {
  rbufState.appendAllOrNothing([this](ByteBuffer& rbuf) {
    rbuf.appendByte(static_cast<BYTE>(GetAttributeBytesValueType()));
    // The byte says unspecified, the reverse of the member: a specified string starts 4, 0 and an
    // unspecified one 4, 1.
    rbuf.appendByte(m_fIsSpecified ? 0 : 1);
    // The payload is written even for an unspecified value, since the readers below take one
    // whatever the flag says.
    AppendValueState(rbuf);
  });
}

// The default goes through a temporary buffer; a kind with a large payload can override this to
// avoid that copy.
void AttributeBytesValue::AppendValueState(ByteBuffer& rbufState) const { rbufState.append(GetValueState()); }

std::unique_ptr<AttributeBytesValue> AttributeBytesValue::WalkBufferToGetTypeAndCreateValue(
    const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const BYTE bType = ByteBuffer::WalkBufferToGetByte(rpCursor, rdwRemaining);
  // An option is not made by the factory and then filled; its own reader gets the flag and creates
  // the object. Flag and payload still follow the kind in the usual order.
  if (bType == ABVTE_OPTION) {
    const bool fSpecified = ByteBuffer::WalkBufferToGetByte(rpCursor, rdwRemaining) == 0;
    return AttributeBytesOptionValue::WalkBufferToCreateValue(fSpecified, rpCursor, rdwRemaining);
  }
  std::unique_ptr<AttributeBytesValue> poValue =
      AttributeBytesValueFactory().CreateAttributeBytesValue(static_cast<AttributeBytesValueEnum>(bType));
  // The flag has to be read before the payload, as both come off the same cursor. Zero means
  // specified, and any other byte means unspecified.
  poValue->SetIsSpecified(ByteBuffer::WalkBufferToGetByte(rpCursor, rdwRemaining) == 0);
  poValue->WalkBufferToSetValue(rpCursor, rdwRemaining);
  return poValue;
}

void AttributeBytesValue::WalkBufferToReadValueInto(std::unique_ptr<AttributeBytesValue>& rapoValue,
                                                    const BYTE*& rpCursor, DWORD& rdwRemaining) {
  // Looks at the kind through copies of the cursor and count, so that when the kinds differ the
  // creating reader can start again at the kind byte.
  const BYTE* kpbType = rpCursor;
  DWORD dwTypeRemaining = rdwRemaining;
  const BYTE bType = ByteBuffer::WalkBufferToGetByte(kpbType, dwTypeRemaining);
  if (!rapoValue || rapoValue->GetAttributeBytesValueType() != static_cast<AttributeBytesValueEnum>(bType)) {
    // The holder is assigned only after the new value has been read in full, so a throw here
    // leaves the old object in place.
    rapoValue = WalkBufferToGetTypeAndCreateValue(rpCursor, rdwRemaining);
    return;
  }
  const bool fSpecified = ByteBuffer::WalkBufferToGetByte(kpbType, dwTypeRemaining) == 0;
  // Kind and flag are both read by now, so the caller's cursor moves past them together: with 10
  // bytes remaining, the payload reader sees 8. A missing flag byte throws before this point and
  // moves nothing.
  rpCursor = kpbType;
  rdwRemaining = dwTypeRemaining;
  rapoValue->SetIsSpecified(fSpecified);
  rapoValue->WalkBufferToReadValueInPlace(rpCursor, rdwRemaining);
}

void AttributeBytesValue::WalkBufferToReadValueInPlace(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  WalkBufferToSetValue(rpCursor, rdwRemaining);
}

CXString AttributeBytesValue::GetDebugDisplayString(AttributeBytesValueEnum eType) {
  // There is no default label, so a compiler that checks enum switches can point out a kind added
  // without a name here.
  switch (eType) {
    case ABVTE_UNSPECIFIED:
      return CXString(u"ABVTE_UNSPECIFIED");
    case ABVTE_OPTION:
      return CXString(u"ABVTE_OPTION");
    case ABVTE_INTEGER:
      return CXString(u"ABVTE_INTEGER");
    case ABVTE_STRING:
      return CXString(u"ABVTE_STRING");
    case ABVTE_BOOLEAN:
      return CXString(u"ABVTE_BOOLEAN");
    case ABVTE_RANGE:
      return CXString(u"ABVTE_RANGE");
    case ABVTE_RANGEOFDIMENSION:
      return CXString(u"ABVTE_RANGEOFDIMENSION");
    case ABVTE_DIMENSION:
      return CXString(u"ABVTE_DIMENSION");
    case ABVTE_RESOLUTION:
      return CXString(u"ABVTE_RESOLUTION");
    case ABVTE_DATABLOB:
      return CXString(u"ABVTE_DATABLOB");
    case ABVTE_LIST:
      return CXString(u"ABVTE_LIST");
    case ABVTE_DATETIME:
      return CXString(u"ABVTE_DATETIME");
  }
  const LONG lType = static_cast<LONG>(eType);
  X_UNREACHABLE(
      u"Unrecognized AttributeBytesValueEnumType of %ld (0x%lx). You may need to update "
      u"GetDebugDisplayString() with a recently added derived class enum type.",
      lType, lType);
  return CXString(u"UNKNOWN!");
}

CXString AttributeBytesValue::GetTypeDebugDisplayString() const {
  return GetDebugDisplayString(GetAttributeBytesValueType());
}

const AttributeBytesListValue& AttributeBytesValue::GetListValue() const {
  const AttributeBytesListValue* kpoList = dynamic_cast<const AttributeBytesListValue*>(this);
  if (kpoList == nullptr)
    X_THROW(ExceptionAttributeValueTypeMismatch,
            u"Can't convert a '%s' object to an AttributeBytesListValue!",
            GetTypeDebugDisplayString().GetLpcwstr());
  return *kpoList;
}

AttributeBytesListValue& AttributeBytesValue::GetListValue() {
  // The cast to const selects the const overload; without it this method would call itself without
  // end. Casting const away again is allowed because this object was reached as non-const.
  return const_cast<AttributeBytesListValue&>(static_cast<const AttributeBytesValue*>(this)->GetListValue());
}

bool AttributeBytesValue::operator==(const AttributeBytesValue& kroOther) const {
  return GetAttributeBytesValueType() == kroOther.GetAttributeBytesValueType() &&
         m_fIsSpecified == kroOther.m_fIsSpecified;
}

// Orders by kind number alone, so an integer (3) comes before a string (4), and two values of one
// kind are not less than each other here.
bool AttributeBytesValue::operator<(const AttributeBytesValue& kroOther) const {
  return static_cast<LONG>(GetAttributeBytesValueType()) <
         static_cast<LONG>(kroOther.GetAttributeBytesValueType());
}

#undef ORDAN_FILE_CATEGORIES
