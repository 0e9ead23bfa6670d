// The job name the spooler shows and the measurement of the identification
// annotation that the rendering side prints.
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "DeviceSettingsManager.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUI.h"
#include "PlatformArithmetic.h"
#include "Printer.h"
#include "User.h"

namespace {

constexpr LONG klDeviceHideJobName = 822;  // "kvnd-device-hide-job-name"
constexpr ULONGLONG kullPdlMask = 0x807C0;
constexpr ULONGLONG kullPdlPostScript = 0x200;
constexpr ULONGLONG kullPdlPclXl = 0x40;
constexpr int kiRecordFixedEntries = 5;

}  // namespace

CXString OrdanUI::GetJobName(HANDLE hPrinter, const CXString& krcsDocumentName) {
  bool fFound = false;
  bool fHide = false;
  {
    Printer oPrinter(hPrinter);
    DeviceSettingsManager oDeviceSettings(oPrinter);
    fHide = oDeviceSettings.GetBooleanValueFromAttributeBytes(AttributeBytesFeatureId(klDeviceHideJobName), &fFound);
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
