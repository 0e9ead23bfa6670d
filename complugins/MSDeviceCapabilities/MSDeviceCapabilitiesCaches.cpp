// The stored device-capability caches: get, set, validate, save, flush and
// delete them, and the readers that turn a stored list into a vector. The
// store is written by other processes too: every reader reads at most the
// whole records its bytes hold.
#include <cstring>
#include <exception>
#include <new>

#include "ByteBuffer.h"
#include "DataCache.h"
#include "DataModelManager.h"
#include "DeviceCapabilityRecords.h"
#include "ExceptionClasses.h"
#include "MSDeviceCapabilities.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanTiming.h"
#include "OrdanUtilities.h"
#include "ProcmonDiagnosticCounter.h"
#include "SourceDataIntegratorInterfaces.h"

using namespace DevCapsRecords;

namespace {

// What the table of capability indexes says of one stored value.
struct DevCapsValueInfo {
  // Key of the value in the store, and the text DevCapsInfoOfValue matches on.
  LPCWSTR pszName;
  // A single group, used both as a bit of m_dwChangedGroups and m_dwStoredGroups and as the key
  // GetRecordSlot takes to find the in-memory copy and its checksum pair.
  DWORD dwGroup;
  // Fewest bytes a stored value may have and still validate; a shorter one makes ValidateCache
  // answer E_FAIL.
  DWORD cbMinimum;
  // Where ValidateCache reads the DWORD it uses as the record's checksum. With 0 the first DWORD
  // of the record serves.
  DWORD dwChecksumOffset;
};

// Validation, saving and clearing work from these rows, and saving writes in their order.
// GetRecordSlot must return real pointers for the group of a row, because its users dereference
// them without a test. A new row also needs its name in the list in DeleteCaches. The capability
// flags and the forms database value have no row, since no record slot belongs to them.
constexpr DevCapsValueInfo kaoDevCapsValues[] = {
    {kszPaperCaps, GROUP_PAPERS, kcbPaperHeader, kofsPaperChecksum},
    {kszBinCaps, GROUP_INPUT_BINS, kcbListHeader, 0},
    {kszMediaCaps, GROUP_MEDIA_TYPES, kcbListHeader, 0},
    {kszMediaColor, GROUP_MEDIA_COLORS, kcbListHeader, 0},
    {kszPrintQualityLevel, GROUP_PRINT_QUALITY_LEVELS, kcbListHeader, 0},
    {kszStaplingOptions, GROUP_STAPLING_OPTIONS, kcbListHeader, 0},
    {kszHolePunchOptions, GROUP_HOLE_PUNCH_OPTIONS, kcbListHeader, 0},
    {kszBindFoldOptions, GROUP_BIND_FOLD_OPTIONS, kcbListHeader, 0},
    {kszMediaReady, GROUP_MEDIA_READY, kcbListHeader, 0},
    {kszDependentFilesCaps, GROUP_DEPENDENT_FILES, kcbListHeader, 0},
    {kszDevCaps, GROUP_SCALAR_CAPS, kcbDevCaps, 0},
    {kszStaple, GROUP_STAPLE, kcbStaple, 0},
    {kszResolutions, GROUP_RESOLUTIONS, kcbResolutionHeader, 0},
};

// Exact, case-sensitive comparison that also accepts null: two nulls match, and a null never
// matches a string.
bool DevCapsSameName(LPCWSTR pszA, LPCWSTR pszB) {
  if (pszA == nullptr || pszB == nullptr) return pszA == pszB;
  while (*pszA != 0 && *pszA == *pszB) ++pszA, ++pszB;
  // The loop stops at the first difference or at the end of pszA, so equality here means both
  // strings ended together. For "ab" and "abc" it compares the terminator with 'c' and gives
  // false.
  return *pszA == *pszB;
}

// Returns a pointer into the constant table, so nobody frees it; null for a name without a row,
// which includes a null name.
const DevCapsValueInfo* DevCapsInfoOfValue(LPCWSTR pszName) {
  for (const DevCapsValueInfo& kroInfo : kaoDevCapsValues) {
    if (DevCapsSameName(kroInfo.pszName, pszName)) return &kroInfo;
  }
  return nullptr;
}

// The value behind a capability index; the existence test knows a few more
// indexes than validation does.
LPCWSTR DevCapsValueOfIndex(WORD wCapability, bool fForExistence) {
  switch (wCapability) {
    case DC_PAPERS:
    case DC_PAPERSIZE:
    case DC_PAPERNAMES:
    case ODQ_DC_PAPER_DATABASE:
    case ODQ_DC_PAPERNAMES_MULTI_SZ:
      return kszPaperCaps;
    case DC_MINEXTENT:
    case DC_MAXEXTENT:
    case DC_DUPLEX:
    case DC_COPIES:
    case DC_PRINTRATE:
    case DC_PRINTRATEUNIT:
    case DC_PRINTERMEM:
    case DC_PRINTRATEPPM:
    case DC_COLORDEVICE:
    case ODQ_DC_DEVICECOLLATE:
      return kszDevCaps;
    // Validation gets null for these two and so passes them without looking at a record, while the
    // existence test still asks for the scalar capabilities.
    case ODQ_DC_BINS_MAPPING_STATUS:
    case ODQ_DC_COLORDEVICE:
      return fForExistence ? kszDevCaps : nullptr;
    case DC_BINS:
    case DC_BINNAMES:
    case ODQ_DC_BINNAMES_MULTI_SZ:
      return kszBinCaps;
    // Same split as above: these depend on the bin list for existence, but validating them loads
    // nothing.
    case ODQ_DC_BINVALUEENUMPAIRS:
    case ODQ_DC_BINVALUEENUMS:
      return fForExistence ? kszBinCaps : nullptr;
    case DC_ENUMRESOLUTIONS:
    case ODQ_DC_ENUMRESOLUTIONS:
      return kszResolutions;
    case DC_FILEDEPENDENCIES:
      return kszDependentFilesCaps;
    case DC_MEDIAREADY:
    case ODQ_DC_MEDIAREADY_MULTI_SZ:
      return kszMediaReady;
    case DC_STAPLE:
      return kszStaple;
    case DC_MEDIATYPENAMES:
    case DC_MEDIATYPES:
      return kszMediaCaps;
    case ODQ_DC_MEDIACOLORDATA:
      return kszMediaColor;
    // Null means that no stored value stands behind the index. The callers turn it into the name
    // OTHER, into "exists", or into a successful validation.
    default:
      return nullptr;
  }
}

// The indexes of the most common queries, with the names their failures
// are reported under.
struct DevCapsCommonIndex {
  WORD wCapability;
  LPCWSTR pszName;
  // Marks the entry that is skipped when the caller of the common validation leaves media-ready
  // out.
  bool fMediaReady;
};
// Entries are validated in this order. When the caller stops at the first failure, the entries
// after the failing one are not validated, so their copies are not refreshed.
// ODQ_DC_VALIDATE_COMMON_CACHES must stay out of the table, because validating it runs through
// this same table and would recurse without end.
constexpr DevCapsCommonIndex kaoDevCapsCommonIndexes[] = {
    {DC_PAPERS, u"DC_PAPERS", false},
    {DC_BINS, u"DC_BINS", false},
    {DC_MEDIATYPES, u"DC_MEDIATYPES", false},
    {ODQ_DC_MEDIACOLORDATA, u"ODQ_DC_MEDIACOLORDATA", false},
    {ODQ_DC_PRINT_QUALITY_LEVEL_DATA, u"ODQ_DC_PRINT_QUALITY_LEVEL_DATA", false},
    {ODQ_DC_STAPLING_OPTIONS_DATA, u"ODQ_DC_STAPLING_OPTIONS_DATA", false},
    {ODQ_DC_HOLE_PUNCH_OPTIONS_DATA, u"ODQ_DC_HOLE_PUNCH_OPTIONS_DATA", false},
    {ODQ_DC_BIND_FOLD_OPTIONS_DATA, u"ODQ_DC_BIND_FOLD_OPTIONS_DATA", false},
    {DC_MEDIAREADY, u"DC_MEDIAREADY", true},
    {ODQ_DC_ENUMRESOLUTIONS, u"ODQ_DC_ENUMRESOLUTIONS", false},
    {DC_COLORDEVICE, u"DC_COLORDEVICE", false},
    {DC_ENUMRESOLUTIONS, u"DC_ENUMRESOLUTIONS", false},
    {DC_STAPLE, u"DC_STAPLE", false},
    {DC_FILEDEPENDENCIES, u"DC_FILEDEPENDENCIES", false},
};

// While this bit is clear in m_dwLastFormsDatabaseState, a flush that may write stores the forms
// database value again.
constexpr DWORD kdwDevCapsFormsInDatabaseBit = 0x200;
// Length of the throttle window in ValidateCache: inside it an existing in-memory copy is used
// again instead of being read from the store.
constexpr DWORD kdwDevCapsReloadSeconds = 3;

// Packs a DWORD into a buffer of the exact size GetStoredCapsFlags insists on. The low byte comes
// first, so 0x201 is stored as 01 02 00 00.
ByteBuffer DevCapsFlagValue(DWORD dwValue) {
  ByteBuffer oValue(kcbFlagValue, 0);
  WriteDword(oValue.getLpbyte(), kcbFlagValue, 0, dwValue);
  return oValue;
}

// kpoException is null when something other than a std::exception was caught. The file and line
// passed on are those of this helper, so pszReader is what tells the failing readers apart.
void DevCapsShowReaderException(const std::exception* kpoException, const char16_t* pszReader) {
  OrdanException::DisplayExceptionMessage(false, false, kpoException, OrdanThrowSite::GetSiteFileName(__FILE__),
                                          __LINE__, CXString(pszReader), nullptr, nullptr, CXString(), CXString());
}

// How the six in-memory lists differ: the member that holds them, their
// record layout and the texts of their failed checks.
struct DevCapsListConverter {
  // Text of the check to report. It is never evaluated; the tests themselves are in
  // DevCapsCheckedListCount.
  const char* pszMissingCondition;
  LPCWSTR pszMissingMessage;  // null: the check carries no message
  const char* pszShortCondition;
  LPCWSTR pszShortMessage;
  bool fOptionList;
};

constexpr DevCapsListConverter kDevCapsMediaTypeList = {
    "m_apobbCachedMediaTypeData.get()",
    u"In-mem MSDeviceCapabilities cache not found for media type: Has a DataModel been created using this "
    u"instance as a DataSource?",
    "pRegMediaType && m_apobbCachedMediaTypeData->getDword() >= sizeof(RegistryMediaType)",
    u"In-mem MSDeviceCapabilities cache for media type is empty: Has a DataModel been created using this "
    u"instance as a DataSource?",
    false};
constexpr DevCapsListConverter kDevCapsMediaColorList = {
    "m_apobbCachedMediaColorData.get()",
    u"In-mem MSDeviceCapabilities cache not found for media Color: Has a DataModel been created using this "
    u"instance as a DataSource?",
    "pRegMediaColor && m_apobbCachedMediaColorData->getDword() >= sizeof(RegistryMediaColor)",
    u"In-mem MSDeviceCapabilities cache for media Color is empty: Has a DataModel been created using this "
    u"instance as a DataSource?",
    false};
constexpr DevCapsListConverter kDevCapsPrintQualityList = {
    "m_apobbCachedPrintQualityLevelData.get()",
    u"In-mem MSDeviceCapabilities cache not found for Print Quality Level: Has a DataModel been created using "
    u"this instance as a DataSource?",
    "pRegPrintQualityLevel && m_apobbCachedPrintQualityLevelData->getDword() >= sizeof(RegistryPrintQualityLevel)",
    u"In-mem MSDeviceCapabilities cache for Print Quality Level is empty: Has a DataModel been created using "
    u"this instance as a DataSource?",
    true};
constexpr DevCapsListConverter kDevCapsStaplingList = {
    "m_apobbCachedStaplingOptionsData.get()",
    u"In-mem MSDeviceCapabilities cache not found for Stapling Options: Has a DataModel been created using this "
    u"instance as a DataSource?",
    "pRegStaplingOptions && m_apobbCachedStaplingOptionsData->getDword() >= sizeof(RegistryStaplingOptions)",
    u"In-mem MSDeviceCapabilities cache for Stapling Options is empty: Has a DataModel been created using this "
    u"instance as a DataSource?",
    true};
constexpr DevCapsListConverter kDevCapsHolePunchList = {
    "m_apobbCachedHolePunchOptionsData.get()",
    u"In-mem MSDeviceCapabilities cache not found for Hole Punch Options: Has a DataModel been created using "
    u"this instance as a DataSource?",
    "pRegHolePunchOptions && m_apobbCachedHolePunchOptionsData->getDword() >= sizeof(RegistryHolePunchOptions)",
    u"In-mem MSDeviceCapabilities cache for Hole Punch Options is empty: Has a DataModel been created using "
    u"this instance as a DataSource?",
    true};
// The only list whose missing-copy check has no message, so it takes the shorter form of the check
// macro.
constexpr DevCapsListConverter kDevCapsBindFoldList = {
    "m_apobbCachedBindFoldOptionsData.get()", nullptr,
    "pRegBindFoldOptions && m_apobbCachedBindFoldOptionsData->getDword() >= sizeof(RegistryBindFoldOptions)",
    u"In-mem MSDeviceCapabilities cache for Binding/Folding Options is empty: Has a DataModel been created using "
    u"this instance as a DataSource?",
    true};

// Checks the copy and gives the number of whole records it holds; 0 after
// a failed check.
DWORD DevCapsCheckedListCount(const ByteBuffer* kpobbList, const DevCapsListConverter& kroList, DWORD cbRecord) {
  // A missing copy usually means that nothing has loaded the list yet, which is a different report
  // from a copy that is too short.
  if (kpobbList == nullptr) {
    if (kroList.pszMissingMessage != nullptr) {
      ORDAN_CHECK_FAIL_(Assert, kroList.pszMissingCondition, true, kroList.pszMissingMessage);
    } else {
      ORDAN_CHECK_FAIL_(Assert, kroList.pszMissingCondition, true);
    }
    // Reached when the check hands control back. The 0 makes the converters return E_FAIL instead
    // of going on with a null buffer.
    return 0;
  }
  // The count sits in the list header, so a copy shorter than the header cannot say how many
  // records follow.
  if (kpobbList->getDword() < kcbListHeader) {
    ORDAN_CHECK_FAIL_(Assert, kroList.pszShortCondition, true, kroList.pszShortMessage);
    return 0;
  }
  // The stored count is only an upper limit; the size of the copy decides how many records may be
  // walked. The cap argument is left to its default.
  return ClampedRecordCount(kpobbList->getLpbyte(), kpobbList->getDword(), kcbListHeader, kofsListCount, cbRecord);
}

// Goes through a local buffer because the field is raw bytes and need not hold a terminator.
// cchField must not exceed the larger of the two lengths that size the buffer, as CopyNameField
// writes up to cchField characters, terminator included.
CXString DevCapsNameAt(const BYTE* kpbField, DWORD cchField) {
  WCHAR aszName[kcchListName > kcchPaperName ? kcchListName : kcchPaperName];
  CopyNameField(kpbField, cchField, aszName);
  return CXString(aszName);
}

// Serves the media type and media color lists, which share the id-and-name record. The vector is
// replaced, not extended.
HRESULT DevCapsConvertMediaList(const ByteBuffer* kpobbList, const DevCapsListConverter& kroList,
                                std::vector<_tag_MediaIdName>& rvData) {
  // Cleared before the checks, so that a failed call leaves an empty vector and not the caller's
  // old entries.
  rvData.clear();
  const DWORD dwCount = DevCapsCheckedListCount(kpobbList, kroList, kcbNamedIdRecord);
  // An empty list counts as a failure too: callers cannot tell "no records" from "no copy" by the
  // result.
  if (dwCount == 0) return E_FAIL;
  rvData.resize(dwCount);
  const BYTE* kpbRecords = kpobbList->getLpbyte() + kcbListHeader;
  for (DWORD i = 0; i < dwCount; ++i) {
    // The count was clamped to the whole records in the copy, so the last record addressed here
    // still ends inside the buffer.
    const BYTE* kpbRecord = kpbRecords + size_t(i) * kcbNamedIdRecord;
    rvData[i].wId = ReadWord(kpbRecord, kcbNamedIdRecord, kofsNamedIdRecId);
    rvData[i].csName = DevCapsNameAt(kpbRecord + kofsNamedIdRecName, kcchListName);
  }
  return S_OK;
}

// Like DevCapsConvertMediaList, for the four option lists, whose records carry a DWORD value
// between or beside id and name and therefore have a different size.
HRESULT DevCapsConvertOptionList(const ByteBuffer* kpobbList, const DevCapsListConverter& kroList,
                                 std::vector<_tag_OptionValueName>& rvData) {
  rvData.clear();
  const DWORD dwCount = DevCapsCheckedListCount(kpobbList, kroList, kcbOptionRecord);
  // As with the media lists, zero usable records are reported as E_FAIL with an empty vector.
  if (dwCount == 0) return E_FAIL;
  rvData.resize(dwCount);
  const BYTE* kpbRecords = kpobbList->getLpbyte() + kcbListHeader;
  for (DWORD i = 0; i < dwCount; ++i) {
    const BYTE* kpbRecord = kpbRecords + size_t(i) * kcbOptionRecord;
    rvData[i].wId = ReadWord(kpbRecord, kcbOptionRecord, kofsOptionRecId);
    rvData[i].dwValue = ReadDword(kpbRecord, kcbOptionRecord, kofsOptionRecValue);
    rvData[i].csName = DevCapsNameAt(kpbRecord + kofsOptionRecName, kcchListName);
  }
  return S_OK;
}

}  // namespace

// ---------------------------------------------------------------------------
// Record access helpers

namespace DevCapsRecords {

// Reads a little-endian WORD at any offset, aligned or not. Out of range gives 0, which looks the
// same as a stored 0, so callers that must know the difference check the size first.
WORD ReadWord(const BYTE* kpbData, DWORD cbData, DWORD dwOffset) {
  // The offset is compared before the subtraction because the values are unsigned: with 10 bytes,
  // offset 12 would wrap to a huge remainder. Offset 9 passes the first test but leaves 1 byte, so
  // the answer is 0.
  if (kpbData == nullptr || dwOffset > cbData || cbData - dwOffset < 2) return 0;
  return WORD(kpbData[dwOffset] | (WORD(kpbData[dwOffset + 1]) << 8));
}

// The bytes 78 56 34 12 give 0x12345678. Null data or a field that does not fit gives 0, as in
// ReadWord.
DWORD ReadDword(const BYTE* kpbData, DWORD cbData, DWORD dwOffset) {
  if (kpbData == nullptr || dwOffset > cbData || cbData - dwOffset < 4) return 0;
  // Each byte is widened to DWORD before the shift; as a plain int, a high byte of 0x80 or more
  // shifted by 24 would run into the sign bit.
  return DWORD(kpbData[dwOffset]) | (DWORD(kpbData[dwOffset + 1]) << 8) | (DWORD(kpbData[dwOffset + 2]) << 16) |
         (DWORD(kpbData[dwOffset + 3]) << 24);
}

// Counterpart of ReadWord with the same range test. A write that does not fit is dropped whole and
// silently, so no half-written field is left behind.
void WriteWord(BYTE* pbData, DWORD cbData, DWORD dwOffset, WORD wValue) {
  if (pbData == nullptr || dwOffset > cbData || cbData - dwOffset < 2) return;
  pbData[dwOffset] = BYTE(wValue & 0xFF);
  pbData[dwOffset + 1] = BYTE(wValue >> 8);
}

void WriteDword(BYTE* pbData, DWORD cbData, DWORD dwOffset, DWORD dwValue) {
  if (pbData == nullptr || dwOffset > cbData || cbData - dwOffset < 4) return;
  // Lowest byte first, matching ReadDword: for 0x12345678 the rounds store 78, 56, 34 and 12.
  for (DWORD i = 0; i < 4; ++i) pbData[dwOffset + i] = BYTE((dwValue >> (8 * i)) & 0xFF);
}

// Limits a stored count to what the bytes can hold and then to dwCap. With 100 bytes, a fixed part
// of 4 and records of 10, a stored count of 50 becomes 96 / 10 = 9, and the 6 bytes left over are
// ignored.
DWORD ClampedRecordCount(const BYTE* kpbData, DWORD cbData, DWORD cbFixed, DWORD dwOfsCount, DWORD cbRecord,
                         DWORD dwCap) {
  // The size test keeps the subtraction below from wrapping, and the record test keeps the
  // division from dividing by zero.
  if (kpbData == nullptr || cbData < cbFixed || cbRecord == 0) return 0;
  // If the count field itself lies outside the data, ReadDword gives 0 and the list counts as
  // empty.
  DWORD dwCount = ReadDword(kpbData, cbData, dwOfsCount);
  const DWORD dwWhole = (cbData - cbFixed) / cbRecord;
  if (dwCount > dwWhole) dwCount = dwWhole;
  if (dwCount > dwCap) dwCount = dwCap;
  return dwCount;
}

// cchField is the length of the source field and also the room needed at pszOut. One place is kept
// for the terminator, so a field of 8 yields at most 7 characters even when all 8 are filled. The
// return value is the length without the terminator.
DWORD CopyNameField(const BYTE* kpbField, DWORD cchField, WCHAR* pszOut) {
  // With no room at all even the terminator cannot be written, so the output stays untouched.
  if (pszOut == nullptr || cchField == 0) return 0;
  DWORD i = 0;
  // A null field skips the loop and yields an empty, terminated string.
  for (; kpbField != nullptr && i + 1 < cchField; ++i) {
    const WCHAR wc = WCHAR(kpbField[2 * i] | (WCHAR(kpbField[2 * i + 1]) << 8));
    if (wc == 0) break;
    pszOut[i] = wc;
  }
  pszOut[i] = 0;
  return i;
}

// Writes characters but no terminator, and leaves the rest of the field as it was. The caller must
// hand in a zeroed field, or old characters remain after a shorter name.
void WriteNameField(BYTE* pbField, DWORD cchField, const WCHAR* kpszName, DWORD cchName) {
  if (pbField == nullptr || kpszName == nullptr || cchField == 0) return;
  // Stops at cchName, at a terminator in the name, or one place before the end of the field,
  // whichever comes first; a name of 10 characters in a field of 8 is cut to 7.
  for (DWORD i = 0; i < cchName && i + 1 < cchField && kpszName[i] != 0; ++i) {
    pbField[2 * i] = BYTE(kpszName[i] & 0xFF);
    pbField[2 * i + 1] = BYTE(kpszName[i] >> 8);
  }
}

}  // namespace DevCapsRecords

// ---------------------------------------------------------------------------
// In-memory copies

MSDeviceCapabilities::RecordSlot MSDeviceCapabilities::GetRecordSlotForValue(LPCWSTR pszValueName) {
  const DevCapsValueInfo* kpoInfo = DevCapsInfoOfValue(pszValueName);
  // The empty slot has three null pointers; callers with a name that may lack a row must test
  // papobbRecord before using it.
  return kpoInfo != nullptr ? GetRecordSlot(kpoInfo->dwGroup) : RecordSlot{nullptr, nullptr, nullptr};
}

// Loads the record on first use and keeps it. The pointer is borrowed from the slot and dies when
// a validation reload, a reader or ClearInMemoryCaches replaces the copy. A failed load leaves the
// slot empty, so the next call asks the store again.
const ByteBuffer* MSDeviceCapabilities::GetLoadedRecord(LPCWSTR pszValueName) {
  std::unique_ptr<ByteBuffer>* papobbRecord = GetRecordSlotForValue(pszValueName).papobbRecord;
  if (papobbRecord == nullptr) return nullptr;
  if (!*papobbRecord) *papobbRecord = GetCache(pszValueName, false);
  return papobbRecord->get();
}

// Drops the copies and sets both checksums of each pair to 0, so no group looks modified.
// m_dwChangedGroups is left alone.
void MSDeviceCapabilities::ClearInMemoryCaches() {
  for (const DevCapsValueInfo& kroInfo : kaoDevCapsValues) {
    const RecordSlot oSlot = GetRecordSlot(kroInfo.dwGroup);
    oSlot.papobbRecord->reset();
    *oSlot.pdwCurrentCrc = 0;
    *oSlot.pdwSavedCrc = 0;
  }
}

// ---------------------------------------------------------------------------
// The store

std::unique_ptr<ByteBuffer> MSDeviceCapabilities::GetCache(LPCWSTR pszValueName, bool fAlternateLocation) {
  X_DEBUG_MSG(DebugMessageCategories::registry, u"Retrieving %s from %s", pszValueName,
              OrdanUtilities::HkeyString(static_cast<_HKEYREGISTRY_>(m_wDataCacheRegistryArea)));
  if (!m_apoDataCache) return nullptr;
  auto apobbValue = std::make_unique<ByteBuffer>();
  // Whether the value was found is judged by the size of the buffer below, not by a result of the
  // call.
  m_apoDataCache->GetCachedBytesValue(pszValueName, *apobbValue, nullptr, fAlternateLocation);
  // An empty value is treated like a missing one, so a non-null result holds at least one byte.
  // Callers still have to check that it is long enough for its header.
  if (apobbValue->getDword() == 0) return nullptr;
  return apobbValue;
}

// Does not check the write permission before a real write; StoreChangedRecord has settled that
// through fMayWrite.
bool MSDeviceCapabilities::SetCache(LPCWSTR pszValueName, const ByteBuffer* kpobbValue) {
  X_DEBUG_MSG(DebugMessageCategories::registry, u"Setting cache for %s in %s", pszValueName,
              OrdanUtilities::HkeyString(static_cast<_HKEYREGISTRY_>(m_wDataCacheRegistryArea)));
  // With nothing to write or no store to write to, the answer is just whether writing is allowed,
  // and the stored value is left as it is.
  if (!m_apoDataCache || kpobbValue == nullptr || kpobbValue->getDword() == 0) return IsWritingAllowed();
  X_DEBUG_MSG(DebugMessageCategories::registry, u"Trying to write %u bytes", kpobbValue->getDword());
  return m_apoDataCache->SetCachedValue(pszValueName, *kpobbValue, false);
}

// A missing value and one of the wrong size both give 0, which reads as "no group stored yet".
DWORD MSDeviceCapabilities::GetStoredCapsFlags() {
  const std::unique_ptr<ByteBuffer> apobbFlags = GetCache(kszCapsFlags, false);
  if (!apobbFlags || apobbFlags->getDword() != kcbFlagValue) return 0;
  return ReadDword(apobbFlags->getLpbyte(), kcbFlagValue, 0);
}

// Also part of the throttle key in ValidateCache. Indexes that share a value share a key:
// DC_PAPERS and DC_PAPERNAMES both use the paper record, so validating one starts the window for
// the other.
LPCWSTR MSDeviceCapabilities::GetCacheNameForCapability(WORD wCapability) const {
  LPCWSTR pszName = DevCapsValueOfIndex(wCapability, false);
  return pszName != nullptr ? pszName : u"OTHER";
}

// Without a store the answer is false; with one, an index that needs no stored value always counts
// as existing.
bool MSDeviceCapabilities::DoesCacheExistForCapability(WORD wCapability) {
  if (!m_apoDataCache) return false;
  LPCWSTR pszName = DevCapsValueOfIndex(wCapability, true);
  if (pszName == nullptr) return true;
  const RecordSlot oSlot = GetRecordSlotForValue(pszName);
  // A copy in memory is enough, and saves asking the store.
  if (oSlot.papobbRecord != nullptr && *oSlot.papobbRecord) return true;
  return m_apoDataCache->DoesCacheExist(pszName, false);
}

// Gives S_OK for a usable record, E_FAIL for a missing, short or outdated one, and E_NOTIMPL when
// initialization could not be completed. As side effects it refreshes the in-memory copy, its
// checksum pair and, for papers, the forms state.
HRESULT MSDeviceCapabilities::ValidateCache(WORD wCapability, DWORD dwMode) {
  XTIMING();
  X_DEBUG_MSG(DebugMessageCategories::registry, u"ValidateCache called for %s",
              OrdanUtilities::DeviceCapabilitiesString(wCapability));
  X_DEBUG_MSG(DebugMessageCategories::registry, u"ValidateCache called for %s (%u) with mode (%u)",
              OrdanUtilities::DeviceCapabilitiesString(wCapability), DWORD(wCapability), dwMode);
  HRESULT hr = E_NOTIMPL;
  CXString csThrottleKey;
  // The two answers that need no data need no complete binding either.
  if (FinalizeInitialization(wCapability == DC_FIELDS || wCapability == DC_COLLATE)) {
    csThrottleKey.Format(u"%s\\%s\\%s", m_csPrinterName.GetLpcwstr(), m_csPortName.GetLpcwstr(),
                         GetCacheNameForCapability(wCapability));
    // Has to be asked before the time is stamped at the end of the method, or the window would
    // never appear to have passed.
    const bool fThrottleExpired =
        OrdanUtilities::OccurrenceIntervalInSecondsHasExpired(csThrottleKey, kdwDevCapsReloadSeconds);
    // Starts as true so that an index without a stored value, such as DC_FIELDS, validates without
    // data.
    bool fValid = true;
    LPCWSTR pszValue = DevCapsValueOfIndex(wCapability, false);
    const DevCapsValueInfo* kpoInfo = pszValue != nullptr ? DevCapsInfoOfValue(pszValue) : nullptr;
    if (kpoInfo != nullptr) {
      const RecordSlot oSlot = GetRecordSlot(kpoInfo->dwGroup);
      std::unique_ptr<ByteBuffer>& rapobbCopy = *oSlot.papobbRecord;
      const bool fPaper = kpoInfo->dwGroup == GROUP_PAPERS;
      // Assumes the worst first: if the paper record turns out missing or too short, the forms
      // stay marked as changed. The paper branch below corrects this when the record can be
      // judged.
      if (fPaper) m_fFormsChanged = true;
      *oSlot.pdwCurrentCrc = 0;
      *oSlot.pdwSavedCrc = 0;
      // Reloading replaces the copy even when the store has nothing, so a value deleted by another
      // process also disappears here. Within the window the present copy is kept, changes in the
      // store unseen.
      if (fThrottleExpired || !rapobbCopy) rapobbCopy = GetCache(kpoInfo->pszName, false);
      fValid = rapobbCopy && rapobbCopy->getDword() >= kpoInfo->cbMinimum;
      bool fSetChecksums = fValid;
      if (fValid && fPaper) {
        const BYTE* kpbPaper = rapobbCopy->getLpbyte();
        const DWORD cbPaper = rapobbCopy->getDword();
        // Computing the two checksums is skipped within the window and in LoadOnly mode.
        // LoadVerifyAndKeep with workflow type 1 compares every time, whatever the window says.
        if ((fThrottleExpired && dwMode != LoadOnly) || (dwMode == LoadVerifyAndKeep && m_dwSeededWorkflowType == 1)) {
          m_MSFormsCRC = ComputeFormsDatabaseCrc();
          m_dwCustomPaperSizesCRC = ComputeCustomPaperSizesCrc();
          m_fFormsChanged = m_MSFormsCRC != ReadDword(kpbPaper, cbPaper, kofsPaperFormsCrc);
          // Either difference makes the record invalid, but only the forms database sets
          // m_fFormsChanged. A change in custom paper sizes alone gives E_FAIL with that flag
          // false.
          fValid = !m_fFormsChanged && m_dwCustomPaperSizesCRC == ReadDword(kpbPaper, cbPaper, kofsPaperCustomCrc);
          fSetChecksums = fValid;
        } else {
          // Nothing was compared, so a record of sufficient size is taken as current.
          m_fFormsChanged = false;
        }
      }
      // Equal checksums mark the record as unmodified, so a save does not write back what was just
      // read. After a failure both stay 0, and a newly computed record with a nonzero checksum is
      // then written.
      if (fSetChecksums) {
        const DWORD dwChecksum = ReadDword(rapobbCopy->getLpbyte(), rapobbCopy->getDword(), kpoInfo->dwChecksumOffset);
        *oSlot.pdwCurrentCrc = dwChecksum;
        *oSlot.pdwSavedCrc = dwChecksum;
      }
    } else if (wCapability == ODQ_DC_VALIDATE_COMMON_CACHES) {
      // Loads without comparing checksums and without stopping early, so one failing entry does
      // not keep the others from being loaded.
      fValid = ValidateCachesForMostCommonCapabilities(LoadOnly, true, false) == S_OK;
    }
    hr = fValid ? S_OK : E_FAIL;
  }
  // Stamped on each call and not just on a reload, so the window runs from the latest validation.
  // Calls at 0, 2 and 4 seconds reload at most at the first one if the copy exists.
  OrdanUtilities::SetLastOccurrenceTimeToNow(csThrottleKey);
  return hr;
}

// Runs ValidateCache over the common indexes. With fStopAtFirstFailure it is a quick yes or no;
// without it, it loads as much as it can and reports E_FAIL at the end if anything failed.
HRESULT MSDeviceCapabilities::ValidateCachesForMostCommonCapabilities(DWORD dwMode, bool fIncludeMediaReady,
                                                                      bool fStopAtFirstFailure) {
  m_dwStoredGroups = GetStoredCapsFlags();
  // If no group was ever recorded as stored, a caller who wants a quick answer gets it without a
  // single record being loaded.
  if (m_dwStoredGroups == 0 && fStopAtFirstFailure) return E_FAIL;
  HRESULT hrResult = S_OK;
  for (const DevCapsCommonIndex& kroIndex : kaoDevCapsCommonIndexes) {
    if (kroIndex.fMediaReady && !fIncludeMediaReady) continue;
    // Negative covers E_NOTIMPL as well as E_FAIL, so incomplete initialization also counts as a
    // failure.
    if (ValidateCache(kroIndex.wCapability, dwMode) < 0) {
      X_DEBUG_MSG(DebugMessageCategories::registry, u"ValidateCache() failed for %s!", kroIndex.pszName);
      if (fStopAtFirstFailure) return E_FAIL;
      hrResult = E_FAIL;
    }
  }
  return hrResult;
}

// Brings the stored value of one group in line with its slot: removes it, writes it or leaves it
// alone. The return value is false only when a write failed; rfStoreChanged tells the caller
// whether a flush is due.
bool MSDeviceCapabilities::StoreChangedRecord(LPCWSTR pszValueName, DWORD dwGroup, bool fMayWrite,
                                              bool& rfStoreChanged) {
  const RecordSlot oSlot = GetRecordSlot(dwGroup);
  rfStoreChanged = false;
  if (!*oSlot.papobbRecord) {
    // A released record: other processes must not go on answering from the
    // stale stored value. Removing needs writing to be allowed (the frozen
    // store's exception for resolutions covers writes only); the zeroed pair
    // makes the next record computed for the group be written.
    if (!IsWritingAllowed()) return true;
    // Taken before the pair is zeroed, because a record that was modified and then released counts
    // as a change even if the store holds no value to delete.
    rfStoreChanged = *oSlot.pdwCurrentCrc != *oSlot.pdwSavedCrc;
    *oSlot.pdwCurrentCrc = 0;
    *oSlot.pdwSavedCrc = 0;
    if (m_apoDataCache && m_apoDataCache->DoesCacheExist(pszValueName, false)) {
      X_DEBUG_MSG(DebugMessageCategories::registry, u"Deleting %s: its record was released", pszValueName);
      m_apoDataCache->DeleteCache(pszValueName, false);
      rfStoreChanged = true;
    }
    return true;
  }
  // A change that may not be written is no error. The pair stays unequal, so the record still
  // counts as modified for a later save.
  if (*oSlot.pdwCurrentCrc == *oSlot.pdwSavedCrc || !fMayWrite) return true;
  const bool fWritten = SetCache(pszValueName, oSlot.papobbRecord->get());
  *oSlot.pdwSavedCrc = *oSlot.pdwCurrentCrc;
  rfStoreChanged = true;
  return fWritten;
}

// Handles the groups marked in m_dwChangedGroups. A failure in one group is remembered in the
// result but does not stop the others.
bool MSDeviceCapabilities::SaveModifiedCaches() {
  bool fResult = true;
  bool fWrote = false;
  const bool fAllowed = IsWritingAllowed();
  for (const DevCapsValueInfo& kroInfo : kaoDevCapsValues) {
    if ((m_dwChangedGroups & kroInfo.dwGroup) == 0) continue;
    bool fMayWrite = fAllowed;
    if (kroInfo.dwGroup == GROUP_RESOLUTIONS && !fMayWrite && m_poSourceDataIntegratorInterfaces != nullptr) {
      // Document models write their resolutions even into a frozen store.
      auto* poManager = dynamic_cast<DataModelManager*>(m_poSourceDataIntegratorInterfaces);
      // If the integrator is not a DataModelManager the cast gives null, and the resolutions stay
      // unwritten like the other groups.
      fMayWrite = poManager != nullptr && poManager->GetDataModelMode() != DataModelIds::DM_MODE_DEVICE;
    }
    bool fStoreChanged = false;
    if (!StoreChangedRecord(kroInfo.pszName, kroInfo.dwGroup, fMayWrite, fStoreChanged)) fResult = false;
    if (fStoreChanged) fWrote = true;
  }
  // Comes after the loop because the flush clears m_dwChangedGroups, which the loop tests. When
  // nothing changed in the store, the flush is skipped and the mask keeps its bits.
  if (fWrote) FlushCacheSettings();
  return fResult;
}

// Records which groups the store now holds, stores the forms state if still needed, signals the
// change and resets the change mask.
void MSDeviceCapabilities::FlushCacheSettings() {
  const bool fAllowed = IsWritingAllowed();
  if (m_dwStoredGroups != m_dwChangedGroups) {
    // Bits are added and never taken away here: stored 0x3 with changed 0x4 becomes 0x7. The
    // member is updated even when the store may not be written.
    m_dwStoredGroups |= m_dwChangedGroups;
    if (fAllowed && m_apoDataCache) {
      m_apoDataCache->SetCachedValue(kszCapsFlags, DevCapsFlagValue(m_dwStoredGroups), false);
    }
  }
  // Once a state with the bit set has been written and remembered, later flushes skip this; a
  // state without it is written again at the next flush.
  if ((m_dwLastFormsDatabaseState & kdwDevCapsFormsInDatabaseBit) == 0 && fAllowed && m_apoDataCache) {
    m_apoDataCache->SetCachedValue(kszFormsDatabase, DevCapsFlagValue(m_dwInitializationState), false);
    m_dwLastFormsDatabaseState = m_dwInitializationState;
  }
  if (m_dwChangedGroups != 0) {
    OrdanUtilities::IncrementProcmonDiagnosticCounter(
        m_csPrinterName, static_cast<ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum>(3), 1000);
    if (fAllowed) {
      X_DEBUG_MSG(DebugMessageCategories::registry,
                  u"++++Devmode1stLevelCache Purged: DeviceCapabilities (bit flags=0x%X) changed.", m_dwChangedGroups);
    }
  }
  // Cleared whether or not writing was allowed, so a group is signalled once and a later save
  // considers only new changes.
  m_dwChangedGroups = 0;
}

// Removes the thirteen record values and the two that have no record, the capability flags and the
// forms database state.
void MSDeviceCapabilities::DeleteCaches() {
  // Tested before the copies are cleared, so an object that may not write keeps its copies as well
  // as the stored values.
  if (!IsWritingAllowed()) return;
  ClearInMemoryCaches();
  if (!m_apoDataCache) return;
  // Spelled out because the value table lacks the flags and forms database names. A value missing
  // here would survive the deletion and be loaded again.
  for (LPCWSTR pszName : {kszCapsFlags, kszPaperCaps, kszMediaCaps, kszMediaColor, kszMediaReady, kszBinCaps,
                          kszDependentFilesCaps, kszDevCaps, kszStaple, kszFormsDatabase, kszResolutions,
                          kszStaplingOptions, kszPrintQualityLevel, kszHolePunchOptions, kszBindFoldOptions}) {
    m_apoDataCache->DeleteCache(pszName, false);
  }
}

// ---------------------------------------------------------------------------
// Readers

bool MSDeviceCapabilities::LoadRecordForReader(HANDLE hPrinter, LPCWSTR pszValueName,
                                               std::unique_ptr<ByteBuffer>& rapobbRecord) {
  // Passes back the object's own mode and read-only setting, so a reader changes neither of them.
  Initialize(hPrinter, m_dwCallerMode, m_fReadOnly);
  if (!FinalizeInitialization(false)) return false;
  // Readers do not use the throttle: each call goes to the store. The result is held in a local
  // first, so an exception while reading leaves the previous copy in place.
  std::unique_ptr<ByteBuffer> apobbStored = GetCache(pszValueName, false);
  // The alternate location is tried only when the usual one has no value or an empty one.
  if (!apobbStored) apobbStored = GetCache(pszValueName, true);
  // Also moves a null, so after a failed load the old copy is gone and a later FromMemory call
  // cannot answer from it. The checksum pair is not touched.
  rapobbRecord = std::move(apobbStored);
  return rapobbRecord != nullptr;
}

// The readers share one frame: load, convert, turn every exception into
// E_FAIL after showing it.
#define DEVCAPS_READER_BODY(readerName, body)                              \
  try {                                                                    \
    body                                                                   \
  } catch (const std::bad_alloc& e) {                                      \
    DevCapsShowReaderException(&e, u"MSDeviceCapabilities::" readerName);  \
  } catch (const std::exception& e) {                                      \
    DevCapsShowReaderException(&e, u"MSDeviceCapabilities::" readerName);  \
  } catch (...) {                                                          \
    DevCapsShowReaderException(nullptr, u"MSDeviceCapabilities::" readerName); \
  }                                                                        \
  return E_FAIL;

HRESULT MSDeviceCapabilities::GetInputBinNamesCachedDeviceCapabilitiesVector(HANDLE hPrinter,
                                                                             std::vector<CXString>& rvData) {
  // The body is a macro argument: a comma outside parentheses, as in a declaration of two
  // variables, would split it and break the build. The reader name must be a string literal, since
  // it is joined to the class name at compile time.
  DEVCAPS_READER_BODY("GetInputBinNamesCachedDeviceCapabilitiesVector", {
    if (!LoadRecordForReader(hPrinter, kszBinCaps, m_apobbCachedInputBinData)) return E_FAIL;
    const BYTE* kpbBins = m_apobbCachedInputBinData->getLpbyte();
    const DWORD dwCount = ClampedRecordCount(kpbBins, m_apobbCachedInputBinData->getDword(), kcbListHeader,
                                             kofsListCount, kcbBinRecord);
    for (DWORD i = 0; i < dwCount; ++i) {
      // Names are appended and the vector is not cleared, so a caller that reuses a vector has to
      // empty it first.
      rvData.push_back(DevCapsNameAt(kpbBins + kcbListHeader + size_t(i) * kcbBinRecord + kofsBinRecName,
                                     kcchBinName));
    }
    return HRESULT(ReturnValueAppropriateToBaseDriver(ODQ_DC_BINNAMES_INTERNAL));
  })
}

HRESULT MSDeviceCapabilities::GetInputBinDataCachedDeviceCapabilitiesVector(HANDLE hPrinter,
                                                                            std::vector<_tag_InputBinRec>& rvData) {
  // Same walk over the bin list as the reader of names, but keeps id and tray value with each
  // name. Entries are appended here too.
  DEVCAPS_READER_BODY("GetInputBinDataCachedDeviceCapabilitiesVector", {
    if (!LoadRecordForReader(hPrinter, kszBinCaps, m_apobbCachedInputBinData)) return E_FAIL;
    const BYTE* kpbBins = m_apobbCachedInputBinData->getLpbyte();
    const DWORD dwCount = ClampedRecordCount(kpbBins, m_apobbCachedInputBinData->getDword(), kcbListHeader,
                                             kofsListCount, kcbBinRecord);
    for (DWORD i = 0; i < dwCount; ++i) {
      const BYTE* kpbRecord = kpbBins + kcbListHeader + size_t(i) * kcbBinRecord;
      // Zeroed first, so the characters after a short name and any field not set below are 0 in
      // the copied record.
      _tag_InputBinRec oBin{};
      oBin.wBinId = ReadWord(kpbRecord, kcbBinRecord, kofsBinRecId);
      oBin.eTrayValue = static_cast<DataModelIds::tagValueEnum>(ReadDword(kpbRecord, kcbBinRecord, kofsBinRecTray));
      // Writes up to kcchBinName characters with the terminator, so szBinName must be at least
      // that long.
      CopyNameField(kpbRecord + kofsBinRecName, kcchBinName, oBin.szBinName);
      rvData.push_back(oBin);
    }
    return HRESULT(ReturnValueAppropriateToBaseDriver(0xFFEF));
  })
}

// These three let the query handlers do the copying, so a vector holds
// exactly what the matching query would write.
HRESULT MSDeviceCapabilities::GetPaperDatabaseCachedDeviceCapabilitiesVector(HANDLE hPrinter,
                                                                             std::vector<_tag_FormsInfoRec>& rvData) {
  // The vector is sized before the call because the handler fills plain memory and cannot grow it.
  // A count of 0 passes null instead of the data pointer of an empty vector.
  DEVCAPS_READER_BODY("GetPaperDatabaseCachedDeviceCapabilitiesVector", {
    if (!LoadRecordForReader(hPrinter, kszPaperCaps, m_apobbCachedPaperData)) return E_FAIL;
    const DWORD dwCount = ClampedRecordCount(m_apobbCachedPaperData->getLpbyte(), m_apobbCachedPaperData->getDword(),
                                             kcbPaperHeader, kofsPaperCount, kcbPaperRecord, kdwMaxPaperRecords);
    rvData.resize(dwCount);
    DWORD dwResult = 0;
    const HRESULT hr = PaperDeviceCapabilitiesHandler(m_apobbCachedPaperData.get(), ODQ_DC_PAPER_DATABASE,
                                                      dwCount != 0 ? rvData.data() : nullptr, dwCount, &dwResult);
    // A host that lists fewer papers gets no records it was not given.
    if (dwResult < rvData.size()) rvData.resize(dwResult);
    return hr;
  })
}

HRESULT MSDeviceCapabilities::GetInputBinEnumPairsCachedDeviceCapabilitiesVector(
    HANDLE hPrinter, std::vector<_tag_BinEnumPair>& rvData) {
  // The clamped count is both the size of the vector and the capacity given to the handler, so the
  // two must be kept equal.
  DEVCAPS_READER_BODY("GetInputBinEnumPairsCachedDeviceCapabilitiesVector", {
    if (!LoadRecordForReader(hPrinter, kszBinCaps, m_apobbCachedInputBinData)) return E_FAIL;
    const DWORD dwCount = ClampedRecordCount(m_apobbCachedInputBinData->getLpbyte(),
                                             m_apobbCachedInputBinData->getDword(), kcbListHeader, kofsListCount,
                                             kcbBinRecord);
    rvData.resize(dwCount);
    DWORD dwResult = 0;
    return CommonInputBinDeviceCapabilitiesHandler(m_apobbCachedInputBinData.get(), ODQ_DC_BINVALUEENUMPAIRS,
                                                   dwCount != 0 ? rvData.data() : nullptr, dwCount, &dwResult);
  })
}

HRESULT MSDeviceCapabilities::GetResolutionEnumsCachedDeviceCapabilitiesVector(
    HANDLE hPrinter, std::vector<_tag_ResolutionRec>& rvData) {
  // This handler receives no capacity, so the vector must already have room for every record it
  // can find; the count is therefore clamped with the resolution record's own header and size.
  DEVCAPS_READER_BODY("GetResolutionEnumsCachedDeviceCapabilitiesVector", {
    if (!LoadRecordForReader(hPrinter, kszResolutions, m_apobbCachedResolutionData)) return E_FAIL;
    const DWORD dwCount = ClampedRecordCount(m_apobbCachedResolutionData->getLpbyte(),
                                             m_apobbCachedResolutionData->getDword(), kcbResolutionHeader,
                                             kofsListCount, kcbResolutionRecord);
    rvData.resize(dwCount);
    DWORD dwResult = 0;
    return ResolutionEnumsDeviceCapabilitiesHandler(m_apobbCachedResolutionData.get(),
                                                    dwCount != 0 ? rvData.data() : nullptr, &dwResult);
  })
}

// Generates a reader that loads the record into the member and then leaves the conversion to the
// FromMemory method of the same name. That method must read the same member, or it would convert a
// list that was not just loaded.
#define DEVCAPS_LIST_READER(listName, valueName, member, element)                                            \
  HRESULT MSDeviceCapabilities::Get##listName##CachedDeviceCapabilitiesVector(HANDLE hPrinter,                \
                                                                               std::vector<element>& rvData) { \
    DEVCAPS_READER_BODY("Get" #listName "CachedDeviceCapabilitiesVector", {                                    \
      if (!LoadRecordForReader(hPrinter, valueName, member)) return E_FAIL;                                   \
      return Get##listName##CachedDeviceCapabilitiesVectorFromMemory(rvData);                                 \
    })                                                                                                        \
  }

// The first argument is pasted into both method names and the reported reader name; value name,
// member and element type must belong to the same list.
DEVCAPS_LIST_READER(MediaType, kszMediaCaps, m_apobbCachedMediaTypeData, _tag_MediaIdName)
DEVCAPS_LIST_READER(MediaColor, kszMediaColor, m_apobbCachedMediaColorData, _tag_MediaIdName)
DEVCAPS_LIST_READER(PrintQualityLevel, kszPrintQualityLevel, m_apobbCachedPrintQualityLevelData, _tag_OptionValueName)
DEVCAPS_LIST_READER(StaplingOptions, kszStaplingOptions, m_apobbCachedStaplingOptionsData, _tag_OptionValueName)
DEVCAPS_LIST_READER(HolePunchOptions, kszHolePunchOptions, m_apobbCachedHolePunchOptionsData, _tag_OptionValueName)
DEVCAPS_LIST_READER(BindFoldOptions, kszBindFoldOptions, m_apobbCachedBindFoldOptionsData, _tag_OptionValueName)

#undef DEVCAPS_LIST_READER
#undef DEVCAPS_READER_BODY

HRESULT MSDeviceCapabilities::GetMediaTypeCachedDeviceCapabilitiesVectorFromMemory(
    std::vector<_tag_MediaIdName>& rvData) {
  // The FromMemory methods never go to the store. They convert whatever copy an earlier load or
  // computation left in the member, and fail the check when there is none.
  return DevCapsConvertMediaList(m_apobbCachedMediaTypeData.get(), kDevCapsMediaTypeList, rvData);
}

HRESULT MSDeviceCapabilities::GetMediaColorCachedDeviceCapabilitiesVectorFromMemory(
    std::vector<_tag_MediaIdName>& rvData) {
  return DevCapsConvertMediaList(m_apobbCachedMediaColorData.get(), kDevCapsMediaColorList, rvData);
}

HRESULT MSDeviceCapabilities::GetPrintQualityLevelCachedDeviceCapabilitiesVectorFromMemory(
    std::vector<_tag_OptionValueName>& rvData) {
  // Uses the option converter, whose check texts and record size go with the value each option
  // carries.
  return DevCapsConvertOptionList(m_apobbCachedPrintQualityLevelData.get(), kDevCapsPrintQualityList, rvData);
}

HRESULT MSDeviceCapabilities::GetStaplingOptionsCachedDeviceCapabilitiesVectorFromMemory(
    std::vector<_tag_OptionValueName>& rvData) {
  return DevCapsConvertOptionList(m_apobbCachedStaplingOptionsData.get(), kDevCapsStaplingList, rvData);
}

HRESULT MSDeviceCapabilities::GetHolePunchOptionsCachedDeviceCapabilitiesVectorFromMemory(
    std::vector<_tag_OptionValueName>& rvData) {
  return DevCapsConvertOptionList(m_apobbCachedHolePunchOptionsData.get(), kDevCapsHolePunchList, rvData);
}

HRESULT MSDeviceCapabilities::GetBindFoldOptionsCachedDeviceCapabilitiesVectorFromMemory(
    std::vector<_tag_OptionValueName>& rvData) {
  // With no copy present, this one reports just the failed condition, as its list description has
  // no message for that case.
  return DevCapsConvertOptionList(m_apobbCachedBindFoldOptionsData.get(), kDevCapsBindFoldList, rvData);
}
