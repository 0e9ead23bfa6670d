#include "UIWatermarkMolecule.h"

#include <algorithm>

#include "BooleanFeatureRef.h"
#include "CWaterMark.h"
#include "DataModelFeatureServices.h"
#include "FeatureId.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "PlatformArithmetic.h"
#include "PlatformFiles.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "UiPainting.h"
#include "User.h"
#include "ValueId.h"

namespace {

namespace WmDM = DataModelIds;

constexpr int kiFeatStore = 2280;
constexpr int kiFeatTypePrint = 2237, kiFeatTypeFax = 2247;
constexpr int kiFeatNamePrint = 2236, kiFeatNameFax = 2401;
constexpr int kiFeatTextPrint = 2238, kiFeatTextFax = 2248;
constexpr int kiFeatTimeStamp = 2239;
constexpr int kiValTextPrint = 10472, kiValTimeStamp = 10473, kiValPicturePrint = 10474, kiValTextFax = 10485,
              kiValPictureFax = 10486;

// Time-stamp codes: the option values and the labels a time stamp is named by.
constexpr int kaiTimeStampValues[8] = {10475, 10476, 10477, 10478, 10479, 10481, 10482, 10480};
constexpr int kaiTimeStampLabels[8] = {2389, 3440, 3671, 4034, 4241, 2743, 3798, 460};

constexpr int kiMaxName = 255;
constexpr int kiMaxFaceName = 31;

// The drawing library's access to one section of the store.
class WmSection : public CWaterMark {
 public:
  WmSection(int iId, const CXString& krcsPath) {
    SetId(iId);
    SetIniPath(krcsPath);
  }
  bool Save() override { return false; }
};

bool WmIsMarker(const CXString& kcs) { return kcs.Compare(UIWatermarkMolecule::kpszMarker) == 0; }

// A usable section: a stored id or the slot of a new watermark.
bool WmIsSectionId(int iId) { return (iId >= 1 && iId <= 65535) || iId == UIWatermarkMolecule::kiNewWatermarkId; }

}  // namespace

UIWatermarkMolecule::UIWatermarkMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  m_fPrintStore = readStoreFlag();
  doConstruction();
}

UIWatermarkMolecule::~UIWatermarkMolecule() = default;

void UIWatermarkMolecule::doConstruction() {
  m_oValues.lf = LOGFONTW{};
  m_oValues.lf.lfEscapement = 450;
  m_oValues.lf.lfOrientation = 450;
  m_oValues.lf.lfWeight = 400;
  const char16_t kszFace[] = u"Arial";
  std::copy(std::begin(kszFace), std::end(kszFace), m_oValues.lf.lfFaceName);
}

void UIWatermarkMolecule::initialize(HWND hwndParent, HFONT, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  m_pToolTips = pToolTips;
  m_fPrintStore = readStoreFlag();
}

void UIWatermarkMolecule::dump() const { dumpFrame("UIWatermarkMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {}); }

bool UIWatermarkMolecule::readStoreFlag() {
  if (m_pFeatureServices == nullptr) return true;
  const SettingIdentifier koStore = feature(kiFeatStore, kiFeatStore);
  if (!m_pFeatureServices->IsFeatureSupported(koStore, true)) return true;
  bool f = true;
  m_pFeatureServices->GetBooleanFeature(koStore).GetValue(f, WmDM::E_UNSUPPORTED_OK);
  return f;
}

SettingIdentifier UIWatermarkMolecule::feature(int iPrint, int iFax) const {
  SettingIdentifier o = m_context.GetFeatureIdWithContextRef();
  o.PushFeature(FeatureId(static_cast<WmDM::tagFeatureEnum>(m_fPrintStore ? iPrint : iFax)));
  return o;
}

CXString UIWatermarkMolecule::stringFeature(int iPrint, int iFax) {
  CXString cs;
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(feature(iPrint, iFax), true))
    m_pFeatureServices->GetStringFeature(feature(iPrint, iFax)).GetValue(cs, WmDM::E_UNSUPPORTED_OK);
  return cs;
}

void UIWatermarkMolecule::setStringFeature(int iPrint, int iFax, const CXString& krcs) {
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(feature(iPrint, iFax), true))
    m_pFeatureServices->GetStringFeature(feature(iPrint, iFax)).SetValue(krcs);
}

void UIWatermarkMolecule::setOptionFeature(int iFeature, int iValue) {
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(feature(iFeature, iFeature), true)) return;
  m_pFeatureServices->GetOptionFeature(feature(iFeature, iFeature))
      .SetValue(ValueId(static_cast<WmDM::tagValueEnum>(iValue)), true, false);
}

int UIWatermarkMolecule::timeStampValue(int iCode) { return kaiTimeStampValues[iCode >= 0 && iCode <= 6 ? iCode : 7]; }

int UIWatermarkMolecule::timeStampCode(int iValue) {
  for (int i = 0; i < 8; ++i)
    if (kaiTimeStampValues[i] == iValue) return i;
  return 0;
}

int UIWatermarkMolecule::timeStampLabel(int iCode) { return kaiTimeStampLabels[iCode >= 0 && iCode <= 6 ? iCode : 7]; }

CXString UIWatermarkMolecule::getWatermarkIniPath() {
  if (m_csIniPath.IsEmpty()) {
    const CXString kcsFolder = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory();
    m_csIniPath = CXString::FormatString(m_fPrintStore ? u"%s\\Ordan\\OdqWmV5.ini" : u"%s\\Ordan\\OdqFaxWmV5.ini",
                                         kcsFolder.GetLpcwstr());
  }
  return m_csIniPath;
}

void UIWatermarkMolecule::SetWmIniFileReadonlyHidden(const CXString& krcsPath, bool fSet) {
  if (GetFileAttributesW(krcsPath) == INVALID_FILE_ATTRIBUTES) return;
  CWaterMark::SetWmIniFileReadonlyHidden(fSet, krcsPath);
  const DWORD kdw = GetFileAttributesW(krcsPath);
  constexpr DWORD kdwBoth = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
  const bool kfDone = kdw != INVALID_FILE_ATTRIBUTES && ((kdw & kdwBoth) == (fSet ? kdwBoth : 0));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::SetWmIniFileReadonlyHidden: %s",
              kfDone ? u"SUCCESS" : u"FAILURE");
}

bool UIWatermarkMolecule::SaveInt(const CXString& krcsKey, int iValue) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::SaveInt");
  if (!WmIsSectionId(m_iCurrentId)) return false;
  WmSection oSection(m_iCurrentId, getWatermarkIniPath());
  oSection.SaveInt(krcsKey, iValue);
  return true;
}

// Written as given: the readers of the store strip no quotes, so a value that
// is quoted keeps its quotes and nothing more.
bool UIWatermarkMolecule::SaveStr(const CXString& krcsKey, const CXString& krcsValue) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::SaveStr");
  if (!WmIsSectionId(m_iCurrentId)) return false;
  WmSection oSection(m_iCurrentId, getWatermarkIniPath());
  oSection.SaveStr(krcsKey, krcsValue);
  return true;
}

int UIWatermarkMolecule::RestoreInt(const CXString& krcsKey) {
  const CXString kcs = CWaterMark::RestoreStr(m_iCurrentId, krcsKey, getWatermarkIniPath());
  if (WmIsMarker(kcs)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::RestoreInt: FAILED");
    return 0;
  }
  return CWaterMark::RestoreInt(CXString::FormatString(u"%d", m_iCurrentId), krcsKey, getWatermarkIniPath());
}

CXString UIWatermarkMolecule::RestoreStr(const CXString& krcsKey) {
  const CXString kcs = CWaterMark::RestoreStr(m_iCurrentId, krcsKey, getWatermarkIniPath());
  if (WmIsMarker(kcs)) X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::RestoreStr: FAILED");
  return kcs;
}

int UIWatermarkMolecule::GetNewWM_IDFromIni() {
  WmSection oGeneral(kiWmIdNew, getWatermarkIniPath());
  const int kiId = oGeneral.GetNewWM_IDFromIni();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::GetNewWM_IDFromIni: %s",
              kiId == kiWmIdNone ? u"FAILURE" : u"SUCCESS");
  return kiId;
}

void UIWatermarkMolecule::DeleteFromINI() {
  if (!WmIsSectionId(m_iCurrentId)) return;
  CWaterMark::DeleteFromINI(m_iCurrentId, getWatermarkIniPath());
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::DeleteFromINI: %s",
              WmIsMarker(CWaterMark::RestoreStr(m_iCurrentId, u"NAME", getWatermarkIniPath())) ? u"SUCCESS" : u"FAILURE");
}

bool UIWatermarkMolecule::isNewWatermarkStored() {
  return !WmIsMarker(CWaterMark::RestoreStr(kiNewWatermarkId, u"Name", getWatermarkIniPath()));
}

void UIWatermarkMolecule::saveGeneralProperties() {
  Values& r = m_oValues;
  // An offset the user left alone goes back exactly as it was read.
  const int kiX = r.fOffsetsRead && r.iXOffset == r.iXOffsetRead ? r.iXOffsetRaw
                                                                 : static_cast<int>(static_cast<float>(r.iXOffset) / 0.254f);
  const int kiY = r.fOffsetsRead && r.iYOffset == r.iYOffsetRead ? r.iYOffsetRaw
                                                                 : static_cast<int>(static_cast<float>(r.iYOffset) / 0.254f);
  SaveInt(u"XOffset", kiX);
  SaveInt(u"YOffset", kiY);
  // What was written is what a later save compares with.
  r.iXOffsetRaw = kiX;
  r.iYOffsetRaw = kiY;
  r.iXOffsetRead = r.iXOffset;
  r.iYOffsetRead = r.iYOffset;
  r.fOffsetsRead = true;
  SaveStr(u"NAME", stringFeature(kiFeatNamePrint, kiFeatNameFax));
  SaveInt(u"DENSITY", r.iDensity);
  SaveInt(u"PAPERID", r.iPaperId);
  SaveInt(u"PaperX_in10thMm", r.iPaperWidth);
  SaveInt(u"PaperY_in10thMm", r.iPaperLength);
  SaveInt(u"PORTRAIT", r.iPortrait);
  SaveInt(u"Version", 4);
}

int UIWatermarkMolecule::saveWatermark() {
  if (!WmIsSectionId(m_iCurrentId)) return 0;
  Values& r = m_oValues;
  if (m_pFeatureServices != nullptr) {
    const SettingIdentifier koType = feature(kiFeatTypePrint, kiFeatTypeFax);
    if (m_pFeatureServices->IsFeatureSupported(koType, true)) {
      const int kiValue = static_cast<int>(m_pFeatureServices->GetOptionFeature(koType).GetValue().GetValueEnum());
      if (kiValue == kiValTextPrint || kiValue == kiValTextFax) r.iType = WM_TEXT;
      else if (kiValue == kiValTimeStamp) r.iType = WM_TIME_STAMP;
      else if (kiValue == kiValPicturePrint || kiValue == kiValPictureFax) r.iType = WM_PICTURE;
    }
  }
  // No entry of an earlier type survives.
  if (m_fStored) CWaterMark::DeleteFromINI(m_iCurrentId, getWatermarkIniPath());
  saveGeneralProperties();
  SaveInt(u"Watermark Type", r.iType);
  if (r.iType == WM_TEXT) {
    SaveStr(u"Text", r.csText);
  } else if (r.iType == WM_PICTURE) {
    SaveInt(u"Scale", r.iScale);
    SaveStr(u"BmpFile", r.csPicturePath);
  } else {
    SaveStr(u"Text", r.csTimeStampName);
  }
  if (r.iType != WM_PICTURE) {
    if (m_fPrintStore) {
      SaveInt(u"Red", GetRValue(r.crColor));
      SaveInt(u"Green", GetGValue(r.crColor));
      SaveInt(u"Blue", GetBValue(r.crColor));
    } else {
      const int kiGrey = (GetRValue(r.crColor) + GetGValue(r.crColor) + GetBValue(r.crColor)) / 3;
      for (const char16_t* psz : {u"Red", u"Green", u"Blue"}) SaveInt(psz, kiGrey);
    }
    SaveInt(u"FontHeight", r.iPointSize);
    SaveInt(u"FontEscapement", r.lf.lfEscapement);
    SaveInt(u"FontWeight", r.lf.lfWeight);
    SaveInt(u"FontItalic", r.lf.lfItalic);
    SaveInt(u"FontUnderline", r.lf.lfUnderline);
    SaveInt(u"FontStrikeOut", r.lf.lfStrikeOut);
    SaveInt(u"FontCharSet", r.lf.lfCharSet);
    SaveStr(u"FontFaceName", CXString(r.lf.lfFaceName));
    if (r.iType == WM_TIME_STAMP) SaveInt(u"DateTimeAutoUpdate", r.iAutoUpdate);
    SaveInt(u"TimeStampFormat", r.byTimeStampFormat);
  }
  m_fStored = true;
  return 1;
}

int UIWatermarkMolecule::saveToIni() {
  m_fPrintStore = readStoreFlag();
  m_csIniPath.Empty();
  return saveWatermark();
}

void UIWatermarkMolecule::restoreGeneralProperties() {
  Values& r = m_oValues;
  r.iXOffsetRaw = RestoreInt(u"XOFFSET");
  r.iXOffset = static_cast<int>(static_cast<float>(r.iXOffsetRaw) * 0.254f);
  r.iXOffsetRead = r.iXOffset;
  r.iYOffsetRaw = static_cast<short>(RestoreInt(u"YOFFSET"));
  r.iYOffset = static_cast<int>(static_cast<float>(r.iYOffsetRaw) * 0.254f);
  r.iYOffsetRead = r.iYOffset;
  r.fOffsetsRead = true;
  CXString csName = RestoreStr(u"NAME");
  if (r.iType == WM_TIME_STAMP) {
    r.csTimeStampName = csName;
  } else if (r.iType == WM_PICTURE) {
    r.csPictureName = csName;
  } else {
    if (csName.GetLength() > kiMaxName) csName = csName.Left(kiMaxName);
    r.csTextName = csName;
  }
  // A density from the file is outside input: 1 to 100.
  r.iDensity = std::clamp(static_cast<int>(static_cast<BYTE>(RestoreInt(u"DENSITY"))), 1, 100);
  r.iPaperId = RestoreInt(u"PAPERID");
  r.iPaperWidth = RestoreInt(u"PaperX_in10thMm");
  r.iPaperLength = RestoreInt(u"PaperY_in10thMm");
  r.iPortrait = RestoreInt(u"PORTRAIT") != 0 ? 1 : 0;
  r.iPaperWidthHundredths = static_cast<int>(r.iPaperWidth / 2.54);
  r.iPaperLengthHundredths = static_cast<int>(r.iPaperLength / 2.54);
}

int UIWatermarkMolecule::restoreWatermark() {
  Values& r = m_oValues;
  const int kiType = RestoreInt(u"Watermark Type");
  r.iType = kiType == WM_TIME_STAMP || kiType == WM_PICTURE ? kiType : WM_TEXT;
  restoreGeneralProperties();
  if (r.iType == WM_TEXT) {
    r.csText = RestoreStr(u"TEXT");
    setStringFeature(kiFeatTextPrint, kiFeatTextFax, r.csText);
    if (r.csText.GetLength() > kiMaxName) r.csText = r.csText.Left(kiMaxName);
  } else if (r.iType == WM_PICTURE) {
    r.iScale = std::clamp(RestoreInt(u"Scale"), 1, 1000);
    r.csPicturePath = RestoreStr(u"BmpFile");
  }
  if (r.iType != WM_PICTURE) {
    r.iDensity = 100;
    r.iRed = static_cast<BYTE>(RestoreInt(u"Red"));
    r.iGreen = static_cast<BYTE>(RestoreInt(u"Green"));
    r.iBlue = static_cast<BYTE>(RestoreInt(u"Blue"));
    r.crColor = RGB(r.iRed, r.iGreen, r.iBlue);
    r.iPointSize = RestoreInt(u"FontHeight");
    HDC hdc = GetDC(m_hwndParent);
    const int kiPixelsPerInch = hdc != nullptr ? GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    if (hdc != nullptr) ReleaseDC(m_hwndParent, hdc);
    r.lf.lfHeight = -MulDiv(r.iPointSize, kiPixelsPerInch, 72);
    r.lf.lfEscapement = RestoreInt(u"FontEscapement");
    r.lf.lfWeight = RestoreInt(u"FontWeight");
    r.lf.lfItalic = static_cast<BYTE>(RestoreInt(u"FontItalic"));
    r.lf.lfUnderline = static_cast<BYTE>(RestoreInt(u"FontUnderline"));
    r.lf.lfStrikeOut = static_cast<BYTE>(RestoreInt(u"FontStrikeOut"));
    r.lf.lfCharSet = static_cast<BYTE>(RestoreInt(u"FontCharSet"));
    const CXString kcsFace = RestoreStr(u"FontFaceName");
    const int kiChars = std::min(kcsFace.GetLength(), kiMaxFaceName);
    std::fill(std::begin(r.lf.lfFaceName), std::end(r.lf.lfFaceName), u'\0');
    std::copy(kcsFace.GetLpcwstr(), kcsFace.GetLpcwstr() + kiChars, r.lf.lfFaceName);
  }
  if (r.iType == WM_TIME_STAMP) {
    const int kiAuto = RestoreInt(u"DateTimeAutoUpdate");
    r.iAutoUpdate = kiAuto == 1 ? 1 : 0;
    if (r.iAutoUpdate == 1 && m_fPrintStore) setOptionFeature(kiFeatTypePrint, kiValTimeStamp);
    const int kiCode = RestoreInt(u"TimeStampFormat");
    r.byTimeStampFormat = static_cast<BYTE>(kiCode >= 0 && kiCode <= 6 ? kiCode : 7);
    if (m_fPrintStore) setOptionFeature(kiFeatTimeStamp, timeStampValue(r.byTimeStampFormat));
  } else if (r.iType == WM_TEXT) {
    setOptionFeature(m_fPrintStore ? kiFeatTypePrint : kiFeatTypeFax, m_fPrintStore ? kiValTextPrint : kiValTextFax);
  }
  return 1;
}
