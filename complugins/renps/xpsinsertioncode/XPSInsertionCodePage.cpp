// The page look-ups of the insertion code: tray, media type and colour of the
// page, the page size to request and its name, the 180-degree rotation and
// the copies the printer is asked for.
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesIndexedListIterator.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesValueId.h"
#include "PersistentAttributes.h"
#include "AttributeBytesReader.h"
#include "ChosenTrayMedia.h"
#include "DataModelVocabulary.h"
#include "Devmode.h"
#include "FeatureId.h"
#include "FormsInfoRec.h"
#include "LayoutFeatureManager.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "MsDevmodeValueMapper.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "PageSizeTableRows.h"
#include "PdlInsertion.h"
#include "ValueId.h"
#include "WorkflowBase.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace xpsinsertionpage {

// The PostScript name of a size of the named page-size table, read from the
// table itself; null for a value it does not name (the custom size, a saved
// or a run-time size). A dictionary of every size names these alike, and
// making it cost more than the rest of a job's set-up.
const char16_t* NamedSizeAdobeName(LONG lValue) {
  // The custom size is turned away before the search, so it gets no name here even if the table
  // has a row for it.
  if (lValue == DataModelIds::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM) return nullptr;
  // Rows and count come from two separate calls and must describe the same table, as the count is
  // the only bound on the index.
  const PageSizeTableRow* kpRows = GetPageSizeTableRows();
  for (size_t i = 0, cRows = GetPageSizeTableRowCount(); i < cRows; ++i)
    if (kpRows[i].nValue == lValue) return kpRows[i].pszAdobeName;
  // Null tells GetCurrentPageSizeInfo to ask the dictionary instead.
  return nullptr;
}

// Copies the entries of an indexed list, in iteration order, into the raw form from which a list
// value is built. The result doesn't follow later changes to the source, so a nested list has to
// be complete before it is converted.
AttributeBytesRawList ToRawList(const AttributeBytesIndexedList& kroList) {
  AttributeBytesRawList oRaw;
  for (AttributeBytesIndexedListIterator it = kroList.GetIndexedListIterator(); kroList.IsValidIndexedListIterator(it);
       kroList.IncrementIndexedListIterator(it))
    oRaw.AddAttributeBytes(kroList.GetAttributeBytesRefFromIndexedListIterator(it));
  return oRaw;
}

// The largest attribute state that the job's DEVMODE takes back.
constexpr DWORD kcbMaxWrittenBackState = 5400;

// Tenths of a millimetre are the unit of dmPaperWidth and dmPaperLength, so sizes from attributes,
// dictionary and DEVMODE can share one PaperRecord. A width of 210 mm becomes 2100.
LONG Tenths(const Dimension& kro) { return kro.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999); }

}  // namespace xpsinsertionpage

using namespace xpsinsertionpage;

// Settles the page's tray, media type and colour in the members. It reads them from the job, lets
// ApplyChosenTray correct them, applies the envelope rule for later pages, writes a changed type
// or tray back to the job, and last copies the result to the device data. The order matters,
// because each step works on what the one before left in the members.
void XPSInsertionCode::GetTrayAndMediaTypeFromTraySelection(HANDLE hPrinter, XOemPdevPs* pPdev,
                                                            AttributeBytesReader& roJob,
                                                            MsDevmodeValueMapper* pDevmode) {
  m_fMediaFromTrayTable = false;
  bool fTypeChanged = false;
  AttributeBytesIndexedList oEffective, oEffectiveMedia, oMedia;
  // The media type comes from the media collection nested in the effective collection. If either
  // is missing, the member keeps the value it had before the call.
  if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), oEffective) &&
      oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oEffectiveMedia)) {
    CXString csNewId;
    m_eMediaType = static_cast<DataModelIds::tagValueEnum>(oEffectiveMedia.GetOptionValueOrNewId(
        AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), csNewId));
  }
  const bool fMedia = roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia);
  if (fMedia)
    m_eMediaColor = static_cast<DataModelIds::tagValueEnum>(
        oMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COLOR)));
  // A fax takes its tray from the job's media collection, and becomes unspecified without one. Any
  // other job takes it from the DEVMODE's bin, and keeps the earlier member value when there is no
  // mapper.
  if (m_eJobType == DataModelIds::VAL_JOB_TYPE_FAX) {
    m_eInputTray = static_cast<DataModelIds::tagValueEnum>(
        fMedia ? oMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY))
               : DataModelIds::VAL_UNSPECIFIED);
  } else if (pDevmode != nullptr) {
    m_eInputTray = chosentray::TrayOfBin(*pDevmode, pDevmode->GetXDevmode().GetPPublicDevmode());
  }
  // The tray as read, kept so that a correction can be detected below. It has to be taken after
  // the reads above and before ApplyChosenTray's answer is stored.
  const DataModelIds::tagValueEnum eInputTrayRead = m_eInputTray;
  if (m_poApplicationFeatureServices == nullptr) {
    X_ASSERT(m_poApplicationFeatureServices);
  } else {
    chosentray::TrayMedia oChosen{m_eInputTray, m_eMediaType, m_eMediaColor, false};
    chosentray::ApplyChosenTray(*m_poApplicationFeatureServices, m_poWorkflowObject, hPrinter, oChosen);
    m_fMediaFromTrayTable = oChosen.fFromTrayTable;
    // Compared before the member is overwritten two lines down; afterwards the two would be equal.
    // A corrected colour sets no flag, so by itself it causes no write-back.
    fTypeChanged = oChosen.fFromTrayTable && oChosen.eMediaType != m_eMediaType;
    m_eInputTray = oChosen.eTray;
    m_eMediaType = oChosen.eMediaType;
    m_eMediaColor = oChosen.eMediaColor;
    // From the second page on, an envelope type isn't taken at face value: the previous page's
    // type replaces it as long as the paper is unchanged. The first page has no predecessor and
    // keeps what was read.
    if (pPdev != nullptr && pPdev->m_dwCurrentPage >= 2 && m_eMediaType == DataModelIds::VAL_MEDIA_TYPE_ENVELOPE) {
      m_eMediaType = pPdev->m_ePreviousPageMediaType;
      bool fSame = true;
      if (pDevmode != nullptr) {
        const DEVMODEW* pPublic = pDevmode->GetXDevmode().GetPPublicDevmode();
        // One of the two extent bits is enough to count the paper as custom.
        const bool fCustom = pPublic != nullptr && (pPublic->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != 0;
        // A switch between custom and standard paper already means different paper. Otherwise
        // custom sizes are compared by length and width, standard ones by paper-size number.
        // Without a mapper the paper counts as unchanged.
        fSame = fCustom == pPdev->m_fCustomPaperSize;
        if (fSame && fCustom)
          fSame = pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_LENGTH) == pPdev->m_lPaperLength &&
                  pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH) == pPdev->m_lPaperWidth;
        else if (fSame)
          fSame = pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE) == pPdev->m_lPaperSize;
      }
      if (!fSame) {
        // On different paper the previous type doesn't apply either. The cached device value is
        // used only if it is a fixed, definite type; a dynamic number, "use ready" or unspecified
        // leaves the type unspecified.
        m_eMediaType = DataModelIds::VAL_UNSPECIFIED;
        const LONG lCached = chosentray::CachedDeviceValue(m_poWorkflowObject, hPrinter, 8, DataModelIds::FEAT_MEDIA_TYPE);
        if (lCached < DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE &&
            lCached != DataModelIds::VAL_MEDIA_TYPE_USE_READY && lCached != DataModelIds::VAL_UNSPECIFIED)
          m_eMediaType = static_cast<DataModelIds::tagValueEnum>(lCached);
        fTypeChanged = true;
      }
    }
  }
  // The corrections go back into the job, so that later pages and the job
  // ticket see the media the page was given.
  const bool fTrayChanged = m_eInputTray != eInputTrayRead;
  if (fTypeChanged || fTrayChanged) {
    // A reference to the job's own list, so what is set here changes the job at once.
    AttributeBytesIndexedList& roSettings = roJob.GetAttributeBytesIndexedListRef();
    if (fTypeChanged) {
      // Works from the inside out: type into the media collection, that into the effective
      // collection, that into the job. ToRawList copies, so wrapping an outer list first would
      // store the old inner one.
      oEffectiveMedia.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE),
                                        AttributeBytesOptionValue(AttributeBytesValueId(m_eMediaType)));
      oEffective.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
                                   AttributeBytesListValue(1, ToRawList(oEffectiveMedia)));
      roSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL),
                                   AttributeBytesListValue(1, ToRawList(oEffective)));
    }
    if (fTrayChanged) {
      // The tray goes into the job's plain media collection, not the effective one that holds the
      // type. If the job had no such collection, it now gets one with just the tray.
      oMedia.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY),
                               AttributeBytesOptionValue(AttributeBytesValueId(m_eInputTray)));
      roSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
                                   AttributeBytesListValue(1, ToRawList(oMedia)));
      if (pDevmode != nullptr && m_poApplicationFeatureServices != nullptr) {
        // The public DEVMODE names its tray by the platform's number, so the feature value is
        // translated before it is stored and both parts of the DEVMODE name the same tray.
        if (DEVMODEW* pPublic = pDevmode->GetXDevmode().GetPPublicDevmode())
          pPublic->dmDefaultSource =
              static_cast<SHORT>(m_poApplicationFeatureServices->GetMsTrayId(ValueId(m_eInputTray), false));
      }
    }
    // When the mapper's DEVMODE is a different object from the job, the changed list has to be
    // stored there as well. The other branch covers a job that is itself the DEVMODE, or a call
    // without a mapper. In both, a figure of 5400 is still written and 5401 is not.
    if (pDevmode != nullptr && &pDevmode->GetXDevmode() != &roJob) {
      ByteBuffer oState;
      roSettings.GetAttributeBytesIndexedListState(oState);
      if (oState.getDword() <= kcbMaxWrittenBackState)
        pDevmode->GetXDevmode().SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                                            roSettings);
    } else if (XDevmode* pXDevmode = dynamic_cast<XDevmode*>(&roJob)) {
      ByteBuffer oState;
      roSettings.GetAttributeBytesIndexedListState(oState);
      if (oState.getDword() <= kcbMaxWrittenBackState) {
        // The list being stored is the object's own, so a separate copy is passed in and the
        // source can't change while it is being set.
        const AttributeBytesIndexedList oCopy(roSettings);
        pXDevmode->SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oCopy);
      }
    }
  }
  // Done last so that the device data receives the values after every correction.
  if (pPdev != nullptr) {
    pPdev->m_eCurrentMediaType = m_eMediaType;
    pPdev->m_eCurrentInputTray = m_eInputTray;
  }
}

// Collects two sizes for the page: the output size from the effective media collection and the
// page size from the DEVMODE. Both are looked up in the paper database and then named. The outputs
// are reset first, so a caller can't see values of an earlier page.
void XPSInsertionCode::GetCurrentPageSizeInfo(HANDLE hPrinter, AttributeBytesReader& roJob, bool& rfHonorOutputSize,
                                              PaperRecord& roOutputRecord, PaperRecord& roPageRecord,
                                              bool& rfOutputUnlisted, bool& rfPageUnlisted, CXString& rcsOutputName,
                                              CXString& rcsPageName, CXString& rcsNote) {
  rcsOutputName = u"Unknown";
  rcsPageName = u"Unknown";
  rcsNote.Empty();
  rfOutputUnlisted = true;
  rfPageUnlisted = true;
  AttributeBytesIndexedList oEffective, oMedia;
  LONG lOutputValue = DataModelIds::VAL_UNSPECIFIED;
  Dimension oWidth, oLength;
  bool fSize = false;
  if (roJob.GetCollectionFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_EFFECTIVE_COL), oEffective) &&
      oEffective.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia)) {
    CXString csNewId;
    lOutputValue = oMedia.GetOptionValueOrNewId(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE_OPTION), csNewId);
    oMedia.GetPaperSizeValues(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_SIZE), oWidth, oLength, &fSize);
  }
  // Needs fSize from the read above: the setting alone doesn't count when the job carries no
  // usable output size.
  rfHonorOutputSize = roJob.GetOptionValueFromAttributeBytes(
                          AttributeBytesFeatureId(DataModelIds::FEAT_HONOR_OUTPUT_SIZE)) ==
                          DataModelIds::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE &&
                      fSize;
  // Starts from the size stored in the job. MatchPaperRecords replaces the whole record if the
  // database lists the output value, otherwise these extents remain.
  roOutputRecord = PaperRecord();
  if (fSize) {
    roOutputRecord.lWidth = Tenths(oWidth);
    roOutputRecord.lLength = Tenths(oLength);
  }
  roPageRecord = PaperRecord();
  // If the job isn't an XDevmode the cast gives null, and the page record keeps its default
  // values.
  XDevmode* pXDevmode = dynamic_cast<XDevmode*>(&roJob);
  const DEVMODEW* pPublic = pXDevmode != nullptr ? pXDevmode->GetPPublicDevmode() : nullptr;
  if (pPublic != nullptr) {
    roPageRecord.lWidth = pPublic->dmPaperWidth;
    roPageRecord.lLength = pPublic->dmPaperLength;
  }
  // The paper database: read by the job's first build. A printer whose caches
  // are not made yet keeps that answer for the job: its pages are sized alike.
  std::vector<_tag_FormsInfoRec> vRead;
  const std::vector<_tag_FormsInfoRec>* pvRecords = &vRead;
  HRESULT hr = E_FAIL;
  // May be null, in which case the database is read again on each call into the local vector.
  PsInsertionJobReads* pReads = JobReads(hPrinter);
  if (pReads != nullptr && pReads->fPaperDatabase) {
    pvRecords = &pReads->vPaperDatabase;
    hr = pReads->hrPaperDatabase;
  } else {
    MSDeviceCapabilities oCapabilities;
    hr = oCapabilities.GetPaperDatabaseCachedDeviceCapabilitiesVector(hPrinter, vRead);
    if (pReads != nullptr) {
      // Marks the read as done whatever its result, and the result code is kept beside it, so a
      // failed read is also not repeated.
      pReads->fPaperDatabase = true;
      pReads->hrPaperDatabase = hr;
      pReads->vPaperDatabase = std::move(vRead);
      // Has to be redirected after the move, because the local vector no longer holds the records.
      pvRecords = &pReads->vPaperDatabase;
    }
  }
  const std::vector<_tag_FormsInfoRec>& vRecords = *pvRecords;
  // Only E_FAIL, the answer for missing caches, counts both sizes as listed. Any other failure
  // code skips both branches and leaves them unlisted, as set at the top.
  if (hr == E_FAIL) {
    X_DEBUG_MSG(DebugMessageCategories::psrdll,
                u"XPSInsertionCode::IsCurrentPageSizeSupported(): MsDeviceCapabilities caches not available.  This is "
                u"probbly OK if it happends once on first use after install and once for WMIPRVSE. Assuming paper size "
                u"is not custom.");
    rfOutputUnlisted = false;
    rfPageUnlisted = false;
  } else if (SUCCEEDED(hr)) {
    X_ASSERT_AS(vRecords.size() > 0, "vFormsInfoRec.size() > 0",
                u"GetPaperDatabaseCachedDeviceCapabilitiesVector(): Error: Cache was found, but "
                u"contained no data for ODQ_DC_PAPER_DATABASE.");
    MatchPaperRecords(vRecords, lOutputValue, pPublic, roOutputRecord, rfOutputUnlisted, roPageRecord, rfPageUnlisted);
  }
  // A DEVMODE that names a standard paper without its extents, and no
  // paper database entry for it, still gives the page its size.
  if (pPublic != nullptr && (roPageRecord.lWidth <= 0 || roPageRecord.lLength <= 0)) {
    LONG lWidth = 0, lLength = 0;
    // Width and length are replaced together and only on success, so the record never mixes
    // extents from two sources.
    if (GetDevmodePaperExtents(pPublic, lWidth, lLength)) {
      roPageRecord.lWidth = lWidth;
      roPageRecord.lLength = lLength;
    }
  }
  // Every named size: the sizes beyond Letter and A4 are named too. Sizes
  // of the table are named from it; any other asks the dictionary of every
  // size, the user's saved ones among them.
  const char16_t* kpszOutputName = xpsinsertionpage::NamedSizeAdobeName(lOutputValue);
  // A page record without a paper-size value can't be named by number. It goes to the dictionary,
  // which can also search by width and length.
  const char16_t* kpszPageName = roPageRecord.ePaperSize != DataModelIds::VAL_UNSPECIFIED
                                     ? xpsinsertionpage::NamedSizeAdobeName(roPageRecord.ePaperSize)
                                     : nullptr;
  // Both names must come from the table for the dictionary to be avoided. If one is missing, the
  // dictionary is asked for both.
  if (kpszOutputName != nullptr && kpszPageName != nullptr) {
    rcsOutputName = kpszOutputName;
    rcsPageName = kpszPageName;
  } else {
    NameSizesFromDictionary(lOutputValue, roPageRecord, rcsOutputName, rcsPageName);
  }
  // Has to wait until the output name is settled. Format turns the doubled percent sign into one,
  // so for Letter the text starts "% Note:" and ends "(Letter):", a comment to PostScript.
  if (rfHonorOutputSize)
    rcsNote.Format(u"%% Note: The following size will be overridden by the output paper size (%s):", rcsOutputName);
}

// Names both sizes from the dictionary. A name it can't find is left as the caller set it, which
// is "Unknown" in GetCurrentPageSizeInfo.
void XPSInsertionCode::NameSizesFromDictionary(LONG lOutputValue, const PaperRecord& kroPageRecord,
                                               CXString& rcsOutputName, CXString& rcsPageName) {
  PageSizeDictionary oDictionary(m_poWorkflowObject != nullptr ? m_poWorkflowObject->GetProductStringLoader() : nullptr,
                                 true);
  // Existence is checked before the entry is fetched, since a value read from the job need not be
  // in the dictionary.
  if (oDictionary.Exists(ValueId(static_cast<DataModelIds::tagValueEnum>(lOutputValue))))
    rcsOutputName =
        oDictionary.GetPageSizeEntryRef(ValueId(static_cast<DataModelIds::tagValueEnum>(lOutputValue)))
            .GetAdobeNameString();
  if (kroPageRecord.ePaperSize != DataModelIds::VAL_UNSPECIFIED &&
      oDictionary.Exists(ValueId(kroPageRecord.ePaperSize))) {
    rcsPageName = oDictionary.GetPageSizeEntryRef(ValueId(kroPageRecord.ePaperSize)).GetAdobeNameString();
  } else {
    // Without a known value the page is searched by its extents, which the record holds in tenths
    // of a millimetre. If several entries fit, the first one gives the name.
    const PageSizeDictionary::EntryVector kvEntries =
        oDictionary.GetPageSizeEntryRefs(Dimension(static_cast<double>(kroPageRecord.lWidth), Dimension::UNITS_TENTHS_OF_MMS),
                                         Dimension(static_cast<double>(kroPageRecord.lLength), Dimension::UNITS_TENTHS_OF_MMS));
    if (!kvEntries.empty() && kvEntries.front() != nullptr) rcsPageName = kvEntries.front()->GetAdobeNameString();
  }
}

// Finds the output size and the page size in one pass. Each search has its own flag, so the first
// fitting record wins and later ones can't replace it. A size that isn't found keeps its record
// and its unlisted flag from the caller.
void XPSInsertionCode::MatchPaperRecords(const std::vector<_tag_FormsInfoRec>& krvRecords, LONG lOutputValue,
                                         const DEVMODEW* pPublic, PaperRecord& roOutputRecord, bool& rfOutputUnlisted,
                                         PaperRecord& roPageRecord, bool& rfPageUnlisted) {
  // A DEVMODE that counts as a custom size is never matched by paper number, so its own width and
  // length stay in the page record.
  const bool fCompleteCustom = IsCustomPaperSizeDevmode(pPublic);
  bool fOutputFound = false, fPageFound = false;
  for (const _tag_FormsInfoRec& krRecord : krvRecords) {
    // Records of other types are passed over for both searches, even if their number would fit.
    if (krRecord.eType != 25001 && krRecord.eType != 25002 && krRecord.eType != 25004) continue;
    PaperRecord oRecord;
    oRecord.wMsId = krRecord.MsId;
    oRecord.wFormId = krRecord.FormId;
    oRecord.lWidth = krRecord.Size.cx;
    oRecord.lLength = krRecord.Size.cy;
    oRecord.ePaperSize = krRecord.ePaperSize;
    oRecord.eType = krRecord.eType;
    if (!fOutputFound && krRecord.ePaperSize == lOutputValue) {
      roOutputRecord = oRecord;
      rfOutputUnlisted = false;
      fOutputFound = true;
    }
    // Tabloid (3) may be listed under the platform's 11 x 17 id (17).
    if (!fPageFound && pPublic != nullptr && !fCompleteCustom && (pPublic->dmFields & DM_PAPERSIZE) != 0 &&
        (krRecord.MsId == static_cast<WORD>(pPublic->dmPaperSize) || (krRecord.MsId == 17 && pPublic->dmPaperSize == 3))) {
      // Replaces the whole record, including the extents copied from the DEVMODE earlier.
      roPageRecord = oRecord;
      rfPageUnlisted = false;
      fPageFound = true;
    }
  }
}

// Picks which of the two sizes the printer is asked for, along with the name and note that go with
// it.
void XPSInsertionCode::GetPageSizeForOutput(HANDLE hPrinter, MsDevmodeValueMapper* pDevmode, PaperRecord& roRecord,
                                            bool& rfUnlisted, bool& rfIsEnvelopeType, CXString& rcsName,
                                            CXString& rcsNote) {
  bool fHonor = false, fOutputUnlisted = true, fPageUnlisted = true;
  PaperRecord oOutput, oPage;
  CXString csOutputName, csPageName;
  // Leaves before any output is written, so the caller's starting values are what it gets back
  // without a mapper.
  if (pDevmode == nullptr) return;
  GetCurrentPageSizeInfo(hPrinter, pDevmode->GetXDevmode(), fHonor, oOutput, oPage, fOutputUnlisted, fPageUnlisted,
                         csOutputName, csPageName, rcsNote);
  // The output size is requested itself only when more than one page goes on a sheet and that size
  // is honoured.
  if (pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_NUP) > DataModelIds::VAL_PAGE_LAYOUT_1_UP &&
      fHonor) {
    roRecord = oOutput;
    rcsName = csOutputName;
    rfUnlisted = fOutputUnlisted;
    // The note warns that the next size will be overridden. Here the output size is the one
    // requested, so the warning wouldn't apply.
    rcsNote.Empty();
  } else {
    roRecord = oPage;
    rfUnlisted = fPageUnlisted;
    // Outside that case the page's own record is returned, but an honoured output size still lends
    // its name, and the note is kept.
    rcsName = fHonor ? csOutputName : csPageName;
  }
  rfIsEnvelopeType = roRecord.eType == DataModelIds::PAGE_SIZE_TYPE_ODQ_ENVELOPE;
}

// Adds the half-turn in one of two ways. A page outside the 2-up to 16-up layouts gets a text on
// each page, for on as well as off, so its state is always given explicitly. An N-up job gets a
// single patch at the end of setup, and nothing at all when no turn is needed.
void XPSInsertionCode::Add180DegreeRotation(AttributeBytesReader& roJob, PdlInsertion& roItem,
                                            XPdlInsertionData& roList, const Dimension& kroWidth,
                                            const Dimension& kroLength, bool fRotate) {
  const LONG lLayout =
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PAGE_LAYOUT));
  const bool fNup = lLayout >= DataModelIds::VAL_PAGE_LAYOUT_2_UP && lLayout <= DataModelIds::VAL_PAGE_LAYOUT_16_UP;
  if (!fNup) {
    CXString csText;
    if (fRotate) {
      const int iW = kroWidth.GetValue(Dimension::UNITS_POINTS).GetIntValue(0.499999);
      const int iL = kroLength.GetValue(Dimension::UNITS_POINTS).GetIntValue(0.499999);
      // Moves the origin to the page centre, mirrors both axes and moves back, which is a
      // half-turn about the centre. For 612 by 792 points it writes "306 396 translate -1 -1 scale
      // -306 -396 translate", so the point (0,0) lands on (612,792). Integer division rounds
      // towards zero for both signs, so the two moves cancel for odd sizes too: 595 gives 297 and
      // -297.
      csText.Format(u"\n%%OdqRotate180 (ON)\nuserdict begin /OdqRotate180 true def end\n%d %d translate -1 -1 scale "
                    u"%d %d translate\n",
                    iW / 2, iL / 2, -iW / 2, -iL / 2);
    } else {
      csText = u"\n%%OdqRotate180 (OFF)\nuserdict begin /OdqRotate180 false def end\n";
    }
    if (FillPdlInsertion(roItem, DataModelIds::FEAT_KVND_PAGE_ROTATION, csText, PSINJECT_BEGINPAGESETUP,
                         PdlInsertion::PDLMODE_EVERY_PAGE, 0))
      roList.AddOrUpdateItem(roItem);
  } else if (fRotate) {
    X_DEBUG_MSG(DebugMessageCategories::psrdll, u"ROTATION: N-up patch will add Rotate 180.");
    CXString csText;
    // The new definenup brings the sixth operand from the top of the stack to the top, adds 180
    // and rolls it back to its place. An angle of 90 becomes 270 and the other five operands keep
    // their order.
    csText.Format(u"\n%%OdqRotatedNup\n/definenup{6 -1 roll 180 add 6 +1 roll /LH/nupshowpage ld nupv astore "
                  u"!/pgx_nup 0 store/pgy_nup 0 store}def\n");
    if (FillPdlInsertion(roItem, 0, csText, PSINJECT_ENDSETUP, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0))
      roList.AddOrUpdateItem(roItem);
  }
}

// The count the printer itself is asked for. Under the collated-copies override this is 1, while
// GetJobCopies reports the full number: with a count of 5 they return 1 and 5. Without the
// override both return the DEVMODE's count, or 1 when there is no mapper.
LONG XPSInsertionCode::GetPrinterCopies(XOemPdevPs* pPdev, MsDevmodeValueMapper* pDevmode) {
  if (pPdev != nullptr && pPdev->m_fCollatedCopiesOverride) return 1;
  return pDevmode != nullptr ? pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_COPIES) : 1;
}

LONG XPSInsertionCode::GetJobCopies(XOemPdevPs* pPdev, MsDevmodeValueMapper* pDevmode) {
  if (pPdev != nullptr && pPdev->m_fCollatedCopiesOverride) return pPdev->m_lCollatedCopyCount;
  return pDevmode != nullptr ? pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_COPIES) : 1;
}

// The override reports uncollated whatever the DEVMODE says, matching the single copy
// GetPrinterCopies returns in that case.
DataModelIds::tagValueEnum XPSInsertionCode::GetJobCollation(XOemPdevPs* pPdev, MsDevmodeValueMapper* pDevmode) {
  if (pPdev != nullptr && pPdev->m_fCollatedCopiesOverride) return DataModelIds::VAL_MS_COLLATION_UNCOLLATED;
  return static_cast<DataModelIds::tagValueEnum>(
      pDevmode != nullptr ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_COLLATION)
                          : DataModelIds::VAL_UNSPECIFIED);
}

bool XPSInsertionCode::IsRotate180Needed(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                         MsDevmodeValueMapper* pDevmode, bool fBrumetRule) {
  ProductData* pProduct = GetProductData();
  // The mapper must also be an MsFeatureManager for the rules to read it. A null mapper casts to
  // null too, so the test below covers both cases.
  auto* pFeatures = dynamic_cast<MsFeatureManager*>(pDevmode);
  if (pProduct == nullptr || pFeatures == nullptr || pPdev == nullptr) return false;
  try {
    // The flag selects which of the two layout rules decides; both receive the same product, job,
    // features and device data.
    return fBrumetRule ? LayoutFeatureManager::IsInternalRotate180NeededForBrumetDevices(*pProduct, roJob, *pFeatures,
                                                                                         *pPdev, hPrinter)
                       : LayoutFeatureManager::IsInternalRotate180Needed(*pProduct, roJob, *pFeatures, *pPdev,
                                                                          hPrinter, false);
  } catch (const std::exception& kro) {
    // A rule that cannot read the settings turns nothing; the rest of the
    // list is still built.
    X_DEBUG_MSG(DebugMessageCategories::psrdll, u"ROTATION: no decision: %hs", kro.what());
    return false;
  }
}

// Gets a paper's width and length from the DEVMODE itself or, failing that, from its paper number.
// The outputs are meaningful only when it returns true, since a rejected entry may already have
// been written to them.
bool XPSInsertionCode::GetDevmodePaperExtents(const DEVMODEW* pPublic, LONG& rlWidth, LONG& rlLength) {
  if (pPublic == nullptr) return false;
  // Both extents must be positive. A DEVMODE that has just one of them is treated as having none.
  if (pPublic->dmPaperWidth > 0 && pPublic->dmPaperLength > 0) {
    rlWidth = pPublic->dmPaperWidth;
    rlLength = pPublic->dmPaperLength;
    return true;
  }
  // Number 256 is DMPAPER_USER, which stands for a user-defined size, so looking it up by number
  // would give no definite extents.
  if (pPublic->dmPaperSize <= 0 || pPublic->dmPaperSize == 256) return false;
  PageSizeDictionary oDictionary(nullptr, true);
  for (const PageSizeDictionaryEntry* kpEntry : oDictionary.GetPageSizeEntryRefs(static_cast<int>(pPublic->dmPaperSize))) {
    if (kpEntry == nullptr) continue;
    rlWidth = Tenths(kpEntry->GetWidth());
    rlLength = Tenths(kpEntry->GetLength());
    // An entry without usable extents doesn't end the search; the next one with the same paper
    // number is tried.
    if (rlWidth > 0 && rlLength > 0) return true;
  }
  return false;
}
