/*
 * Edits one watermark of the print or the fax store: its section is read from an INI file into
 * m_oValues, changed through dialogs, data model features and dragging, drawn on a preview page
 * and written back. m_fPrintStore selects both the file and the feature ids, so it has to be
 * current before either is used. A picture goes from OpenDIB2 through adoptSourceDib and
 * MakePalette to drawPictureWatermark, which share the source, header copy, adjusted copy and
 * palette handles. Offsets are whole millimetres from the page centre, and their limits come from
 * setPaper, so the paper has to be settled before offsets are clamped or rescaled.
 */
#include "UIWatermarkMolecule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "BooleanFeatureRef.h"
#include "CGDIGeneric.h"
#include "GdiDib.h"
#include "GdiPictures.h"
#include "PlatformGlobalMemory.h"
#include "PlatformHandles.h"
#include "PlatformLocaleFormats.h"
#include "PlatformTime.h"
#include "TextResourceLoader.h"
#include "ProductData.h"
#include "IStream.h"
#include "CWaterMark.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "FeatureId.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"
#include "GdiRegions.h"
#include "IntegerFeatureRef.h"
#include "MediaHandler.h"
#include "OptionCapability.h"
#include "PageSize.h"
#include "UIPaperMoleculeSupport.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformArithmetic.h"
#include "PlatformFiles.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIImageControlData.h"
#include "UIServices.h"
#include "UIToolTips.h"
#include "UIWatermarkPreviewImageControl.h"
#include "UiChooseDialogs.h"
#include "UiFileDialogs.h"
#include "UiPaint.h"
#include "UiMouseTracking.h"
#include "UiPainting.h"
#include "User.h"
#include "ValueId.h"

namespace {

namespace WmDM = DataModelIds;

// Time-stamp codes: the option values and the labels a time stamp is named by.
constexpr int kaiTimeStampValues[8] = {
    DM::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_DATETIME,      DM::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_DATE,
    DM::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_TIME,          DM::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_WEEKDAY_DATETIME,
    DM::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_WEEKDAY_DATE,  DM::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_DATETIME_TIMEZONE,
    DM::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_TIME_TIMEZONE, DM::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_WEEKDAY_DATETIME_TIMEZONE};
// String resource ids in the same order as kaiTimeStampValues. One time-stamp code indexes both
// arrays, so an entry added or moved in one has to be added or moved in the other.
constexpr int kaiTimeStampLabels[8] = {2389, 3440, 3671, 4034, 4241, 2743, 3798, 460};

constexpr int kiMaxName = 255;
// lfFaceName holds 32 characters; the last one is kept for the terminator.
constexpr int kiMaxFaceName = 31;

// The drawing library's access to one section of the store.
class WmSection : public CWaterMark {
 public:
  // SaveInt and SaveStr are given neither section nor file, so both have to be set before the
  // first write.
  WmSection(int iId, const CXString& krcsPath) {
    SetId(iId);
    SetIniPath(krcsPath);
  }
  // Nothing is saved as a whole through this class; the molecule writes its entries key by key.
  bool Save() override { return false; }
};

// The marker is what a read hands back for an entry that does not exist, which is how the code
// below tells a missing entry from a stored one.
bool WmIsMarker(const CXString& kcs) { return kcs.Compare(UIWatermarkMolecule::kpszMarker) == 0; }

// A usable section: a stored id or the slot of a new watermark.
bool WmIsSectionId(int iId) { return (iId >= 1 && iId <= 65535) || iId == UIWatermarkMolecule::kiNewWatermarkId; }

}  // namespace

UIWatermarkMolecule::UIWatermarkMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  m_fPrintStore = readStoreFlag();
  doConstruction();
}

UIWatermarkMolecule::~UIWatermarkMolecule() {
  // The qualified name calls this class's own version, the one whose members still exist during
  // destruction.
  UIWatermarkMolecule::deactivate();
  // The services hold a reference to this object, so a registration that was made has to be undone
  // before the object is gone, or a later event would reach freed memory.
  if (m_fObservingOk && m_pFeatureServices != nullptr)
    for (int i : {21147, 21002, 21004})
      m_pFeatureServices->UnregisterObserver(*this, EventId(static_cast<WmDM::EventEnum>(i)), 26023);
  freePicture();
}

void UIWatermarkMolecule::doConstruction() {
  m_pImageControlData = nullptr;
  if (m_pMoleculeData != nullptr) {
    for (const auto& krap : m_pMoleculeData->getControls()) {
      if (krap->getKind() != 31) continue;
      // If the descriptor holds several image controls, the last one sets the pointer, and the
      // last one with a kind record sets the size.
      m_pImageControlData = krap.get();
      if (const auto* kp = dynamic_cast<const UIImageControlData*>(krap.get()); kp != nullptr && kp->hasKind())
        m_sizeImage = SIZE{kp->kind().iWidth, kp->kind().iHeight};
    }
    // A molecule made without controls (a page built in code) has no preview to miss.
    if (m_pImageControlData == nullptr && !m_pMoleculeData->getControls().empty()) X_ASSERT_AS(false, "(m_pImageControlData)");
  }
  m_size = m_sizeImage;
  m_oValues.lf = LOGFONTW{};
  // Font angles are in tenths of a degree, so 450 is 45 degrees; weight 400 is the normal weight.
  m_oValues.lf.lfEscapement = 450;
  m_oValues.lf.lfOrientation = 450;
  m_oValues.lf.lfWeight = 400;
  const char16_t kszFace[] = u"Arial";
  // The range runs to the end of the array, so the terminator is copied with the five letters.
  std::copy(std::begin(kszFace), std::end(kszFace), m_oValues.lf.lfFaceName);
}

// Builds the preview and the default font, decides whether there is a stored section to load, and
// finishes with paper, offsets and page rectangle. The last steps rely on the values chosen before
// them, so the order matters.
void UIWatermarkMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  m_pToolTips = pToolTips;
  const int kiBase = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(2, 91, -1, -1) : 0;
  if (m_pMoleculeData != nullptr)
    for (const auto& krap : m_pMoleculeData->getControls()) {
      if (krap->getKind() != 31 || m_pServices == nullptr) {
        X_ASSERT((false), u"Unknown control type in UIWatermarkMolecule");
        continue;
      }
      m_apoPreview = std::make_unique<UIWatermarkPreviewImageControl>(hwndParent, kiBase, *m_pServices, hFont, m_location,
                                                                      m_sizeImage, true, 0);
      // In tenths of a millimetre, the unit of the iPaperWidth and iPaperLength values: 215.9 by
      // 279.4 mm.
      m_apoPreview->setPageSize(2159, 2794);  // letter until the watermark's paper is known
      m_apoPreview->setDrawRequested(true);
      const auto* kpImage = dynamic_cast<const UIImageControlData*>(krap.get());
      if (kpImage != nullptr && kpImage->hasKind() && kpImage->kind().uToolTipText != 0 && m_pToolTips != nullptr)
        m_pToolTips->AddToolAndTipMessage(m_apoPreview->getHwnd(),
                                          TextResourceLoader::LoadStringW(kpImage->kind().uToolTipText));
      const POINT kpt = m_apoPreview->getLocationInPixels();
      const SIZE ksize = m_apoPreview->getDimensionInPixels();
      // Position and size become edges, the form in which pageRectangle takes its control.
      m_rcControl = RECT{kpt.x, kpt.y, kpt.x + ksize.cx, kpt.y + ksize.cy};
    }
  // The font: 72 points of Arial at 45 degrees, at the preview's resolution.
  m_oValues.lf.lfEscapement = 450;
  m_oValues.iPointSize = 72;
  HDC hdcScreen = GetDC(m_apoPreview ? m_apoPreview->getHwnd() : hwndParent);
  const int kiDpi = hdcScreen != nullptr ? GetDeviceCaps(hdcScreen, LOGPIXELSY) : 96;
  if (hdcScreen != nullptr) ReleaseDC(m_apoPreview ? m_apoPreview->getHwnd() : hwndParent, hdcScreen);
  // A negative height asks for the character height without internal leading. 72 points give the
  // resolution itself: -96 at 96 dpi.
  m_oValues.lf.lfHeight = -MulDiv(72, kiDpi, 72);
  m_fPrintStore = readStoreFlag();
  // The cached path may belong to the other store; emptied, it is built again for the flag just
  // read.
  m_csIniPath.Empty();
  // The watermark the model selects, if there is one to load.
  const int kiSelected = selectedId();
  // Three cases: the slot of a new watermark is loaded if something is stored in it, id 0 loads
  // nothing, and any other id is taken as an existing section.
  bool fLoad = true;
  if (kiSelected == kiNewWatermarkId) {
    fLoad = isNewWatermarkStored();
    if (!fLoad) m_iCurrentId = 0;
  } else if (kiSelected == 0) {
    m_iCurrentId = 0;
    fLoad = false;
  }
  // Besides describing the load, this flag makes findPaperSizeValue start from letter when it is
  // false, and saveWatermark delete the old section when it is true.
  m_fStored = fLoad;
  if (!fLoad) {
    // The option is set first so that refreshColourPreview reads the new choice and not the one
    // left by an earlier watermark.
    setOptionFeature(WmDM::FEAT_PRIV_UI_WATERMARK_COLOR_OPTIONS, WmDM::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_COLOR);  // colour
    refreshColourPreview();
    resetWatermarkSettings();
    readOrientation();
    m_oValues.iDensity = 100;
  } else {
    m_iCurrentId = kiSelected;
    refreshColourPreview();
    if (m_iCurrentId > 0) {
      restoreWatermark();
      applyWatermarkToSettings();
    }
  }
  // Sets the paper and with it m_iXMax and m_iYMax. Offsets clamped before this call would be held
  // to the limits of the previous paper.
  updatePaperSize();
  clampOffsets();
  writeOffsets();
  int32_t iNone = 0;
  // The same event number as kiEvJustificationButtons further down, sent here with a zero as its
  // data.
  postEvent(21186, &iNone);
  UpdatePreviewRect();
}

void UIWatermarkMolecule::dump() const { dumpFrame("UIWatermarkMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {}); }

// Tells whether the page works on the print store. Missing services, an unsupported feature and an
// unset value each count as print, so false is returned only when the model says so.
bool UIWatermarkMolecule::readStoreFlag() {
  if (m_pFeatureServices == nullptr) return true;
  // The same id is passed for both stores because the flag that feature() chooses by is the one
  // being read here.
  const SettingIdentifier koStore = feature(WmDM::FEAT_PRIV_UI_WM, WmDM::FEAT_PRIV_UI_WM);
  if (!m_pFeatureServices->IsFeatureSupported(koStore, true)) return true;
  // Unset, the page is the print page.
  bool f = true;
  if (!m_pFeatureServices->GetBooleanFeature(koStore).GetValue(f, WmDM::E_UNSUPPORTED_OK)) return true;
  return f;
}

// Builds the full path of a feature in the molecule's context, with the print or the fax id as its
// last step. For a feature without a fax counterpart the callers pass one id twice.
SettingIdentifier UIWatermarkMolecule::feature(int iPrint, int iFax) const {
  SettingIdentifier o = m_context.GetFeatureIdWithContextRef();
  o.PushFeature(FeatureId(static_cast<WmDM::tagFeatureEnum>(m_fPrintStore ? iPrint : iFax)));
  return o;
}

// An unsupported or unset feature gives an empty string, so callers need no check of their own.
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

// Takes a single id and uses it for either store; a caller whose feature differs between print and
// fax has to choose the id itself, as restoreWatermark does.
void UIWatermarkMolecule::setOptionFeature(int iFeature, int iValue) {
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(feature(iFeature, iFeature), true)) return;
  m_pFeatureServices->GetOptionFeature(feature(iFeature, iFeature))
      .SetValue(ValueId(static_cast<WmDM::tagValueEnum>(iValue)), true, false);
}

// Codes outside 0 to 6 fall to the last entry: 7, -1 and 12 all give weekday, date, time and zone.
int UIWatermarkMolecule::timeStampValue(int iCode) { return kaiTimeStampValues[iCode >= 0 && iCode <= 6 ? iCode : 7]; }

// The reverse of timeStampValue, except that an option value not in the table gives code 0, date
// and time, and not 7.
int UIWatermarkMolecule::timeStampCode(int iValue) {
  for (int i = 0; i < 8; ++i)
    if (kaiTimeStampValues[i] == iValue) return i;
  return 0;
}

int UIWatermarkMolecule::timeStampLabel(int iCode) { return kaiTimeStampLabels[iCode >= 0 && iCode <= 6 ? iCode : 7]; }

// Builds the path at first use and keeps it. Code that changes m_fPrintStore has to empty
// m_csIniPath as well, or reads and writes go on in the other store's file; initialize and
// saveToIni do both.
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
  // The attributes are read back to see what happened. Setting succeeds only with both bits on,
  // clearing only with both off; the outcome is logged and not returned.
  const DWORD kdw = GetFileAttributesW(krcsPath);
  constexpr DWORD kdwBoth = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
  const bool kfDone = kdw != INVALID_FILE_ATTRIBUTES && ((kdw & kdwBoth) == (fSet ? kdwBoth : 0));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::SetWmIniFileReadonlyHidden: %s",
              kfDone ? u"SUCCESS" : u"FAILURE");
}

// Writes one entry of the current section. The result tells whether the current id names a section
// that can be written to; with id 0 nothing is passed on and false comes back.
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
  // Read as text first, since a number alone could not show whether the entry exists. A missing
  // entry gives 0, so callers with a smaller range clamp afterwards: a missing density becomes 1.
  const CXString kcs = CWaterMark::RestoreStr(m_iCurrentId, krcsKey, getWatermarkIniPath());
  if (WmIsMarker(kcs)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::RestoreInt: FAILED");
    return 0;
  }
  return CWaterMark::RestoreInt(CXString::FormatString(u"%d", m_iCurrentId), krcsKey, getWatermarkIniPath());
}

CXString UIWatermarkMolecule::RestoreStr(const CXString& krcsKey) {
  const CXString kcs = CWaterMark::RestoreStr(m_iCurrentId, krcsKey, getWatermarkIniPath());
  // The marker itself is returned for a missing entry; a caller that has to know the difference
  // compares the result with it.
  if (WmIsMarker(kcs)) X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::RestoreStr: FAILED");
  return kcs;
}

// Asks the drawing library for the next free id through a section object set to kiWmIdNew;
// kiWmIdNone is the answer that counts as failure.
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
  // Success is judged by reading the name back: once the section is gone, only the marker is
  // returned.
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIWatermarkMolecule::DeleteFromINI: %s",
              WmIsMarker(CWaterMark::RestoreStr(m_iCurrentId, u"NAME", getWatermarkIniPath())) ? u"SUCCESS" : u"FAILURE");
}

// saveGeneralProperties writes a name for every type of watermark, so an absent name means the
// slot is empty.
bool UIWatermarkMolecule::isNewWatermarkStored() {
  return !WmIsMarker(CWaterMark::RestoreStr(kiNewWatermarkId, u"Name", getWatermarkIniPath()));
}

// Writes the entries that texts, time stamps and pictures have in common. The file holds offsets
// in hundredths of an inch, and converting truncates in both directions: 100 is read as 25 mm and
// would go back as 98. The raw value kept from reading prevents a watermark from creeping with
// every save.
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
  // The name is taken from the edited feature and not from the name fields in m_oValues, which
  // hold what was last read from the file.
  SaveStr(u"NAME", stringFeature(WmDM::FEAT_PRIV_UI_WATERMARK_NAME,
                                 WmDM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME));
  SaveInt(u"DENSITY", r.iDensity);
  SaveInt(u"PAPERID", r.iPaperId);
  // Tenths of a millimetre, as the key says, so m_oValues goes out without conversion.
  SaveInt(u"PaperX_in10thMm", r.iPaperWidth);
  SaveInt(u"PaperY_in10thMm", r.iPaperLength);
  SaveInt(u"PORTRAIT", r.iPortrait);
  SaveInt(u"Version", 4);
}

// Replaces the current section by the edited values: the type is settled first, then the old
// section goes, then common and type-specific entries are written. Returns 1 when written and 0
// when the current id names no section.
int UIWatermarkMolecule::saveWatermark() {
  if (!WmIsSectionId(m_iCurrentId)) return 0;
  Values& r = m_oValues;
  if (m_pFeatureServices != nullptr) {
    const SettingIdentifier koType = feature(WmDM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS,
                                             WmDM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS);
    // The type chosen on the page wins over the loaded one. If the option is unsupported or has a
    // value not listed here, r.iType stays as it was.
    if (m_pFeatureServices->IsFeatureSupported(koType, true)) {
      const int kiValue = static_cast<int>(m_pFeatureServices->GetOptionFeature(koType).GetValue().GetValueEnum());
      if (kiValue == WmDM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT ||
          kiValue == WmDM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT)
        r.iType = WM_TEXT;
      else if (kiValue == WmDM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP)
        r.iType = WM_TIME_STAMP;
      else if (kiValue == WmDM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_PICTURE ||
               kiValue == WmDM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_PICTURE)
        r.iType = WM_PICTURE;
    }
  }
  // No entry of an earlier type survives.
  if (m_fStored) CWaterMark::DeleteFromINI(m_iCurrentId, getWatermarkIniPath());
  // Has to follow the deletion, which would take these entries along with the old ones.
  saveGeneralProperties();
  SaveInt(u"Watermark Type", r.iType);
  if (r.iType == WM_TEXT) {
    SaveStr(u"Text", r.csText);
  } else if (r.iType == WM_PICTURE) {
    SaveInt(u"Scale", r.iScale);
    SaveStr(u"BmpFile", r.csPicturePath);
  } else {
    // A time stamp stores its name under the text key; the date and time shown in the preview are
    // formed anew from the format code.
    SaveStr(u"Text", r.csTimeStampName);
  }
  if (r.iType != WM_PICTURE) {
    if (m_fPrintStore) {
      SaveInt(u"Red", GetRValue(r.crColor));
      SaveInt(u"Green", GetGValue(r.crColor));
      SaveInt(u"Blue", GetBValue(r.crColor));
    } else {
      // The fax store keeps no colour: the mean of the three parts is written to all of them, so
      // pure red (255, 0, 0) becomes 85, 85, 85.
      const int kiGrey = (GetRValue(r.crColor) + GetGValue(r.crColor) + GetBValue(r.crColor)) / 3;
      for (const char16_t* psz : {u"Red", u"Green", u"Blue"}) SaveInt(psz, kiGrey);
    }
    // Points are stored and not lfHeight, because the pixel height holds for one resolution only;
    // restoreWatermark computes it again for the screen at hand.
    SaveInt(u"FontHeight", r.iPointSize);
    SaveInt(u"FontEscapement", r.lf.lfEscapement);
    SaveInt(u"FontWeight", r.lf.lfWeight);
    SaveInt(u"FontItalic", r.lf.lfItalic);
    SaveInt(u"FontUnderline", r.lf.lfUnderline);
    SaveInt(u"FontStrikeOut", r.lf.lfStrikeOut);
    SaveInt(u"FontCharSet", r.lf.lfCharSet);
    SaveStr(u"FontFaceName", CXString(r.lf.lfFaceName));
    // The automatic update belongs to time stamps alone, while the format below is written for
    // plain texts too.
    if (r.iType == WM_TIME_STAMP) SaveInt(u"DateTimeAutoUpdate", r.iAutoUpdate);
    SaveInt(u"TimeStampFormat", r.byTimeStampFormat);
  }
  // From now on a section exists, so the next save deletes it before writing.
  m_fStored = true;
  return 1;
}

// The model may have changed stores since initialize, so flag and path are renewed before the
// save.
int UIWatermarkMolecule::saveToIni() {
  m_fPrintStore = readStoreFlag();
  m_csIniPath.Empty();
  return saveWatermark();
}

// Reads the common entries. r.iType has to be set beforehand, since it decides which of the three
// name fields receives the name.
void UIWatermarkMolecule::restoreGeneralProperties() {
  Values& r = m_oValues;
  r.iXOffsetRaw = RestoreInt(u"XOFFSET");
  // Hundredths of an inch to whole millimetres, cut towards zero: -100 gives -25.4 and then -25.
  // The raw number and the converted one are both kept for saveGeneralProperties.
  r.iXOffset = static_cast<int>(static_cast<float>(r.iXOffsetRaw) * 0.254f);
  r.iXOffsetRead = r.iXOffset;
  // The cast takes the low 16 bits as a signed number, so an entry of 65436 is read as -100.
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
  // Any number other than 0 means portrait; a missing entry reads as 0 and so means landscape.
  r.iPortrait = RestoreInt(u"PORTRAIT") != 0 ? 1 : 0;
  // Tenths of a millimetre to hundredths of an inch: 2159 gives 850, which is 8.5 inches.
  r.iPaperWidthHundredths = static_cast<int>(r.iPaperWidth / 2.54);
  r.iPaperLengthHundredths = static_cast<int>(r.iPaperLength / 2.54);
}

// Loads the current section into m_oValues and passes text, type and time-stamp format on to the
// model. It does not look at whether the section exists, which initialize has decided before
// calling it.
int UIWatermarkMolecule::restoreWatermark() {
  Values& r = m_oValues;
  // Makes the next updatePaperSize look up the paper by the stored dimensions and not trust the
  // size the model still holds.
  m_fPaperMatched = false;
  const int kiType = RestoreInt(u"Watermark Type");
  // An unknown or missing type is read as text. This comes before the common entries, which depend
  // on it.
  r.iType = kiType == WM_TIME_STAMP || kiType == WM_PICTURE ? kiType : WM_TEXT;
  restoreGeneralProperties();
  if (r.iType == WM_TEXT) {
    r.csText = RestoreStr(u"TEXT");
    setStringFeature(WmDM::FEAT_PRIV_UI_WATERMARK_TEXT, WmDM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TEXT,
                     r.csText);
    if (r.csText.GetLength() > kiMaxName) r.csText = r.csText.Left(kiMaxName);
  } else if (r.iType == WM_PICTURE) {
    // A missing scale reads as 0 and is raised to 1 percent, so the drawing never works with a
    // zero or negative scale from the file.
    r.iScale = std::clamp(RestoreInt(u"Scale"), 1, 1000);
    r.csPicturePath = RestoreStr(u"BmpFile");
  }
  if (r.iType != WM_PICTURE) {
    // Replaces the density just read by restoreGeneralProperties; only a picture keeps its stored
    // one.
    r.iDensity = 100;
    // The cast to a byte keeps each part within 0 to 255 whatever number the file holds.
    r.iRed = static_cast<BYTE>(RestoreInt(u"Red"));
    r.iGreen = static_cast<BYTE>(RestoreInt(u"Green"));
    r.iBlue = static_cast<BYTE>(RestoreInt(u"Blue"));
    r.crColor = RGB(r.iRed, r.iGreen, r.iBlue);
    r.iPointSize = RestoreInt(u"FontHeight");
    HDC hdc = GetDC(m_hwndParent);
    const int kiPixelsPerInch = hdc != nullptr ? GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    if (hdc != nullptr) ReleaseDC(m_hwndParent, hdc);
    // Points to pixels: 36 points at 96 dpi give -48, negative for the character height as in
    // initialize.
    r.lf.lfHeight = -MulDiv(r.iPointSize, kiPixelsPerInch, 72);
    r.lf.lfEscapement = RestoreInt(u"FontEscapement");
    r.lf.lfWeight = RestoreInt(u"FontWeight");
    r.lf.lfItalic = static_cast<BYTE>(RestoreInt(u"FontItalic"));
    r.lf.lfUnderline = static_cast<BYTE>(RestoreInt(u"FontUnderline"));
    r.lf.lfStrikeOut = static_cast<BYTE>(RestoreInt(u"FontStrikeOut"));
    r.lf.lfCharSet = static_cast<BYTE>(RestoreInt(u"FontCharSet"));
    const CXString kcsFace = RestoreStr(u"FontFaceName");
    const int kiChars = std::min(kcsFace.GetLength(), kiMaxFaceName);
    // The whole field is zeroed first; at most 31 characters are then copied, so a terminator
    // remains and nothing of the previous name is left behind a shorter one.
    std::fill(std::begin(r.lf.lfFaceName), std::end(r.lf.lfFaceName), u'\0');
    std::copy(kcsFace.GetLpcwstr(), kcsFace.GetLpcwstr() + kiChars, r.lf.lfFaceName);
  }
  if (r.iType == WM_TIME_STAMP) {
    const int kiAuto = RestoreInt(u"DateTimeAutoUpdate");
    r.iAutoUpdate = kiAuto == 1 ? 1 : 0;
    if (r.iAutoUpdate == 1 && m_fPrintStore)
      setOptionFeature(WmDM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS,
                       WmDM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP);
    const int kiCode = RestoreInt(u"TimeStampFormat");
    // The same range rule as in timeStampValue, applied before the cast to a byte, which would
    // otherwise turn 256 into 0.
    r.byTimeStampFormat = static_cast<BYTE>(kiCode >= 0 && kiCode <= 6 ? kiCode : 7);
    if (m_fPrintStore)
      setOptionFeature(WmDM::FEAT_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS,
                       timeStampValue(r.byTimeStampFormat));
  } else if (r.iType == WM_TEXT) {
    // setOptionFeature takes one id for either store, so print or fax is chosen here for the
    // feature and its value together.
    setOptionFeature(m_fPrintStore ? WmDM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS
                                   : WmDM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS,
                     m_fPrintStore ? WmDM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT
                                   : WmDM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT);
  }
  return 1;
}

// ---- Pictures ----------------------------------------------------------------

namespace {

// The parts of a packed DIB that fit its block: stride and row count in full
// width, the colour table (implied for 8 bits and fewer without one).
struct WmDibLayout {
  BITMAPINFOHEADER* pHeader = nullptr;
  // nEntries counts colour table entries, nStride is the bytes of a row with its padding, and
  // nOffBits is the distance from the start of the block to the first pixel.
  size_t nEntries = 0, nStride = 0, nRows = 0, nOffBits = 0;
  // Like pHeader, this points into the locked block and is good only while the lock is held.
  BYTE* pBits = nullptr;
};

// Checks a packed DIB against the size of its block and fills r only if all of it fits. The
// drawing and density code relies on this and does no range checks of its own.
bool WmLayout(BYTE* pb, size_t cb, WmDibLayout& r) {
  if (pb == nullptr || cb < sizeof(BITMAPINFOHEADER)) return false;
  auto* pHeader = reinterpret_cast<BITMAPINFOHEADER*>(pb);
  // Accepts the plain 40-byte header and a positive height only, so every accepted picture has its
  // rows bottom-up.
  if (pHeader->biSize != sizeof(BITMAPINFOHEADER) || pHeader->biWidth <= 0 || pHeader->biHeight <= 0) return false;
  const int kiBits = pHeader->biBitCount;
  if (kiBits != 1 && kiBits != 4 && kiBits != 8 && kiBits != 16 && kiBits != 24 && kiBits != 32) return false;
  size_t nEntries = pHeader->biClrUsed;
  // A count of 0 means the full table for the depth: 2 entries for 1 bit, 16 for 4 bits, 256 for 8
  // bits. For deeper pictures 0 stays 0.
  if (kiBits <= 8 && nEntries == 0) nEntries = size_t(1) << kiBits;
  // Bounds the size calculation below and the palette MakePalette builds from the table.
  if (nEntries > 256) return false;
  // Rows are padded to four bytes: 10 pixels of 24 bits are 240 bits, rounded up to 8 double words
  // or 32 bytes.
  const size_t knStride = ((size_t(pHeader->biWidth) * size_t(kiBits) + 31) / 32) * 4;
  const size_t knOffBits = sizeof(BITMAPINFOHEADER) + nEntries * sizeof(RGBQUAD);
  const size_t knRows = size_t(pHeader->biHeight);
  // The first test keeps the subtraction from wrapping. Dividing the space left by the stride, and
  // not multiplying rows by stride, keeps huge dimensions from overflowing; the stride is at least
  // 4 because the width is positive.
  if (knOffBits > cb || (cb - knOffBits) / knStride < knRows) return false;
  r = WmDibLayout{pHeader, nEntries, knStride, knRows, knOffBits, pb + knOffBits};
  return true;
}

// Holds a global block locked for as long as the object lives and checks its layout once. Copying
// is forbidden so that one lock is released once; pointers from layout() and bytes() must not be
// kept past the object.
class WmLockedDib {
 public:
  explicit WmLockedDib(HGLOBAL h) : m_h(h) {
    if (h == nullptr) return;
    m_pb = static_cast<BYTE*>(GlobalLock(h));
    // If the lock fails, m_pb is null, WmLayout refuses it and valid() stays false.
    m_fValid = WmLayout(m_pb, GlobalSize(h), m_oLayout);
  }
  ~WmLockedDib() {
    if (m_pb != nullptr) GlobalUnlock(m_h);
  }
  WmLockedDib(const WmLockedDib&) = delete;
  WmLockedDib& operator=(const WmLockedDib&) = delete;
  bool valid() const { return m_fValid; }
  const WmDibLayout& layout() const { return m_oLayout; }
  BYTE* bytes() const { return m_pb; }

 private:
  HGLOBAL m_h;
  BYTE* m_pb = nullptr;
  bool m_fValid = false;
  WmDibLayout m_oLayout;
};

// Reads a whole file into rv. Empty files, files beyond the limit and short reads give false, and
// the handle is closed on each path that opened it.
bool WmReadFile(const CXString& krcsPath, std::vector<BYTE>& rv) {
  HANDLE h = CreateFileW(krcsPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Returning because the file handle for %s is invalid", krcsPath.GetLpcwstr());
    return false;
  }
  DWORD dwHigh = 0;
  const DWORD kdwSize = GetFileSize(h, &dwHigh);
  // Pictures above 64 MiB are not read.
  bool f = kdwSize != INVALID_FILE_SIZE && dwHigh == 0 && kdwSize > 0 && kdwSize <= 64u * 1024u * 1024u;
  if (!f) X_DEBUG_MSG(DebugMessageCategories::guidll, u"GetFileSize failed because %s", krcsPath.GetLpcwstr());
  if (f) {
    rv.resize(kdwSize);
    DWORD dwRead = 0;
    f = ReadFile(h, rv.data(), kdwSize, &dwRead, nullptr) && dwRead == kdwSize;
    X_ASSERT_AS(f, "0 != bRead");
  }
  CloseHandle(h);
  return f;
}

}  // namespace

HGLOBAL UIWatermarkMolecule::OpenDIB2(const CXString& krcsPath) {
  // Decodes a picture file into a packed 32-bit bottom-up DIB in global memory. The handle passes
  // to the caller, and any failure on the way gives nullptr.
  X_ASSERT_AS(!krcsPath.IsEmpty(), "szFile");
  if (krcsPath.IsEmpty()) return nullptr;
  std::vector<BYTE> vFile;
  if (!WmReadFile(krcsPath, vFile)) return nullptr;
  // The stream owns its copy of the file's bytes.
  IStream* pStream = nullptr;
  // TRUE lets the stream free its memory with its last reference, so Release is the only clean-up
  // needed.
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &pStream);
  if (SUCCEEDED(hr)) {
    ULONG cbWritten = 0;
    hr = pStream->Write(vFile.data(), static_cast<ULONG>(vFile.size()), &cbWritten);
    LARGE_INTEGER liStart{};
    // Writing leaves the position at the end; the decoder has to start reading from the beginning.
    if (SUCCEEDED(hr)) hr = pStream->Seek(liStart, STREAM_SEEK_SET, nullptr);
  }
  if (FAILED(hr) || pStream == nullptr) {
    if (pStream != nullptr) pStream->Release();
    return nullptr;
  }
  std::unique_ptr<Gdiplus::Bitmap> apoBitmap(Gdiplus::Bitmap::FromStream(pStream));
  // Gives up this function's own reference; GDI+ holds one for the bitmap while it needs the data.
  pStream->Release();
  if (!apoBitmap || apoBitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  const size_t knWidth = apoBitmap->GetWidth(), knHeight = apoBitmap->GetHeight();
  // Zero sizes are refused before they could become a divisor. The rest keeps the 32-bit image
  // below 2 GiB, so the int and LONG casts further down hold: at 20000 pixels width a row takes
  // 80000 bytes and at most 26843 rows are accepted.
  if (knWidth == 0 || knHeight == 0 || knWidth > 0x7FFFFFF / 4 || knHeight > 0x7FFFFFFF / (knWidth * 4)) return nullptr;
  // The decoder's rows, bottom-up as a DIB keeps them, widened to 32 bits.
  const size_t knStride24 = ((knWidth * 24 + 31) / 32) * 4;
  std::vector<BYTE> vRows(knStride24 * knHeight);
  Gdiplus::BitmapData oData{};
  // A negative stride with Scan0 at the last row makes the decoder fill the buffer from its end.
  // With three rows the top one lands at offset 2 * stride, which is the order a bottom-up DIB
  // needs.
  oData.Stride = -static_cast<INT>(knStride24);
  oData.Scan0 = vRows.data() + knStride24 * (knHeight - 1);
  // The null rectangle stands for the whole picture, and the user buffer flag makes GDI+ write
  // into vRows and not into memory of its own.
  if (apoBitmap->LockBits(nullptr, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                          Gdiplus::PixelFormat24bppRGB, &oData) != Gdiplus::Ok) {
    X_ASSERT_AS(false, "hr == ((HRESULT)0L)");
    return nullptr;
  }
  apoBitmap->UnlockBits(&oData);
  const size_t kcbImage = knWidth * 4 * knHeight;
  HGLOBAL hDib = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + kcbImage);
  if (hDib == nullptr) return nullptr;
  BYTE* pb = static_cast<BYTE*>(GlobalLock(hDib));
  BITMAPINFOHEADER oHeader{};
  oHeader.biSize = sizeof oHeader;
  oHeader.biWidth = static_cast<LONG>(knWidth);
  oHeader.biHeight = static_cast<LONG>(knHeight);
  oHeader.biPlanes = 1;
  oHeader.biBitCount = 32;
  oHeader.biCompression = BI_RGB;
  oHeader.biSizeImage = static_cast<DWORD>(kcbImage);
  // Dots per inch to pixels per metre: 96 / 0.0254 is cut to 3779. fitScale and
  // drawPictureWatermark derive the physical size from it.
  oHeader.biXPelsPerMeter = static_cast<LONG>(apoBitmap->GetHorizontalResolution() / 0.0254f);
  oHeader.biYPelsPerMeter = static_cast<LONG>(apoBitmap->GetVerticalResolution() / 0.0254f);
  std::memcpy(pb, &oHeader, sizeof oHeader);
  BYTE* pOut = pb + sizeof oHeader;
  for (size_t y = 0; y < knHeight; ++y) {
    const BYTE* pIn = vRows.data() + y * knStride24;
    for (size_t x = 0; x < knWidth; ++x, pIn += 3, pOut += 4) {
      // Both sides keep blue, green, red in this order. The fourth byte is unused in this format,
      // and 32-bit rows need no padding, so pOut simply runs on from row to row.
      pOut[0] = pIn[0];
      pOut[1] = pIn[1];
      pOut[2] = pIn[2];
      pOut[3] = 0;
    }
  }
  GlobalUnlock(hDib);
  return hDib;
}

// Releases the picture with everything derived from it. Each handle is cleared after its release,
// so calling this again, as the destructor may, does nothing.
void UIWatermarkMolecule::freePicture() {
  for (HGLOBAL* p : {&m_hSourceDib, &m_hHeaderCopy, &m_hAdjustedDib})
    if (*p != nullptr) {
      GlobalFree(*p);
      *p = nullptr;
    }
  if (m_hPalette != nullptr) {
    DeleteObject(m_hPalette);
    m_hPalette = nullptr;
  }
}

bool UIWatermarkMolecule::LoadDIB() { return adoptSourceDib(OpenDIB2(m_oValues.csPicturePath)); }

// Takes ownership of hDib, which may be null. The old picture goes first together with its header
// copy, adjusted copy and palette, so none of these can be drawn with the new one. MakePalette has
// to run again before drawPictureWatermark finds a header copy.
bool UIWatermarkMolecule::adoptSourceDib(HGLOBAL hDib) {
  freePicture();
  m_hSourceDib = hDib;
  if (m_hSourceDib != nullptr) {
    WmLockedDib oDib(m_hSourceDib);
    if (!oDib.valid()) {
      // A header that does not fit its data is no picture.
      GlobalFree(m_hSourceDib);
      m_hSourceDib = nullptr;
    }
  }
  if (m_hSourceDib != nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Updating the bitmap palette");
  } else {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"The return handle from OpenDIB2 was invalid");
  }
  m_fLoaded = m_hSourceDib != nullptr;
  return m_fLoaded;
}

// Reads the colour choice again and keeps it in m_fColourPreview for the drawing code. The fax
// store, missing services and an unsupported option all give false, which means grey.
bool UIWatermarkMolecule::refreshColourPreview() {
  m_fColourPreview = false;
  if (!m_fPrintStore || m_pFeatureServices == nullptr) return false;
  const SettingIdentifier koColour = feature(WmDM::FEAT_PRIV_UI_WATERMARK_COLOR_OPTIONS,
                                             WmDM::FEAT_PRIV_UI_WATERMARK_COLOR_OPTIONS);
  if (m_pFeatureServices->IsFeatureSupported(koColour, true))
    m_fColourPreview = m_pFeatureServices->GetOptionFeature(koColour).GetValue().GetValueEnum() ==
                       WmDM::VAL_PRIV_UI_WATERMARK_COLOR_OPTIONS_COLOR;
  return m_fColourPreview;
}

// Prepares the loaded picture for drawing at the current density. With a colour table only the
// table is changed, in a copy, and the pixels stay indices into it; without one AdjustBitmap
// changes a copy of the pixels. Either way the header copy is made, since the drawing needs it.
bool UIWatermarkMolecule::MakePalette() {
  if (m_hSourceDib == nullptr) return false;
  WmLockedDib oSource(m_hSourceDib);
  if (!oSource.valid()) return false;
  const WmDibLayout& krLayout = oSource.layout();
  // The header and its (possibly implied) colour table.
  if (m_hHeaderCopy != nullptr) GlobalFree(m_hHeaderCopy);
  // Working on a fresh copy leaves the source's table untouched, so a new density is applied to
  // the original colours and not to already lightened ones.
  m_hHeaderCopy = GlobalAlloc(GHND, krLayout.nOffBits);
  if (m_hHeaderCopy == nullptr) return false;
  BYTE* pCopy = static_cast<BYTE*>(GlobalLock(m_hHeaderCopy));
  std::memcpy(pCopy, oSource.bytes(), krLayout.nOffBits);
  if (krLayout.pHeader->biClrUsed == 0 && krLayout.nEntries != 0) {
    // The implied table of a DIB that names no colours: a grey ramp.
    auto* pTable = reinterpret_cast<RGBQUAD*>(pCopy + sizeof(BITMAPINFOHEADER));
    for (size_t i = 0; i < krLayout.nEntries; ++i) {
      // Spreads the entries evenly from black to white: with 16 entries, number 5 becomes 5 * 255
      // / 15 = 85. An implied table has at least 2 entries, so the divisor is not zero.
      const BYTE kb = static_cast<BYTE>(i * 255 / (krLayout.nEntries - 1));
      pTable[i] = RGBQUAD{kb, kb, kb, 0};
    }
  }
  if (krLayout.nEntries == 0) {
    GlobalUnlock(m_hHeaderCopy);
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Adjusting bitmap bits");
    AdjustBitmap();
    return true;
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Adjusting bitmap palette");
  const bool kfColour = refreshColourPreview();
  std::vector<BYTE> vLog(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * krLayout.nEntries);
  auto* pLog = reinterpret_cast<LOGPALETTE*>(vLog.data());
  // The version number Windows requires in a logical palette.
  pLog->palVersion = 0x300;
  pLog->palNumEntries = static_cast<WORD>(krLayout.nEntries);
  auto* pTable = reinterpret_cast<RGBQUAD*>(pCopy + sizeof(BITMAPINFOHEADER));
  const int kiDensity = m_oValues.iDensity;
  for (size_t i = 0; i < krLayout.nEntries; ++i) {
    RGBQUAD& r = pTable[i];
    if (kfColour) {
      r.rgbRed = static_cast<BYTE>(densityOf(r.rgbRed, kiDensity));
      r.rgbGreen = static_cast<BYTE>(densityOf(r.rgbGreen, kiDensity));
      r.rgbBlue = static_cast<BYTE>(densityOf(r.rgbBlue, kiDensity));
    } else {
      // Grey is formed before the density is applied, so all three parts get the same lightened
      // value.
      const BYTE kb = static_cast<BYTE>(densityOf(greyOf(r.rgbRed, r.rgbGreen, r.rgbBlue), kiDensity));
      r.rgbRed = r.rgbGreen = r.rgbBlue = kb;
    }
    // The palette repeats the changed table entry by entry. PC_NOCOLLAPSE asks for entries of
    // their own in the system palette and not for matches with existing colours.
    pLog->palPalEntry[i] = PALETTEENTRY{r.rgbRed, r.rgbGreen, r.rgbBlue, PC_NOCOLLAPSE};
  }
  GlobalUnlock(m_hHeaderCopy);
  if (m_hPalette != nullptr) DeleteObject(m_hPalette);
  m_hPalette = CreatePalette(pLog);
  return true;
}

// Makes a lightened or grey copy of a picture without a colour table. When it leaves no copy
// behind, drawPictureWatermark uses the source.
void UIWatermarkMolecule::AdjustBitmap() {
  // The old copy goes before anything else, so the early return below cannot leave a copy made for
  // another density.
  if (m_hAdjustedDib != nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Freeing existing bitmap");
    GlobalFree(m_hAdjustedDib);
    m_hAdjustedDib = nullptr;
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Checking for color preview");
  refreshColourPreview();
  // Colour needs both a colour printer and the colour choice. At 100 percent a colour picture
  // needs no change, whereas a grey one is converted at any density.
  const bool kfColour = m_fColourPrinter && m_fColourPreview;
  if (kfColour && m_oValues.iDensity == 100) return;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Adjusting bitmap because it's monochrome or not 100 percent density");
  WmLockedDib oSource(m_hSourceDib);
  if (!oSource.valid()) return;
  const WmDibLayout& krLayout = oSource.layout();
  // Header, table and rows as the layout counts them; the block itself may be larger than that.
  const size_t kcb = krLayout.nOffBits + krLayout.nStride * krLayout.nRows;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"The size of the bitmap is %ld", static_cast<long long>(kcb));
  m_hAdjustedDib = GlobalAlloc(GHND, kcb);
  if (m_hAdjustedDib == nullptr) return;
  std::memcpy(GlobalLock(m_hAdjustedDib), oSource.bytes(), kcb);
  GlobalUnlock(m_hAdjustedDib);
  const BOOL kfFlag = kfColour ? TRUE : FALSE;
  switch (krLayout.pHeader->biBitCount) {
    case 32: Change32bppDensity(m_hAdjustedDib, kfFlag, m_oValues.iDensity); break;
    case 24: Change24bppDensity(m_hAdjustedDib, kfFlag, m_oValues.iDensity); break;
    case 16: Change16bppDensity(m_hAdjustedDib, kfFlag, m_oValues.iDensity); break;
    case 8: Change8bppDensity(m_hAdjustedDib, kfFlag, m_oValues.iDensity); break;
    default:
      X_ASSERT_AS((krLayout.pHeader->biBitCount >= 16), "(pbi->bmiHeader.biBitCount >= 16)");
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"The biBitCount (%d) is unsupported",
                  static_cast<int>(krLayout.pHeader->biBitCount));
  }
}

// Lightens a 32-bit DIB in place, towards white by the share missing from 100 percent, and turns
// it grey unless fColour is set. It works on the adjusted copy, since the change cannot be undone.
void UIWatermarkMolecule::Change32bppDensity(HGLOBAL hDib, BOOL fColour, int iDensity) {
  if (hDib == nullptr) {
    X_ASSERT_AS((false), "hBitmapInfo != 0");
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Skipping 32bpp color conversion of bitmap because the handle is invalid");
    return;
  }
  if (fColour && iDensity == 100) return;
  WmLockedDib oDib(hDib);
  if (!oDib.valid() || oDib.layout().pHeader->biBitCount != 32) return;
  const WmDibLayout& kr = oDib.layout();
  const int kf = 100 - iDensity;
  // The transform of every byte value, once.
  BYTE abLight[256];
  // At density 40 the share is 60: 0 becomes 153, 100 becomes 193 and 255 stays 255. For densities
  // from 0 to 100 the results stay within a byte.
  for (int v = 0; v < 256; ++v) abLight[v] = static_cast<BYTE>(v + (255 - v) * kf / 100);
  const size_t knWidth = size_t(kr.pHeader->biWidth);
  for (size_t y = 0; y < kr.nRows; ++y) {
    BYTE* p = kr.pBits + y * kr.nStride;
    BYTE* const kpEnd = p + knWidth * 4;
    if (fColour) {
      for (; p != kpEnd; p += 4) {
        p[0] = abLight[p[0]];
        p[1] = abLight[p[1]];
        p[2] = abLight[p[2]];
        p[3] = abLight[p[3]];
      }
    } else {
      for (; p != kpEnd; p += 4) {
        // Weights red, green and blue by 5, 9 and 2 sixteenths; p[2] is red because the bytes run
        // blue, green, red. Pure red gives 1275 >> 4 = 79 before lightening.
        const BYTE kb = abLight[(5 * p[2] + 9 * p[1] + 2 * p[0]) >> 4];
        p[0] = p[1] = p[2] = p[3] = kb;
      }
    }
  }
}

// This and the next two depths only turn away a null handle and leave the conversion to the shared
// GDI helper.
void UIWatermarkMolecule::Change24bppDensity(HGLOBAL hDib, BOOL fColour, int iDensity) {
  X_ASSERT_AS((hDib != 0), "hBitmapInfo != 0");
  if (hDib == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Skipping 24bpp color conversion of bitmap because the handle is invalid");
    return;
  }
  CGDIGeneric().Change24bppDensity(hDib, fColour, iDensity);
}

void UIWatermarkMolecule::Change16bppDensity(HGLOBAL hDib, BOOL fColour, int iDensity) {
  X_ASSERT_AS((hDib != 0), "hBitmapInfo != 0");
  if (hDib == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Skipping 16bpp color conversion of bitmap because the handle is invalid");
    return;
  }
  CGDIGeneric().Change16bppDensity(hDib, fColour, iDensity);
}

void UIWatermarkMolecule::Change8bppDensity(HGLOBAL hDib, BOOL fColour, int iDensity) {
  X_ASSERT_AS((hDib != 0), "hBitmapInfo != 0");
  if (hDib == nullptr) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Skipping 8bpp color conversion of bitmap because the handle is invalid");
    return;
  }
  CGDIGeneric().Change8bppDensity(hDib, fColour, iDensity);
}

// Takes tenths of a millimetre and derives the size in hundredths of an inch and both offset
// limits from it. Setting the paper fields without this call would leave dragging bound to the old
// page.
void UIWatermarkMolecule::setPaper(int iWidth, int iLength) {
  m_oValues.iPaperWidth = iWidth;
  m_oValues.iPaperLength = iLength;
  m_oValues.iPaperWidthHundredths = static_cast<int16_t>(iWidth / 2.54);
  m_oValues.iPaperLengthHundredths = static_cast<int16_t>(iLength / 2.54);
  m_iXMax = offsetLimit(m_oValues.iPaperWidthHundredths);
  m_iYMax = offsetLimit(m_oValues.iPaperLengthHundredths);
}

RECT UIWatermarkMolecule::pageRectangle(const RECT& krcControl, int iPaperWidth, int iPaperLength) {
  // Five pixels at the right and the bottom stay outside the page.
  RECT rc{krcControl.left, krcControl.top, krcControl.right - 5, krcControl.bottom - 5};
  if (iPaperWidth <= 0 || iPaperLength <= 0) {
    X_ASSERT_AS((false), "fXYRatio != 0.0");
    return rc;
  }
  // The side that is too long for the paper's ratio is shortened equally at both ends, which
  // centres the page. In a 100 by 100 area letter has the ratio 0.77, so kdx is -22 / 2 = -11 and
  // the page runs from 11 to 89.
  const float kfRatio = static_cast<float>(iPaperWidth) / static_cast<float>(iPaperLength);
  if (kfRatio >= 1.0f) {
    const int kdy = static_cast<int>(static_cast<float>(rc.right - rc.left) / kfRatio - static_cast<float>(rc.bottom - rc.top)) / 2;
    rc.top -= kdy;
    rc.bottom += kdy;
  } else {
    const int kdx = static_cast<int>(static_cast<float>(rc.bottom - rc.top) * kfRatio - static_cast<float>(rc.right - rc.left)) / 2;
    rc.left -= kdx;
    rc.right += kdx;
  }
  return rc;
}

// ---- Editing -------------------------------------------------------------------

int UIWatermarkMolecule::fitScale(const BITMAPINFOHEADER& krHeader, int iPaperWidth, int iPaperLength) {
  // Pixels to tenths of a millimetre: 3779 pixels at 3779 per metre give 10000, one metre. Without
  // a resolution a pixel counts as a tenth of a millimetre.
  const int kiPw = MulDiv(krHeader.biWidth, 10000, krHeader.biXPelsPerMeter > 0 ? krHeader.biXPelsPerMeter : 10000);
  const int kiPh = MulDiv(std::abs(krHeader.biHeight), 10000, krHeader.biYPelsPerMeter > 0 ? krHeader.biYPelsPerMeter : 10000);
  if (kiPw <= 0 || kiPh <= 0 || iPaperWidth <= 0 || iPaperLength <= 0) return 100;
  constexpr int kiMargin = 80;
  // The side that fills more of its paper side sets the scale, less a margin of 8 mm. A picture of
  // 1000 by 2000 on letter takes 46 percent of the width and 72 of the length, so the length
  // decides: (2794 - 80) * 100 / 2000 = 135.
  const int kiScale = static_cast<float>(kiPw) / static_cast<float>(iPaperWidth) <=
                              static_cast<float>(kiPh) / static_cast<float>(iPaperLength)
                          ? (iPaperLength - kiMargin) * 100 / kiPh
                          : (iPaperWidth - kiMargin) * 100 / kiPw;
  return std::clamp(kiScale, 1, 1000);
}

int UIWatermarkMolecule::inchTenthsFromMillimetres(int iMillimetres) {
  // Rounded to one decimal as the dimension shows it.
  const CXString kcs = CXString::FormatString(u"%1.1f", static_cast<double>(iMillimetres) / 25.4);
  const std::u16string kstr(kcs.GetLpcwstr(), kcs.GetLength());
  const double kd = std::stod(std::string(kstr.begin(), kstr.end()));
  // The half is added away from zero because the cast cuts towards zero; a product just below a
  // whole number would otherwise lose a tenth.
  return static_cast<int>(kd * 10.0 + (kd < 0 ? -0.5 : 0.5));
}

int UIWatermarkMolecule::millimetresFromInchTenths(int iTenths) {
  // Cut to whole millimetres: 10 tenths are 25.4 mm and give 25, which inchTenthsFromMillimetres
  // turns back into 10.
  return static_cast<int>(static_cast<float>(iTenths) / 10.0f * 25.4f);
}

CXString UIWatermarkMolecule::timeStampText(int iCode, const CXString& krcsDate, const CXString& krcsTime,
                                            const CXString& krcsWeekday, const CXString& krcsZone) {
  std::vector<const CXString*> v;
  // The codes are the indices of kaiTimeStampValues, so the parts listed here have to follow the
  // order of that table.
  switch (iCode) {
    case 0: v = {&krcsDate, &krcsTime}; break;
    case 1: v = {&krcsDate}; break;
    case 2: v = {&krcsTime}; break;
    case 3: v = {&krcsWeekday, &krcsDate, &krcsTime}; break;
    case 4: v = {&krcsWeekday, &krcsDate}; break;
    case 5: v = {&krcsDate, &krcsTime, &krcsZone}; break;
    case 6: v = {&krcsTime, &krcsZone}; break;
    default: v = {&krcsWeekday, &krcsDate, &krcsTime, &krcsZone}; break;
  }
  CXString cs;
  for (size_t i = 0; i < v.size(); ++i) {
    const bool kfLast = i + 1 == v.size();
    // An empty part is left out with its blank, unless it is the last: that one is joined even
    // when empty, and the text then ends in a blank.
    if (v[i]->IsEmpty() && !kfLast) continue;
    if (!cs.IsEmpty()) cs += CXString(u" ");
    cs += *v[i];
  }
  return cs;
}

CXString UIWatermarkMolecule::currentTimeStampText(int iCode) {
  // Zeroed buffers stay empty strings if a format call fails, and timeStampText copes with empty
  // parts.
  WCHAR szDate[260] = {}, szTime[260] = {}, szWeekday[260] = {};
  // A null time stands for now and a null format for the user's own short form.
  GetDateFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, szDate, 260);
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, szTime, 260);
  GetDateFormatW(LOCALE_USER_DEFAULT, 0, nullptr, u"ddd", szWeekday, 260);
  TIME_ZONE_INFORMATION tzi{};
  // The unknown state means a zone without daylight saving, so the standard name applies. If the
  // call fails, the zone stays empty.
  const DWORD kdwZone = GetTimeZoneInformation(&tzi);
  CXString csZone;
  if (kdwZone == TIME_ZONE_ID_DAYLIGHT) csZone = CXString(tzi.DaylightName);
  else if (kdwZone == TIME_ZONE_ID_STANDARD || kdwZone == TIME_ZONE_ID_UNKNOWN) csZone = CXString(tzi.StandardName);
  return timeStampText(iCode, CXString(szDate), CXString(szTime), CXString(szWeekday), csZone);
}

// Renews the sample text of a time stamp from the chosen format. It returns early for a plain
// text, whose csText is the user's own and would be overwritten below.
void UIWatermarkMolecule::updateTimeStampPreview() {
  int iCode = 0;
  if (m_pFeatureServices != nullptr) {
    const SettingIdentifier koType = feature(WmDM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS,
                                             WmDM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS);
    if (m_pFeatureServices->IsFeatureSupported(koType, true) &&
        m_pFeatureServices->GetOptionFeature(koType).GetValue().GetValueEnum() ==
            WmDM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT)
      return;
    const SettingIdentifier koFormat = feature(WmDM::FEAT_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS,
                                               WmDM::FEAT_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS);
    if (m_pFeatureServices->IsFeatureSupported(koFormat, true))
      iCode = timeStampCode(static_cast<int>(m_pFeatureServices->GetOptionFeature(koFormat).GetValue().GetValueEnum()));
  }
  // Kept with the values because saveWatermark writes the format from here and not from the
  // option.
  m_oValues.byTimeStampFormat = static_cast<BYTE>(iCode);
  // The label serves as a name only where there is none, so a name given earlier survives a change
  // of format.
  if (m_oValues.csTimeStampName.IsEmpty())
    m_oValues.csTimeStampName = TextResourceLoader::LoadStringW(static_cast<UINT>(timeStampLabel(iCode)));
  m_oValues.csText = currentTimeStampText(iCode);
  if (m_hwndParent != nullptr) InvalidateRect(m_hwndParent, nullptr, FALSE);
}

void UIWatermarkMolecule::justifyText(int iCx, int iCy, int iEscapement, int iXMin, int iXMax, int iYMin, int iYMax,
                                      JustificationRecord& r) {
  // Finds how far the centre of a rotated text may move before its box leaves the page. Text size
  // is in hundredths of an inch, limits and results in millimetres. A text of 200 by 100 at 0
  // degrees has w = 100, so a right limit of 107 mm becomes 421 - 100 = 321 hundredths or 81 mm.
  const int kiAngle = iEscapement / 10;
  // Escapement runs counter-clockwise while y grows downwards, hence the minus sign. The same turn
  // is used in drawTextWatermark.
  const double kdTheta = -kiAngle * 3.1415926535 / 180;
  auto rotate = [kdTheta](int px, int py, int& rx, int& ry) {
    rx = static_cast<int>(px * std::cos(kdTheta) - py * std::sin(kdTheta));
    ry = static_cast<int>(px * std::sin(kdTheta) + py * std::cos(kdTheta));
  };
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  rotate(-iCx / 2, -iCy / 2, x1, y1);
  rotate(-iCx / 2, iCy / 2, x2, y2);
  int w = 0, h = 0;
  // Which corner lies farthest out depends on the quarter turn. At 45 degrees the first corner
  // reaches farthest sideways and the second farthest up or down, so w comes from x1 and h from
  // y2; in the other quarters the roles change.
  if ((kiAngle >= 0 && kiAngle <= 90) || (kiAngle >= 181 && kiAngle <= 269)) {
    w = std::abs(x1);
    h = std::abs(y2);
  } else if ((kiAngle >= 91 && kiAngle <= 180) || (kiAngle >= 270 && kiAngle <= 360)) {
    w = std::abs(x2);
    h = std::abs(y1);
  }
  auto inwards = [](int iLimit, int iBy) {
    return static_cast<int>((static_cast<int>(iLimit / 0.254) + iBy) * 0.254);
  };
  const int kiTop = inwards(iYMax, -h), kiBottom = inwards(iYMin, h), kiLeft = inwards(iXMin, w), kiRight = inwards(iXMax, -w);
  // Edge 0 asks for all four results, 1 to 4 for top, bottom, left or right alone. Fields not
  // asked for keep what the caller put in them.
  if (r.iEdge == 0 || r.iEdge == 1) r.iTop = kiTop;
  if (r.iEdge == 0 || r.iEdge == 2) r.iBottom = kiBottom;
  if (r.iEdge == 0 || r.iEdge == 3) r.iLeft = kiLeft;
  if (r.iEdge == 0 || r.iEdge == 4) r.iRight = kiRight;
}

void UIWatermarkMolecule::justifyPicture(int iPw, int iPh, int iScale, int iXMin, int iXMax, int iYMin, int iYMax,
                                         JustificationRecord& r) {
  // The allowances grow with the scale and are cut to whole numbers: 2 and 9 at 100 percent, 0 and
  // 3 at 40 percent.
  const int kiTwo = static_cast<int>(2.0f * static_cast<float>(iScale) / 100.0f);
  const int kiNine = static_cast<int>(9.0f * static_cast<float>(iScale) / 100.0f);
  // Dividing by 200 halves the size and changes its unit in one step. With iPw 10000, scale 100
  // and limits of -107 and 107, the left result is 50 + 2 - 107 = -55 and the right one 107 - 9 -
  // 50 = 48.
  const int kiTop = -iPh / 200 - kiTwo + iYMax;
  const int kiBottom = iPh / 200 + kiNine + iYMin;
  const int kiLeft = iPw / 200 + kiTwo + iXMin;
  const int kiRight = iXMax - kiNine - iPw / 200;
  if (r.iEdge == 0 || r.iEdge == 1) r.iTop = kiTop;
  if (r.iEdge == 0 || r.iEdge == 2) r.iBottom = kiBottom;
  if (r.iEdge == 0 || r.iEdge == 3) r.iLeft = kiLeft;
  if (r.iEdge == 0 || r.iEdge == 4) r.iRight = kiRight;
}

// ---- The font and colour dialogs ----------------------------------------------------

namespace {

constexpr int kiEvJustificationButtons = 21186;

}  // namespace

// Gives the type option of the current store, or 0 if there is none to read; the callers compare
// with specific values and then do nothing type-specific.
int UIWatermarkMolecule::typeOption() {
  if (m_pFeatureServices == nullptr) return 0;
  const SettingIdentifier koType = feature(WmDM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS,
                                           WmDM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS);
  if (!m_pFeatureServices->IsFeatureSupported(koType, true)) return 0;
  return static_cast<int>(m_pFeatureServices->GetOptionFeature(koType).GetValue().GetValueEnum());
}

// Takes the angle from the model, whole degrees there and tenths in the font. If it cannot be
// read, the font keeps the angle it has.
void UIWatermarkMolecule::refreshEscapement() {
  if (m_pFeatureServices == nullptr) return;
  const SettingIdentifier koAngle =
      feature(WmDM::FEAT_PRIV_UI_WATERMARK_ANGLE, WmDM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_ANGLE);
  int iAngle = 0;
  if (m_pFeatureServices->IsFeatureSupported(koAngle, true) &&
      m_pFeatureServices->GetIntegerFeature(koAngle).GetValue(iAngle, DataModelIds::E_UNSUPPORTED_OK))
    m_oValues.lf.lfEscapement = iAngle * 10;
}

// The colour dialog reads these 16 entries and writes the user's changes back into them. Being
// static, they last from one dialog to the next and are shared by all molecules in the process.
COLORREF* UIWatermarkMolecule::customColours() {
  // White until the user keeps colours of their own.
  static COLORREF s_acr[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                               0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  return s_acr;
}

bool UIWatermarkMolecule::chooseFont() {
  // The dialog edits a copy, so cancelling leaves the current font untouched.
  LOGFONTW lf = m_oValues.lf;
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = m_hwndParent;
  cf.lpLogFont = &lf;
  // The dialog starts from the current font and offers TrueType only, whose outlines
  // drawTextWatermark needs for its path.
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST | CF_TTONLY;
  if (!ChooseFontW(&cf)) return false;
  m_oValues.lf = lf;
  // The dialog reports tenths of a point, 720 for 72 points, while iPointSize is kept in points.
  m_oValues.iPointSize = pointSizeFromDialog(cf.iPointSize);
  const int kiType = typeOption();
  if (kiType == WmDM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT ||
      kiType == WmDM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT) {
    // The font was just replaced as a whole, its angle included, so the page's own angle is put
    // back before the preview is painted.
    refreshEscapement();
    if (m_hwndParent != nullptr) InvalidateRect(m_hwndParent, nullptr, FALSE);
  } else if (kiType == WmDM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP) {
    refreshEscapement();
    updateTimeStampPreview();
  }
  if (m_pEventProcessor != nullptr)
    m_pEventProcessor->notifyDataModel(static_cast<DataModelIds::EventEnum>(kiEvJustificationButtons), nullptr);
  return true;
}

bool UIWatermarkMolecule::chooseColour() {
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = m_hwndParent;
  // With CC_RGBINIT the dialog opens on the current colour; on cancel the function returns before
  // anything is changed.
  cc.rgbResult = m_oValues.crColor;
  cc.lpCustColors = customColours();
  cc.Flags = CC_RGBINIT;
  if (!ChooseColorW(&cc)) return false;
  refreshColourPreview();
  m_oValues.crColor = cc.rgbResult;
  const int kiType = typeOption();
  if ((kiType == WmDM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT ||
       kiType == WmDM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT ||
       kiType == WmDM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP) &&
      m_hwndParent != nullptr)
    InvalidateRect(m_hwndParent, nullptr, FALSE);
  return true;
}

bool UIWatermarkMolecule::choosePictureFile() {
  // The dialog takes an initial name from this buffer, so it has to start out empty.
  WCHAR szFile[520] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = m_hwndParent;
  // Pairs of label and pattern, each ended by a null; the literal's own terminator adds the second
  // null that closes the list.
  ofn.lpstrFilter = u"Image Files *.bmp *.jpg *.gif\0*.BMP;*JPG;*.GIF\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = szFile;
  ofn.nMaxFile = 520;
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  const bool kfChosen = GetOpenFileNameW(&ofn) != FALSE;
  if (kfChosen) m_oValues.csPicturePath = CXString(szFile);
  // Runs after a cancel as well and then writes the path still held, so feature and m_oValues
  // agree in both cases.
  setStringFeature(WmDM::FEAT_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE,
                   WmDM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE, m_oValues.csPicturePath);
  return kfChosen;
}

// ---- Dragging on the preview -------------------------------------------------------

namespace {

// The numbers lie in the WM_APP range, 0x8000 to 0xBFFF, which Windows leaves to applications.
constexpr UINT kuWmButtonDown = 0x87D0, kuWmButtonUp = 0x87D1, kuWmMouseMove = 0x87D2;

POINT WmMousePoint(LPARAM l) {
  // The halves are signed: during a drag the mouse can be left of or above the window, and 0xFFF6
  // has to be read as -10 and not 65526.
  return POINT{static_cast<int16_t>(LOWORD(static_cast<DWORD>(l))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(l)))};
}

}  // namespace

int UIWatermarkMolecule::draggedOffset(int iOffset, int iPixels, int iPaperTenths, int iPagePixels, int iLimit) {
  // Without a page rectangle there is no scale to convert by, so the offset is only clamped.
  if (iPagePixels <= 0) return std::clamp(iOffset, -iLimit, iLimit);
  // Pixels to tenths of a millimetre to millimetres: 10 pixels on a page 200 pixels wide that
  // shows 2159 tenths are 107 tenths, so the offset grows by 10.
  return std::clamp(iOffset + iPixels * iPaperTenths / iPagePixels / 10, -iLimit, iLimit);
}

bool UIWatermarkMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  const UINT kuMessage = krMessage.message;
  // The preview asks for the watermark on its page: the page's observers
  // (this molecule among them) draw it through the event.
  if (kuMessage == kuWatermarkPreviewDrawMessage) {
    // The pointer in lParam goes on as the event's data; the base class still sees the message
    // afterwards.
    if (krMessage.lParam != 0) postEvent(21146, reinterpret_cast<const void*>(krMessage.lParam));
    return UIMolecule::handleMessage(krMessage);
  }
  // The ordinary mouse messages count only during a drag, where they end it; at other times they
  // go to the base class like any other message.
  if (kuMessage != kuWmButtonDown && kuMessage != kuWmMouseMove && kuMessage != kuWmButtonUp &&
      !(m_fDragging && (kuMessage == WM_LBUTTONUP || kuMessage == WM_MOUSEMOVE)))
    return UIMolecule::handleMessage(krMessage);
  Values& r = m_oValues;
  if (kuMessage == kuWmButtonDown) {
    m_fDragging = true;
    m_ptLast = WmMousePoint(krMessage.lParam);
  } else if (kuMessage == kuWmMouseMove && m_fDragging) {
    const POINT kpt = WmMousePoint(krMessage.lParam);
    r.iXOffset = draggedOffset(r.iXOffset, kpt.x - m_ptLast.x, r.iPaperWidth, m_rcPage.right - m_rcPage.left, m_iXMax);
    // The difference is taken the other way round than for x, because the screen's y grows
    // downwards and the offset upwards.
    r.iYOffset = draggedOffset(r.iYOffset, m_ptLast.y - kpt.y, r.iPaperLength, m_rcPage.bottom - m_rcPage.top, m_iYMax);
    // Each move adds only the distance since the previous one, so the last point has to follow the
    // mouse.
    m_ptLast = kpt;
  } else if (kuMessage != kuWmMouseMove) {
    // A button-up over the preview, or the mouse anywhere else in the dialog.
    m_fDragging = false;
    return true;
  } else {
    return true;
  }
  // Covers the button-down case too, where the offsets have not passed through draggedOffset.
  r.iXOffset = std::clamp(r.iXOffset, -m_iXMax, m_iXMax);
  r.iYOffset = std::clamp(r.iYOffset, -m_iYMax, m_iYMax);
  if (m_pFeatureServices != nullptr) {
    const SettingIdentifier koX = feature(WmDM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL_MILLI,
                                          WmDM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI),
                            koY = feature(WmDM::FEAT_PRIV_UI_WATERMARK_VERTICAL_MILLI,
                                          WmDM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI);
    // The model receives the new offsets right away, so what the page shows and what the drag
    // holds stay the same.
    if (m_pFeatureServices->IsFeatureSupported(koX, true)) m_pFeatureServices->GetIntegerFeature(koX).SetValue(r.iXOffset);
    if (m_pFeatureServices->IsFeatureSupported(koY, true)) m_pFeatureServices->GetIntegerFeature(koY).SetValue(r.iYOffset);
  }
  if (m_hwndParent != nullptr) InvalidateRect(m_hwndParent, nullptr, FALSE);
  return true;
}

// ---- Drawing on the preview ---------------------------------------------------------

bool UIWatermarkMolecule::drawTextWatermark(HDC hdc, int iRop2, const CXString& krcsText) {
  if (hdc == nullptr) return false;
  const Values& r = m_oValues;
  // Draws the text centred on the page plus its offset, as a filled outline. The escapement in lf
  // makes GDI rotate it.
  HFONT hFont = CreateFontIndirectW(&r.lf);
  if (hFont == nullptr) return false;
  // The saved state brings back clip region, background mode and drawing mode, so the caller's
  // device context comes back unchanged.
  const int kiSaved = SaveDC(hdc);
  HGDIOBJ hOldFont = SelectObject(hdc, hFont);
  SIZE size{};
  GetTextExtentPoint32W(hdc, krcsText.GetLpcwstr(), krcsText.GetLength(), &size);
  const double kdTheta = -(r.lf.lfEscapement / 10) * 3.1415926535 / 180;
  const int kiHalfX = -size.cx / 2, kiHalfY = -size.cy / 2;
  // GDI places text by its upper left corner. Turning that corner about the text's centre gives
  // the starting point that leaves the rotated text centred.
  const int kx0 = static_cast<int>(std::cos(kdTheta) * kiHalfX - std::sin(kdTheta) * kiHalfY);
  const int ky0 = static_cast<int>(std::cos(kdTheta) * kiHalfY + std::sin(kdTheta) * kiHalfX);
  const int kiDpi = GetDeviceCaps(hdc, LOGPIXELSY);
  // Tenths of a millimetre over 254 are inches: letter's 2159 is 8.5 inches, or 816 pixels at 96
  // dpi.
  const int kiPageWidth = static_cast<int>(r.iPaperWidth / 254.0 * kiDpi);
  const int kiPageHeight = static_cast<int>(r.iPaperLength / 254.0 * kiDpi);
  // Millimetres to inches to pixels: 25 mm at 96 dpi are 94 pixels. The vertical offset is
  // subtracted below because it counts upwards.
  const int kxo = static_cast<int>(static_cast<float>(r.iXOffset) / 0.254f / 100.0f * static_cast<float>(kiDpi));
  const int kyo = static_cast<int>(static_cast<float>(r.iYOffset) / 0.254f / 100.0f * static_cast<float>(kiDpi));
  IntersectClipRect(hdc, 0, 0, kiPageWidth, kiPageHeight);
  SetBkMode(hdc, TRANSPARENT);
  // Between BeginPath and EndPath the text is recorded and not painted; FillPath then fills it
  // with the brush under the chosen drawing mode.
  BeginPath(hdc);
  TextOutW(hdc, kx0 + (kiPageWidth >> 1) + kxo, ky0 - kyo + (kiPageHeight >> 1), krcsText.GetLpcwstr(), krcsText.GetLength());
  EndPath(hdc);
  // During a drag the text is plain blue in copy mode, so that it is easy to follow; density and
  // colour apply once the button is up.
  COLORREF cr = RGB(0, 0, 255);
  int iRop = R2_COPYPEN;
  if (!m_fDragging) {
    // Moves a colour part towards white: at density 40 a 0 becomes 153, at 100 the part stays as
    // it is.
    auto light = [&r](int c) { return static_cast<int>(255 - ((255 - c) * r.iDensity) / 100.0); };
    const int kiR = light(GetRValue(r.crColor)), kiG = light(GetGValue(r.crColor)), kiB = light(GetBValue(r.crColor));
    const int kiGrey = static_cast<int>((kiR + kiG + kiB) / 3.0);
    cr = m_fColourPrinter && m_fColourPreview ? RGB(kiR, kiG, kiB) : RGB(kiGrey, kiGrey, kiGrey);
    iRop = iRop2;
  }
  HBRUSH hBrush = CreateSolidBrush(cr);
  HGDIOBJ hOldBrush = SelectObject(hdc, hBrush);
  SetROP2(hdc, iRop);
  FillPath(hdc);
  // The old brush and font go back first, because a GDI object cannot be properly deleted while it
  // is selected into a device context.
  SelectObject(hdc, hOldBrush);
  SelectObject(hdc, hOldFont);
  RestoreDC(hdc, kiSaved);
  DeleteObject(hBrush);
  DeleteObject(hFont);
  return true;
}

void UIWatermarkMolecule::drawPictureWatermark(HDC hdc, DWORD dwRop) {
  // The adjusted copy exists only if the picture had to be lightened or made grey; otherwise the
  // source is right as it is.
  HGLOBAL hBits = m_hAdjustedDib != nullptr ? m_hAdjustedDib : m_hSourceDib;
  if (hdc == nullptr || hBits == nullptr || m_hHeaderCopy == nullptr) return;
  WmLockedDib oBits(hBits);
  // GDI will read header and colour table from the copy, so the copy has to be as long as the
  // table these pixels need.
  if (!oBits.valid() || GlobalSize(m_hHeaderCopy) < oBits.layout().nOffBits) return;
  const Values& r = m_oValues;
  constexpr int kiMargin = 4;
  const int kiW = m_rcPage.right - kiMargin - m_rcPage.left, kiH = m_rcPage.bottom - kiMargin - m_rcPage.top;
  if (kiW <= 0 || kiH <= 0 || r.iPaperWidth <= 0 || r.iPaperLength <= 0) return;
  const int kiSaved = SaveDC(hdc);
  IntersectClipRect(hdc, 3, 3, kiW - 3, kiH - 3);
  const BITMAPINFOHEADER& krHeader = *oBits.layout().pHeader;
  // First the physical size in tenths of a millimetre as in fitScale, then its share of the page:
  // 1000 tenths on paper 2159 wide are 93 of 200 pixels. The scale in percent comes last.
  int iPw = MulDiv(krHeader.biWidth, 10000, krHeader.biXPelsPerMeter > 0 ? krHeader.biXPelsPerMeter : 10000);
  int iPh = MulDiv(krHeader.biHeight, 10000, krHeader.biYPelsPerMeter > 0 ? krHeader.biYPelsPerMeter : 10000);
  iPw = MulDiv(iPw, kiW, r.iPaperWidth);
  iPh = MulDiv(iPh, kiH, r.iPaperLength);
  const int kiDrawnW = iPw * r.iScale / 100, kiDrawnH = iPh * r.iScale / 100;
  // The offset as a share of the paper, added to the centred position: 25 mm on 2159 tenths are 23
  // of 200 pixels.
  const int kx = static_cast<int>(static_cast<float>(r.iXOffset) / 0.254f / 100.0f * static_cast<float>(kiW) * 254.0f /
                                  static_cast<float>(r.iPaperWidth)) + (kiW - kiDrawnW) / 2;
  const int ky = (kiH - kiDrawnH) / 2 -
                 static_cast<int>(static_cast<float>(r.iYOffset) / 0.254f / 100.0f * static_cast<float>(kiH) * 254.0f /
                                  static_cast<float>(r.iPaperLength)) + 3;
  HPALETTE hOldPalette = nullptr;
  if (m_hPalette != nullptr) {
    // The palette has to be selected and realized before the pixels are drawn, or a palette
    // display would show them in its present colours.
    hOldPalette = SelectPalette(hdc, m_hPalette, FALSE);
    RealizePalette(hdc);
  }
  const auto* kpInfo = static_cast<const BITMAPINFO*>(GlobalLock(m_hHeaderCopy));
  // Pixels and colour table come from different blocks: the table in the header copy carries the
  // density for indexed pictures, while for the others the adjusted pixels do.
  StretchDIBits(hdc, kx + 3, ky, kiDrawnW, kiDrawnH, 0, 0, krHeader.biWidth, krHeader.biHeight, oBits.layout().pBits, kpInfo,
                DIB_RGB_COLORS, dwRop);
  GlobalUnlock(m_hHeaderCopy);
  // Putting the old palette back frees m_hPalette, which MakePalette or freePicture may delete
  // later.
  if (hOldPalette != nullptr) SelectPalette(hdc, hOldPalette, FALSE);
  RestoreDC(hdc, kiSaved);
}

// ---- The paper of the preview ----

void UIWatermarkMolecule::findPaperSizeValue(int& riValue) {
  Values& r = m_oValues;
  // Picks the size option that suits the watermark's dimensions; a watermark that was never stored
  // starts from letter. riValue comes in with the current option and keeps it when no size
  // matches.
  if (!m_fStored) {
    r.iPaperWidth = 2159;
    r.iPaperLength = 2794;
  }
  // Tenths times 100 are the thousandths of a millimetre asked for: 2159 becomes 215900.
  if (MediaHandler* pMedia = UIPaperMolecules::mediaHandler(m_pFeatureServices)) {
    const std::vector<PageSize> kv =
        pMedia->GetPageSizes(Dimension(r.iPaperWidth * 100.0, Dimension::UNITS_THOUSANDTHS_OF_MMS),
                             Dimension(r.iPaperLength * 100.0, Dimension::UNITS_THOUSANDTHS_OF_MMS), false, false);
    if (!kv.empty()) {
      riValue = static_cast<int>(kv.front().GetValueId().GetValueEnum());
      // Tells updatePaperSize that option and dimensions now agree, so later calls follow the
      // user's choice and do not search again.
      m_fPaperMatched = true;
    }
  }
  const SettingIdentifier koSize = UIPaperMolecules::inContext(
      m_context, {WmDM::FEAT_WATERMARK_COL, WmDM::FEAT_MEDIA_COL, WmDM::FEAT_MEDIA_SIZE_OPTION});
  // Whatever was found has to be among the values the option offers; otherwise letter is taken.
  bool fOffered = false;
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koSize, true))
    if (OdqUniquePtr<const OptionCapability> apo = m_pFeatureServices->GetOptionFeature(koSize).GetOptionCapabilities())
      fOffered = apo->ValueIsSupported(ValueId(static_cast<WmDM::tagValueEnum>(riValue)));
  if (!fOffered) riValue = WmDM::VAL_MEDIA_SIZE_OPTION_NA_LETTER;
}

// Brings size option, paper values, limits and preview into line. The option decides, except just
// after a load or while it is unset, when the print page finds it from the stored dimensions.
void UIWatermarkMolecule::updatePaperSize() {
  const SettingIdentifier koSize =
      m_fPrintStore
          ? UIPaperMolecules::inContext(m_context, {WmDM::FEAT_WATERMARK_COL, WmDM::FEAT_MEDIA_COL,
                                                    WmDM::FEAT_MEDIA_SIZE_OPTION})
          : UIPaperMolecules::inContext(m_context,
                                        {WmDM::FEAT_FAX_OUT_COL, WmDM::FEAT_ZEVOZE_COVERSHEET_COL,
                                         WmDM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE});
  const bool kfSupported = m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koSize, true);
  int iValue =
      kfSupported ? UIPaperMolecules::optionValue(m_pFeatureServices, koSize) : WmDM::VAL_UNSPECIFIED;
  // The size drawn can differ from the option's value, which is why two variables are kept.
  int iShown = iValue;
  auto write = [this, kfSupported, &koSize](int i) {
    if (kfSupported)
      m_pFeatureServices->GetOptionFeature(koSize).SetValue(ValueId(static_cast<WmDM::tagValueEnum>(i)), true, false);
  };
  if (m_fPrintStore) {
    // restoreWatermark clears the matched flag, so the dimensions of a loaded watermark win here
    // over the size left in the model.
    if (iValue == WmDM::VAL_UNSPECIFIED || !m_fPaperMatched) {
      findPaperSizeValue(iValue);
      write(iValue);
      iShown = iValue;
    } else if (iValue == WmDM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES) {
      // Mixed sizes have no dimensions of their own; the preview shows letter and the option
      // itself is not rewritten.
      iShown = WmDM::VAL_MEDIA_SIZE_OPTION_NA_LETTER;
    } else {
      write(iValue);
    }
  } else if (iValue == WmDM::VAL_UNSPECIFIED) {
    iValue = iShown = WmDM::VAL_MEDIA_SIZE_OPTION_NA_LETTER;
    write(iValue);
  }
  Values& r = m_oValues;
  // The present dimensions stay in use if the media handler is missing or knows no positive size
  // for the value.
  int iWidth = r.iPaperWidth, iLength = r.iPaperLength;
  if (MediaHandler* pMedia = UIPaperMolecules::mediaHandler(m_pFeatureServices)) {
    const PageSize koPage = pMedia->GetPageSize(ValueId(static_cast<WmDM::tagValueEnum>(iShown)));
    // Divided by 100 to reach the tenths of a millimetre setPaper expects.
    const int kiW = koPage.GetWidth().GetValue().GetIntValue(0.499999) / 100;
    const int kiL = koPage.GetLength().GetValue().GetIntValue(0.499999) / 100;
    if (kiW > 0 && kiL > 0) {
      iWidth = kiW;
      iLength = kiL;
    }
  }
  // Landscape swaps the two before limits and preview are set, so both follow the turned page.
  if (r.iPortrait == 0) std::swap(iWidth, iLength);
  setPaper(iWidth, iLength);
  if (m_apoPreview) m_apoPreview->setPageSize(iWidth, iLength);
  // The first paper becomes the base the offsets are measured against. Later calls leave it, since
  // rescaleOffsets needs the old size beside the new one.
  if (m_iOffsetPaperWidth == 0 || m_iOffsetPaperLength == 0) {
    m_iOffsetPaperWidth = r.iPaperWidthHundredths;
    m_iOffsetPaperLength = r.iPaperLengthHundredths;
  }
}

void UIWatermarkMolecule::rescaleOffsets() {
  Values& r = m_oValues;
  // Keeps each offset at the same share of its range after a change of paper; the new limits have
  // to be set by setPaper already. With an old limit of 100 and a new one of 140, an offset of 50
  // is 50 percent and becomes 70.
  const int kiOldX = offsetLimit(m_iOffsetPaperWidth), kiOldY = offsetLimit(m_iOffsetPaperLength);
  // Without an old half-range there is no share to keep: the offset stays.
  if (kiOldX != 0) r.iXOffset = MulDiv(m_iXMax, MulDiv(r.iXOffset, 100, kiOldX), 100);
  if (kiOldY != 0) r.iYOffset = MulDiv(m_iYMax, MulDiv(r.iYOffset, 100, kiOldY), 100);
  // The base moves on last, so the next change starts from the paper the offsets now belong to.
  m_iOffsetPaperWidth = r.iPaperWidthHundredths;
  m_iOffsetPaperLength = r.iPaperLengthHundredths;
}

void UIWatermarkMolecule::updatePicturePreview() {
  // Paints page and picture into a bitmap and copies it to the window in one step, so no
  // half-drawn state is seen. Without a window or a page rectangle there is nothing to paint.
  const int kiW = m_rcPage.right - m_rcPage.left, kiH = m_rcPage.bottom - m_rcPage.top;
  if (m_hwndParent == nullptr || kiW <= 0 || kiH <= 0) return;
  HDC hdc = GetDC(m_hwndParent);
  if (hdc == nullptr) return;
  HDC hdcMemory = CreateCompatibleDC(hdc);
  // Made from the window's context, because a new memory context holds a one-colour bitmap and
  // would give a monochrome one.
  HBITMAP hBitmap = CreateCompatibleBitmap(hdc, kiW + 20, kiH + 20);
  if (hdcMemory != nullptr && hBitmap != nullptr) {
    HGDIOBJ hOld = SelectObject(hdcMemory, hBitmap);
    // Painted in this order, background, shadow, paper, each covering part of the one before; the
    // paper is smaller than the copied area, so its shadow shows at the right and bottom edges.
    const RECT krcAll{0, 0, kiW + 20, kiH + 20}, krcShadow{5, 5, kiW + 15, kiH + 16}, krcPaper{1, 1, kiW - 5, kiH - 4};
    FillRect(hdcMemory, &krcAll, GetSysColorBrush(COLOR_BTNFACE));
    FillRect(hdcMemory, &krcShadow, GetSysColorBrush(COLOR_BTNSHADOW));
    FillRect(hdcMemory, &krcPaper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    drawPictureWatermark(hdcMemory, SRCCOPY);
    BitBlt(hdc, m_rcPage.left, m_rcPage.top, kiW, kiH, hdcMemory, 0, 0, SRCCOPY);
    // The bitmap has to be out of the memory context before it is deleted below.
    SelectObject(hdcMemory, hOld);
  }
  // Either object may be missing if its creation failed, so each is tested on its own; the
  // window's context is released in any case.
  if (hBitmap != nullptr) DeleteObject(hBitmap);
  if (hdcMemory != nullptr) DeleteDC(hdcMemory);
  ReleaseDC(m_hwndParent, hdc);
}
