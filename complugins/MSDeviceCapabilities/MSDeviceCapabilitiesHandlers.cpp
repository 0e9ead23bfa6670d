// The answers of the capability indexes, turned out of the loaded records
// into the platform's output layout. The records come from a store that other
// processes write: every handler uses at most the whole records the bytes
// hold (papers at most 374) and copies every name to at most its slot less
// one unit, terminated. Outputs are written with memcpy: the caller's buffer
// need not be aligned for the entry type.
#include <bit>
#include <cstddef>
#include <cstring>

#include "ByteBuffer.h"
#include "DeviceCapabilityRecords.h"
#include "MSDeviceCapabilities.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"

using namespace DevCapsRecords;

namespace {

constexpr DWORD kdwHandlerNoCallerCount = 0xFFFFFFFFu;

// Floors of a count query inside the spooler, and the limits whose excess is
// only reported.
constexpr DWORD kdwPaperFloor = kdwMaxPaperRecords;
constexpr DWORD kdwListFloor = 64;
constexpr int MAX_Dvcf_INPUT_BINS = 64;
constexpr int MAX_Dvcf_MEDIA_TYPES = 64;
constexpr int MAX_Dvcf_MEDIA_COLORS = 64;
constexpr int MAX_Dvcf_RESOLUTIONS = 16;

constexpr DWORD kePageSizeTypeStandardFirst = 25001;
constexpr DWORD kePageSizeTypeOdqCustom = 25003;
constexpr DWORD kePageSizeTypeUnnamedCustom = 25007;

bool HandlerHasBytes(const ByteBuffer* kpobbCache) {
  return kpobbCache != nullptr && kpobbCache->getDword() != 0 && kpobbCache->getLpbyte() != nullptr;
}

// The counting rule shared by the paper, bin, media-type and media-colour
// handlers.
DWORD HandlerListResultCount(DWORD dwRecords, const void* kpOutput, DWORD dwCallerCount, DWORD dwFloor,
                             bool fSpooler) {
  if (fSpooler) {
    if (kpOutput != nullptr) return dwRecords;
    DWORD dwResult = dwRecords > dwFloor ? dwRecords : dwFloor;
    if (dwCallerCount != kdwHandlerNoCallerCount && dwCallerCount > dwResult) dwResult = dwCallerCount;
    return dwResult;
  }
  if (kpOutput != nullptr && dwCallerCount != kdwHandlerNoCallerCount && dwCallerCount < dwRecords) {
    return dwCallerCount;
  }
  return dwRecords;
}

DWORD HandlerListRecords(const ByteBuffer* kpobbCache, DWORD cbRecord) {
  return ClampedRecordCount(kpobbCache->getLpbyte(), kpobbCache->getDword(), kcbListHeader, kofsListCount, cbRecord);
}

// What differs between the bin, media-type and media-colour lists.
struct HandlerListKind {
  DWORD cbRecord;
  int iLimit;
  const char* pszCondition;
  LPCWSTR pszWarning;
};
constexpr HandlerListKind kHandlerBins = {
    kcbBinRecord, MAX_Dvcf_INPUT_BINS, "*dwResult <= MAX_Dvcf_INPUT_BINS",
    u"WARNING: The number of trays being returned is larger than MAX_Dvcf_INPUT_BINS(%d).  This is not "
    u"necessarily an error but should be investigated."};
constexpr HandlerListKind kHandlerMediaTypes = {
    kcbNamedIdRecord, MAX_Dvcf_MEDIA_TYPES, "*dwResult <= MAX_Dvcf_MEDIA_TYPES",
    u"WARNING: The number of media types being returned is larger than MAX_Dvcf_MEDIA_TYPES(%d).  This is not "
    u"necessarily an error but should be investigated."};
constexpr HandlerListKind kHandlerMediaColors = {
    kcbNamedIdRecord, MAX_Dvcf_MEDIA_COLORS, "*dwResult <= MAX_Dvcf_MEDIA_COLORS",
    u"WARNING: The number of media Color being returned is larger than MAX_Dvcf_MEDIA_COLORS(%d).  This is not "
    u"necessarily an error but should be investigated."};

// Sets the result count of a list query, reports a count past the list's
// limit, and gives the number of records to convert.
DWORD HandlerCountList(const ByteBuffer* kpobbCache, const HandlerListKind& kroKind, const void* kpOutput,
                       DWORD dwCallerCount, bool fSpooler, DWORD* pdwResult) {
  const DWORD dwRecords = HandlerListRecords(kpobbCache, kroKind.cbRecord);
  *pdwResult = HandlerListResultCount(dwRecords, kpOutput, dwCallerCount, kdwListFloor, fSpooler);
  if (*pdwResult > DWORD(kroKind.iLimit)) {
    ORDAN_CHECK_FAIL_(Assert, kroKind.pszCondition, true, kroKind.pszWarning, kroKind.iLimit);
  }
  return *pdwResult < dwRecords ? *pdwResult : dwRecords;
}

const BYTE* HandlerListRecord(const ByteBuffer* kpobbCache, DWORD cbRecord, DWORD dwIndex) {
  return kpobbCache->getLpbyte() + kcbListHeader + size_t(dwIndex) * cbRecord;
}

template <class T>
void HandlerPut(void* pOutput, size_t dwIndex, const T& krValue) {
  std::memcpy(static_cast<BYTE*>(pOutput) + dwIndex * sizeof(T), &krValue, sizeof(T));
}

// A name field into a slot of as many units: its first cchSlot - 1 units as
// stored, then a terminator, so the name is at most cchSlot - 1 units. The
// stored units are little-endian like the host's and the writer zero-fills
// a field after its name, so a plain copy is the name: a query copies
// hundreds of them.
template <DWORD cchSlot>
void HandlerPutNameSlot(void* pOutput, size_t dwIndex, const BYTE* kpbField) {
  static_assert(std::endian::native == std::endian::little, "stored names are the host's units");
  BYTE* pbSlot = static_cast<BYTE*>(pOutput) + dwIndex * cchSlot * sizeof(WCHAR);
  std::memcpy(pbSlot, kpbField, (cchSlot - 1) * sizeof(WCHAR));
  std::memset(pbSlot + (cchSlot - 1) * sizeof(WCHAR), 0, sizeof(WCHAR));
}

// A name followed by its NUL at the running position of a packed list.
void HandlerPutPackedName(void* pOutput, size_t& rcchUsed, const WCHAR* kpszName, DWORD cchName) {
  std::memcpy(static_cast<WCHAR*>(pOutput) + rcchUsed, kpszName, cchName * sizeof(WCHAR));
  rcchUsed += cchName;
  const WCHAR kwcZero = 0;
  std::memcpy(static_cast<WCHAR*>(pOutput) + rcchUsed, &kwcZero, sizeof(WCHAR));
  ++rcchUsed;
}

bool HandlerIsApplicationPaperType(DWORD ePageSizeType) {
  return ePageSizeType >= kePageSizeTypeStandardFirst && ePageSizeType <= kePageSizeTypeOdqCustom;
}

// The hosts whose paper lists hold only the paper types they can use.
// The host stays the same for the life of the process: asked once.
bool HandlerHostWantsStandardPapersOnly() {
  static const bool kfStandardOnly = [] {
    OperatingSystem oOperatingSystem;
    const CXString kcsHost = oOperatingSystem.GetNameOfModule(nullptr, false);
    return kcsHost.compare(u"acad.exe") == 0 || kcsHost.compare(u"addplwiz.exe") == 0;
  }();
  return kfStandardOnly;
}

_tag_FormsInfoRec HandlerPaperRecord(const BYTE* kpbRecord) {
  _tag_FormsInfoRec oPaper{};
  oPaper.MsId = ReadWord(kpbRecord, kcbPaperRecord, kofsPaperRecId);
  oPaper.FormId = ReadWord(kpbRecord, kcbPaperRecord, kofsPaperRecFormsNumber);
  oPaper.Size.cx = LONG(ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecWidth));
  oPaper.Size.cy = LONG(ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecLength));
  oPaper.ePaperSize = DataModelIds::tagValueEnum(ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecValue));
  oPaper.eDisplayUnits = DataModelIds::tagValueEnum(ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecUnits));
  oPaper.eType = DataModelIds::PageSizeTypeEnum(ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecType));
  CopyNameField(kpbRecord + kofsPaperRecName, kcchPaperName, oPaper.szFormName);
  return oPaper;
}

struct HandlerPointPair {
  LONG lX;
  LONG lY;
};

}  // namespace

HRESULT MSDeviceCapabilities::PaperDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability,
                                                             void* pOutput, DWORD dwCallerCount, DWORD* pdwResult) {
  if (!HandlerHasBytes(kpobbCache) || pdwResult == nullptr) return E_FAIL;
  const HRESULT hrResult = HRESULT(ReturnValueAppropriateToBaseDriver(wCapability));
  const BYTE* kpbPapers = kpobbCache->getLpbyte() + kcbPaperHeader;
  const DWORD dwRecords = ClampedRecordCount(kpobbCache->getLpbyte(), kpobbCache->getDword(), kcbPaperHeader,
                                             kofsPaperCount, kcbPaperRecord, kdwMaxPaperRecords);
  DWORD dwResult = HandlerListResultCount(dwRecords, pOutput, dwCallerCount, kdwPaperFloor, m_fSpoolerContext);
  const bool fStandardOnly = HandlerHostWantsStandardPapersOnly();
  if (fStandardOnly) {
    dwResult = 0;
    for (DWORD i = 0; i < dwRecords; ++i) {
      if (HandlerIsApplicationPaperType(ReadDword(kpbPapers + size_t(i) * kcbPaperRecord, kcbPaperRecord,
                                                  kofsPaperRecType))) {
        ++dwResult;
      }
    }
  }
  *pdwResult = dwResult;
  if (pOutput == nullptr) return hrResult;

  const DWORD dwRoom = dwResult < dwRecords ? dwResult : dwRecords;
  // The three platform lists of such a host skip the other types; the
  // writer keeps those types first, so this only matters for a store out of
  // order.
  const bool fFilter = fStandardOnly && (wCapability == DC_PAPERS || wCapability == DC_PAPERSIZE ||
                                         wCapability == DC_PAPERNAMES);
  size_t cchPacked = 0;
  DWORD dwWritten = 0;
  for (DWORD i = 0; i < dwRecords && dwWritten < dwRoom; ++i) {
    const BYTE* kpbRecord = kpbPapers + size_t(i) * kcbPaperRecord;
    const DWORD ePageSizeType = ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecType);
    if (fFilter && !HandlerIsApplicationPaperType(ePageSizeType)) continue;
    switch (wCapability) {
      case DC_PAPERS:
        HandlerPut(pOutput, dwWritten, ReadWord(kpbRecord, kcbPaperRecord, kofsPaperRecId));
        break;
      case DC_PAPERSIZE:
        HandlerPut(pOutput, dwWritten,
                   HandlerPointPair{LONG(ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecWidth)),
                                    LONG(ReadDword(kpbRecord, kcbPaperRecord, kofsPaperRecLength))});
        break;
      case DC_PAPERNAMES:
        HandlerPutNameSlot<kcchPaperName>(pOutput, dwWritten, kpbRecord + kofsPaperRecName);
        break;
      case ODQ_DC_PAPER_DATABASE:
        HandlerPut(pOutput, dwWritten, HandlerPaperRecord(kpbRecord));
        break;
      case ODQ_DC_PAPERNAMES_MULTI_SZ:
        if (ePageSizeType != kePageSizeTypeUnnamedCustom) {
          WCHAR aszName[kcchPaperName];
          const DWORD cchName = CopyNameField(kpbRecord + kofsPaperRecName, kcchPaperName, aszName);
          HandlerPutPackedName(pOutput, cchPacked, aszName, cchName);
        }
        break;
      default:
        return hrResult;
    }
    ++dwWritten;
  }
  return hrResult;
}

HRESULT MSDeviceCapabilities::CommonInputBinDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability,
                                                                      void* pOutput, DWORD dwCallerCount,
                                                                      DWORD* pdwResult) {
  if (!HandlerHasBytes(kpobbCache) || pdwResult == nullptr) return E_FAIL;
  const HRESULT hrResult = HRESULT(ReturnValueAppropriateToBaseDriver(wCapability));
  const DWORD dwRoom =
      HandlerCountList(kpobbCache, kHandlerBins, pOutput, dwCallerCount, m_fSpoolerContext, pdwResult);
  if (pOutput == nullptr) return hrResult;

  size_t cchPacked = 0;
  for (DWORD i = 0; i < dwRoom; ++i) {
    const BYTE* kpbRecord = HandlerListRecord(kpobbCache, kcbBinRecord, i);
    const WORD wBinId = ReadWord(kpbRecord, kcbBinRecord, kofsBinRecId);
    const DWORD eTrayValue = ReadDword(kpbRecord, kcbBinRecord, kofsBinRecTray);
    switch (wCapability) {
      case DC_BINS:
      case ODQ_DC_BINS_INTERNAL:
        HandlerPut(pOutput, i, wBinId);
        break;
      case DC_BINNAMES:
      case ODQ_DC_BINNAMES_INTERNAL:
        HandlerPutNameSlot<kcchBinName>(pOutput, i, kpbRecord + kofsBinRecName);
        break;
      case 0xFFF3: {
        _tag_InputBinRec oBin{};
        oBin.wBinId = wBinId;
        oBin.eTrayValue = static_cast<DataModelIds::tagValueEnum>(eTrayValue);
        CopyNameField(kpbRecord + kofsBinRecName, kcchBinName, oBin.szBinName);
        HandlerPut(pOutput, i, oBin);
        break;
      }
      case ODQ_DC_BINNAMES_MULTI_SZ: {
        WCHAR aszName[kcchBinName];
        const DWORD cchName = CopyNameField(kpbRecord + kofsBinRecName, kcchBinName, aszName);
        HandlerPutPackedName(pOutput, cchPacked, aszName, cchName);
        break;
      }
      case ODQ_DC_BINVALUEENUMPAIRS: {
        // The two bytes after the bin id stay as the caller had them.
        BYTE* pbPair = static_cast<BYTE*>(pOutput) + size_t(i) * sizeof(_tag_BinEnumPair);
        std::memcpy(pbPair + offsetof(_tag_BinEnumPair, wBinId), &wBinId, sizeof(wBinId));
        std::memcpy(pbPair + offsetof(_tag_BinEnumPair, eTrayValue), &eTrayValue, sizeof(eTrayValue));
        break;
      }
      case ODQ_DC_BINVALUEENUMS:
        HandlerPut(pOutput, i, eTrayValue);
        break;
      default:
        return hrResult;
    }
  }
  return hrResult;
}

HRESULT MSDeviceCapabilities::HandleInputBinQuery(WORD wCapability, void* pOutput, DWORD dwCallerCount,
                                                  DWORD* pdwResult) {
  if (!m_apobbCachedInputBinData) m_apobbCachedInputBinData = GetCache(kszBinCaps, false);
  return CommonInputBinDeviceCapabilitiesHandler(m_apobbCachedInputBinData.get(), wCapability, pOutput,
                                                 dwCallerCount, pdwResult);
}

HRESULT MSDeviceCapabilities::CommonMediaTypeDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache,
                                                                       WORD wCapability, void* pOutput,
                                                                       DWORD dwCallerCount, DWORD* pdwResult) {
  if (!HandlerHasBytes(kpobbCache) || pdwResult == nullptr) return E_FAIL;
  const HRESULT hrResult = HRESULT(ReturnValueAppropriateToBaseDriver(wCapability));
  const DWORD dwRoom =
      HandlerCountList(kpobbCache, kHandlerMediaTypes, pOutput, dwCallerCount, m_fSpoolerContext, pdwResult);
  if (pOutput == nullptr || (wCapability != DC_MEDIATYPENAMES && wCapability != DC_MEDIATYPES)) return hrResult;

  for (DWORD i = 0; i < dwRoom; ++i) {
    const BYTE* kpbRecord = HandlerListRecord(kpobbCache, kcbNamedIdRecord, i);
    if (wCapability == DC_MEDIATYPES) {
      HandlerPut(pOutput, i, ReadDword(kpbRecord, kcbNamedIdRecord, kofsNamedIdRecId));
    } else {
      HandlerPutNameSlot<kcchListName>(pOutput, i, kpbRecord + kofsNamedIdRecName);
    }
  }
  return hrResult;
}

HRESULT MSDeviceCapabilities::CommonMediaColorDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache,
                                                                        WORD wCapability, void* pOutput,
                                                                        DWORD dwCallerCount, DWORD* pdwResult) {
  if (!HandlerHasBytes(kpobbCache) || pdwResult == nullptr) return E_FAIL;
  const HRESULT hrResult = HRESULT(ReturnValueAppropriateToBaseDriver(wCapability));
  const DWORD dwRoom =
      HandlerCountList(kpobbCache, kHandlerMediaColors, pOutput, dwCallerCount, m_fSpoolerContext, pdwResult);
  if (pOutput == nullptr || wCapability != ODQ_DC_MEDIACOLORDATA) return hrResult;

  for (DWORD i = 0; i < dwRoom; ++i) {
    HandlerPut(pOutput, i, ReadDword(HandlerListRecord(kpobbCache, kcbNamedIdRecord, i), kcbNamedIdRecord,
                                     kofsNamedIdRecId));
  }
  return hrResult;
}

HRESULT MSDeviceCapabilities::MediaReadyDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability,
                                                                  void* pOutput, DWORD dwCallerCount,
                                                                  DWORD* pdwResult) {
  if (!HandlerHasBytes(kpobbCache) || pdwResult == nullptr) return E_FAIL;
  const DWORD dwRecords = HandlerListRecords(kpobbCache, kcbMediaReadyRecord);
  if (dwRecords == 0) {
    *pdwResult = dwCallerCount;
    return 0;
  }
  const HRESULT hrResult = HRESULT(ReturnValueAppropriateToBaseDriver(wCapability));
  *pdwResult = dwRecords;
  if (pOutput == nullptr || (wCapability != DC_MEDIAREADY && wCapability != ODQ_DC_MEDIAREADY_MULTI_SZ)) {
    return hrResult;
  }
  size_t cchPacked = 0;
  for (DWORD i = 0; i < dwRecords; ++i) {
    const BYTE* kpbRecord = HandlerListRecord(kpobbCache, kcbMediaReadyRecord, i);
    WCHAR aszText[kcchListName * 2 + 2] = {};
    DWORD cchText = CopyNameField(kpbRecord, kcchListName, aszText);
    WCHAR aszSecond[kcchListName];
    const DWORD cchSecond = CopyNameField(kpbRecord + kcchListName * sizeof(WCHAR), kcchListName, aszSecond);
    if (cchSecond != 0) {
      aszText[cchText++] = u',';
      aszText[cchText++] = u' ';
      std::memcpy(aszText + cchText, aszSecond, cchSecond * sizeof(WCHAR));
      cchText += cchSecond;
    }
    if (cchText > kcchListName - 1) cchText = kcchListName - 1;
    aszText[cchText] = 0;
    if (wCapability == DC_MEDIAREADY) {
      std::memcpy(static_cast<WCHAR*>(pOutput) + size_t(i) * kcchListName, aszText, kcchListName * sizeof(WCHAR));
    } else {
      HandlerPutPackedName(pOutput, cchPacked, aszText, cchText);
    }
  }
  return hrResult;
}

HRESULT MSDeviceCapabilities::DevCapsDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, WORD wCapability,
                                                               DWORD dwIncoming, DWORD* pdwResult) {
  if (kpobbCache == nullptr || pdwResult == nullptr) return E_FAIL;
  *pdwResult = dwIncoming;
  if (!HandlerHasBytes(kpobbCache)) return 0;
  const BYTE* kpbCaps = kpobbCache->getLpbyte();
  const DWORD cbCaps = kpobbCache->getDword();
  const DWORD dwValidity = ReadDword(kpbCaps, cbCaps, kofsDevCapsValidity);
  const auto field = [&](DWORD dwOffset) { return ReadDword(kpbCaps, cbCaps, dwOffset); };
  switch (wCapability) {
    case DC_MINEXTENT:
      if (dwValidity & DEVCAPS_VALID_EXTENTS) *pdwResult = field(kofsDevCapsMinExtent);
      break;
    case DC_MAXEXTENT:
      if (dwValidity & DEVCAPS_VALID_EXTENTS) *pdwResult = field(kofsDevCapsMaxExtent);
      break;
    case DC_DUPLEX:
      if (dwValidity & DEVCAPS_VALID_DUPLEX) *pdwResult = field(kofsDevCapsDuplex);
      break;
    case DC_COPIES:
      if (dwValidity & DEVCAPS_VALID_COPIES) *pdwResult = field(kofsDevCapsCopies);
      break;
    case DC_PRINTRATE:
      if (dwValidity & DEVCAPS_VALID_PRINTRATE) *pdwResult = field(kofsDevCapsPrintRate);
      break;
    case DC_PRINTRATEUNIT:
      if (dwValidity & DEVCAPS_VALID_PRINTRATEUNIT) {
        // pages-per-min .. inches-per-min become the platform's 1 .. 4.
        const DWORD eUnit = field(kofsDevCapsPrintRateUnit);
        if (eUnit >= DataModelIds::VAL_DEVICE_PRINTRATEUNIT_PAGES_PER_MIN && eUnit <= DataModelIds::VAL_DEVICE_PRINTRATEUNIT_INCHES_PER_MIN)
          *pdwResult = eUnit - DataModelIds::VAL_DEVICE_PRINTRATEUNIT_PAGES_PER_MIN + 1;
      }
      break;
    case DC_PRINTERMEM:
      if (dwValidity & DEVCAPS_VALID_PRINTERMEM) *pdwResult = field(kofsDevCapsPrinterMem);
      break;
    case DC_PRINTRATEPPM:
      if (dwValidity & DEVCAPS_VALID_PAGES_PER_MINUTE) *pdwResult = field(kofsDevCapsPagesPerMinute);
      break;
    case DC_COLORDEVICE:
      if (dwValidity & DEVCAPS_VALID_COLOR) *pdwResult = (dwIncoming != 0 && field(kofsDevCapsColor) != 0) ? 1 : 0;
      break;
    case ODQ_DC_BINS_MAPPING_STATUS:
      *pdwResult = (dwValidity & DEVCAPS_TRAY_MAPPING_STATUS) != 0 ? 1 : 0;
      break;
    case ODQ_DC_COLORDEVICE:
      if (dwValidity & DEVCAPS_VALID_COLOR) *pdwResult = field(kofsDevCapsColor);
      break;
    case ODQ_DC_DEVICECOLLATE:
      if (dwValidity & DEVCAPS_VALID_COLLATE) *pdwResult = field(kofsDevCapsCollate);
      break;
    default:
      break;
  }
  return 0;
}

HRESULT MSDeviceCapabilities::CommonOdqAppResolutionDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache,
                                                                              WORD wCapability, void* pOutput,
                                                                              DWORD dwCallerCount,
                                                                              DWORD* pdwResult) {
  if (!HandlerHasBytes(kpobbCache) || pdwResult == nullptr) return E_FAIL;
  const HRESULT hrResult = HRESULT(ReturnValueAppropriateToBaseDriver(wCapability));
  const BYTE* kpbCache = kpobbCache->getLpbyte();
  const DWORD cbCache = kpobbCache->getDword();
  const DWORD dwRecords =
      ClampedRecordCount(kpbCache, cbCache, kcbResolutionHeader, kofsListCount, kcbResolutionRecord);
  const bool fHas200 = cbCache > kofsResolution200Flag && kpbCache[kofsResolution200Flag] != 0;
  const DWORD dwListable = fHas200 && dwRecords > 0 ? dwRecords - 1 : dwRecords;
  const bool fCallerCount = dwCallerCount != kdwHandlerNoCallerCount;

  DWORD dwResult = dwListable;
  if (m_fSpoolerContext) {
    if (pOutput == nullptr) {
      if (fCallerCount && dwCallerCount > dwResult) dwResult = dwCallerCount;
      if (dwResult < DWORD(MAX_Dvcf_RESOLUTIONS)) dwResult = MAX_Dvcf_RESOLUTIONS;
    }
  } else if (pOutput != nullptr && fCallerCount && dwCallerCount < dwResult) {
    dwResult = dwCallerCount;
  }
  if (m_dwCallerMode != 2 && fCallerCount && dwCallerCount > dwResult) dwResult = dwCallerCount;
  *pdwResult = dwResult;
  if (dwResult > DWORD(MAX_Dvcf_RESOLUTIONS)) {
    ORDAN_CHECK_FAIL_(Assert, "*dwResult <= MAX_Dvcf_RESOLUTIONS", true,
                      u"WARNING: The number of resolutions being returned is larger than MAX_Dvcf_RESOLUTIONS(%d).  "
                      u"This is not necessarily an error but should be investigated.",
                      MAX_Dvcf_RESOLUTIONS);
  }
  if (pOutput == nullptr || dwResult == 0) return hrResult;

  const auto pairOf = [&](DWORD dwIndex) {
    const BYTE* kpbRecord = kpbCache + kcbResolutionHeader + size_t(dwIndex) * kcbResolutionRecord;
    return HandlerPointPair{LONG(ReadDword(kpbRecord, kcbResolutionRecord, kofsResolutionRecX)),
                            LONG(ReadDword(kpbRecord, kcbResolutionRecord, kofsResolutionRecY))};
  };
  DWORD dwRoom = dwResult < dwRecords ? dwResult : dwRecords;
  DWORD dwWritten = 0;
  HandlerPointPair oDefault = dwRecords > 0 ? pairOf(0) : HandlerPointPair{0, 0};
  for (DWORD i = 0; i < dwRecords; ++i) {
    const HandlerPointPair oPair = pairOf(i);
    const bool fIs200 = oPair.lX == 200 || oPair.lY == 200;
    bool fWritten = false;
    if (!fIs200 && dwRoom > 0) {
      HandlerPut(pOutput, dwWritten++, oPair);
      --dwRoom;
      fWritten = true;
    }
    const BYTE* kpbRecord = kpbCache + kcbResolutionHeader + size_t(i) * kcbResolutionRecord;
    if (ReadDword(kpbRecord, kcbResolutionRecord, kofsResolutionRecKind) == 0) {
      oDefault = oPair;
      // The default is always listed, in place of the first pair if need be.
      if (!fWritten && !fIs200 && dwResult < dwListable) HandlerPut(pOutput, 0, oPair);
    }
  }
  for (DWORD j = dwWritten; dwResult > dwListable && j < dwResult; ++j) HandlerPut(pOutput, j, oDefault);
  return hrResult;
}

HRESULT MSDeviceCapabilities::ResolutionEnumsDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, void* pOutput,
                                                                       DWORD* pdwResult) {
  if (!HandlerHasBytes(kpobbCache) || pdwResult == nullptr) return E_FAIL;
  const BYTE* kpbCache = kpobbCache->getLpbyte();
  const DWORD dwRecords = ClampedRecordCount(kpbCache, kpobbCache->getDword(), kcbResolutionHeader, kofsListCount,
                                             kcbResolutionRecord);
  *pdwResult = dwRecords;
  if (pOutput == nullptr) return 0;
  for (DWORD i = 0; i < dwRecords; ++i) {
    const BYTE* kpbRecord = kpbCache + kcbResolutionHeader + size_t(i) * kcbResolutionRecord;
    _tag_ResolutionRec oResolution{};
    oResolution.dwKind = ReadDword(kpbRecord, kcbResolutionRecord, kofsResolutionRecKind);
    oResolution.lXResolution = LONG(ReadDword(kpbRecord, kcbResolutionRecord, kofsResolutionRecX));
    oResolution.lYResolution = LONG(ReadDword(kpbRecord, kcbResolutionRecord, kofsResolutionRecY));
    CopyNameField(kpbRecord + kofsResolutionRecName, kcchResolutionName, oResolution.szName);
    oResolution.bPlatformResolution = kpbRecord[kofsResolutionRecFlag];
    HandlerPut(pOutput, i, oResolution);
  }
  return 0;
}

HRESULT MSDeviceCapabilities::DependentFilesDeviceCapabilitiesHandler(const ByteBuffer* kpobbCache, void* pOutput,
                                                                      DWORD* pdwResult) {
  constexpr DWORD kcchFileSlot = 64;
  if (kpobbCache == nullptr || kpobbCache->getDword() < kcbListHeader) return E_FAIL;
  const BYTE* kpbFiles = kpobbCache->getLpbyte();
  const DWORD kdwFiles =
      ClampedRecordCount(kpbFiles, kpobbCache->getDword(), kcbListHeader, kofsListCount, kcbDependentFileRecord);
  *pdwResult = kdwFiles;
  for (DWORD i = 0; pOutput != nullptr && i < kdwFiles; ++i) {
    WCHAR aszName[kcchFileSlot] = {};
    CopyNameField(kpbFiles + kcbListHeader + size_t(i) * kcbDependentFileRecord, kcchFileSlot, aszName);
    std::memcpy(static_cast<WCHAR*>(pOutput) + size_t(i) * kcchFileSlot, aszName, sizeof(aszName));
  }
  return S_OK;
}
