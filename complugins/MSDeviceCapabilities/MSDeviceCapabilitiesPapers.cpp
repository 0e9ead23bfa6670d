// The update steps of the paper sizes, the input bins and the resolutions:
// each builds its record from the model in one buffer sized in advance and
// hands it to the change detection. The bin steps also register every tray's
// bin number and name with the media handler, which DEVMODE mapping reads.
#include "MSDeviceCapabilities.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "ByteBuffer.h"
#include "CForms.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "DeviceCapabilityRecords.h"
#include "Dimension.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MediaHandler.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PageSize.h"
#include "Resolution.h"
#include "ResolutionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "UiTypes.h"
#include "ValueId.h"

using namespace DevCapsRecords;

namespace {

namespace DM = DataModelIds;

// Texts of the project's text libraries.
constexpr ULONGLONG kullPbrCustomPaperText = 2704;
// Names the form-source bin that CollectInputBins adds when the trays include no automatic one.
constexpr ULONGLONG kullPbrAutomaticBinText = 1514;
// Both patterns are format strings that receive the cross-feed and the feed value, in that order.
constexpr ULONGLONG kullPbrDpiPatternText = 3715;
constexpr ULONGLONG kullPbrOtherResolutionPatternText = 1027;

// The id does two jobs: a size that already has it suppresses the extra user-defined entry, and
// that entry uses it for both its id and its forms number.
constexpr WORD kwPbrUserDefinedPaper = 256;  // DMPAPER_USER
constexpr WORD kwPbrFormSourceBin = 15;      // DMBIN_FORMSOURCE
// First number tried for trays that have none from another source. It lies above the platform's
// own bin numbers, so a made bin can't be taken for one of those in PbrBinOfTray.
constexpr unsigned int kuiPbrFirstMadeBin = 257;
constexpr int kiPbrDpiUnits = 3;

// The platform bin numbers of the trays that have one.
WORD PbrBinOfTray(DM::tagValueEnum eTray) {
  // A result of 0 means that the platform has no number for the tray, and CollectInputBins then
  // goes on to its next source. Unspecified and automatic trays share 15, the bin that
  // PbrCompareBins puts first.
  switch (static_cast<int32_t>(eTray)) {
    case DM::VAL_UNSPECIFIED:
    case DM::VAL_MEDIA_AUTOMATIC:
      return 15;
    case DM::VAL_MEDIA_3:
      return 6;
    case DM::VAL_MEDIA_4:
      return 2;
    case DM::VAL_MEDIA_5:
      return 11;
    case DM::VAL_MEDIA_6:
      return 5;
    case DM::VAL_MEDIA_TOP:
      return 1;
    case DM::VAL_MEDIA_AUTO:
      return 7;
    case DM::VAL_MEDIA_MIDDLE:
      return 3;
    case DM::VAL_MEDIA_BYPASS_TRAY:
      return 4;
    case DM::VAL_MEDIA_LARGE_FORMAT:
      return 10;
    case DM::VAL_MEDIA_SMALL_FORMAT:
      return 9;
    default: return 0;
  }
}

// The addend just below one half makes the truncation round to the nearest tenth, with an exact
// half going down: 2158.9 becomes 2159.399999 and then 2159, while 2100.5 becomes 2100.999999 and
// then 2100.
LONG PbrTenthsOfMillimetres(const Dimension& kroDimension) {
  return static_cast<LONG>(std::trunc(kroDimension.GetDoubleValue(Dimension::UNITS_TENTHS_OF_MMS, 0, 0.499999)));
}

void PbrWriteName(BYTE* pbField, DWORD cchField, const CXString& krcsName) {
  WriteNameField(pbField, cchField, krcsName, static_cast<DWORD>(krcsName.GetLength()));
}

// Clears the whole field before copying, so nothing of a longer earlier name remains behind a
// shorter one. At most kcchBinName - 1 characters are copied, which keeps a terminating zero in
// the field.
void PbrSetBinName(_tag_InputBinRec& roBin, const CXString& krcsName) {
  std::fill(std::begin(roBin.szBinName), std::end(roBin.szBinName), WCHAR(0));
  const int cch = std::min(krcsName.GetLength(), int(kcchBinName) - 1);
  std::copy(static_cast<LPCWSTR>(krcsName), static_cast<LPCWSTR>(krcsName) + cch, roBin.szBinName);
}

// Type order of the paper record: the system's own sizes, then the
// platform's, the device-capabilities custom entry, any other type last.
int PbrTypeRank(DWORD dwType) {
  // The position in this array is the rank, and the numbers are deliberately not ascending: 25007
  // has rank 3 and comes before 25004 with rank 4.
  static constexpr DWORD kadwOrder[] = {25001, 25002, 25003, 25007, 25004, 25005, 25008};
  for (size_t i = 0; i < std::size(kadwOrder); ++i) {
    if (kadwOrder[i] == dwType) return static_cast<int>(i);
  }
  // Callers have to test for this before comparing ranks, since -1 would otherwise sort ahead of
  // rank 0.
  return -1;
}

// Letter, legal, A4 and A3 lead within one type and unit.
int PbrPaperIdRank(WORD wId) {
  switch (wId) {
    case 1: return 0;
    case 5: return 1;
    case 9: return 2;
    case 8: return 3;
    default: return 4;
  }
}

// qsort has no context argument; the sort runs on the model's thread.
thread_local DWORD g_dwPbrPreferredUnits = 0;

// Orders paper entries by type, then by units, then by id. Entries equal in all three compare as
// 0, and their order is then up to qsort. The preferred units come from g_dwPbrPreferredUnits,
// which has to be set on the same thread before the sort.
int PbrComparePapers(const void* kpvA, const void* kpvB) {
  const BYTE* kpbA = static_cast<const BYTE*>(kpvA);
  const BYTE* kpbB = static_cast<const BYTE*>(kpvB);
  const DWORD dwTypeA = ReadDword(kpbA, kcbPaperRecord, kofsPaperRecType);
  const DWORD dwTypeB = ReadDword(kpbB, kcbPaperRecord, kofsPaperRecType);
  if (dwTypeA != dwTypeB) {
    const int iRankA = PbrTypeRank(dwTypeA);
    const int iRankB = PbrTypeRank(dwTypeB);
    // Two different listed types have different ranks, so no tie is possible here. A listed type
    // goes before an unlisted one, and two unlisted types fall back to their numbers.
    if (iRankA >= 0 && iRankB >= 0) return iRankA < iRankB ? -1 : 1;
    if (iRankA >= 0) return -1;
    if (iRankB >= 0) return 1;
    return dwTypeA < dwTypeB ? -1 : 1;
  }
  const DWORD dwUnitsA = ReadDword(kpbA, kcbPaperRecord, kofsPaperRecUnits);
  const DWORD dwUnitsB = ReadDword(kpbB, kcbPaperRecord, kofsPaperRecUnits);
  if (dwUnitsA != dwUnitsB) {
    // Sizes in the preferred units come first within a type; if neither entry has them, the unit
    // values decide.
    if (dwUnitsA == g_dwPbrPreferredUnits) return -1;
    if (dwUnitsB == g_dwPbrPreferredUnits) return 1;
    return dwUnitsA < dwUnitsB ? -1 : 1;
  }
  const WORD wIdA = ReadWord(kpbA, kcbPaperRecord, kofsPaperRecId);
  const WORD wIdB = ReadWord(kpbB, kcbPaperRecord, kofsPaperRecId);
  // Ids 2, 8 and 5 have the ranks 4, 3 and 1 and are listed as 5, 8, 2. Ids that share rank 4 are
  // ordered by number.
  const int iRankA = PbrPaperIdRank(wIdA);
  const int iRankB = PbrPaperIdRank(wIdB);
  if (iRankA != iRankB) return iRankA < iRankB ? -1 : 1;
  if (wIdA == wIdB) return 0;
  return wIdA < wIdB ? -1 : 1;
}

int PbrCompareBins(const void* kpvA, const void* kpvB) {
  const WORD wA = ReadWord(static_cast<const BYTE*>(kpvA), kcbBinRecord, kofsBinRecId);
  const WORD wB = ReadWord(static_cast<const BYTE*>(kpvB), kcbBinRecord, kofsBinRecId);
  // Equality is tested first so that two form-source bins compare as equal; otherwise each would
  // claim to precede the other. Bins 7, 257, 15 and 1 end up as 15, 1, 7, 257.
  if (wA == wB) return 0;
  if (wA == kwPbrFormSourceBin) return -1;
  if (wB == kwPbrFormSourceBin) return 1;
  return wA < wB ? -1 : 1;
}

int PbrCompareResolutions(const void* kpvA, const void* kpvB) {
  const BYTE* kpbA = static_cast<const BYTE*>(kpvA);
  const BYTE* kpbB = static_cast<const BYTE*>(kpvB);
  // Kind is the leading key, which puts the default resolution (0) first, the ordinary ones (1)
  // next and 200 x 200 (2) last. Within a kind the values rise by x and then by y, compared as
  // signed numbers.
  for (DWORD dwOffset : {kofsResolutionRecKind, kofsResolutionRecX, kofsResolutionRecY}) {
    const LONG lA = static_cast<LONG>(ReadDword(kpbA, kcbResolutionRecord, dwOffset));
    const LONG lB = static_cast<LONG>(ReadDword(kpbB, kcbResolutionRecord, dwOffset));
    if (lA != lB) return lA < lB ? -1 : 1;
  }
  return 0;
}

}  // namespace

// Builds the paper record in one pass over the supported sizes, in a buffer allocated for the
// largest possible result. Each size gives up to two entries, one user-defined entry may follow,
// and the buffer is then trimmed, sorted and stored. Where no record can be built, the media
// handler's page size data is cleared along with it.
void MSDeviceCapabilities::UpdatePaperSizes() {
  ICapabilitiesIntegrator& roCapabilities = m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  MediaHandler& roMedia = roCapabilities.GetMediaHandlerRef();
  if (!IsFeatureSupported(DM::FEAT_EFFECTIVE_COL)) {
    roMedia.ClearPageSizeData();
    ReleaseRecordOfGroup(GROUP_PAPERS);
    return;
  }

  std::vector<ValueId> vSizes;
  roCapabilities.GetSupportedValues(
      SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
      vSizes);
  if (vSizes.size() > kdwMaxPaperRecords) vSizes.resize(kdwMaxPaperRecords);
  // Without a forms database object the checksum is worked out here; with one, the value already
  // in the member is used.
  if (!m_apoFormsDatabase) m_MSFormsCRC = ComputeFormsDatabaseCrc();

  // Each size can take two places, one per name, and one more is kept for the user-defined entry:
  // 10 sizes give room for 21 entries. The upper limit can make this smaller, so each write below
  // checks the room first.
  const DWORD dwRoom = std::min<DWORD>(2 * static_cast<DWORD>(vSizes.size()) + 1, kdwMaxPaperRecords);
  auto apobbRecord = std::make_unique<ByteBuffer>(kcbPaperHeader + dwRoom * kcbPaperRecord, BYTE(0));
  BYTE* pbRecord = apobbRecord->getLpbyte();
  if (pbRecord == nullptr) {
    roMedia.ClearPageSizeData();
    ReleaseRecordOfGroup(GROUP_PAPERS);
    return;
  }
  if (m_MSFormsCRC == 0xFFFFFFFFu) ORDAN_CHECK_FAIL_(Assert, "(CRC32(-1) != m_MSFormsCRC)", true);
  // Both checksums go into the record header. A change in the forms or custom sizes therefore
  // changes the record's bytes even if the listed entries come out the same. The changed flag is
  // cleared because this build takes the current state into account.
  m_dwCustomPaperSizesCRC = ComputeCustomPaperSizesCrc();
  m_fFormsChanged = false;
  WriteDword(pbRecord, kcbPaperHeader, kofsPaperFormsCrc, m_MSFormsCRC);
  WriteDword(pbRecord, kcbPaperHeader, kofsPaperCustomCrc, m_dwCustomPaperSizesCRC);

  auto EntryAt = [&](DWORD dwIndex) { return pbRecord + kcbPaperHeader + dwIndex * kcbPaperRecord; };
  // Looks the name up in the forms database; 0 stands both for a missing database and for a name
  // without a form.
  auto FormsNumber = [&](const CXString& krcsName) -> WORD {
    if (!m_apoFormsDatabase) return 0;
    const CForms::_ODQ_FORM_INFO* kpForm = m_apoFormsDatabase->GetFormW(krcsName);
    return kpForm != nullptr ? kpForm->wIndex : 0;
  };

  DWORD dwCount = 0;
  bool fHasUserDefined = false;
  for (const ValueId& kroSize : vSizes) {
    if (dwCount >= dwRoom) break;
    if (kroSize.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES) continue;
    const PageSize oPage = roMedia.GetPageSize(kroSize);
    const DWORD dwType = static_cast<DWORD>(oPage.GetType());
    // Private and transient sizes are not published. The device-capabilities type is left out as
    // well, because the user-defined entry added after the loop is the one that carries it.
    if (dwType == DM::PAGE_SIZE_TYPE_PRIVATE || dwType == DM::PAGE_SIZE_TYPE_TRANSIENT ||
        dwType == DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES) {
      continue;
    }
    const LONG lWidth = PbrTenthsOfMillimetres(oPage.GetWidth());
    const LONG lLength = PbrTenthsOfMillimetres(oPage.GetLength());
    // Sizes wider than long are dropped after the assertion; a square one passes.
    if (lLength < lWidth) {
      // Only portrait sizes are listed.
      ORDAN_CHECK_FAIL_(Assert, "pRegFormPtr->Size.cx <= pRegFormPtr->Size.cy", true);
      continue;
    }
    const CXString& krcsFormName = oPage.GetMsFormName();
    const CXString csDisplay = oPage.GetDisplayString();
    // A custom size is listed by its form name when it has one, other sizes by their display text,
    // cut to leave room for the terminating zero. The forms number below is looked up with this
    // same name.
    const CXString csName = (dwType == DM::PAGE_SIZE_TYPE_MS_CUSTOM && !krcsFormName.IsEmpty())
                                ? krcsFormName
                                : csDisplay.Left(int(kcchPaperName) - 1);
    const WORD wId = static_cast<WORD>(oPage.GetMsId());
    // Remembered so that id 256 is not added a second time after the loop.
    if (wId == kwPbrUserDefinedPaper) fHasUserDefined = true;

    BYTE* pbEntry = EntryAt(dwCount);
    WriteWord(pbEntry, kcbPaperRecord, kofsPaperRecId, wId);
    WriteWord(pbEntry, kcbPaperRecord, kofsPaperRecFormsNumber, FormsNumber(csName));
    WriteDword(pbEntry, kcbPaperRecord, kofsPaperRecWidth, static_cast<DWORD>(lWidth));
    WriteDword(pbEntry, kcbPaperRecord, kofsPaperRecLength, static_cast<DWORD>(lLength));
    WriteDword(pbEntry, kcbPaperRecord, kofsPaperRecValue, static_cast<DWORD>(oPage.GetValueId().GetValueEnum()));
    WriteDword(pbEntry, kcbPaperRecord, kofsPaperRecUnits,
               static_cast<DWORD>(oPage.GetDisplayUnits().GetValueEnum()));
    WriteDword(pbEntry, kcbPaperRecord, kofsPaperRecType, dwType);
    PbrWriteName(pbEntry + kofsPaperRecName, kcchPaperName, csName);
    ++dwCount;

    // A standard size whose platform form is named otherwise is listed under
    // both names; with one place left it keeps its first entry only.
    if (dwType != DM::PAGE_SIZE_TYPE_MS_CUSTOM && !krcsFormName.IsEmpty() && krcsFormName.Compare(csDisplay) != 0 &&
        dwCount < dwRoom) {
      BYTE* pbSecond = EntryAt(dwCount);
      // The second entry takes over id, width, length, value and units from the first; type, forms
      // number and name are then replaced.
      std::copy(pbEntry, pbEntry + kcbPaperRecord, pbSecond);
      // Clears everything from the name to the end of the record, so a shorter form name leaves
      // nothing of the display name behind. This relies on the name being the last field.
      std::fill(pbSecond + kofsPaperRecName, pbSecond + kcbPaperRecord, BYTE(0));
      WriteDword(pbSecond, kcbPaperRecord, kofsPaperRecType, DM::PAGE_SIZE_TYPE_MS_STANDARD);
      // Here the platform id itself serves as the forms number, without a lookup in the forms
      // database.
      WriteWord(pbSecond, kcbPaperRecord, kofsPaperRecFormsNumber, wId);
      PbrWriteName(pbSecond + kofsPaperRecName, kcchPaperName, krcsFormName);
      ++dwCount;
    }
  }

  const bool kfEnglish = m_oOperatingSystem.UseEnglishPaperSizes();
  // Adds the user-defined entry unless the model already brought id 256 or the room is used up. It
  // borrows value, units and dimensions from Letter or A4 and differs from those in its id, type
  // and name.
  if (!fHasUserDefined && dwCount < dwRoom) {
    const PageSize oPage =
        roMedia.GetPageSize(ValueId(kfEnglish ? DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER : DM::VAL_MEDIA_SIZE_OPTION_ISO_A4));
    BYTE* pbEntry = EntryAt(dwCount);
    WriteWord(pbEntry, kcbPaperRecord, kofsPaperRecId, kwPbrUserDefinedPaper);
    WriteWord(pbEntry, kcbPaperRecord, kofsPaperRecFormsNumber, kwPbrUserDefinedPaper);
    WriteDword(pbEntry, kcbPaperRecord, kofsPaperRecWidth, static_cast<DWORD>(PbrTenthsOfMillimetres(oPage.GetWidth())));
    WriteDword(pbEntry, kcbPaperRecord, kofsPaperRecLength,
               static_cast<DWORD>(PbrTenthsOfMillimetres(oPage.GetLength())));
    WriteDword(pbEntry, kcbPaperRecord, kofsPaperRecValue, static_cast<DWORD>(oPage.GetValueId().GetValueEnum()));
    WriteDword(pbEntry, kcbPaperRecord, kofsPaperRecUnits,
               static_cast<DWORD>(oPage.GetDisplayUnits().GetValueEnum()));
    WriteDword(pbEntry, kcbPaperRecord, kofsPaperRecType, DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES);
    PbrWriteName(pbEntry + kofsPaperRecName, kcchPaperName, TextResourceLoader::LoadStringW(kullPbrCustomPaperText));
    ++dwCount;
  }

  WriteDword(pbRecord, kcbPaperHeader, kofsPaperCount, dwCount);
  // The size follows the entries really written. Resizing may move the memory, so the sort below
  // fetches the address again and pbRecord is not used from here on.
  apobbRecord->resize(kcbPaperHeader + dwCount * kcbPaperRecord);
  // Has to be set before the sort, as PbrComparePapers has no other way to learn the preferred
  // units.
  g_dwPbrPreferredUnits = kfEnglish ? DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES : DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS;
  if (dwCount > 1) std::qsort(apobbRecord->getLpbyte() + kcbPaperHeader, dwCount, kcbPaperRecord, PbrComparePapers);
  StoreComputedRecord(GROUP_PAPERS, std::move(apobbRecord));
}

// The steps build on each other: all trays are collected, the tray mapping is laid over them,
// trays that still need a number are added, and the names are made unique once no more entries can
// arrive. Only then is the record written and sorted.
void MSDeviceCapabilities::UpdateInputBins() {
  std::vector<_tag_InputBinRec> vBins;
  CollectInputBins(vBins, true);

  MediaHandler& roMedia = m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().GetMediaHandlerRef();
  if (roMedia.IsTrayMappingEnabled()) {
    bool fDocumentModel = false;
    if (m_poFeatureServices != nullptr) {
      auto* poManager = dynamic_cast<DataModelManager*>(m_poSourceDataIntegratorInterfaces);
      fDocumentModel = poManager != nullptr && poManager->GetDataModelMode() == DM::DM_MODE_DOCUMENT;
    }
    // The mapping is applied when there are no feature services at all, or when the integrator is
    // a data model manager in document mode. In other modes the bins stay as collected.
    if (m_poFeatureServices == nullptr || fDocumentModel) {
      std::vector<_tag_InputBinRec> vMapped;
      roMedia.GetMappedTrays(vMapped);
      for (const _tag_InputBinRec& kroMapped : vMapped) {
        // Entries are matched by bin number. If bin 1 is already listed, it keeps its place and
        // takes the mapped tray value and name; a bin number not yet listed is appended.
        auto itBin = std::find_if(vBins.begin(), vBins.end(), [&](const _tag_InputBinRec& kro) {
          return kro.wBinId == kroMapped.wBinId;
        });
        if (itBin == vBins.end()) {
          vBins.push_back(kroMapped);
          // The append may have moved the vector's storage, so the iterator is taken afresh.
          itBin = vBins.end() - 1;
        }
        itBin->eTrayValue = kroMapped.eTrayValue;
        std::fill(std::begin(itBin->szBinName), std::end(itBin->szBinName), WCHAR(0));
        for (size_t i = 0; i + 1 < kcchBinName && kroMapped.szBinName[i] != 0; ++i) {
          itBin->szBinName[i] = kroMapped.szBinName[i];
        }
      }
      // The second pass runs after the mapping and adds only trays for which it has to make a new
      // number; the trays that already have one are merely registered again.
      CollectInputBins(vBins, false);
    }
  }

  MakeInputBinNamesUnique(vBins);

  if (vBins.empty()) {
    ReleaseRecordOfGroup(GROUP_INPUT_BINS);
    return;
  }
  const DWORD dwCount = static_cast<DWORD>(vBins.size());
  const DWORD cbRecord = kcbListHeader + dwCount * kcbBinRecord;
  auto apobbRecord = std::make_unique<ByteBuffer>(cbRecord, BYTE(0));
  BYTE* pbRecord = apobbRecord->getLpbyte();
  WriteDword(pbRecord, cbRecord, kofsListCount, dwCount);
  for (DWORD i = 0; i < dwCount; ++i) {
    BYTE* pbEntry = pbRecord + kcbListHeader + i * kcbBinRecord;
    WriteWord(pbEntry, kcbBinRecord, kofsBinRecId, vBins[i].wBinId);
    WriteDword(pbEntry, kcbBinRecord, kofsBinRecTray, static_cast<DWORD>(vBins[i].eTrayValue));
    // Stops one short of the field size, so the name is measured within the field even if no zero
    // is found earlier.
    DWORD cchName = 0;
    while (cchName + 1 < kcchBinName && vBins[i].szBinName[cchName] != 0) ++cchName;
    WriteNameField(pbEntry + kofsBinRecName, kcchBinName, vBins[i].szBinName, cchName);
  }
  // MakeInputBinNamesUnique left the bins in plain numeric order; this sort moves bin 15 to the
  // front.
  std::qsort(pbRecord + kcbListHeader, dwCount, kcbBinRecord, PbrCompareBins);
  StoreComputedRecord(GROUP_INPUT_BINS, std::move(apobbRecord));
}

// Appends bins to rvBins and registers number and name of each tray it handles with the media
// handler. With fAddAllTrays every such tray is appended, without it only those given a newly made
// number. Existing entries of rvBins are kept, so the function can be called twice on the same
// list.
void MSDeviceCapabilities::CollectInputBins(std::vector<_tag_InputBinRec>& rvBins, bool fAddAllTrays) {
  ICapabilitiesIntegrator& roCapabilities = m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  MediaHandler& roMedia = roCapabilities.GetMediaHandlerRef();

  std::vector<ValueId> vTrays;
  std::map<DM::tagValueEnum, DM::tagValueEnum> mapFuserPositions;
  // The PCL paper sources are used only if none of these bits is set in m_uiPDL and the collection
  // is supported; otherwise the trays come from the media collection. Fuser positions are read on
  // the second path only, so no tray is left out for its position on the first.
  if ((m_uiPDL & 0x80600) == 0 &&
      roCapabilities.IsSupported(SettingIdentifier(DM::FEAT_PCL_PAPER_SOURCE_COL), true, true)) {
    roCapabilities.GetSupportedValues(
        SettingIdentifier(DM::FEAT_PCL_PAPER_SOURCE_COL, DM::FEAT_PAPER_SOURCE_NUMBER), vTrays);
  } else if (roCapabilities.IsSupported(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), true,
                                        true)) {
    roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY), vTrays);
    auto* poCurrent = dynamic_cast<DataModelFeatureServices*>(m_poFeatureServices);
    if (poCurrent != nullptr) {
      const ListOfValuesRef oTrays = poCurrent->GetListOfValues(SettingIdentifier(DM::FEAT_INPUT_TRAYS_COL));
      for (unsigned int i = 0, n = oTrays.GetNumItems(); i < n; ++i) {
        const ListOfFeaturesRef oItem = oTrays.GetListOfFeatures(i);
        ValueId oTray;
        // Starts as unspecified, so a tray that reports no position is not mistaken for a
        // post-fuser one.
        ValueId oFuser(DM::VAL_UNSPECIFIED);
        oItem.GetOptionFeature(FeatureId(DM::FEAT_TRAY_NAME))
            .GetValue(oTray, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
        oItem.GetOptionFeature(FeatureId(DM::FEAT_TRAY_FUSER_POSITION))
            .GetValue(oFuser, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
        // If a tray name occurs more than once, emplace keeps the position read first.
        mapFuserPositions.emplace(oTray.GetValueEnum(), oFuser.GetValueEnum());
      }
    }
  }

  auto Append = [&](WORD wBin, DM::tagValueEnum eTray, const CXString& krcsName) {
    _tag_InputBinRec oBin{};
    oBin.wBinId = wBin;
    oBin.eTrayValue = eTray;
    PbrSetBinName(oBin, krcsName);
    rvBins.push_back(oBin);
  };

  const bool kfHasAutomatic = std::any_of(vTrays.begin(), vTrays.end(), [](const ValueId& kro) {
    return kro.GetValueEnum() == DM::VAL_MEDIA_AUTOMATIC;
  });
  // On the second pass the list already holds the automatic entry.
  const bool kfHasFormSourceBin = std::any_of(rvBins.begin(), rvBins.end(), [](const _tag_InputBinRec& kro) {
    return kro.wBinId == kwPbrFormSourceBin;
  });
  // Ensures an automatic choice. If the model's trays include the automatic one, it gets its entry
  // from the loop below instead.
  if (!kfHasAutomatic && !kfHasFormSourceBin) {
    Append(kwPbrFormSourceBin, DM::VAL_MEDIA_AUTOMATIC,
           TextResourceLoader::LoadStringW(kullPbrAutomaticBinText));
  }

  unsigned int uiNextMadeBin = kuiPbrFirstMadeBin;
  // The trays are walked from last to first, which decides who gets which made number: if A and B,
  // in this order, both need one, B takes 257 and A 258.
  for (auto it = vTrays.rbegin(); it != vTrays.rend(); ++it) {
    const DM::tagValueEnum eTray = it->GetValueEnum();
    const auto itFuser = mapFuserPositions.find(eTray);
    // Trays behind the fuser are neither listed nor registered with the media handler.
    if (itFuser != mapFuserPositions.end() && itFuser->second == DM::VAL_TRAY_FUSER_POSITION_POST_FUSER) continue;

    bool fMade = false;
    // The number comes from the first source that has one: the media handler, the fixed platform
    // table, the tray's own value if it stands for a media type, and last a newly made number.
    unsigned int uiBin = roMedia.GetMsTrayId(*it, true);
    if (uiBin == 0) {
      uiBin = PbrBinOfTray(eTray);
      if (uiBin == 0) {
        if (roMedia.IsTrayMediaType(*it)) {
          uiBin = static_cast<unsigned int>(eTray);
        } else {
          while (roMedia.GetTrayEnum(uiNextMadeBin) != DM::VAL_UNSPECIFIED) ++uiNextMadeBin;
          uiBin = uiNextMadeBin;
          fMade = true;
        }
      }
    }
    const CXString csName = roMedia.GetTrayName(*it, true).Left(int(kcchBinName) - 1);
    // Registration has to happen before the next tray is handled. The counter does not move on by
    // itself; the search above goes past a number only when the media handler reports a tray for
    // it.
    roMedia.SetMsTrayId(*it, uiBin, csName);
    if (fAddAllTrays || fMade) Append(static_cast<WORD>(uiBin), eTray, csName);
  }
}

// The first bin in numeric order keeps a shared name and the others get a numbered suffix. With
// three bins called "Tray 1" the names become "Tray 1", "Tray~1" and "Tray~2", because the suffix
// replaces the end of the name and does not lengthen it.
void MSDeviceCapabilities::MakeInputBinNamesUnique(std::vector<_tag_InputBinRec>& rvBins) {
  std::sort(rvBins.begin(), rvBins.end(),
            [](const _tag_InputBinRec& kroA, const _tag_InputBinRec& kroB) { return kroA.wBinId < kroB.wBinId; });
  // Names compare code unit by code unit, with case, as CXString::Compare does.
  std::map<CXString, int, bool (*)(const CXString&, const CXString&)> mapCounters(
      [](const CXString& kroA, const CXString& kroB) { return kroA.Compare(kroB) < 0; });
  // All existing names are recorded before any is changed, so a made name can't collide with one
  // that belongs to a later bin. If some bin is already called "Tray~1", the first duplicate of
  // "Tray 1" goes straight to "Tray~2".
  std::vector<size_t> vDuplicates;
  for (size_t i = 0; i < rvBins.size(); ++i) {
    const CXString csName(rvBins[i].szBinName);
    if (!mapCounters.emplace(csName, 0).second) vDuplicates.push_back(i);
  }
  for (size_t i : vDuplicates) {
    const CXString csName(rvBins[i].szBinName);
    // The counter belongs to the original name and carries on from one duplicate to the next. The
    // reference stays valid during the later emplace, since inserting into a std::map doesn't move
    // its elements.
    int& riCounter = mapCounters[csName];
    CXString csCandidate;
    do {
      ++riCounter;
      CXString csSuffix;
      csSuffix.Format(u"~%d", riCounter);
      // A name shorter than its suffix leaves the suffix alone.
      csCandidate = csName.Left(std::max(0, csName.GetLength() - csSuffix.GetLength())) + csSuffix;
    } while (mapCounters.count(csCandidate) != 0);
    PbrSetBinName(rvBins[i], csCandidate);
    // Enters the new name, as it reads back from the field, so that later duplicates avoid it too.
    mapCounters.emplace(CXString(rvBins[i].szBinName), 0);
  }
}

void MSDeviceCapabilities::UpdateResolutionCapabilities() {
  ICapabilitiesIntegrator& roCapabilities = m_poSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator();
  // Stands in as the default when the printer resolution is not supported.
  Resolution oDefault(600, 600, kiPbrDpiUnits);

  std::vector<ValueId> vPlatformValues;
  roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MS_RESOLUTION), vPlatformValues);
  std::vector<Resolution> vResolutions;
  if (IsFeatureSupported(DM::FEAT_PRINTER_RESOLUTION)) {
    roCapabilities.GetResolutions(SettingIdentifier(DM::FEAT_PRINTER_RESOLUTION), vResolutions, false);
    m_poSourceDataIntegratorInterfaces->GetDefaultSettings()
        .GetResolutionFeature(FeatureId(DM::FEAT_PRINTER_RESOLUTION))
        .GetValue(oDefault, DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK);
  }

  const DWORD dwCount = static_cast<DWORD>(vResolutions.size());
  const DWORD cbRecord = kcbResolutionHeader + dwCount * kcbResolutionRecord;
  auto apobbRecord = std::make_unique<ByteBuffer>(cbRecord, BYTE(0));
  BYTE* pbRecord = apobbRecord->getLpbyte();

  auto IsDefault = [&](const Resolution& kro) {
    return kro.GetCrossFeedValue() == oDefault.GetFeedValue() && kro.GetFeedValue() == oDefault.GetCrossFeedValue();
  };
  // Both facts are needed before the loop starts, because the choice of a substitute default
  // depends on the whole list and not just on the entries seen so far.
  const bool kfHas600 = std::any_of(vResolutions.begin(), vResolutions.end(), [](const Resolution& kro) {
    return kro.GetCrossFeedValue() == 600 && kro.GetFeedValue() == 600;
  });
  // Uses the same comparison that gives an entry kind 0 in the loop. The two have to stay alike,
  // or the list could end up with no default or with an extra one.
  const bool kfHasDefault = std::any_of(vResolutions.begin(), vResolutions.end(), IsDefault);
  const CXString csDpiPattern = TextResourceLoader::LoadStringW(kullPbrDpiPatternText);
  const CXString csOtherPattern = TextResourceLoader::LoadStringW(kullPbrOtherResolutionPatternText);

  bool fFallbackChosen = false;
  for (DWORD i = 0; i < dwCount; ++i) {
    const Resolution& kro = vResolutions[i];
    const int x = kro.GetCrossFeedValue();
    const int y = kro.GetFeedValue();
    DWORD dwKind = 1;
    if (x == 200 && y == 200) {
      // Kind 2 is provisional: if 200 x 200 is also the default, the next test turns it into 0.
      // The flag in the header stays set either way and says that the resolution is present.
      dwKind = 2;
      WriteDword(pbRecord, cbRecord, kofsResolution200Flag, 1);
    }
    if (x == oDefault.GetFeedValue() && y == oDefault.GetCrossFeedValue()) dwKind = 0;
    // Marks resolutions that the platform's own resolution setting can express; its values are
    // converted to DPI pairs and both axes have to match.
    const bool kfPlatform = std::any_of(vPlatformValues.begin(), vPlatformValues.end(), [&](const ValueId& kroValue) {
      const SIZE oDpi = OrdanUtilities::ConvertResolutionToDPI(static_cast<int>(kroValue.GetValueEnum()));
      return oDpi.cx == x && oDpi.cy == y;
    });
    // Runs only when the default is not in the list. 600 x 600 then takes its place if available,
    // otherwise the first resolution does. The flag limits this to one entry: for 300 x 300 and
    // 1200 x 1200, only 300 x 300 becomes kind 0.
    if (!kfHasDefault && !fFallbackChosen) {
      if (!kfHas600) {
        dwKind = 0;
        fFallbackChosen = true;
        X_ASSERT(0, u"UpdateResolutionCapabilities(). Failed to get a default resolution. Defaulting "
                                u"to available resolution as the default one.");
      } else if (x == 600 && y == 600) {
        dwKind = 0;
        fFallbackChosen = true;
      }
    }
    CXString csName;
    csName.Format(kro.GetUnits() == kiPbrDpiUnits ? static_cast<LPCWSTR>(csDpiPattern)
                                                  : static_cast<LPCWSTR>(csOtherPattern),
                  x, y);
    BYTE* pbEntry = pbRecord + kcbResolutionHeader + i * kcbResolutionRecord;
    WriteDword(pbEntry, kcbResolutionRecord, kofsResolutionRecKind, dwKind);
    WriteDword(pbEntry, kcbResolutionRecord, kofsResolutionRecX, static_cast<DWORD>(x));
    WriteDword(pbEntry, kcbResolutionRecord, kofsResolutionRecY, static_cast<DWORD>(y));
    PbrWriteName(pbEntry + kofsResolutionRecName, kcchResolutionName, csName);
    // The flag is a single byte, written directly and not through the word helpers.
    pbEntry[kofsResolutionRecFlag] = kfPlatform ? 1 : 0;
  }
  WriteDword(pbRecord, cbRecord, kofsListCount, dwCount);
  // Brings the default to the front, since its kind is the lowest.
  if (dwCount > 1) std::qsort(pbRecord + kcbResolutionHeader, dwCount, kcbResolutionRecord, PbrCompareResolutions);

  // The state before the store is copied here because StoreComputedRecord works on the same
  // members, and the test below needs both sides.
  const DWORD dwChangedBefore = m_dwChangedGroups;
  const DWORD dwCrcBefore = *GetRecordSlot(GROUP_RESOLUTIONS).pdwCurrentCrc;
  StoreComputedRecord(GROUP_RESOLUTIONS, std::move(apobbRecord));
  // The group bit alone doesn't prove a change now, as it may still be set from an earlier one.
  // The resolution mapping is therefore cleared only if the bit is new or the checksum differs
  // from the one before; an identical rebuild with the bit already set keeps the mapping.
  if ((m_dwChangedGroups & GROUP_RESOLUTIONS) != 0 &&
      ((dwChangedBefore & GROUP_RESOLUTIONS) == 0 || dwCrcBefore != *GetRecordSlot(GROUP_RESOLUTIONS).pdwCurrentCrc)) {
    roCapabilities.GetMediaHandlerRef().ClearResolutionMapping();
  }
}
