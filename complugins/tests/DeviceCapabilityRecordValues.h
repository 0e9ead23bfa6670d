/*
 * Lays out paper, bin and resolution records byte by byte, as a header with a count followed by
 * records of fixed size. The paper and bin builders take the stored count separately from the
 * number of records, so a test can make the two disagree; the resolution builder writes the true
 * count. All three write their names through QueryPutName.
 */
#pragma once
// Capability records as the store holds them, built for the tests.
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "DeviceCapabilityRecords.h"

namespace devcapstest {

// Each character takes two bytes, so "P1" at offset 40 fills bytes 40 to 43. No terminator is
// written and the field's length is not checked, so the name must fit its field.
inline void QueryPutName(ByteBuffer& roValue, DWORD dwOffset, const std::u16string& krsName) {
  using namespace DevCapsRecords;
  for (size_t i = 0; i < krsName.size(); ++i) {
    WriteWord(roValue.getLpbyte(), roValue.getDword(), DWORD(dwOffset + 2 * i), krsName[i]);
  }
}

// Papers with ids 1..N, type 25001, names "P1".. ; the stored count may claim
// more than the bytes hold.
inline ByteBuffer QueryPapers(DWORD dwRecords, DWORD dwStoredCount) {
  using namespace DevCapsRecords;
  // Sized by dwRecords alone; dwStoredCount never affects the allocation.
  ByteBuffer oValue(kcbPaperHeader + kcbPaperRecord * dwRecords, 0);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsPaperCount, dwStoredCount);
  for (DWORD i = 0; i < dwRecords; ++i) {
    const DWORD dwAt = kcbPaperHeader + i * kcbPaperRecord;
    WriteWord(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsPaperRecId, WORD(i + 1));
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsPaperRecWidth, 2159);
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsPaperRecLength, 2794);
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsPaperRecType, 25001);
    // The digit comes from the zero-based index: id 1 is named "P0", id 10 "P9", and id 11 is "P0"
    // again.
    QueryPutName(oValue, dwAt + kofsPaperRecName, u"P" + std::u16string(1, char16_t(u'0' + i % 10)));
  }
  return oValue;
}

// Bins with ids 1..N, tray values 7000+i and names "Bin".
inline ByteBuffer QueryBins(DWORD dwRecords, DWORD dwStoredCount) {
  using namespace DevCapsRecords;
  ByteBuffer oValue(kcbListHeader + kcbBinRecord * dwRecords, 0);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsListCount, dwStoredCount);
  for (DWORD i = 0; i < dwRecords; ++i) {
    const DWORD dwAt = kcbListHeader + i * kcbBinRecord;
    WriteWord(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsBinRecId, WORD(i + 1));
    // The third bin, for example, has id 3 and tray 7002.
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsBinRecTray, 7000 + i);
    // All bins share one name, so only id and tray tell them apart.
    QueryPutName(oValue, dwAt + kofsBinRecName, u"Bin");
  }
  return oValue;
}

// One lDpi serves as both X and Y, so only square resolutions can be described.
struct QueryResolution {
  DWORD dwKind;
  LONG lDpi;
};

inline ByteBuffer QueryResolutions(const std::vector<QueryResolution>& kvList, bool f200) {
  using namespace DevCapsRecords;
  ByteBuffer oValue(kcbResolutionHeader + kcbResolutionRecord * DWORD(kvList.size()), 0);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsListCount, DWORD(kvList.size()));
  // Sets a single byte at the flag's offset.
  oValue.getLpbyte()[kofsResolution200Flag] = f200 ? 1 : 0;
  for (size_t i = 0; i < kvList.size(); ++i) {
    const DWORD dwAt = DWORD(kcbResolutionHeader + i * kcbResolutionRecord);
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsResolutionRecKind, kvList[i].dwKind);
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsResolutionRecX, DWORD(kvList[i].lDpi));
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsResolutionRecY, DWORD(kvList[i].lDpi));
    QueryPutName(oValue, dwAt + kofsResolutionRecName, u"dpi");
  }
  return oValue;
}

}  // namespace devcapstest
