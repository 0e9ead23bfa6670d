#define ORDAN_FILE_CATEGORIES DebugMessageCategories::attrbytes
#include "AttributeBytesId.h"

#include "AttributeBytesIdFactory.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

AttributeBytesId::AttributeBytesId() = default;

AttributeBytesId::AttributeBytesId(const AttributeBytesId&) = default;

AttributeBytesId& AttributeBytesId::operator=(const AttributeBytesId&) = default;

AttributeBytesId::~AttributeBytesId() = default;

CXString AttributeBytesId::GetDumpDisplayString(bool) const {
  return OrdanUtilities::formatString(u"%s AttributeBytes Id", GetTypeDebugDisplayString().GetLpcwstr());
}

ByteBuffer AttributeBytesId::GetTypeAndIdentifierState() const {
  ByteBuffer bufState;
  GetTypeAndIdentifierState(bufState);
  return bufState;
}

void AttributeBytesId::GetTypeAndIdentifierState(ByteBuffer& rbufState) const {
  ByteBuffer bufState;
  AppendTypeAndIdentifierState(bufState);
  rbufState = std::move(bufState);
}

void AttributeBytesId::AppendTypeAndIdentifierState(ByteBuffer& rbufState) const {
  rbufState.appendAllOrNothing([this](ByteBuffer& rbuf) {
    rbuf.appendByte(static_cast<BYTE>(GetAttributeBytesIdType()));
    AppendIdentifierState(rbuf);
  });
}

void AttributeBytesId::AppendIdentifierState(ByteBuffer& rbufState) const { rbufState.append(GetIdentifierState()); }

std::unique_ptr<AttributeBytesId> AttributeBytesId::WalkBufferToGetTypeAndCreateIdentifier(
    const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const BYTE bType = ByteBuffer::WalkBufferToGetByte(rpCursor, rdwRemaining);
  std::unique_ptr<AttributeBytesId> poId =
      AttributeBytesIdFactory().CreateAttributeBytesId(static_cast<AttributeBytesIdEnum>(bType));
  poId->WalkBufferToSetIdentifier(rpCursor, rdwRemaining);
  return poId;
}

void AttributeBytesId::WalkBufferToReadIdentifierInto(std::unique_ptr<AttributeBytesId>& rapoId,
                                                      const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const BYTE* kpbType = rpCursor;
  DWORD dwTypeRemaining = rdwRemaining;
  const BYTE bType = ByteBuffer::WalkBufferToGetByte(kpbType, dwTypeRemaining);
  if (!rapoId || rapoId->GetAttributeBytesIdType() != static_cast<AttributeBytesIdEnum>(bType)) {
    rapoId = WalkBufferToGetTypeAndCreateIdentifier(rpCursor, rdwRemaining);
    return;
  }
  rpCursor = kpbType;
  rdwRemaining = dwTypeRemaining;
  rapoId->WalkBufferToSetIdentifier(rpCursor, rdwRemaining);
}

CXString AttributeBytesId::GetDebugDisplayString(AttributeBytesIdEnum eType) {
  switch (eType) {
    case ABIDE_UNSPECIFIED:
      return CXString(u"ABIDE_UNSPECIFIED");
    case ABIDE_FEATURE:
      return CXString(u"ABIDE_FEATURE");
    case ABIDE_NEWFEATURE:
      return CXString(u"ABIDE_NEWFEATURE");
    case ABIDE_VALUE:
      return CXString(u"ABIDE_VALUE");
    case ABIDE_NEWVALUE:
      return CXString(u"ABIDE_NEWVALUE");
    case ABIDE_LISTOFVALUESITEM:
      return CXString(u"ABIDE_LISTOFVALUESITEM");
    case ABIDE_CAPABILITY:
      return CXString(u"ABIDE_CAPABILITY");
    case ABIDE_NEWCAPABILITY:
      return CXString(u"ABIDE_NEWCAPABILITY");
    case ABIDE_NAMESPACE:
      return CXString(u"ABIDE_NAMESPACE");
  }
  const LONG lType = static_cast<LONG>(eType);
  X_UNREACHABLE(
      u"Unrecognized AttributeBytesIdEnumType of %ld (0x%lx). You may need to update "
      u"GetDebugDisplayString() with a recently added derived class enum type.",
      lType, lType);
  return CXString(u"UNKNOWN!");
}

CXString AttributeBytesId::GetTypeDebugDisplayString() const {
  return GetDebugDisplayString(GetAttributeBytesIdType());
}

bool AttributeBytesId::operator==(const AttributeBytesId& kroOther) const {
  return GetAttributeBytesIdType() == kroOther.GetAttributeBytesIdType();
}

bool AttributeBytesId::operator<(const AttributeBytesId& kroOther) const {
  return static_cast<LONG>(GetAttributeBytesIdType()) < static_cast<LONG>(kroOther.GetAttributeBytesIdType());
}

int AttributeBytesId::CompareKeywords(const CXString& kcsA, const CXString& kcsB) {
  const int iLengthA = kcsA.GetLength();
  const int iLengthB = kcsB.GetLength();
  for (int i = 0;; ++i) {
    // Past its end a keyword reads as its terminating zero.
    const WCHAR wcA = i < iLengthA ? kcsA[i] : WCHAR(0);
    const WCHAR wcB = i < iLengthB ? kcsB[i] : WCHAR(0);
    if (wcA != wcB) return wcA < wcB ? -1 : 1;
    if (wcA == 0) return 0;
  }
}

#undef ORDAN_FILE_CATEGORIES
