// The driver's header comments, the marker blocks of the image-assist
// threshold, the per-page diagnostics record and the background fill.
#include "ApplicationFeatureServicesBase.h"
#include "DataModelIds.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "Devmode.h"
#include "DriverLoadedContext.h"
#include "JobStrings.h"
#include "MsDevmodeValueMapper.h"
#include "OperatingSystem.h"
#include "OrdanUtilities.h"
#include "ProcmonDiagnosticCounter.h"
#include "PageSize.h"
#include "PdlInsertion.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "RenProductGroups.h"
#include "ValueId.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace xpsinsertionheader {

constexpr int32_t kHeaderOnChange = PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE;

struct BackgroundFillRow {
  LPCWSTR pszKeyword;
  LPCWSTR pszCmyk;
};

constexpr BackgroundFillRow kaBackgroundFills[] = {
    {u"qsv-mode-black", u"0 0 0 1"},        {u"qsv-mode-white", u"0 0 0 0"},
    {u"qsv-mode-blue", u"0.7 0.5 0.05 0.7"}, {u"qsv-mode-yellow", u"0 0 .5 0"},
    {u"qsv-mode-green", u".85 .5 .7 .5"},    {u"qsv-mode-pink", u"0 .5 0 0"},
    {u"qsv-mode-gray", u".11 .11 .11 .11"},  {u"qsv-mode-red", u"0 1 .85 .2"},
    {u"qsv-mode-orange", u"0 .35 .85 0"},    {u"qsv-mode-purple", u".85 .85 .7 .05"},
    {u"qsv-mode-brown", u".5 .5 .5 .35"},    {u"qsv-mode-cyan", u".85 .2 0 0"},
    {u"qsv-mode-clear", u"1 1 1 1"},
};

}  // namespace xpsinsertionheader

using namespace xpsinsertionheader;

void XPSInsertionCode::AddDriverHeaderComments(HANDLE hPrinter, XPdlInsertionData& roList,
                                               MsDevmodeValueMapper* pDevmode) {
  // The driver's name and its text library's language: read by the job's
  // first build (the language is the library's version resource).
  CXString csDriverName, csDriverLanguage;
  PsInsertionJobReads* pReads = JobReads(hPrinter);
  if (pReads != nullptr && pReads->fDriverHeader) {
    csDriverName = pReads->csDriverName;
    csDriverLanguage = pReads->csDriverLanguage;
  } else {
    PrintDriver oDriver;
    csDriverName = oDriver.GetDriverName(hPrinter);
    csDriverLanguage = oDriver.GetDriverLanguageString(hPrinter);
    if (pReads != nullptr) {
      pReads->fDriverHeader = true;
      pReads->csDriverName = csDriverName;
      pReads->csDriverLanguage = csDriverLanguage;
    }
  }
  CXString cs;
  cs.Format(u"%%%%DriverName: %s\n%%%%DriverLanguage: %s\n", JobStrings::ForDscComment(csDriverName),
            JobStrings::ForDscComment(csDriverLanguage));
  QueueText(roList, 0, cs, PSINJECT_COMMENTS, kHeaderOnChange, 0);
  ProductData* pProduct = GetProductData();
  cs.Format(u"%%%%DCPVer: %s %s\n", JobStrings::ForDscComment(m_sProductUniqueId),
            JobStrings::ForDscComment(pProduct != nullptr ? pProduct->GetInfo(CXString(u"DCPVERSION")) : CXString()));
  QueueText(roList, 0, cs, PSINJECT_COMMENTS, kHeaderOnChange, 0);
  cs.Format(u"%%%%DriverBuildVer: %s\n%%%%%s\n%%%%%s\n", PrintDriver::GetDisplayableDriverVersion(),
            CXString(u"Copyright (C) 2009-2026 Ordan Corporation. All rights reserved."),
            CXString(u"Ordan is a trademark of Ordan Corporation."));
  QueueText(roList, 0, cs, PSINJECT_COMMENTS, kHeaderOnChange, 0);
  cs.Format(u"%%%%RenOSVer: %s\n%%%%DataType: %s\n", OperatingSystem::GetDisplayableOsVersion(),
            CXString(DriverLoadedContext().IsSpoolerContext() ? u"EMF" : u"RAW"));
  QueueText(roList, 0, cs, PSINJECT_COMMENTS, kHeaderOnChange, 0);
  const DEVMODEW* pPublic = pDevmode != nullptr ? pDevmode->GetXDevmode().GetPPublicDevmode() : nullptr;
  if (pPublic != nullptr) {
    cs.Format(u"%%Odq ICMM=%u, ICMI=%u\r\n", static_cast<unsigned>(pPublic->dmICMMethod),
              static_cast<unsigned>(pPublic->dmICMIntent));
    QueueText(roList, DataModelIds::FEAT_MS_ICM_METHOD, cs, PSINJECT_BEGINPAGESETUP, PdlInsertion::PDLMODE_EVERY_PAGE, 0);
  }
  if (m_poApplicationFeatureServices != nullptr && m_poApplicationFeatureServices->IsTrayMappingEnabled()) {
    CXString csEmulation = m_poApplicationFeatureServices->GetMappingDriverEmulation();
    if (csEmulation.IsEmpty()) csEmulation = u"No tray mapping enabled";
    cs.Format(u"\r\n%%%%----------------------------------------------------------------\r\n%%%%Tray Mapping Driver "
              u"Emulation: %s\r\n",
              JobStrings::ForDscComment(csEmulation));
    QueueText(roList, 0, cs, PSINJECT_COMMENTS, kHeaderOnChange, 0);
    ApplicationFeatureServicesBase::InputBinVector vTrays;
    m_poApplicationFeatureServices->GetMappedTrays(vTrays);
    for (const _tag_InputBinRec& krTray : vTrays) {
      cs.Format(u"%%%%  %s\r\n",
                JobStrings::ForDscComment(m_poApplicationFeatureServices->GetMappingEntriesDebug(krTray.wBinId)));
      QueueText(roList, 0, cs, PSINJECT_COMMENTS, kHeaderOnChange, 0);
    }
    QueueText(roList, 0, CXString(u"%%----------------------------------------------------------------\r\n\r\n"),
              PSINJECT_COMMENTS, kHeaderOnChange, 0);
  }
}

void XPSInsertionCode::PrepareGuidMarkers(HANDLE /*hPrinter*/, AttributeBytesReader& roJob) {
  m_sGuidMarker1.Empty();
  m_sGuidMarker2.Empty();
  m_sGuidMarker3.Empty();
  bool fFound = false;
  const LONG lThreshold = roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_IMAGE_ASSIST_THRESHOLD), &fFound);
  if (!fFound || lThreshold == DataModelIds::VAL_IMAGE_ASSIST_THRESHOLD_DISABLED) return;
  const LONG lJobType =
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE));
  const bool fInserts = roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ONE_OR_MORE_INSERTS));
  const bool fExceptions = roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ONE_OR_MORE_EXCEPTIONS));
  const bool fBooklet =
      roJob.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_BOOKLET));
  bool fCoverFound = false;
  LONG lCover = roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_COVER_OPTIONS), &fCoverFound);
  if (!fCoverFound) lCover = DataModelIds::VAL_COVER_OPTIONS_NONE;
  if (lJobType == DataModelIds::VAL_JOB_TYPE_FAX || fBooklet || fInserts || fExceptions ||
      lCover != DataModelIds::VAL_COVER_OPTIONS_NONE)
    return;
  const CXString kcsBar(u"%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%\n");
  m_sGuidMarker1 = kcsBar + u"% 22FF6EC5-5697-44b4-AF01-DB0998E7B5EC %\n" + kcsBar + u"\n";
  m_sGuidMarker2 = kcsBar + u"% 6CF4E8CF-7C02-4cc0-89EE-E35FC5C2B32F %\n" + kcsBar + u"\n";
  m_sGuidMarker3 = kcsBar + u"% 9F536277-3609-40fd-BCCF-BB19769EEAD8 %\n" + kcsBar + u"\n";
}

bool XPSInsertionCode::ReportPageDiagnostics(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                             MsDevmodeValueMapper* pDevmode,
                                             ApplicationFeatureServicesBase* pApplicationFeatureServices) {
  if (!OrdanUtilities::ProcmonDiagnosticMessagesEnabled() || pPdev == nullptr || pApplicationFeatureServices == nullptr ||
      hPrinter == nullptr || hPrinter == INVALID_HANDLE_VALUE)
    return true;
  m_poApplicationFeatureServices = pApplicationFeatureServices;
  GetTrayAndMediaTypeFromTraySelection(hPrinter, pPdev, roJob, pDevmode);
  auto display = [](LONG lValue) {
    return ValueId(static_cast<DataModelIds::tagValueEnum>(lValue)).GetDisplayString();
  };
  CXString csText;
  csText.Format(u"Page: %ld|PDL: %s|ResetDC: %s|", static_cast<LONG>(pPdev->m_dwCurrentPage), CXString(u"PS"),
                CXString(pPdev->m_fResetDC ? u"True" : u"False"));
  if (pDevmode != nullptr) {
    const DEVMODEW* pPublic = pDevmode->GetXDevmode().GetPPublicDevmode();
    const LONG lPaper = pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE);
    const ApplicationFeatureServicesBase::PageSizeVector kvSizes = pApplicationFeatureServices->GetPageSizes(
        ValueId(static_cast<DataModelIds::tagValueEnum>(lPaper)).GetValueName());
    const bool fCustom = (pPublic != nullptr && (pPublic->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != 0) ||
                         lPaper >= 10000 || kvSizes.empty() ||
                         pApplicationFeatureServices->HasPageSizeOfType(kvSizes, DataModelIds::PAGE_SIZE_TYPE_ANY_CUSTOM);
    const CXString csOrientation = display(pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_ORIENTATION));
    const CXString csDuplex = display(pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED));
    CXString csSize;
    if (fCustom)
      csSize.Format(u"Page Size: %f x %f|Orientation: %s|Duplex: %s|",
                    static_cast<double>(pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH)),
                    static_cast<double>(pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_PAPER_LENGTH)),
                    csOrientation, csDuplex);
    else
      csSize.Format(u"Page Size: %s|Orientation: %s|Duplex: %s|", kvSizes.front().GetDisplayString(), csOrientation,
                    csDuplex);
    csText += csSize;
  }
  CXString csMedia;
  csMedia.Format(u"Media Tray: %s|Media Type: %s|Media Color: %s", display(m_eInputTray), display(m_eMediaType),
                 display(m_eMediaColor));
  csText += csMedia;
  OrdanUtilities::ProcmonDiagnosticMessage(hPrinter, ProcmonDiagnosticCounterIds::PDC_PAGEDUMP, csText,
                           pPdev->m_dwCurrentPage == 1, 1000);
  return true;
}

ByteBuffer XPSInsertionCode::GetPageBackgroundFill(AttributeBytesReader& roJob) {
  ByteBuffer oOut;
  if (!RenProductGroups::IsInGroup(RenProductGroups::PG_COLOR_FILL, m_sProductUniqueId)) return oOut;
  if (roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION)) != DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION ||
      roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
          DataModelIds::FEAT_UI_COLOR_OUTPUT_FILL)) != DataModelIds::VAL_UI_COLOR_OUTPUT_FILL_ON)
    return oOut;
  CXString csNewId;
  const LONG lValue = roJob.GetAttributeBytesIndexedListRef().GetOptionValueOrNewId(
      AttributeBytesFeatureId(DataModelIds::FEAT_COLOR_OUTPUT_CORRECTION), csNewId);
  const CXString csKeyword =
      csNewId.IsEmpty() ? ValueId(static_cast<DataModelIds::tagValueEnum>(lValue)).GetValueName() : csNewId;
  for (const BackgroundFillRow& krRow : kaBackgroundFills) {
    if (csKeyword.Compare(krRow.pszKeyword) != 0) continue;
    CXString cs;
    cs.Format(u"\r\n%%Odq Background Fill begin\r\n0 0 moveto\r\n0 1500 rlineto\r\n1500 0 rlineto\r\n0 -1500 "
              u"rlineto\r\nclosepath\r\n%s setcmykcolor\r\nfill\r\n%%Odq Background Fill end\r\n\r\n",
              CXString(krRow.pszCmyk));
    const std::vector<char> kvBytes = cs.GetAsMultiByte(65001);
    oOut.appendLpbyte(reinterpret_cast<const BYTE*>(kvBytes.data()), static_cast<DWORD>(kvBytes.size() - 1));
    break;
  }
  return oOut;
}
