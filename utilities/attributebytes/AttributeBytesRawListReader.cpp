#include "AttributeBytesRawListReader.h"

#include "AttributeBytes.h"
#include "AttributeBytesId.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValue.h"

namespace {

// "ABRL", the nested state's signature, read as one little-endian number.
constexpr DWORD kdwNestedSignature = 0x4C524241;
// Kind byte and number of the identifier, then the value's kind and
// unspecified-flag bytes.
constexpr DWORD kdwNumberedHeadSize = 7;
// A list's payload up to its nested records: kind of list, count, signature.
constexpr DWORD kdwListPayloadHeadSize = 9;

DWORD LittleEndianAt(const BYTE* kpb) {
  return static_cast<DWORD>(kpb[0]) | static_cast<DWORD>(kpb[1]) << 8 | static_cast<DWORD>(kpb[2]) << 16 |
         static_cast<DWORD>(kpb[3]) << 24;
}

bool IsNumberedId(BYTE bType) {
  return bType == AttributeBytesId::ABIDE_FEATURE || bType == AttributeBytesId::ABIDE_VALUE ||
         bType == AttributeBytesId::ABIDE_LISTOFVALUESITEM;
}

}  // namespace

AttributeBytesRawListReader::AttributeBytesRawListReader(const AttributeBytesRawList& kroList)
    : m_kpbCursor(kroList.m_bufAttributeBytes.data()), m_dwRemaining(kroList.m_dwLength) {}

bool AttributeBytesRawListReader::ReadNext(NumberedRecord& roNumbers, std::unique_ptr<AttributeBytes>& rapoRecord) {
  // The numbers are taken only when the whole record lies in the bytes and
  // reads as the walking readers would read it; anything else goes to them,
  // and they throw what they throw.
  const BYTE* kpb = m_kpbCursor;
  if (m_dwRemaining >= kdwNumberedHeadSize + 1 && IsNumberedId(kpb[0])) {
    DWORD dwSize = 0;
    switch (kpb[5]) {
      case AttributeBytesValue::ABVTE_INTEGER:
        if (m_dwRemaining >= kdwNumberedHeadSize + 4) {
          roNumbers.lValue = static_cast<LONG>(LittleEndianAt(kpb + kdwNumberedHeadSize));
          dwSize = kdwNumberedHeadSize + 4;
        }
        break;
      case AttributeBytesValue::ABVTE_BOOLEAN:
        roNumbers.lValue = kpb[kdwNumberedHeadSize] != 0 ? 1 : 0;
        dwSize = kdwNumberedHeadSize + 1;
        break;
      case AttributeBytesValue::ABVTE_LIST: {
        if (m_dwRemaining < kdwNumberedHeadSize + kdwListPayloadHeadSize) break;
        // The count covers the signature and the nested records.
        const DWORD dwCount = LittleEndianAt(kpb + kdwNumberedHeadSize + 1);
        const DWORD dwAfterCount = m_dwRemaining - (kdwNumberedHeadSize + 5);
        if (dwCount < 4 || dwCount > dwAfterCount ||
            LittleEndianAt(kpb + kdwNumberedHeadSize + 5) != kdwNestedSignature)
          break;
        roNumbers.bKindOfList = kpb[kdwNumberedHeadSize];
        roNumbers.kpbNested = kpb + kdwNumberedHeadSize + kdwListPayloadHeadSize;
        roNumbers.dwNestedLength = dwCount - 4;
        dwSize = kdwNumberedHeadSize + 5 + dwCount;
        break;
      }
      default:
        break;
    }
    if (dwSize != 0) {
      roNumbers.bIdType = kpb[0];
      roNumbers.lId = static_cast<LONG>(LittleEndianAt(kpb + 1));
      roNumbers.bValueType = kpb[5];
      roNumbers.fSpecified = kpb[6] == 0;
      m_kpbCursor += dwSize;
      m_dwRemaining -= dwSize;
      return true;
    }
  }
  const BYTE* kpbCursor = m_kpbCursor;
  DWORD dwRemaining = m_dwRemaining;
  if (rapoRecord)
    rapoRecord->WalkBufferToReadInto(kpbCursor, dwRemaining);
  else
    rapoRecord = std::make_unique<AttributeBytes>(AttributeBytes::WalkBufferToReadAttributeBytes(kpbCursor, dwRemaining));
  m_kpbCursor = kpbCursor;
  m_dwRemaining = dwRemaining;
  return false;
}
