// The job name the spooler shows and the measurement of the identification
// annotation that the rendering side prints.
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "ByteBuffer.h"
#include "ClientJobDataVerticalFeature.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "DriverCallScope.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUI.h"
#include "UtcTime.h"
#include "OrdanUtilities.h"
#include "PlatformArithmetic.h"
#include "PlatformLocaleFormats.h"
#include "PlatformTime.h"
#include "PlatformVersion.h"
#include "PrintDriver.h"
#include "PrintJob.h"
#include "Printer.h"
#include "Spooler.h"
#include "User.h"
#include "VirtualizedPDevJobDataMgr.h"
#include "XDevmode.h"

namespace {

constexpr ULONGLONG kullPdlMask = 0x807C0;
constexpr ULONGLONG kullPdlPostScript = 0x200;
constexpr ULONGLONG kullPdlPclXl = 0x40;
constexpr int kiRecordFixedEntries = 5;
constexpr LONG klAnnotationItem = 42;
constexpr LONG klMeasurementItem = 43;

}  // namespace

CXString OrdanUI::GetJobName(HANDLE hPrinter, const CXString& krcsDocumentName) {
  bool fFound = false;
  bool fHide = false;
  {
    Printer oPrinter(hPrinter);
    DeviceSettingsManager oDeviceSettings(oPrinter);
    fHide = oDeviceSettings.GetBooleanValueFromAttributeBytes(
        AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_HIDE_JOB_NAME), &fFound);
  }
  if (fFound && fHide) return GetMaskedJobName();
  CXString csName(krcsDocumentName);
  csName.Replace(u'\r', u' ');
  csName.Replace(u'\n', u' ');
  return csName;
}

CXString OrdanUI::GetMaskedJobName() {
  CXString csUser;
  User::GetCurrentUserName(csUser);
  const bool bSuccess = !csUser.IsEmpty();
  X_ASSERT((bSuccess), u"Attempt to get user name failed in RenderingHelper::GetJobName()");
  User oUser;
  LONG lIndex =
      oUser.GetUserDataLongFromRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"JobIndex"), 1, false);
  if (lIndex > 999) lIndex = 1;
  // The user name is copied, never read as a format.
  CXString csName(csUser);
  csName += CXString::FormatString(u"%03d", static_cast<int>(lIndex));
  oUser.StoreUserDataLongInRegistry(CXString(u"UserPreferenceVerticalFeature"), CXString(u"JobIndex"), false,
                                    lIndex + 1, false);
  return csName;
}

LPCWSTR OrdanUI::GetJobIdentificationFaceName(ULONGLONG ullDriverCapability) {
  return (ullDriverCapability & kullPdlMask & kullPdlPostScript) != 0 ? u"Helvetica" : u"Arial";
}

bool OrdanUI::MeasureJobIdentificationText(HDC hdc, const CXString& krcsText, ULONGLONG ullDriverCapability,
                                           LONG lDpiX, LONG lDpiY, ByteBuffer& rbufRecord, int* pfError) {
  const bool kfPclXl = (ullDriverCapability & kullPdlMask & kullPdlPclXl) != 0;
  const int kcch = krcsText.GetLength();
  LOGFONTW lf = {};
  const LPCWSTR kpszFace = GetJobIdentificationFaceName(ullDriverCapability);
  for (int i = 0; kpszFace[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = kpszFace[i];
  lf.lfHeight = -MulDiv(9, GetDeviceCaps(hdc, LOGPIXELSY), 72);
  auto fail = [pfError](LPCWSTR kpszMessage) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, kpszMessage);
    if (pfError != nullptr) *pfError = 1;
    return false;
  };
  HFONT hFont = CreateFontIndirectW(&lf);
  if (hFont == nullptr) return fail(u"CreateFontIndirect failed, not able to process annotation further");
  HGDIOBJ hOld = SelectObject(hdc, hFont);
  auto cleanUp = [&]() {
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
  };
  TEXTMETRICW tm = {};
  if (!GetTextMetricsW(hdc, &tm)) {
    cleanUp();
    return fail(u"GetTextMetrics failed, not able to process annotation further");
  }
  SIZE size = {};
  if (!GetTextExtentPoint32W(hdc, krcsText, kcch, &size)) {
    cleanUp();
    return fail(u"GetTextExtentPoint32 failed, not able to process annotation further");
  }
  // n entries of 8 bytes each, of which the 32-bit values fill the first half.
  const size_t kcEntries = kiRecordFixedEntries + (kfPclXl ? static_cast<size_t>(kcch) : 0);
  std::vector<int32_t> vValues(kcEntries * 2, 0);
  vValues[0] = size.cx;
  vValues[1] = size.cy;
  vValues[2] = tm.tmDescent;
  vValues[3] = lDpiX;
  vValues[4] = lDpiY;
  if (kfPclXl && kcch > 0) {
    std::vector<WORD> vGlyphs(static_cast<size_t>(kcch), 0);
    if (GetGlyphIndicesW(hdc, krcsText, kcch, vGlyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
      cleanUp();
      return fail(u"GetGlyphIndices failed, not able to process annotation further");
    }
    std::vector<ABC> vAbc(static_cast<size_t>(kcch));
    if (GetCharABCWidthsI(hdc, 0, static_cast<UINT>(kcch), vGlyphs.data(), vAbc.data())) {
      for (int i = 0; i < kcch; ++i) {
        vValues[kiRecordFixedEntries + i] =
            vAbc[i].abcA + static_cast<int32_t>(vAbc[i].abcB) + vAbc[i].abcC;
      }
    }
  }
  rbufRecord = ByteBuffer(reinterpret_cast<const BYTE*>(vValues.data()), static_cast<DWORD>(kcEntries * 8));
  cleanUp();
  return true;
}

bool OrdanUI::FormatJobIdentificationText(const JOB_INFO_2W& krJob, CXString& rcsText) {
  CXString csUser;
  CXString csDocument;
  if (krJob.pDocument != nullptr && krJob.pUserName != nullptr) {
    csUser = krJob.pUserName;
    csDocument = krJob.pDocument;
  }
  SYSTEMTIME stLocal = {};
  FILETIME ftUtc = {};
  FILETIME ftLocal = {};
  if (!SystemTimeToFileTime(&krJob.Submitted, &ftUtc) || !FileTimeToLocalFileTime(&ftUtc, &ftLocal) ||
      !FileTimeToSystemTime(&ftLocal, &stLocal))
    stLocal = krJob.Submitted;
  const CXString csDateTime = UtcTime::FormatForUser(stLocal, UtcTime::UF_DATE_THEN_TIME_WITHOUT_SECONDS);
  if (csDateTime.IsEmpty()) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"The time could not be written, not able to process annotation further");
    return false;
  }
  rcsText = CXString::FormatString(u"%s, %s, %s", csUser, csDateTime, csDocument);
  return true;
}

bool OrdanUI::ProcessJobIdentificationData(HANDLE hPrinter, HDC hdc, WorkflowObjectWithReusableDataModel& roWorkflow,
                                           DWORD dwJobId, int* pfError) {
  auto* poXDm = static_cast<XDevmode*>(roWorkflow.GetXDevmode());
  if (poXDm == nullptr) return true;
  const LONG klIdentification = poXDm->GetOptionValueFromAttributeBytes(
      AttributeBytesFeatureId(DataModelIds::FEAT_JOB_IDENTIFICATION));
  if (klIdentification != DataModelIds::VAL_JOB_IDENTIFICATION_PRINT_ID_FIRST_PAGE &&
      klIdentification != DataModelIds::VAL_JOB_IDENTIFICATION_PRINT_ID_ALL_PAGES)
    return true;
  PrintJob oJob;
  const auto* kpJob = reinterpret_cast<const JOB_INFO_2W*>(oJob.GetJobInfo(hPrinter, dwJobId, 2));
  if (kpJob == nullptr) return false;
  CXString csText;
  if (!FormatJobIdentificationText(*kpJob, csText)) return false;
  const SIZE kDpi = OrdanUtilities::ConvertResolutionToDPI(static_cast<int>(
      poXDm->GetOptionValueFromAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_RESOLUTION))));
  // A copy of the job's DEVMODE at full scale for the measuring context.
  std::vector<BYTE> vDevmode;
  if (DEVMODEW* pDm = poXDm->GetPPublicDevmode()) {
    const auto* kpb = reinterpret_cast<const BYTE*>(pDm);
    vDevmode.assign(kpb, kpb + pDm->dmSize + pDm->dmDriverExtra);
    reinterpret_cast<DEVMODEW*>(vDevmode.data())->dmScale = 100;
  }
  Printer oPrinter(hPrinter);
  CXString csDriver;
  CXString csPrinter;
  oPrinter.GetPrintDriverName(csDriver);
  oPrinter.GetPrinterName(csPrinter);
  HDC hMeasure = CreateDCW(csDriver, csPrinter, nullptr, vDevmode.empty() ? nullptr : vDevmode.data());
  if (hMeasure == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"CreateDC failed, not able to process annotation further");
    if (pfError != nullptr) *pfError = 1;
    return false;
  }
  const ULONGLONG kullCapability = CallDriverCapability(hPrinter, kullPdlMask);
  ByteBuffer oRecord;
  const bool kfMeasured =
      MeasureJobIdentificationText(hMeasure, csText, kullCapability, kDpi.cx, kDpi.cy, oRecord, pfError);
  DeleteDC(hMeasure);
  if (!kfMeasured) return false;
  ClientJobDataVerticalFeature oJobData(hPrinter, dwJobId, hdc);
  const auto* kpbText = reinterpret_cast<const BYTE*>(csText.GetLpcwstr());
  oJobData.GetJobSharedData().StorePDevItemViaVirtualizedPDev(
      klAnnotationItem, ByteBuffer(kpbText, static_cast<DWORD>((csText.GetLength() + 1) * sizeof(WCHAR))));
  oJobData.RemoveFromParameterList(klAnnotationItem);
  oJobData.AddToParameterList(klAnnotationItem, csText);
  oJobData.AddClientJobDataValue(klMeasurementItem, oRecord);
  oJobData.CommitAdditions();
  return true;
}
