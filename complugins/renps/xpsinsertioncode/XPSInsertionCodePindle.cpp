// The generator of the Pindle family: a PJL job header (user, host, job id,
// job name, colour model) and trailer around the PostScript set-up; the
// settings that change from page to page are keyed by their feature so that
// a rebuild on a later page replaces them.
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesReader.h"
#include "DataModelVocabulary.h"
#include "Devmode.h"
#include "Dimension.h"
#include "JobStrings.h"
#include "LayoutFeatureManager.h"
#include "MsDevmodeValueMapper.h"
#include "OrdanAssert.h"
#include "PdlInsertion.h"
#include "ProductData.h"
#include "RenderingHelper.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace xpsinsertionpindle {

constexpr int32_t kOnChange = PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE;

using xpsinsertiontext::Formatted;

struct Row {
  LONG lValue;
  const char16_t* pszOption;
  const char16_t* pszCode;
};

template <size_t N>
const Row& RowOf(const Row (&kaRows)[N], LONG lValue, size_t uFallback) {
  for (const Row& kr : kaRows)
    if (kr.lValue == lValue) return kr;
  return kaRows[uFallback];
}

const Row kaInputSlots[] = {
    {DataModelIds::VAL_MEDIA_AUTOMATIC, u"Auto_Select", u""},
    {DataModelIds::VAL_MEDIA_TRAY_1, u"Tray_1", u"<< /ManualFeed false /MediaPosition 0 >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TRAY_2, u"Tray_2", u"<< /ManualFeed false /MediaPosition 1 >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TRAY_3, u"Tray_3", u"<< /ManualFeed false /MediaPosition 3 >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TRAY_4, u"Tray_4", u"<< /ManualFeed false /MediaPosition 8 >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_BYPASS_TRAY, u"Bypass",
     u"<< /ManualFeed false /MediaPosition 4 >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_MANUAL, u"Manual", u"<< /ManualFeed true >> setpagedevice"},
};

const Row kaResolutions[] = {
    {DataModelIds::VAL_RESOLUTION_600_X_600_DPI, u"DPI_600_X_600",
     u"<< /HWResolution[600 600] >> setpagedevice\n    << /DeviceRenderingInfo << /ImageEnhancement 1 "
     u"/ImageEnhancementType 4 >> >> setpagedevice\n"},
    {DataModelIds::VAL_MS_RESOLUTION_1200_X_1200_X_3, u"DPI_1200_X_1200",
     u"<< /HWResolution[1200 1200] >> setpagedevice\n    << /DeviceRenderingInfo << /ImageEnhancement 0 >> "
     u">> "
     u"setpagedevice\n"},
};

const Row kaMediaTypes[] = {
    {DataModelIds::VAL_UNSPECIFIED, u"Unspecified", u""},
    {DataModelIds::VAL_MEDIA_USE_READY, u"Automatically Select",
     u"<< /MediaType (use-ready) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY, u"Standard", u"<< /MediaType (Plain) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD, u"Letterhead",
     u"<< /MediaType(Letterhead) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_LABELS, u"Labels", u"<< /MediaType (Labels) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_ENVELOPE, u"Envelopes", u"<< /MediaType (Envelope) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RECYCLED, u"Recycled", u"<< /MediaType (Recycled)  >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_GLOSSY, u"Glossy", u"<< /MediaType (Glossy Paper) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_LABELS_PLASTIC, u"Vinyl Labels",
     u"<< /MediaType (Vinyl Labels) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_BOND, u"Bond", u"<< /MediaType (Bond) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED, u"PrePrinted",
     u"<< /MediaType (Preprinted) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_COLORED, u"Colored", u"<< /MediaType (Color) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LIGHTWEIGHT, u"Lightweight",
     u"<< /MediaType (Light) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT, u"Heavyweight",
     u"<< /MediaType (Heavy)  >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_STATIONERY_ROUGH_SURFACE, u"Rough Surface",
     u"<< /MediaType (Rough)  >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK, u"Cardstock", u"<< /MediaType (Card Stock)  >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM1, u"Custom1", u"<< /MediaType (Custom Type 1) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM2, u"Custom2", u"<< /MediaType (Custom Type 2) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM3, u"Custom3", u"<< /MediaType (Custom Type 3) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM4, u"Custom4", u"<< /MediaType (Custom Type 4) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM5, u"Custom5", u"<< /MediaType (Custom Type 5) >> setpagedevice"},
    {DataModelIds::VAL_MEDIA_TYPE_CUSTOM6, u"Custom6", u"<< /MediaType (Custom Type 6) >> setpagedevice"},
};

}  // namespace xpsinsertionpindle

bool XPSInsertionCode::GeneratePSStringsForPindle(HANDLE hPrinter, XOemPdevPs* pPdev, AttributeBytesReader& roJob,
                                                  MsDevmodeValueMapper* pDevmode, XPdlInsertionData& roList) {
  using namespace xpsinsertionpindle;
  ProductData* pProduct = GetProductData();
  PdlInsertion oItem;
  auto queueAt = [&](int32_t iFeature, const CXString& krcsText, DWORD dwPoint) {
    if (FillPdlInsertion(oItem, iFeature, krcsText, dwPoint, kOnChange, 0)) roList.AddOrUpdateItem(oItem);
  };
  auto pjl = [&](const CXString& krcsText) { queueAt(0, krcsText, PSINJECT_BEGINSTREAM); };

  // Steps 1 to 5: job start, code set, user, pages per sheet.
  queueAt(0, CXString(u"\033%-12345X@PJL JOB\n"),
          pProduct != nullptr && pProduct->IsVTKQSupported() ? static_cast<DWORD>(PDLINSERT_AFTERLISTUPDATE)
                                                              : static_cast<DWORD>(PSINJECT_BEGINSTREAM));
  pjl(u"@PJL SET STRINGCODESET=UTF8\n");
  pjl(JobStrings::QuotedLine(u"@PJL SET USERNAME=\"%s\"\n", m_sJobUserName));
  pjl(Formatted(u"@PJL COMMENT \"NUP = %d\"\n", static_cast<int>(roList.m_dwPagesPerSide)));
  pjl(u"@PJL SET LMULTIPAGEPRINT=OFF\n");

  // Steps 6 and 7: the host.
  CXString csComputerName;
  if (pPdev != nullptr) pPdev->GetStringItem(46, csComputerName);
  X_ASSERT(!csComputerName.IsEmpty(), u"Unexpectedly failed to get computer name for the PJL header.");
  pjl(Formatted(u"@PJL LJOBINFO USERID=\"%s\" HOSTID=\"%s\"\n", JobStrings::ForPjl(m_sJobUserName),
                JobStrings::ForPjl(csComputerName)));
  pjl(JobStrings::QuotedLine(u"@PJL SET LHOSTID = \"%s\"\n", csComputerName));

  // Step 8: the spooler's job id.
  LONG lJobId = 0;
  const bool fJobId = pPdev != nullptr && pPdev->GetLongItem(16, lJobId);
  if (fJobId) {
    pjl(Formatted(u"@PJL SET LHOSTJOBID=\"%d\"\n", static_cast<int>(lJobId)));
  } else {
    ORDAN_CHECK_FAIL_(Assert, "dwJobId != 0", true, u"Unexpectedly failed to get the Job Id for the PJL header.");
  }

  // Step 9: the job name, whole.
  CXString csJobName = roJob.GetStringValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME_OVERRIDE));
  if (csJobName.IsEmpty() && pPdev != nullptr) pPdev->GetStringItem(7, csJobName);
  if (csJobName.IsEmpty())
    csJobName = roJob.GetStringValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME));
  m_sJobName = csJobName;
  if (m_sJobName.IsEmpty())
    ORDAN_CHECK_FAIL_(Assert, "!m_csJobName.IsEmpty()", true, u"Unexpectedly failed to get the Job Name for the PJL header.");
  else
    pjl(JobStrings::QuotedLine(u"@PJL SET JOBNAME=\"%s\"\n", m_sJobName));

  // Steps 10 to 15: colour model, toner saving, ready message, language.
  const bool fColour = m_fColorCapable &&
                       m_eColorAdjustmentSet != DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE &&
                       RenderingHelper::IsOkToPrintInColor(hPrinter, pDevmode, m_sJobName);
  pjl(fColour ? u"@PJL SET LCOLORMODEL=CMYK\n" : u"@PJL SET LCOLORMODEL=BLACK\n");
  pjl(fColour ? u"@PJL SET RENDERMODE=COLOR\n" : u"@PJL SET RENDERMODE=GRAYSCALE\n");
  if (!m_fColorCapable && roJob.GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(
                              DataModelIds::FEAT_TONER_SAVER)) == DataModelIds::VAL_TONER_SAVER_STANDARD)
    pjl(u"@PJL SET ECONOMODE = ON\n");
  if (!m_sJobName.IsEmpty()) pjl(JobStrings::QuotedLine(u"@PJL RDYMSG DISPLAY=\"%s\"\n", m_sJobName));
  pjl(u"@PJL SET PAGEPROTECT=OFF\n");
  pjl(u"@PJL ENTER LANGUAGE = Postscript \n");
  pjl(u"\x01M");

  // Step 16: the PostScript set-up.
  auto setup = [&](const CXString& krcsText) { queueAt(0, krcsText, PSINJECT_BEGINSETUP); };
  setup(u"[{\n\t<< currentpagedevice /InputAttributes get 0 get /PageSize get /PageSize exch >> setpagedevice\n} "
        u"stopped cleartomark");
  {
    const Row& kr = RowOf(kaInputSlots, m_eInputTray, 0);
    queueAt(DataModelIds::FEAT_INPUT_TRAY, FormatPpdFeature(u"InputSlot", kr.pszOption, kr.pszCode),
            PDLINSERT_ANYSETUP);
  }
  PaperRecord oRecord;
  bool fUnlisted = false, fEnvelope = false;
  CXString csName, csNote;
  GetPageSizeForOutput(hPrinter, pDevmode, oRecord, fUnlisted, fEnvelope, csName, csNote);
  const Dimension koWidth(static_cast<double>(oRecord.lWidth), Dimension::UNITS_TENTHS_OF_MMS);
  const Dimension koLength(static_cast<double>(oRecord.lLength), Dimension::UNITS_TENTHS_OF_MMS);
  auto points = [](const Dimension& kro) { return kro.GetStringValue(Dimension::UNITS_POINTS, 0, 0.499999, false, true); };
  if (!fUnlisted) {
    queueAt(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE,
            FormatPpdFeature(u"PageSize", JobStrings::ForDscComment(csName),
                             Formatted(u"%s\n\t<< /PageSize [%s %s] /CustomPageSize false >> setpagedevice", csNote,
                                       points(koWidth), points(koLength))),
            PDLINSERT_ANYSETUP);
  } else {
    // The named form of an unlisted size needs the fit-to-page look-up's
    // page record; that rule is not part of this build, so only the custom
    // form goes out (two items of one key would also update each other).
    queueAt(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE,
            FormatPpdFeature(u"CustomPageSize", u"Custom",
                             Formatted(u"      << /UniversalDetails << /Type 99 /PageSize [%s %s] >> >> setpagedevice",
                                       points(koWidth), points(koLength))),
            PDLINSERT_ANYSETUP);
  }
  const LONG lSides =
      pDevmode != nullptr
          ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED)
          : DataModelIds::VAL_SIDES_ONE_SIDED;
  {
    CXString csOption, csCode;
    GetDuplexRow(lSides, csOption, csCode);
    queueAt(DataModelIds::FEAT_MS_INTERNAL_SIDES_IMAGED,
            FormatPpdFeature(u"Duplex", csOption, Formatted(u"     << %s >> setpagedevice", csCode)), PDLINSERT_ANYSETUP);
  }
  {
    const Row& kr = RowOf(kaResolutions,
                          pDevmode != nullptr ? pDevmode->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_RESOLUTION) : 0, 1);
    setup(FormatPpdFeature(u"Resolution", kr.pszOption, kr.pszCode));
  }
  {
    const Row& kr = m_eInputTray == DataModelIds::VAL_MEDIA_AUTOMATIC ? RowOf(kaMediaTypes, m_eMediaType, 1)
                                                                     : kaMediaTypes[0];
    queueAt(DataModelIds::FEAT_MEDIA_TYPE, FormatPpdFeature(u"MediaType", kr.pszOption, kr.pszCode),
            PDLINSERT_ANYSETUP);
  }
  if (m_eColorEffects == DataModelIds::VAL_MS_COLOR_MODE_COLOR &&
      RenderingHelper::IsOkToPrintInColor(hPrinter, pDevmode, m_sJobName))
    setup(FormatPpdFeature(u"ODColorMode", u"Color", u"1 dict dup /ProcessColorModel /DeviceCMYK put setpagedevice"));
  else
    setup(FormatPpdFeature(u"ODColorMode", u"Black", u"1 dict dup /ProcessColorModel /DeviceGray put setpagedevice"));
  setup(GetCollationBlockSetup(pPdev, roJob, pDevmode, nullptr));
  setup(FormatNumCopies(pPdev != nullptr && pPdev->m_fCollatedCopiesOverride
                            ? 1
                            : (pDevmode != nullptr ? pDevmode->GetMsIntegerFeatureCurrentValue(DataModelIds::FEAT_MS_COPIES) : 1)));
  PrepareGuidMarkers(hPrinter, roJob);
  AddDriverHeaderComments(hPrinter, roList, pDevmode);
  QueueThirdMarker(roList, lSides);
  AddFamilyRotation(hPrinter, pPdev, roJob, oItem, roList, koWidth, koLength);
  const DataModelIds::tagValueEnum eOrientation =
      pDevmode != nullptr ? LayoutFeatureManager::GetAdjustedOrientation(roJob, *pDevmode)
                          : DataModelIds::VAL_MS_ORIENTATION_PORTRAIT;
  if (pPdev != nullptr && pPdev->m_dwCurrentPage == 1) pPdev->SetLongItem(24, eOrientation);

  // Step 17: the trailer.
  queueAt(0, CXString(u"\033%-12345X@PJL EOJ\n\033%-12345X"), PSINJECT_ENDSTREAM);
  return true;
}
