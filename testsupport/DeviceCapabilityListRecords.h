#pragma once
// Device-capability lists in the form the printer's capability storage keeps
// them (DeviceCapabilityRecords.h), for the tests, benchmarks and fuzz
// targets that seed a printer before a provider binds to it. Every builder
// writes a record per entry with the list's count; names are cut to their
// field less one unit, as the readers expect.
#include <string>
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "DeviceCapabilityRecords.h"

namespace capsrecords {

inline void PutName(ByteBuffer& roValue, DWORD dwOffset, DWORD cchField, const std::u16string& krsName) {
  if (dwOffset + cchField * sizeof(char16_t) > roValue.getDword()) return;
  DevCapsRecords::WriteNameField(roValue.getLpbyte() + dwOffset, cchField, krsName.c_str(), DWORD(krsName.size()));
}

// A list of cbRecord-sized records after the eight-byte header.
inline ByteBuffer EmptyList(DWORD cbHeader, DWORD cbRecord, size_t cRecords) {
  using namespace DevCapsRecords;
  ByteBuffer oValue(DWORD(cbHeader + cbRecord * cRecords), 0);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsListCount, DWORD(cRecords));
  return oValue;
}

// Input bins: the platform's bin number, the model's tray value and a name.
struct Bin {
  WORD wId;
  DWORD dwTray;
  std::u16string strName;
};
inline ByteBuffer BinRecord(const std::vector<Bin>& kvBins) {
  using namespace DevCapsRecords;
  ByteBuffer oValue = EmptyList(kcbListHeader, kcbBinRecord, kvBins.size());
  for (size_t i = 0; i < kvBins.size(); ++i) {
    const DWORD dwAt = DWORD(kcbListHeader + i * kcbBinRecord);
    WriteWord(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsBinRecId, kvBins[i].wId);
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsBinRecTray, kvBins[i].dwTray);
    PutName(oValue, dwAt + kofsBinRecName, kcchBinName, kvBins[i].strName);
  }
  return oValue;
}

// Media types and colours: an id (the model value, or a platform media id)
// and a name.
struct Named {
  WORD wId;
  std::u16string strName;
};
inline ByteBuffer NamedRecord(const std::vector<Named>& kvEntries) {
  using namespace DevCapsRecords;
  ByteBuffer oValue = EmptyList(kcbListHeader, kcbNamedIdRecord, kvEntries.size());
  for (size_t i = 0; i < kvEntries.size(); ++i) {
    const DWORD dwAt = DWORD(kcbListHeader + i * kcbNamedIdRecord);
    WriteWord(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsNamedIdRecId, kvEntries[i].wId);
    PutName(oValue, dwAt + kofsNamedIdRecName, kcchListName, kvEntries[i].strName);
  }
  return oValue;
}

// Quality levels and finishing options: a model value and a name; the
// records are numbered from 1.
typedef std::pair<LONG, std::u16string> OptionEntry;
inline ByteBuffer OptionRecord(const std::vector<OptionEntry>& kvEntries) {
  using namespace DevCapsRecords;
  ByteBuffer oValue = EmptyList(kcbListHeader, kcbOptionRecord, kvEntries.size());
  for (size_t i = 0; i < kvEntries.size(); ++i) {
    const DWORD dwAt = DWORD(kcbListHeader + i * kcbOptionRecord);
    WriteWord(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsOptionRecId, WORD(i + 1));
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsOptionRecValue, DWORD(kvEntries[i].first));
    PutName(oValue, dwAt + kofsOptionRecName, kcchListName, kvEntries[i].second);
  }
  return oValue;
}

// Resolutions in dots per inch, of the ordinary kind, and a name.
struct Resolution {
  LONG lX, lY;
  std::u16string strName;
};
inline ByteBuffer ResolutionRecord(const std::vector<Resolution>& kvEntries) {
  using namespace DevCapsRecords;
  ByteBuffer oValue = EmptyList(kcbResolutionHeader, kcbResolutionRecord, kvEntries.size());
  for (size_t i = 0; i < kvEntries.size(); ++i) {
    const DWORD dwAt = DWORD(kcbResolutionHeader + i * kcbResolutionRecord);
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsResolutionRecKind, 1);
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsResolutionRecX, DWORD(kvEntries[i].lX));
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsResolutionRecY, DWORD(kvEntries[i].lY));
    PutName(oValue, dwAt + kofsResolutionRecName, kcchResolutionName, kvEntries[i].strName);
  }
  return oValue;
}

// Papers: id (also the forms number), size in tenths of a millimetre,
// page-size type and name.
struct Paper {
  WORD wMsId;
  LONG lWidth, lLength;
  LONG lType;
  std::u16string strName;
};
inline ByteBuffer PaperRecord(const std::vector<Paper>& kvPapers) {
  using namespace DevCapsRecords;
  ByteBuffer oValue(DWORD(kcbPaperHeader + kcbPaperRecord * kvPapers.size()), 0);
  WriteDword(oValue.getLpbyte(), oValue.getDword(), kofsPaperCount, DWORD(kvPapers.size()));
  for (size_t i = 0; i < kvPapers.size(); ++i) {
    const DWORD dwAt = DWORD(kcbPaperHeader + i * kcbPaperRecord);
    WriteWord(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsPaperRecId, kvPapers[i].wMsId);
    WriteWord(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsPaperRecFormsNumber, kvPapers[i].wMsId);
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsPaperRecWidth, DWORD(kvPapers[i].lWidth));
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsPaperRecLength, DWORD(kvPapers[i].lLength));
    WriteDword(oValue.getLpbyte(), oValue.getDword(), dwAt + kofsPaperRecType, DWORD(kvPapers[i].lType));
    PutName(oValue, dwAt + kofsPaperRecName, kcchPaperName, kvPapers[i].strName);
  }
  return oValue;
}

}  // namespace capsrecords
