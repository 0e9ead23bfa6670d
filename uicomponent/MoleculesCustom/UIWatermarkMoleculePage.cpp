// The watermark molecule on its page: the preview control, what it observes
// and hears, switching between watermarks, the checks before OK, and the
// settings it keeps in step with the watermark being edited.
#include <algorithm>
#include <cstdint>
#include <string>

#include "BooleanFeatureRef.h"
#include "DataModelIds.h"
#include "CapabilitiesNode.h"
#include "FeatureRef.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIImageControlData.h"
#include "UIPaperMoleculeSupport.h"
#include "UIServices.h"
#include "UIToolTips.h"
#include "UIWatermarkMolecule.h"
#include "UIWatermarkPreviewImageControl.h"
#include "GdiPaths.h"
#include "PlatformArithmetic.h"
#include "PlatformGlobalMemory.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace wmpage {

namespace DM = DataModelIds;

constexpr int kStore = DM::FEAT_KVND_PRIV_UI_WM;
constexpr int kSelectedPrint = DM::FEAT_KVND_WATERMARK,
              kSelectedFax = DM::FEAT_KVND_ZEVOZE_COVERSHEET_WATERMARK;
constexpr int kTypePrint = DM::FEAT_KVND_PRIV_UI_WATERMARK_TYPE_OPTIONS,
              kTypeFax = DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS,
              kTimeStamp = DM::FEAT_KVND_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS;
constexpr int kNamePrint = DM::FEAT_KVND_PRIV_UI_WATERMARK_NAME,
              kNameFax = DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_NAME,
              kTextPrint = DM::FEAT_KVND_PRIV_UI_WATERMARK_TEXT,
              kTextFax = DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_TEXT;
constexpr int kFilePrint = DM::FEAT_KVND_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE,
              kFileFax = DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE;
constexpr int kAnglePrint = DM::FEAT_KVND_PRIV_UI_WATERMARK_ANGLE,
              kAngleFax = DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_ANGLE,
              kEditAnglePrint = DM::FEAT_KVND_PRIV_UI_WATERMARK_EDIT_ANGLE,
              kEditAngleFax = DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_EDIT_ANGLE;
constexpr int kScalePrint = DM::FEAT_KVND_PRIV_UI_WATERMARK_SCALE,
              kScaleFax = DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_SCALE,
              kDensityPrint = DM::FEAT_KVND_PRIV_UI_WATERMARK_DENSITY,
              kDensityFax = DM::FEAT_KVND_PRIV_UI_FAX_WATERMARK_DENSITY,
              kScaleDensity = DM::FEAT_KVND_PRIV_UI_WATERMARK_SCALE_DENSITY;
constexpr int kXPrint = DM::FEAT_KVND_PRIV_UI_WATERMARK_HORIZONTAL_MILLI,
              kYPrint = DM::FEAT_KVND_PRIV_UI_WATERMARK_VERTICAL_MILLI,
              kXFax = DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI,
              kYFax = DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI,
              kXInches = DM::FEAT_KVND_PRIV_UI_WATERMARK_HORIZONTAL,
              kYInches = DM::FEAT_KVND_PRIV_UI_WATERMARK_VERTICAL;
constexpr int kUnits = DM::FEAT_KVND_UNITS, kMillimetres = DM::VAL_DRV_UNITS_MILLIMETERS,
              kInches = DM::VAL_DRV_UNITS_INCHES;
constexpr int kOrientation = DM::FEAT_KVND_PRIV_UI_WATERMARK_ORIENTATION;
constexpr int kPortrait = DM::VAL_MS_PORTRAIT;
constexpr int kLandscape = DM::VAL_MS_LANDSCAPE;
constexpr int kJobOrientation = DM::FEAT_KVND_MS_ORIENTATION;
constexpr int kRotatedLandscape = DM::VAL_MS_ROTATED_LANDSCAPE;
constexpr int kPreview = DM::FEAT_KVND_PRIV_UI_WATERMARK_PREVIEW,
              kColourOptions = DM::FEAT_KVND_PRIV_UI_WATERMARK_COLOR_OPTIONS,
              kDefaultClick = DataModelIds::FEAT_KVND_UI_DEFAULT_BUTTON_CLICK_STATUS,
              kAnchor = DM::FEAT_KVND_ANCHOR_POINT, kPrinterName = DM::FEAT_KVND_PRINTER_NAME;
constexpr int kValTextPrint = DataModelIds::VAL_KVND_PRIV_UI_WATERMARK_TYPE_TEXT;
constexpr int kValTimeStamp = DataModelIds::VAL_KVND_PRIV_UI_WATERMARK_TYPE_TIMESTAMP;
constexpr int kValPicturePrint = DataModelIds::VAL_KVND_PRIV_UI_WATERMARK_TYPE_PICTURE;
constexpr int kValTextFax = DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_WATERMARK_TYPE_TEXT;
constexpr int kValPictureFax = DataModelIds::VAL_KVND_PRIV_UI_ZEVOZE_WATERMARK_TYPE_PICTURE;
constexpr int kValDateTime = DataModelIds::VAL_KVND_PRIV_UI_WATERMARK_DATETIME;
constexpr int kLetter = DataModelIds::VAL_NA_LETTER_6430;
constexpr int kEvChangedPrint = 21187, kEvChangedFax = 21188, kEvDraw = 21146, kEvColour = 21143, kEvFont = 21142,
              kEvCenter = 21145, kEvFile = 21144, kEvRemove = 21009, kEvJustification = 21185, kEvOnOk = 21147,
              kEvMainOk = DM::EVENT_DRIVER_UI_MAIN_OK, kEvMainApply = DM::EVENT_DRIVER_UI_MAIN_APPLY, kEvJustificationButtons = 21186, kEvSummary = 21190;
constexpr int kEvListNewPrint = 21148, kEvListUpdatePrint = 21149, kEvListNewFax = 21152, kEvListUpdateFax = 21153;
constexpr int kNewWatermarkName = 1910;
constexpr unsigned int kEventPriority = 26023, kFeaturePriority = 26018;
constexpr int kaEvents[] = {kEvChangedPrint, kEvChangedFax, kEvDraw, kEvColour, kEvFont, kEvCenter, kEvFile, kEvRemove,
                            kEvJustification};
constexpr int kaKeptEvents[] = {kEvOnOk, kEvMainOk, kEvMainApply};
constexpr int kaFeatures[] = {DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI,
                              DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_TEXT,
                              DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_TEXT,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_TYPE_OPTIONS,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_PREVIEW,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_EDIT_ANGLE,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_ANGLE,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_SCALE_DENSITY,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_DENSITY,
                              DM::FEAT_KVND_PRIV_UI_FAX_WATERMARK_DENSITY,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_HORIZONTAL_MILLI,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_VERTICAL_MILLI,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_HORIZONTAL,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_VERTICAL,
                              DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_ANGLE,
                              DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_SCALE,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_ORIENTATION,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_COLOR_OPTIONS,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_SCALE,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_NAME,
                              DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_NAME,
                              DM::FEAT_KVND_UNITS,
                              DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS,
                              DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_EDIT_ANGLE,
                              DM::FEAT_KVND_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE,
                              DM::FEAT_KVND_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE};

DM::tagFeatureEnum F(int i) { return static_cast<DM::tagFeatureEnum>(i); }

bool Blank(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs.GetAt(i) != u' ' && krcs.GetAt(i) != u'\t') return false;
  return true;
}

}  // namespace wmpage

namespace wp = wmpage;

// ---- The preview control -------------------------------------------------------------

void UIWatermarkMolecule::setLocation(POINT ptLocation) {
  const POINT kptOld = m_location;
  UIMolecule::setLocation(ptLocation);
  if (m_apoPreview) m_apoPreview->move(POINT{ptLocation.x - kptOld.x, ptLocation.y - kptOld.y}, false);
}

void UIWatermarkMolecule::setShow(bool fShow) {
  UIMolecule::setShow(fShow);
  if (m_apoPreview) ShowWindow(m_apoPreview->getHwnd(), fShow ? SW_SHOW : SW_HIDE);
}

void UIWatermarkMolecule::UpdatePreviewRect() {
  if (!m_apoPreview) return;
  const RECT rc = pageRectangle(m_rcControl, m_oValues.iPaperWidth, m_oValues.iPaperLength);
  m_rcPage = rc;
  MoveWindow(m_apoPreview->getHwnd(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
  m_apoPreview->setDrawRequested(true);
  InvalidateRect(m_apoPreview->getHwnd(), nullptr, TRUE);
}

// ---- Reading and writing the page's settings ------------------------------------------

int UIWatermarkMolecule::readInteger(int iPrint, int iFax, int iDefault) {
  const SettingIdentifier ko = feature(iPrint, iFax);
  int i = iDefault;
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(ko, true) ||
      !m_pFeatureServices->GetIntegerFeature(ko).GetValue(i, wp::DM::E_UNSUPPORTED_OK))
    return iDefault;
  return i;
}

void UIWatermarkMolecule::writeInteger(int iPrint, int iFax, int iValue) {
  const SettingIdentifier ko = feature(iPrint, iFax);
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(ko, true))
    m_pFeatureServices->GetIntegerFeature(ko).SetValue(iValue);
}

void UIWatermarkMolecule::clampOffsets() {
  m_oValues.iXOffset = std::clamp(m_oValues.iXOffset, -m_iXMax, m_iXMax);
  m_oValues.iYOffset = std::clamp(m_oValues.iYOffset, -m_iYMax, m_iYMax);
}

void UIWatermarkMolecule::writeOffsets() {
  writeInteger(wp::kXPrint, wp::kXFax, m_oValues.iXOffset);
  writeInteger(wp::kYPrint, wp::kYFax, m_oValues.iYOffset);
}

void UIWatermarkMolecule::postEvent(int iEvent, const void* kpParam) {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->ProcessEvent(EventNotification(EventId(static_cast<wp::DM::EventEnum>(iEvent)), const_cast<void*>(kpParam)));
}

void UIWatermarkMolecule::readOrientation() {
  const SettingIdentifier ko = feature(wp::kOrientation, wp::kOrientation);
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(ko, true)) return;
  m_oValues.iPortrait = static_cast<int>(m_pFeatureServices->GetOptionFeature(ko).GetValue().GetValueEnum()) != wp::kLandscape;
}

void UIWatermarkMolecule::setDensityFromFeature() {
  m_oValues.iDensity = std::clamp(readInteger(wp::kDensityPrint, wp::kDensityFax, m_oValues.iDensity), 1, 100);
}

void UIWatermarkMolecule::redrawByType() {
  switch (m_oValues.iType) {
    case WM_TIME_STAMP: updateTimeStampPreview(); break;
    case WM_PICTURE: updatePicturePreview(); break;
    default: updateTextPreview(); break;
  }
}

void UIWatermarkMolecule::redrawByTypeOption() {
  const int kiType = typeOption();
  if (kiType == wp::kValTimeStamp) {
    updateTimeStampPreview();
  } else if (kiType == wp::kValPicturePrint || kiType == wp::kValPictureFax) {
    LoadDIB();
    MakePalette();
    updatePicturePreview();
  } else {
    updateTextPreview();
  }
}

void UIWatermarkMolecule::updateTextPreview() {
  m_oValues.csText = stringFeature(wp::kTextPrint, wp::kTextFax);
  if (m_apoPreview) {
    m_apoPreview->setDrawRequested(true);
    InvalidateRect(m_apoPreview->getHwnd(), nullptr, TRUE);
  }
}

void UIWatermarkMolecule::updateVisibility() {
  if (m_pFeatureServices == nullptr) return;
  const SettingIdentifier ko(wp::F(wp::kAnchor));
  if (!m_pFeatureServices->IsFeatureSupported(ko, true)) return;
  OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(ko);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
  setShow(!(apoCaps && apoCaps->GetInterpretedState().IsHidden()));
}

void UIWatermarkMolecule::centerWatermark() {
  if (m_pFeatureServices != nullptr) {
    for (int i : {wp::kXInches, wp::kYInches}) {
      const SettingIdentifier ko(wp::F(i));
      if (m_pFeatureServices->IsFeatureSupported(ko, true))
        m_pFeatureServices->GetDimensionFeature(ko).SetValue(Dimension(0.0, Dimension::UNITS_TENTHS_OF_INCHES));
    }
  }
  m_oValues.iXOffset = m_oValues.iYOffset = 0;
  writeOffsets();
  redrawByTypeOption();
}

void UIWatermarkMolecule::convertOffsetsToInches() {
  if (m_pFeatureServices == nullptr) return;
  const std::pair<int, int> kaAxes[] = {{readInteger(wp::kXPrint, wp::kXFax, 0), wp::kXInches},
                                        {readInteger(wp::kYPrint, wp::kYFax, 0), wp::kYInches}};
  for (const auto& krp : kaAxes) {
    const SettingIdentifier ko(wp::F(krp.second));
    if (!m_pFeatureServices->IsFeatureSupported(ko, true)) continue;
    m_pFeatureServices->GetDimensionFeature(ko).SetValue(
        Dimension(static_cast<double>(inchTenthsFromMillimetres(krp.first)), Dimension::UNITS_TENTHS_OF_INCHES));
  }
}

void UIWatermarkMolecule::convertOffsetsToMillimeters() {
  if (m_pFeatureServices == nullptr) return;
  const std::pair<int, std::pair<int, int>> kaAxes[] = {{wp::kXInches, {wp::kXPrint, wp::kXFax}},
                                                        {wp::kYInches, {wp::kYPrint, wp::kYFax}}};
  for (const auto& krp : kaAxes) {
    const SettingIdentifier ko(wp::F(krp.first));
    if (!m_pFeatureServices->IsFeatureSupported(ko, true)) continue;
    Dimension o;
    if (!m_pFeatureServices->GetDimensionFeature(ko).GetValue(o, wp::DM::E_UNSUPPORTED_OK)) continue;
    const int kiTenths = o.GetValue(Dimension::UNITS_TENTHS_OF_INCHES).GetIntValue(0.499999);
    writeInteger(krp.second.first, krp.second.second, millimetresFromInchTenths(kiTenths));
  }
}

void UIWatermarkMolecule::fillJustification(JustificationRecord& r) {
  if (m_hdcPreview == nullptr) return;
  if (m_oValues.iType == WM_PICTURE) {
    if (m_hHeaderCopy == nullptr || m_hSourceDib == nullptr) return;
    const auto* kpHeader = static_cast<const BITMAPINFOHEADER*>(GlobalLock(m_hHeaderCopy));
    if (kpHeader == nullptr) return;
    const BITMAPINFOHEADER koHeader = *kpHeader;
    GlobalUnlock(m_hHeaderCopy);
    const int kiW = m_rcPage.right - m_rcPage.left, kiH = m_rcPage.bottom - m_rcPage.top;
    const Values& rv = m_oValues;
    int iPw = MulDiv(koHeader.biWidth, 10000, koHeader.biXPelsPerMeter > 0 ? koHeader.biXPelsPerMeter : 10000);
    int iPh = MulDiv(koHeader.biHeight, 10000, koHeader.biYPelsPerMeter > 0 ? koHeader.biYPelsPerMeter : 10000);
    iPw = rv.iPaperWidth > 0 ? MulDiv(iPw, kiW, rv.iPaperWidth) : 0;
    iPh = rv.iPaperLength > 0 ? MulDiv(iPh, kiH, rv.iPaperLength) : 0;
    justifyPicture(iPw * rv.iScale, iPh * rv.iScale, rv.iScale, -m_iXMax, m_iXMax, -m_iYMax, m_iYMax, r);
    return;
  }
  refreshEscapement();
  HFONT hFont = CreateFontIndirectW(&m_oValues.lf);
  if (hFont == nullptr) return;
  HGDIOBJ hOld = SelectObject(m_hdcPreview, hFont);
  SIZE size{};
  GetTextExtentPoint32W(m_hdcPreview, m_oValues.csText.GetLpcwstr(), m_oValues.csText.GetLength(), &size);
  SelectObject(m_hdcPreview, hOld);
  DeleteObject(hFont);
  justifyText(size.cx, size.cy, m_oValues.lf.lfEscapement, -m_iXMax, m_iXMax, -m_iYMax, m_iYMax, r);
}

// ---- Switching -----------------------------------------------------------------------

int UIWatermarkMolecule::selectedId() {
  if (m_pFeatureServices == nullptr) return -1;
  const SettingIdentifier ko =
      m_fPrintStore
          ? UIPaperMolecules::inContext(m_context, {wp::kSelectedPrint})
          : UIPaperMolecules::inContext(
                m_context, {DM::FEAT_FAX_OUT_COL, DM::FEAT_KVND_ZEVOZE_COVERSHEET_COL, wp::kSelectedFax});
  if (!m_pFeatureServices->IsFeatureSupported(ko, true)) return -1;
  const ValueId koValue = m_pFeatureServices->GetOptionFeature(ko).GetValue();
  if (koValue.GetValueEnum() == wp::DM::VAL_UNSPECIFIED) return -1;
  const CXString kcs = koValue.GetValueName();
  int iId = 0;
  for (int i = 0; i < kcs.GetLength(); ++i) {
    const char16_t ch = kcs.GetAt(i);
    if (ch < u'0' || ch > u'9' || iId > 100000) return -1;
    iId = iId * 10 + (ch - u'0');
  }
  return kcs.IsEmpty() ? -1 : iId;
}

void UIWatermarkMolecule::resetWatermarkSettings() {
  Values& r = m_oValues;
  if (m_pFeatureServices != nullptr)
    for (int i : {wp::kXInches, wp::kYInches}) {
      const SettingIdentifier ko(wp::F(i));
      if (m_pFeatureServices->IsFeatureSupported(ko, true))
        m_pFeatureServices->GetDimensionFeature(ko).SetValue(Dimension(0.0, Dimension::UNITS_TENTHS_OF_INCHES));
    }
  r.iXOffset = r.iYOffset = 0;
  writeOffsets();
  r.iDensity = 100;
  r.iScale = 100;
  writeInteger(wp::kDensityPrint, wp::kDensityFax, 100);
  writeInteger(wp::kScalePrint, wp::kScaleFax, 100);
  setStringFeature(wp::kNamePrint, wp::kNameFax, CXString());
  setStringFeature(wp::kTextPrint, wp::kTextFax, CXString());
  setOptionFeature(wp::kUnits, wp::kInches);
  if (m_fPrintStore && m_pFeatureServices != nullptr) {
    const SettingIdentifier koSize = UIPaperMolecules::inContext(
        m_context, {DM::FEAT_KVND_WATERMARK_COL, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION});
    if (m_pFeatureServices->IsFeatureSupported(koSize, true))
      m_pFeatureServices->GetOptionFeature(koSize).SetValue(ValueId(static_cast<wp::DM::tagValueEnum>(wp::kLetter)), true, false);
  }
  const SettingIdentifier koJob(wp::F(wp::kJobOrientation));
  int iOrientation = wp::kPortrait;
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koJob, true))
    iOrientation = static_cast<int>(m_pFeatureServices->GetOptionFeature(koJob).GetValue().GetValueEnum());
  setOptionFeature(wp::kOrientation, iOrientation == wp::kRotatedLandscape ? wp::kLandscape : iOrientation);
  setOptionFeature(m_fPrintStore ? wp::kTypePrint : wp::kTypeFax, m_fPrintStore ? wp::kValTextPrint : wp::kValTextFax);
  setStringFeature(wp::kFilePrint, wp::kFileFax, CXString());
  setOptionFeature(wp::kUnits, wp::kMillimetres);
}

void UIWatermarkMolecule::applyWatermarkToSettings() {
  Values& r = m_oValues;
  setOptionFeature(wp::kUnits, wp::kMillimetres);
  if (m_pFeatureServices != nullptr)
    for (int i : {wp::kXInches, wp::kYInches}) {
      const SettingIdentifier ko(wp::F(i));
      if (m_pFeatureServices->IsFeatureSupported(ko, true))
        m_pFeatureServices->GetDimensionFeature(ko).SetValue(Dimension(0.0, Dimension::UNITS_TENTHS_OF_INCHES));
    }
  writeInteger(wp::kAnglePrint, wp::kAngleFax, r.lf.lfEscapement / 10);
  writeInteger(wp::kDensityPrint, wp::kDensityFax, r.iDensity);
  writeOffsets();
  if (r.iType == WM_PICTURE) {
    setOptionFeature(m_fPrintStore ? wp::kTypePrint : wp::kTypeFax, m_fPrintStore ? wp::kValPicturePrint : wp::kValPictureFax);
    setStringFeature(wp::kNamePrint, wp::kNameFax, r.csPictureName);
    writeInteger(wp::kScalePrint, wp::kScaleFax, r.iScale);
    m_fAutoFit = false;
    setStringFeature(wp::kFilePrint, wp::kFileFax, r.csPicturePath);
    LoadDIB();
    MakePalette();
    updatePicturePreview();
  } else if (r.iType == WM_TEXT) {
    setStringFeature(wp::kNamePrint, wp::kNameFax, r.csTextName);
    setOptionFeature(m_fPrintStore ? wp::kTypePrint : wp::kTypeFax, m_fPrintStore ? wp::kValTextPrint : wp::kValTextFax);
  } else {
    setStringFeature(wp::kNamePrint, wp::kNameFax, r.csTimeStampName);
    if (m_fPrintStore) setOptionFeature(wp::kTypePrint, wp::kValTimeStamp);
  }
  int iSize = wp::kLetter;
  findPaperSizeValue(iSize);
  if (m_pFeatureServices != nullptr) {
    const SettingIdentifier koSize =
        m_fPrintStore
            ? UIPaperMolecules::inContext(m_context, {DM::FEAT_KVND_WATERMARK_COL, DM::FEAT_MEDIA_COL,
                                                      DM::FEAT_KVND_MEDIA_SIZE_OPTION})
            : UIPaperMolecules::inContext(m_context,
                                          {DM::FEAT_FAX_OUT_COL, DM::FEAT_KVND_ZEVOZE_COVERSHEET_COL,
                                           DM::FEAT_KVND_ZEVOZE_COVERSHEET_MEDIA_SIZE});
    if (m_pFeatureServices->IsFeatureSupported(koSize, true))
      m_pFeatureServices->GetOptionFeature(koSize).SetValue(ValueId(static_cast<wp::DM::tagValueEnum>(iSize)), true, false);
  }
  setOptionFeature(wp::kOrientation, r.iPortrait != 0 ? wp::kPortrait : wp::kLandscape);
  if (r.iType != WM_PICTURE) redrawByType();
}

void UIWatermarkMolecule::loadSelectedWatermark(bool fSaveFirst) {
  Values& r = m_oValues;
  const bool kfSlotStored = isNewWatermarkStored();
  m_fStored = true;
  if (m_iCurrentId != 0) {
    if (m_iCurrentId == kiNewWatermarkId && !kfSlotStored) m_fStored = false;
    if (fSaveFirst) saveToIni();
  }
  m_iPreviousId = m_iCurrentId;
  // What belonged to the old type goes.
  if (r.iType == WM_TEXT) {
    r.csTimeStampName.Empty();
    if (m_fPrintStore) setOptionFeature(wp::kTimeStamp, wp::kValDateTime);
  } else {
    r.csText.Empty();
    m_fIgnoreText = true;
    setStringFeature(wp::kTextPrint, wp::kTextFax, CXString());
    m_fIgnoreText = false;
    if (r.iType == WM_PICTURE) {
      r.csTimeStampName.Empty();
      if (m_fPrintStore) setOptionFeature(wp::kTimeStamp, wp::kValDateTime);
    }
  }
  r.csPictureName.Empty();
  r.csPicturePath.Empty();
  setStringFeature(wp::kFilePrint, wp::kFileFax, CXString());
  m_iCurrentId = selectedId();
  const bool kfSlot = m_iCurrentId == kiNewWatermarkId;
  if (m_iCurrentId == 0 || (kfSlot && !kfSlotStored)) {
    m_fStored = false;
    refreshColourPreview();
    resetWatermarkSettings();
    readOrientation();
    r.iDensity = 100;
    const CXString kcsName = kfSlot ? TextResourceLoader::LoadStringW(wp::kNewWatermarkName) : CXString();
    r.csTextName = kcsName;
    r.csText = kcsName;
    setStringFeature(wp::kNamePrint, wp::kNameFax, kcsName);
    setStringFeature(wp::kTextPrint, wp::kTextFax, kcsName);
    r.iType = WM_TEXT;
  } else {
    refreshColourPreview();
    restoreWatermark();
    applyWatermarkToSettings();
  }
  m_fPaperMatched = false;
  updatePaperSize();
  clampOffsets();
  writeOffsets();
  UpdatePreviewRect();
  if (kfSlot) {
    const bool kfWasStored = m_fStored;
    if (!kfSlotStored) saveToIni();
    int32_t iParameter = kiNewWatermarkId;
    postEvent(m_fPrintStore ? (kfWasStored ? wp::kEvListUpdatePrint : wp::kEvListNewPrint)
                            : (kfWasStored ? wp::kEvListUpdateFax : wp::kEvListNewFax),
              &iParameter);
  }
}

// ---- Validation ----------------------------------------------------------------------

void UIWatermarkMolecule::showMessage(int iText) {
  CXString csCaption;
  const SettingIdentifier ko(wp::F(wp::kPrinterName));
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(ko, true))
    csCaption = m_pFeatureServices->GetOptionFeature(ko).GetValue().GetDisplayString();
  UINT uFlags = MB_OK;
  if (TextResourceLoader::IsRightToLeftLanguage()) uFlags |= MB_RTLREADING;
  MessageBoxW(m_hwndParent, TextResourceLoader::LoadStringW(static_cast<UINT>(iText)).GetLpcwstr(), csCaption.GetLpcwstr(),
              uFlags);
}

bool UIWatermarkMolecule::validateData() {
  const int kiSelected = selectedId();
  if (kiSelected < 0) return false;
  if (m_iCurrentId == 0) return true;
  if (wp::Blank(stringFeature(wp::kNamePrint, wp::kNameFax))) {
    showMessage(m_fPrintStore ? 4269 : 1297);
    return false;
  }
  const int kiType = typeOption();
  if (kiType == wp::kValTextPrint || kiType == wp::kValTextFax) {
    if (!wp::Blank(stringFeature(wp::kTextPrint, wp::kTextFax))) return true;
    showMessage(m_fPrintStore ? 3444 : 1394);
    return false;
  }
  if (kiType == wp::kValPicturePrint || kiType == wp::kValPictureFax) {
    const bool kfFile = !wp::Blank(stringFeature(wp::kFilePrint, wp::kFileFax));
    if (kfFile && m_hSourceDib != nullptr) return true;
    if (m_fPrintStore && m_pFeatureServices != nullptr) {
      const SettingIdentifier koDefault(wp::F(wp::kDefaultClick));
      bool f = false;
      if (m_pFeatureServices->IsFeatureSupported(koDefault, true) &&
          m_pFeatureServices->GetBooleanFeature(koDefault).GetValue(f, wp::DM::E_UNSUPPORTED_OK) && f)
        return true;
    }
    showMessage(m_fPrintStore ? 4708 : 1905);
    return false;
  }
  return true;
}

// ---- Observation ---------------------------------------------------------------------

void UIWatermarkMolecule::registerFeatures(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(wp::DM::SETTINGS_ANY);
  std::vector<SettingIdentifier> v;
  for (int i : wp::kaFeatures) v.push_back(SettingIdentifier(wp::F(i)));
  v.push_back(UIPaperMolecules::inContext(
      m_context, {DM::FEAT_KVND_WATERMARK_COL, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION}));
  v.push_back(
      UIPaperMolecules::inContext(m_context, {DM::FEAT_FAX_OUT_COL, DM::FEAT_KVND_ZEVOZE_COVERSHEET_COL,
                                              DM::FEAT_KVND_ZEVOZE_COVERSHEET_MEDIA_SIZE}));
  for (const SettingIdentifier& kro : v) {
    if (fRegister) m_pFeatureServices->RegisterObserver(*this, koAny, kro, wp::kFeaturePriority);
    else m_pFeatureServices->UnregisterObserver(*this, koAny, kro, wp::kFeaturePriority);
  }
  for (int i : wp::kaEvents) {
    const EventId koEvent(static_cast<wp::DM::EventEnum>(i));
    if (fRegister) m_pFeatureServices->RegisterObserver(*this, koEvent, wp::kEventPriority);
    else m_pFeatureServices->UnregisterObserver(*this, koEvent, wp::kEventPriority);
  }
}

void UIWatermarkMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  if (!m_fObserving) registerFeatures(true);
  m_fObserving = true;
  // OK and Apply are heard after the page goes, until the molecule does.
  if (!m_fObservingOk)
    for (int i : wp::kaKeptEvents)
      m_pFeatureServices->RegisterObserver(*this, EventId(static_cast<wp::DM::EventEnum>(i)), wp::kEventPriority);
  m_fObservingOk = true;
  if (selectedId() != m_iCurrentId) loadSelectedWatermark(false);
  if (m_apoPreview) {
    m_apoPreview->setDrawRequested(true);
    InvalidateRect(m_apoPreview->getHwnd(), nullptr, TRUE);
  }
  updateVisibility();
}

void UIWatermarkMolecule::deactivate() {
  if (m_fObserving) registerFeatures(false);
  m_fObserving = false;
}

void UIWatermarkMolecule::processEvent(int iEvent, const void* kpParam) {
  using namespace wmpage;
  switch (iEvent) {
    case kEvOnOk:
    case kEvMainOk:
    case kEvMainApply: {
      if (readStoreFlag() != m_fPrintStore || !validateData()) return;
      const int kiParameter = iEvent == kEvOnOk && kpParam != nullptr ? *static_cast<const int32_t*>(kpParam) : 0;
      if (kiParameter == 1) {
        m_fStored = false;
        m_iCurrentId = GetNewWM_IDFromIni();
      }
      if (m_iCurrentId != 0 && m_iCurrentId > 0) {
        if ((m_fStored || m_iCurrentId == kiNewWatermarkId) && m_iCurrentId != selectedId()) loadSelectedWatermark(false);
        // The list hears whether the save made an entry or changed one.
        const bool kfWasStored = m_fStored;
        saveToIni();
        int32_t iId = m_iCurrentId;
        postEvent(m_fPrintStore ? (kfWasStored ? kEvListUpdatePrint : kEvListNewPrint)
                                : (kfWasStored ? kEvListUpdateFax : kEvListNewFax),
                  &iId);
      }
      if (kiParameter == -1 && m_pFeatureServices != nullptr)
        m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(kEvSummary)),
                                                                      SettingIdentifier(DM::FEAT_ANY), this));
      return;
    }
    case kEvRemove:
      m_iPreviousId = m_iCurrentId;
      DeleteFromINI();
      m_iCurrentId = 0;
      return;
    case kEvFont: chooseFont(); return;
    case kEvColour: chooseColour(); return;
    case kEvFile: choosePictureFile(); return;
    case kEvCenter: centerWatermark(); return;
    case kEvDraw: {
      const auto* kp = static_cast<const UIWatermarkPreviewDrawRecord*>(kpParam);
      if (kp == nullptr) return;
      m_hdcPreview = kp->hdc;
      const int kiType = typeOption();
      if (kiType == kValPicturePrint || kiType == kValPictureFax) {
        updatePicturePreview();
      } else {
        if (kiType == kValTimeStamp) updateTimeStampPreview();
        else m_oValues.csText = stringFeature(kTextPrint, kTextFax);
        drawTextWatermark(kp->hdc, R2_COPYPEN, m_oValues.csText);
      }
      return;
    }
    case kEvJustification:
      if (kpParam != nullptr) fillJustification(*static_cast<JustificationRecord*>(const_cast<void*>(kpParam)));
      return;
    case kEvChangedPrint:
    case kEvChangedFax: {
      if ((iEvent == kEvChangedPrint) != m_fPrintStore) return;
      if (m_fSwitchGuard) {
        m_fSwitchGuard = false;
        return;
      }
      if (!validateData()) {
        // Back to the watermark being edited; the change that makes is not a switch.
        m_fSwitchGuard = true;
        const SettingIdentifier ko =
            m_fPrintStore
                ? UIPaperMolecules::inContext(m_context, {kSelectedPrint})
                : UIPaperMolecules::inContext(
                      m_context, {DM::FEAT_FAX_OUT_COL, DM::FEAT_KVND_ZEVOZE_COVERSHEET_COL, kSelectedFax});
        if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(ko, true)) {
          const CXString kcsId = CXString::FormatString(u"%d", m_iCurrentId);
          ValueId oBack;
          if (ValueId::FindValueId(FeatureId(F(m_fPrintStore ? kSelectedPrint : kSelectedFax)), kcsId, oBack))
            m_pFeatureServices->GetOptionFeature(ko).SetValue(oBack, true, false);
        }
        return;
      }
      bool fDefaultClick = false;
      const SettingIdentifier koDefault(F(kDefaultClick));
      if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koDefault, true))
        m_pFeatureServices->GetBooleanFeature(koDefault).GetValue(fDefaultClick, DM::E_UNSUPPORTED_OK);
      loadSelectedWatermark(!fDefaultClick);
      return;
    }
    default:
      return;
  }
}

void UIWatermarkMolecule::processFeatureChange(int iLeaf) {
  using namespace wmpage;
  Values& r = m_oValues;
  int32_t iNone = 0;
  switch (iLeaf) {
    case DM::FEAT_KVND_MEDIA_SIZE_OPTION:
    case DM::FEAT_KVND_ZEVOZE_COVERSHEET_MEDIA_SIZE:
    case kOrientation:
      if (iLeaf == kOrientation) readOrientation();
      updatePaperSize();
      rescaleOffsets();
      clampOffsets();
      writeOffsets();
      UpdatePreviewRect();
      redrawByTypeOption();
      postEvent(kEvJustificationButtons, &iNone);
      return;
    case kUnits: {
      const SettingIdentifier ko = feature(kUnits, kUnits);
      if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(ko, true)) return;
      const int kiUnits = static_cast<int>(m_pFeatureServices->GetOptionFeature(ko).GetValue().GetValueEnum());
      if (kiUnits == kMillimetres) convertOffsetsToMillimeters();
      else if (kiUnits == kInches) convertOffsetsToInches();
      return;
    }
    case kNamePrint:
    case kNameFax: {
      if ((iLeaf == kNamePrint) != m_fPrintStore) return;
      if (!r.csTimeStampName.IsEmpty() && r.csText.Compare(r.csTimeStampName.GetLpcwstr()) == 0) r.csText.Empty();
      const CXString kcsName = stringFeature(kNamePrint, kNameFax);
      if (r.iType == WM_TEXT) r.csTextName = kcsName;
      else if (r.iType == WM_TIME_STAMP) r.csTimeStampName = kcsName;
      else r.csPictureName = kcsName;
      return;
    }
    case kTypePrint:
    case kTypeFax:
    case kTimeStamp: {
      const int kiType = typeOption();
      if (kiType == kValTextPrint || kiType == kValTextFax) {
        r.iType = WM_TEXT;
        r.iDensity = 100;
        updateTextPreview();
      } else if (kiType == kValTimeStamp) {
        r.iType = WM_TIME_STAMP;
        r.iDensity = 100;
        r.iAutoUpdate = 1;
        updateTimeStampPreview();
      } else if (kiType == kValPicturePrint || kiType == kValPictureFax) {
        m_fStored = true;
        if (!m_fPrintStore && r.csPicturePath.IsEmpty()) setStringFeature(kFilePrint, kFileFax, CXString());
        r.iType = WM_PICTURE;
        setDensityFromFeature();
        LoadDIB();
        MakePalette();
        updatePicturePreview();
      }
      postEvent(kEvJustificationButtons, &iNone);
      return;
    }
    case kTextPrint:
    case kTextFax:
      if (m_fIgnoreText || (iLeaf == kTextPrint) != m_fPrintStore) return;
      updateTextPreview();
      postEvent(kEvJustificationButtons, &iNone);
      return;
    case kFilePrint:
    case kFileFax: {
      if ((iLeaf == kFilePrint) != m_fPrintStore) return;
      r.csPicturePath = stringFeature(kFilePrint, kFileFax);
      if (LoadDIB() && m_fAutoFit && m_hSourceDib != nullptr) {
        if (const auto* kpHeader = static_cast<const BITMAPINFOHEADER*>(GlobalLock(m_hSourceDib))) {
          r.iScale = fitScale(*kpHeader, r.iPaperWidth, r.iPaperLength);
          GlobalUnlock(m_hSourceDib);
        }
      }
      MakePalette();
      writeInteger(kScalePrint, kScaleFax, r.iScale);
      updatePicturePreview();
      m_fAutoFit = true;
      return;
    }
    case kEditAnglePrint:
    case kEditAngleFax:
    case kAnglePrint:
      refreshEscapement();
      if (r.iType != WM_PICTURE) redrawByType();
      postEvent(kEvJustificationButtons, &iNone);
      return;
    case kScaleDensity:
    case kDensityPrint:
    case kDensityFax:
      setDensityFromFeature();
      redrawByTypeOption();
      return;
    case kColourOptions:
      refreshColourPreview();
      redrawByTypeOption();
      return;
    case kPreview:
      if (m_apoPreview) {
        m_apoPreview->setDrawRequested(true);
        InvalidateRect(m_apoPreview->getHwnd(), nullptr, TRUE);
      }
      return;
    case kScalePrint:
    case kScaleFax:
      if ((iLeaf == kScalePrint) != m_fPrintStore) return;
      r.iScale = std::clamp(readInteger(kScalePrint, kScaleFax, r.iScale), 1, 1000);
      updatePicturePreview();
      postEvent(kEvJustificationButtons, &iNone);
      return;
    case kXPrint:
    case kXInches:
    case kXFax: {
      const int kiRead = readInteger(kXPrint, kXFax, r.iXOffset);
      r.iXOffset = std::clamp(kiRead, -m_iXMax, m_iXMax);
      if (r.iXOffset != kiRead) writeInteger(kXPrint, kXFax, r.iXOffset);
      redrawByType();
      return;
    }
    case kYPrint:
    case kYInches:
    case kYFax: {
      const int kiRead = readInteger(kYPrint, kYFax, r.iYOffset);
      r.iYOffset = std::clamp(kiRead, -m_iYMax, m_iYMax);
      if (r.iYOffset != kiRead) writeInteger(kYPrint, kYFax, r.iYOffset);
      redrawByType();
      return;
    }
    case kAngleFax:
      refreshEscapement();
      if (typeOption() == kValTextFax) {
        updateTextPreview();
        postEvent(kEvJustificationButtons, &iNone);
      }
      return;
    default:
      return;
  }
}

void UIWatermarkMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    processEvent(static_cast<int>(kpEvent->GetEventId().GetEventEnum()), kpEvent->GetParam());
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpChange == nullptr) continue;
    const int kiSettings = static_cast<int>(kpChange->GetSettingsInstanceId().GetSettingsEnum());
    if (kiSettings == wp::DM::SETTINGS_CAPABILITIES) {
      if (kpChange->GetFeatureChangeId().GetFeatureChangeEnum() == wp::DM::FEAT_CHANGE_STATE_CHANGED) updateVisibility();
      continue;
    }
    if (kiSettings != wp::DM::SETTINGS_CURRENT) continue;
    processFeatureChange(static_cast<int>(kpChange->GetSettingIdWithContext().GetLeafFeatureEnum()));
  }
}
