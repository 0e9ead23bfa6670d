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

namespace DM = DataModelIds;

namespace wmpage {

namespace DM = DataModelIds;

// Codes that processEvent switches on or this molecule posts. kEvJustificationButtons and
// kEvSummary are posted here but stand in neither list below, so the molecule does not hear them
// itself.
constexpr int kEvChangedPrint = 21187, kEvChangedFax = 21188, kEvDraw = 21146, kEvColour = 21143, kEvFont = 21142,
              kEvCenter = 21145, kEvFile = 21144, kEvRemove = 21009, kEvJustification = 21185, kEvOnOk = 21147,
              kEvMainOk = DM::EVENT_DRIVER_UI_MAIN_OK, kEvMainApply = DM::EVENT_DRIVER_UI_MAIN_APPLY, kEvJustificationButtons = 21186, kEvSummary = 21190;
// Which of the four is posted depends on the store and on whether the watermark already had an
// entry before the save. The parameter is the address of an int32_t with the watermark's id.
constexpr int kEvListNewPrint = 21148, kEvListUpdatePrint = 21149, kEvListNewFax = 21152, kEvListUpdateFax = 21153;
// Text resource that becomes both the name and the text of a fresh watermark in the
// kiNewWatermarkId slot.
constexpr int kNewWatermarkName = 1910;
// Registering and unregistering pass the same priority, so a change here reaches both sides
// together.
constexpr unsigned int kEventPriority = 26023, kFeaturePriority = 26018;
// Heard between activate and deactivate. An event added to processEvent stays silent until it is
// listed here or in kaKeptEvents.
constexpr int kaEvents[] = {kEvChangedPrint, kEvChangedFax, kEvDraw, kEvColour, kEvFont, kEvCenter, kEvFile, kEvRemove,
                            kEvJustification};
// Kept apart from kaEvents because deactivate unregisters that list; with these in it, OK pressed
// while another page is showing would no longer save the watermark.
constexpr int kaKeptEvents[] = {kEvOnOk, kEvMainOk, kEvMainApply};
// The leaves processFeatureChange handles, for print and fax alike, so several handlers first
// check that the leaf belongs to their store. The two media sizes are missing because
// registerFeatures adds them with their context. A new case in the switch needs its leaf here as
// well.
constexpr int kaFeatures[] = {DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI,
                              DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI,
                              DM::FEAT_PRIV_UI_WATERMARK_TEXT,
                              DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TEXT,
                              DM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS,
                              DM::FEAT_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS,
                              DM::FEAT_PRIV_UI_WATERMARK_PREVIEW,
                              DM::FEAT_PRIV_UI_WATERMARK_EDIT_ANGLE,
                              DM::FEAT_PRIV_UI_WATERMARK_ANGLE,
                              DM::FEAT_PRIV_UI_WATERMARK_SCALE_DENSITY,
                              DM::FEAT_PRIV_UI_WATERMARK_DENSITY,
                              DM::FEAT_PRIV_UI_FAX_WATERMARK_DENSITY,
                              DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL_MILLI,
                              DM::FEAT_PRIV_UI_WATERMARK_VERTICAL_MILLI,
                              DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL,
                              DM::FEAT_PRIV_UI_WATERMARK_VERTICAL,
                              DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_ANGLE,
                              DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_SCALE,
                              DM::FEAT_PRIV_UI_WATERMARK_ORIENTATION,
                              DM::FEAT_PRIV_UI_WATERMARK_COLOR_OPTIONS,
                              DM::FEAT_PRIV_UI_WATERMARK_SCALE,
                              DM::FEAT_PRIV_UI_WATERMARK_NAME,
                              DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME,
                              DM::FEAT_UNITS,
                              DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS,
                              DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_ANGLE,
                              DM::FEAT_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE,
                              DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE};

// True for text made of spaces and tabs alone. Empty text is blank too, since the loop never runs;
// a line break counts as content.
bool Blank(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs.GetAt(i) != u' ' && krcs.GetAt(i) != u'\t') return false;
  return true;
}

}  // namespace wmpage

namespace wp = wmpage;

// ---- The preview control -------------------------------------------------------------

void UIWatermarkMolecule::setLocation(POINT ptLocation) {
  // Read before the base class gets the new location, because the preview is moved by the
  // difference: from (10, 10) to (30, 15) it moves by (20, 5).
  const POINT kptOld = m_location;
  UIMolecule::setLocation(ptLocation);
  if (m_apoPreview) m_apoPreview->move(POINT{ptLocation.x - kptOld.x, ptLocation.y - kptOld.y}, false);
}

// The preview has a window of its own, so it is shown or hidden here together with the rest of the
// molecule.
void UIWatermarkMolecule::setShow(bool fShow) {
  UIMolecule::setShow(fShow);
  if (m_apoPreview) ShowWindow(m_apoPreview->getHwnd(), fShow ? SW_SHOW : SW_HIDE);
}

// Fits the preview window to the paper held in m_oValues, so the paper has to be up to date first:
// callers run updatePaperSize before this.
void UIWatermarkMolecule::UpdatePreviewRect() {
  if (!m_apoPreview) return;
  const RECT rc = pageRectangle(m_rcControl, m_oValues.iPaperWidth, m_oValues.iPaperLength);
  // fillJustification converts picture sizes with this rectangle, so it must stay the same as the
  // window's.
  m_rcPage = rc;
  MoveWindow(m_apoPreview->getHwnd(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
  // The request is set before the window is invalidated, so the paint that follows finds it.
  m_apoPreview->setDrawRequested(true);
  InvalidateRect(m_apoPreview->getHwnd(), nullptr, TRUE);
}

// ---- Reading and writing the page's settings ------------------------------------------

int UIWatermarkMolecule::readInteger(int iPrint, int iFax, int iDefault) {
  const SettingIdentifier ko = feature(iPrint, iFax);
  // Callers that pass the value they already hold as the default keep it when the setting cannot
  // be read.
  int i = iDefault;
  // Without services, without support or after a failed read the answer is iDefault itself, not i,
  // which a failed GetValue may have touched.
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(ko, true) ||
      !m_pFeatureServices->GetIntegerFeature(ko).GetValue(i, wp::DM::E_UNSUPPORTED_OK))
    return iDefault;
  return i;
}

// A feature that is not supported is skipped silently. The molecule observes these features while
// its page is active, so a write may come back through processFeatureChange.
void UIWatermarkMolecule::writeInteger(int iPrint, int iFax, int iValue) {
  const SettingIdentifier ko = feature(iPrint, iFax);
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(ko, true))
    m_pFeatureServices->GetIntegerFeature(ko).SetValue(iValue);
}

// Needs the limits of the current paper, so updatePaperSize comes first. On paper 850 hundredths
// of an inch wide the limit is 106 mm, and an offset of 120 becomes 106. While no paper is set the
// limits are 0 and both offsets collapse to 0. The limits must not be negative, or std::clamp is
// undefined.
void UIWatermarkMolecule::clampOffsets() {
  m_oValues.iXOffset = std::clamp(m_oValues.iXOffset, -m_iXMax, m_iXMax);
  m_oValues.iYOffset = std::clamp(m_oValues.iYOffset, -m_iYMax, m_iYMax);
}

// Writes the millimetre features alone. The inch dimensions are separate features, changed by the
// conversions, by centring, and by resetting or applying a watermark.
void UIWatermarkMolecule::writeOffsets() {
  writeInteger(DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL_MILLI,
               DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI, m_oValues.iXOffset);
  writeInteger(DM::FEAT_PRIV_UI_WATERMARK_VERTICAL_MILLI,
               DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI, m_oValues.iYOffset);
}

// Callers pass the address of a local variable, so a receiver must use the parameter during the
// call and not keep the pointer. Some receivers also write through it, as the alignment record
// shows.
void UIWatermarkMolecule::postEvent(int iEvent, const void* kpParam) {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->ProcessEvent(EventNotification(EventId(static_cast<wp::DM::EventEnum>(iEvent)), const_cast<void*>(kpParam)));
}

// Whatever is not VAL_MS_ORIENTATION_LANDSCAPE counts as portrait, the rotated landscape included;
// resetWatermarkSettings therefore turns that value into plain landscape before storing it.
// Without the feature the orientation stays as it was.
void UIWatermarkMolecule::readOrientation() {
  const SettingIdentifier ko =
      feature(DM::FEAT_PRIV_UI_WATERMARK_ORIENTATION, DM::FEAT_PRIV_UI_WATERMARK_ORIENTATION);
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(ko, true)) return;
  m_oValues.iPortrait =
      static_cast<int>(m_pFeatureServices->GetOptionFeature(ko).GetValue().GetValueEnum()) !=
      DM::VAL_MS_ORIENTATION_LANDSCAPE;
}

// An unreadable feature keeps the current density. The clamp holds it between 1 and 100, so a 0
// becomes 1.
void UIWatermarkMolecule::setDensityFromFeature() {
  m_oValues.iDensity =
      std::clamp(readInteger(DM::FEAT_PRIV_UI_WATERMARK_DENSITY,
                             DM::FEAT_PRIV_UI_FAX_WATERMARK_DENSITY, m_oValues.iDensity),
                 1, 100);
}

// Goes by the type of the watermark being edited, and for a picture repaints what is already
// loaded. redrawByTypeOption goes by the option chosen on the page instead; the two can differ
// until the option's change has been processed.
void UIWatermarkMolecule::redrawByType() {
  switch (m_oValues.iType) {
    case WM_TIME_STAMP: updateTimeStampPreview(); break;
    case WM_PICTURE: updatePicturePreview(); break;
    default: updateTextPreview(); break;
  }
}

void UIWatermarkMolecule::redrawByTypeOption() {
  const int kiType = typeOption();
  if (kiType == DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP) {
    updateTimeStampPreview();
  } else if (kiType == DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_PICTURE ||
             kiType == DM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_PICTURE) {
    // The file is loaded again before the palette is made and the page painted, so redrawing a
    // picture this way costs a file read each time, even after a mere density change.
    LoadDIB();
    MakePalette();
    updatePicturePreview();
  } else {
    updateTextPreview();
  }
}

// Draws nothing itself. It takes the text from the model and invalidates the preview; the drawing
// happens when the draw event arrives with a device context. Without a preview just the text is
// updated.
void UIWatermarkMolecule::updateTextPreview() {
  m_oValues.csText =
      stringFeature(DM::FEAT_PRIV_UI_WATERMARK_TEXT, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TEXT);
  if (m_apoPreview) {
    m_apoPreview->setDrawRequested(true);
    InvalidateRect(m_apoPreview->getHwnd(), nullptr, TRUE);
  }
}

// The molecule follows the hidden state of the anchor feature. If that feature is unsupported the
// visibility stays as it is; if it is supported but gives no capabilities, the molecule is shown.
void UIWatermarkMolecule::updateVisibility() {
  if (m_pFeatureServices == nullptr) return;
  const SettingIdentifier ko(DM::FEAT_ANCHOR_POINT);
  if (!m_pFeatureServices->IsFeatureSupported(ko, true)) return;
  OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(ko);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apo ? apo->GetCapabilities() : nullptr;
  setShow(!(apoCaps && apoCaps->GetInterpretedState().IsHidden()));
}

void UIWatermarkMolecule::centerWatermark() {
  if (m_pFeatureServices != nullptr) {
    // The inch dimensions are zeroed along with the millimetre features. A dimension left behind
    // would bring the old offset back at the next change to millimetres, which copies the
    // dimensions over.
    for (int i : {DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL, DM::FEAT_PRIV_UI_WATERMARK_VERTICAL}) {
      const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(i));
      if (m_pFeatureServices->IsFeatureSupported(ko, true))
        m_pFeatureServices->GetDimensionFeature(ko).SetValue(Dimension(0.0, Dimension::UNITS_TENTHS_OF_INCHES));
    }
  }
  m_oValues.iXOffset = m_oValues.iYOffset = 0;
  writeOffsets();
  redrawByTypeOption();
}

// Rounding to tenths of an inch loses precision, so a round trip need not give the same offset: 14
// mm is 0.551 inch, kept as 6 tenths, and 6 tenths come back as 15 mm.
void UIWatermarkMolecule::convertOffsetsToInches() {
  if (m_pFeatureServices == nullptr) return;
  const std::pair<int, int> kaAxes[] = {
      {readInteger(DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL_MILLI,
                   DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI, 0),
       DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL},
      {readInteger(DM::FEAT_PRIV_UI_WATERMARK_VERTICAL_MILLI,
                   DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI, 0),
       DM::FEAT_PRIV_UI_WATERMARK_VERTICAL}};
  // Each axis is handled alone, so one unsupported dimension does not stop the other.
  for (const auto& krp : kaAxes) {
    const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(krp.second));
    if (!m_pFeatureServices->IsFeatureSupported(ko, true)) continue;
    m_pFeatureServices->GetDimensionFeature(ko).SetValue(
        Dimension(static_cast<double>(inchTenthsFromMillimetres(krp.first)), Dimension::UNITS_TENTHS_OF_INCHES));
  }
}

// The reverse of convertOffsetsToInches. An axis whose dimension is unsupported or cannot be read
// keeps its millimetre value.
void UIWatermarkMolecule::convertOffsetsToMillimeters() {
  if (m_pFeatureServices == nullptr) return;
  const std::pair<int, std::pair<int, int>> kaAxes[] = {
      {DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL,
       {DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL_MILLI,
        DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI}},
      {DM::FEAT_PRIV_UI_WATERMARK_VERTICAL,
       {DM::FEAT_PRIV_UI_WATERMARK_VERTICAL_MILLI,
        DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI}}};
  for (const auto& krp : kaAxes) {
    const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(krp.first));
    if (!m_pFeatureServices->IsFeatureSupported(ko, true)) continue;
    Dimension o;
    if (!m_pFeatureServices->GetDimensionFeature(ko).GetValue(o, wp::DM::E_UNSUPPORTED_OK)) continue;
    // Tenths of an inch, the unit in which this page also writes the dimensions.
    const int kiTenths = o.GetValue(Dimension::UNITS_TENTHS_OF_INCHES).GetIntValue(0.499999);
    writeInteger(krp.second.first, krp.second.second, millimetresFromInchTenths(kiTenths));
  }
}

// Measures the current watermark and lets justifyPicture or justifyText turn the size into offsets
// within the paper's limits. Where it returns early the record stays as the sender filled it.
void UIWatermarkMolecule::fillJustification(JustificationRecord& r) {
  if (m_hdcPreview == nullptr) return;
  if (m_oValues.iType == WM_PICTURE) {
    if (m_hHeaderCopy == nullptr || m_hSourceDib == nullptr) return;
    const auto* kpHeader = static_cast<const BITMAPINFOHEADER*>(GlobalLock(m_hHeaderCopy));
    if (kpHeader == nullptr) return;
    // The header is copied so the block can be unlocked at once, before the arithmetic.
    const BITMAPINFOHEADER koHeader = *kpHeader;
    GlobalUnlock(m_hHeaderCopy);
    const int kiW = m_rcPage.right - m_rcPage.left, kiH = m_rcPage.bottom - m_rcPage.top;
    const Values& rv = m_oValues;
    // Pixels become tenths of a millimetre: 600 pixels at 11811 per metre give 508, or 50.8 mm. A
    // picture without a resolution counts as 10000 pixels per metre, so one pixel is a tenth of a
    // millimetre.
    int iPw = MulDiv(koHeader.biWidth, 10000, koHeader.biXPelsPerMeter > 0 ? koHeader.biXPelsPerMeter : 10000);
    int iPh = MulDiv(koHeader.biHeight, 10000, koHeader.biYPelsPerMeter > 0 ? koHeader.biYPelsPerMeter : 10000);
    // Tenths of a millimetre become preview pixels: 508 on paper 2159 wide, shown 200 pixels wide,
    // give 47. Paper without a size gives 0 and avoids a division by zero.
    iPw = rv.iPaperWidth > 0 ? MulDiv(iPw, kiW, rv.iPaperWidth) : 0;
    iPh = rv.iPaperLength > 0 ? MulDiv(iPh, kiH, rv.iPaperLength) : 0;
    // The sizes go in multiplied by the scale in percent, and the scale goes along separately, as
    // justifyPicture expects: 47 pixels at 50 percent are passed as 2350.
    justifyPicture(iPw * rv.iScale, iPh * rv.iScale, rv.iScale, -m_iXMax, m_iXMax, -m_iYMax, m_iYMax, r);
    return;
  }
  // Brings the angle in the font record up to date before the font is made and the escapement is
  // passed on below.
  refreshEscapement();
  HFONT hFont = CreateFontIndirectW(&m_oValues.lf);
  if (hFont == nullptr) return;
  HGDIOBJ hOld = SelectObject(m_hdcPreview, hFont);
  SIZE size{};
  // GetTextExtentPoint32W measures as if the text were horizontal, so the angle has no part in
  // this size; justifyText gets the escapement separately.
  GetTextExtentPoint32W(m_hdcPreview, m_oValues.csText.GetLpcwstr(), m_oValues.csText.GetLength(), &size);
  // The old font goes back first, because a font still selected into a device context must not be
  // deleted.
  SelectObject(m_hdcPreview, hOld);
  DeleteObject(hFont);
  justifyText(size.cx, size.cy, m_oValues.lf.lfEscapement, -m_iXMax, m_iXMax, -m_iYMax, m_iYMax, r);
}

// ---- Switching -----------------------------------------------------------------------

int UIWatermarkMolecule::selectedId() {
  // The store's selected option has the watermark's id as its name in decimal digits, and this
  // reads it back. 0 is a valid answer, treated elsewhere as no watermark to check or save.
  if (m_pFeatureServices == nullptr) return -1;
  const SettingIdentifier ko =
      m_fPrintStore
          ? UIPaperMolecules::inContext(m_context, {DM::FEAT_WATERMARK})
          : UIPaperMolecules::inContext(m_context, {DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL,
                                                    DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK});
  if (!m_pFeatureServices->IsFeatureSupported(ko, true)) return -1;
  const ValueId koValue = m_pFeatureServices->GetOptionFeature(ko).GetValue();
  if (koValue.GetValueEnum() == wp::DM::VAL_UNSPECIFIED) return -1;
  const CXString kcs = koValue.GetValueName();
  int iId = 0;
  for (int i = 0; i < kcs.GetLength(); ++i) {
    const char16_t ch = kcs.GetAt(i);
    // A character that is not a digit makes the name no id. The size test comes before the
    // multiplication, so the value never passes 1000009 and cannot overflow; a name like 1234567
    // gives -1 at its last digit.
    if (ch < u'0' || ch > u'9' || iId > 100000) return -1;
    iId = iId * 10 + (ch - u'0');
  }
  return kcs.IsEmpty() ? -1 : iId;
}

// Puts the page's settings at their defaults for a watermark that is not in the store yet.
// loadSelectedWatermark writes the name and text afterwards, since both are emptied here.
void UIWatermarkMolecule::resetWatermarkSettings() {
  Values& r = m_oValues;
  if (m_pFeatureServices != nullptr)
    for (int i : {DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL, DM::FEAT_PRIV_UI_WATERMARK_VERTICAL}) {
      // The dimensions and the millimetre offsets must be zero before the units change below,
      // because each change of units copies one set over the other.
      const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(i));
      if (m_pFeatureServices->IsFeatureSupported(ko, true))
        m_pFeatureServices->GetDimensionFeature(ko).SetValue(Dimension(0.0, Dimension::UNITS_TENTHS_OF_INCHES));
    }
  r.iXOffset = r.iYOffset = 0;
  writeOffsets();
  r.iDensity = 100;
  r.iScale = 100;
  writeInteger(DM::FEAT_PRIV_UI_WATERMARK_DENSITY, DM::FEAT_PRIV_UI_FAX_WATERMARK_DENSITY, 100);
  writeInteger(DM::FEAT_PRIV_UI_WATERMARK_SCALE, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_SCALE, 100);
  setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_NAME, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME,
                   CXString());
  setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_TEXT, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TEXT,
                   CXString());
  // The units pass through inches and end in millimetres. With both sets of offsets already zero,
  // either conversion writes zero again.
  setOptionFeature(DM::FEAT_UNITS, DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES);
  // The fax store's page size is not reset here.
  if (m_fPrintStore && m_pFeatureServices != nullptr) {
    const SettingIdentifier koSize = UIPaperMolecules::inContext(
        m_context, {DM::FEAT_WATERMARK_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION});
    if (m_pFeatureServices->IsFeatureSupported(koSize, true))
      m_pFeatureServices->GetOptionFeature(koSize).SetValue(
          ValueId(static_cast<wp::DM::tagValueEnum>(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER)), true, false);
  }
  const SettingIdentifier koJob(DM::FEAT_MS_ORIENTATION);
  // Portrait stands when the job's orientation is not supported.
  int iOrientation = DM::VAL_MS_ORIENTATION_PORTRAIT;
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koJob, true))
    iOrientation = static_cast<int>(m_pFeatureServices->GetOptionFeature(koJob).GetValue().GetValueEnum());
  // The watermark's orientation has to be plain landscape to count as landscape, since
  // readOrientation takes the rotated one for portrait.
  setOptionFeature(DM::FEAT_PRIV_UI_WATERMARK_ORIENTATION,
                   iOrientation == DM::VAL_MS_ORIENTATION_ROTATED_LANDSCAPE ? DM::VAL_MS_ORIENTATION_LANDSCAPE : iOrientation);
  setOptionFeature(m_fPrintStore ? DM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS
                                 : DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS,
                   m_fPrintStore ? DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT
                                 : DM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT);
  setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE,
                   DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE, CXString());
  setOptionFeature(DM::FEAT_UNITS, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
}

// Carries m_oValues into the page's features, so restoreWatermark has to fill the values first.
void UIWatermarkMolecule::applyWatermarkToSettings() {
  Values& r = m_oValues;
  // Units come first: their change to millimetres copies the dimensions into the millimetre
  // features. The watermark's own offsets are written after it, so that they are what remains.
  setOptionFeature(DM::FEAT_UNITS, DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
  if (m_pFeatureServices != nullptr)
    for (int i : {DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL, DM::FEAT_PRIV_UI_WATERMARK_VERTICAL}) {
      const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(i));
      if (m_pFeatureServices->IsFeatureSupported(ko, true))
        m_pFeatureServices->GetDimensionFeature(ko).SetValue(Dimension(0.0, Dimension::UNITS_TENTHS_OF_INCHES));
    }
  // A font's escapement is in tenths of a degree and the feature holds whole degrees: 450 becomes
  // 45.
  writeInteger(DM::FEAT_PRIV_UI_WATERMARK_ANGLE, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_ANGLE,
               r.lf.lfEscapement / 10);
  writeInteger(DM::FEAT_PRIV_UI_WATERMARK_DENSITY, DM::FEAT_PRIV_UI_FAX_WATERMARK_DENSITY,
               r.iDensity);
  writeOffsets();
  if (r.iType == WM_PICTURE) {
    setOptionFeature(m_fPrintStore ? DM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS
                                   : DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS,
                     m_fPrintStore ? DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_PICTURE
                                   : DM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_PICTURE);
    setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_NAME, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME,
                     r.csPictureName);
    writeInteger(DM::FEAT_PRIV_UI_WATERMARK_SCALE, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_SCALE,
                 r.iScale);
    // Must be cleared before the path is set. The path's change would otherwise fit the picture to
    // the paper and overwrite the stored scale; its handler sets the flag again.
    m_fAutoFit = false;
    setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE,
                     DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE, r.csPicturePath);
    // Loaded here as well, so the preview does not depend on when the path's change arrives.
    LoadDIB();
    MakePalette();
    updatePicturePreview();
  } else if (r.iType == WM_TEXT) {
    setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_NAME, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME,
                     r.csTextName);
    setOptionFeature(m_fPrintStore ? DM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS
                                   : DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS,
                     m_fPrintStore ? DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT
                                   : DM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT);
  } else {
    setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_NAME, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME,
                     r.csTimeStampName);
    // The fax store has no time-stamp type, so its type option is left alone.
    if (m_fPrintStore)
      setOptionFeature(DM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS,
                       DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP);
  }
  // Letter is the value to fall back on; findPaperSizeValue replaces it when it finds the stored
  // paper's size.
  int iSize = DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER;
  findPaperSizeValue(iSize);
  if (m_pFeatureServices != nullptr) {
    const SettingIdentifier koSize =
        m_fPrintStore
            ? UIPaperMolecules::inContext(m_context, {DM::FEAT_WATERMARK_COL, DM::FEAT_MEDIA_COL,
                                                      DM::FEAT_MEDIA_SIZE_OPTION})
            : UIPaperMolecules::inContext(m_context,
                                          {DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL,
                                           DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE});
    if (m_pFeatureServices->IsFeatureSupported(koSize, true))
      m_pFeatureServices->GetOptionFeature(koSize).SetValue(ValueId(static_cast<wp::DM::tagValueEnum>(iSize)), true, false);
  }
  setOptionFeature(DM::FEAT_PRIV_UI_WATERMARK_ORIENTATION,
                   r.iPortrait != 0 ? DM::VAL_MS_ORIENTATION_PORTRAIT : DM::VAL_MS_ORIENTATION_LANDSCAPE);
  // Text and time stamps are redrawn last, once paper and orientation have been set. A picture was
  // already painted in its branch above.
  if (r.iType != WM_PICTURE) redrawByType();
}

// Switches the molecule to the selected watermark: it may save the current one, clears what
// belonged to it, reads the selected id, and either starts from defaults or restores the stored
// values. Paper, offsets and preview follow at the end because they depend on those values. The
// order matters, as the store methods work on m_iCurrentId.
void UIWatermarkMolecule::loadSelectedWatermark(bool fSaveFirst) {
  Values& r = m_oValues;
  // Asked once before anything is saved, so the save below cannot change how the rest of the
  // switch treats the new-watermark slot.
  const bool kfSlotStored = isNewWatermarkStored();
  m_fStored = true;
  if (m_iCurrentId != 0) {
    // The slot's id exists before its section does, so for that id m_fStored has to follow the
    // store.
    if (m_iCurrentId == kiNewWatermarkId && !kfSlotStored) m_fStored = false;
    // Saves under the old id, and so has to come before m_iCurrentId takes the new one.
    if (fSaveFirst) saveToIni();
  }
  m_iPreviousId = m_iCurrentId;
  // What belonged to the old type goes.
  if (r.iType == WM_TEXT) {
    // A text watermark needs no time-stamp name, and a time stamp keeps its own; the picture
    // branch below clears it too.
    r.csTimeStampName.Empty();
    if (m_fPrintStore)
      setOptionFeature(DM::FEAT_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS,
                       DM::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_DATETIME);
  } else {
    r.csText.Empty();
    // While this is set, the text feature's handler ignores changes, so emptying the text neither
    // redraws the preview nor posts the alignment event.
    m_fIgnoreText = true;
    setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_TEXT, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TEXT,
                     CXString());
    m_fIgnoreText = false;
    if (r.iType == WM_PICTURE) {
      r.csTimeStampName.Empty();
      if (m_fPrintStore)
        setOptionFeature(DM::FEAT_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS,
                         DM::VAL_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS_DATETIME);
    }
  }
  // Picture name and path go whatever the old type was; restoreWatermark brings back those of a
  // stored picture.
  r.csPictureName.Empty();
  r.csPicturePath.Empty();
  setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE,
                   DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE, CXString());
  // From here on the store methods work on the newly selected watermark.
  m_iCurrentId = selectedId();
  const bool kfSlot = m_iCurrentId == kiNewWatermarkId;
  // Id 0 and a slot without an entry have nothing to restore and start from the defaults.
  if (m_iCurrentId == 0 || (kfSlot && !kfSlotStored)) {
    m_fStored = false;
    refreshColourPreview();
    resetWatermarkSettings();
    readOrientation();
    r.iDensity = 100;
    // The slot starts with a ready name and text, while id 0 stays empty. Both are written after
    // the reset, which would empty them.
    const CXString kcsName = kfSlot ? TextResourceLoader::LoadStringW(wp::kNewWatermarkName) : CXString();
    r.csTextName = kcsName;
    r.csText = kcsName;
    setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_NAME, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME,
                     kcsName);
    setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_TEXT, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TEXT,
                     kcsName);
    r.iType = WM_TEXT;
  } else {
    refreshColourPreview();
    // The values are read from the store first and then handed to the features; the other way
    // round the old watermark's values would be applied.
    restoreWatermark();
    applyWatermarkToSettings();
  }
  // Forgets the match for the previous watermark, so that updatePaperSize looks for this one's
  // page size.
  m_fPaperMatched = false;
  updatePaperSize();
  // The limits may have shrunk with the new paper, so the offsets are clamped and written once
  // more.
  clampOffsets();
  writeOffsets();
  UpdatePreviewRect();
  if (kfSlot) {
    // Remembered before the save, because the list must hear whether the entry was there
    // beforehand. A first visit to the slot posts the new-entry event, a later one the update
    // event.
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
  // The printer's display name is the caption; without that feature the caption stays empty.
  CXString csCaption;
  const SettingIdentifier ko(DM::FEAT_KVND_PRINTER_NAME);
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(ko, true))
    csCaption = m_pFeatureServices->GetOptionFeature(ko).GetValue().GetDisplayString();
  UINT uFlags = MB_OK;
  if (TextResourceLoader::IsRightToLeftLanguage()) uFlags |= MB_RTLREADING;
  MessageBoxW(m_hwndParent, TextResourceLoader::LoadStringW(static_cast<UINT>(iText)).GetLpcwstr(), csCaption.GetLpcwstr(),
              uFlags);
}

// Guards both OK and switching. It checks the features on the page, not m_oValues, so it sees what
// the user has entered even if a change has not been processed yet.
bool UIWatermarkMolecule::validateData() {
  const int kiSelected = selectedId();
  // Without a valid selection the answer is no, and no message is shown.
  if (kiSelected < 0) return false;
  // Id 0 has no name or content to check.
  if (m_iCurrentId == 0) return true;
  if (wp::Blank(
          stringFeature(DM::FEAT_PRIV_UI_WATERMARK_NAME, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME))) {
    showMessage(m_fPrintStore ? 4269 : 1297);
    return false;
  }
  const int kiType = typeOption();
  if (kiType == DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT ||
      kiType == DM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT) {
    if (!wp::Blank(
            stringFeature(DM::FEAT_PRIV_UI_WATERMARK_TEXT, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TEXT)))
      return true;
    showMessage(m_fPrintStore ? 3444 : 1394);
    return false;
  }
  if (kiType == DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_PICTURE ||
      kiType == DM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_PICTURE) {
    const bool kfFile = !wp::Blank(stringFeature(DM::FEAT_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE,
                                                 DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE));
    // A path alone is not enough: a picture must also be loaded, so a file that could not be
    // decoded is refused when no picture is held.
    if (kfFile && m_hSourceDib != nullptr) return true;
    if (m_fPrintStore && m_pFeatureServices != nullptr) {
      // While the defaults button is being handled, the print store accepts a picture watermark
      // without a file.
      const SettingIdentifier koDefault(DM::FEAT_UI_DEFAULT_BUTTON_CLICK_STATUS);
      bool f = false;
      if (m_pFeatureServices->IsFeatureSupported(koDefault, true) &&
          m_pFeatureServices->GetBooleanFeature(koDefault).GetValue(f, wp::DM::E_UNSUPPORTED_OK) && f)
        return true;
    }
    showMessage(m_fPrintStore ? 4708 : 1905);
    return false;
  }
  // A time stamp needs no more than its name, since its text is made from the date and time.
  return true;
}

// ---- Observation ---------------------------------------------------------------------

void UIWatermarkMolecule::registerFeatures(bool fRegister) {
  // One function both registers and unregisters, so the two sides always cover the same features
  // and events.
  if (m_pFeatureServices == nullptr) return;
  // Changes are wanted from the current settings and from the capabilities; ProcessNotification
  // tells them apart.
  const SettingsInstanceId koAny(wp::DM::SETTINGS_ANY);
  std::vector<SettingIdentifier> v;
  for (int i : wp::kaFeatures) v.push_back(SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)));
  // The media size is registered with its whole path, since the same leaf can stand elsewhere in
  // the model. processFeatureChange sees just the leaf and relies on this registration to mean the
  // watermark's paper.
  v.push_back(UIPaperMolecules::inContext(
      m_context, {DM::FEAT_WATERMARK_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}));
  v.push_back(
      UIPaperMolecules::inContext(m_context, {DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL,
                                              DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE}));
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

// Can be called repeatedly: the two flags keep a second call from registering the observers again.
void UIWatermarkMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  if (!m_fObserving) registerFeatures(true);
  m_fObserving = true;
  // OK and Apply are heard after the page goes, until the molecule does.
  if (!m_fObservingOk)
    for (int i : wp::kaKeptEvents)
      m_pFeatureServices->RegisterObserver(*this, EventId(static_cast<wp::DM::EventEnum>(i)), wp::kEventPriority);
  m_fObservingOk = true;
  // The selection may have changed while the page was not listening. The watermark is loaded
  // without saving, so the one edited before is not written from here.
  if (selectedId() != m_iCurrentId) loadSelectedWatermark(false);
  if (m_apoPreview) {
    m_apoPreview->setDrawRequested(true);
    InvalidateRect(m_apoPreview->getHwnd(), nullptr, TRUE);
  }
  updateVisibility();
}

// Drops the features and the page's events. m_fObservingOk stays set because OK and Apply are
// still registered.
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
      // These events also arrive while the page is inactive, so the store is read again and must
      // still be this molecule's. A refused check ends the handling with nothing saved.
      if (readStoreFlag() != m_fPrintStore || !validateData()) return;
      // A parameter is read from the page's own OK event alone; for the other two events it counts
      // as 0.
      const int kiParameter = iEvent == kEvOnOk && kpParam != nullptr ? *static_cast<const int32_t*>(kpParam) : 0;
      // 1 asks for the values to be saved as a new watermark. With m_fStored false the list hears
      // of a new entry.
      if (kiParameter == 1) {
        m_fStored = false;
        m_iCurrentId = GetNewWM_IDFromIni();
      }
      // Id 0 is no watermark, -1 no selection, and -2 means no new id could be had; none of them
      // is saved.
      if (m_iCurrentId != 0 && m_iCurrentId > 0) {
        // Moves to the selected watermark if the molecule is still on another one. An id just
        // taken from GetNewWM_IDFromIni is not affected: it is not stored and lies below 65536, so
        // the edited values remain for the save.
        if ((m_fStored || m_iCurrentId == kiNewWatermarkId) && m_iCurrentId != selectedId()) loadSelectedWatermark(false);
        // The list hears whether the save made an entry or changed one.
        const bool kfWasStored = m_fStored;
        saveToIni();
        // Read after the possible switch above, so the list gets the id that was really saved.
        int32_t iId = m_iCurrentId;
        postEvent(m_fPrintStore ? (kfWasStored ? kEvListUpdatePrint : kEvListNewPrint)
                                : (kfWasStored ? kEvListUpdateFax : kEvListNewFax),
                  &iId);
      }
      // -1 asks for the summary event, which is posted after the save so that its receivers find
      // the stored values.
      if (kiParameter == -1 && m_pFeatureServices != nullptr)
        m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(kEvSummary)),
                                                                      SettingIdentifier(DM::FEAT_ANY), this));
      return;
    }
    case kEvRemove:
      // The id is kept for getPreviousId. DeleteFromINI works on the current id, so the id becomes
      // 0 after it; that 0 also stops a later OK from writing the watermark again.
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
      // Kept beyond this event because fillJustification measures text on the same context.
      m_hdcPreview = kp->hdc;
      const int kiType = typeOption();
      if (kiType == DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_PICTURE ||
          kiType == DM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_PICTURE) {
        updatePicturePreview();
      } else {
        // A time stamp is made anew at each draw and ends up in csText, so the drawing below is
        // the same for both types.
        if (kiType == DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP)
          updateTimeStampPreview();
        else
          m_oValues.csText = stringFeature(DM::FEAT_PRIV_UI_WATERMARK_TEXT,
                                           DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TEXT);
        drawTextWatermark(kp->hdc, R2_COPYPEN, m_oValues.csText);
      }
      return;
    }
    case kEvJustification:
      // The record is input and output: the sender names the edge and reads the offsets from the
      // same memory afterwards, hence the cast.
      if (kpParam != nullptr) fillJustification(*static_cast<JustificationRecord*>(const_cast<void*>(kpParam)));
      return;
    case kEvChangedPrint:
    case kEvChangedFax: {
      if ((iEvent == kEvChangedPrint) != m_fPrintStore) return;
      // This change is the molecule's own return to the old watermark, made after a refusal. The
      // guard is used up here, so the next change counts as a real switch again.
      if (m_fSwitchGuard) {
        m_fSwitchGuard = false;
        return;
      }
      if (!validateData()) {
        // Back to the watermark being edited; the change that makes is not a switch.
        m_fSwitchGuard = true;
        const SettingIdentifier ko =
            m_fPrintStore ? UIPaperMolecules::inContext(m_context, {DM::FEAT_WATERMARK})
                          : UIPaperMolecules::inContext(
                                m_context, {DM::FEAT_FAX_OUT_COL, DM::FEAT_ZEVOZE_COVERSHEET_COL,
                                            DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK});
        if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(ko, true)) {
          // The id becomes the option's name, the reverse of selectedId: 12 is looked up as "12".
          const CXString kcsId = CXString::FormatString(u"%d", m_iCurrentId);
          ValueId oBack;
          if (ValueId::FindValueId(FeatureId(m_fPrintStore ? DM::FEAT_WATERMARK
                                                           : DM::FEAT_ZEVOZE_COVERSHEET_WATERMARK),
                                   kcsId, oBack))
            m_pFeatureServices->GetOptionFeature(ko).SetValue(oBack, true, false);
        }
        return;
      }
      // Stays false when the feature is missing, so the current watermark is then saved before the
      // switch. While the defaults button is being handled it is not saved.
      bool fDefaultClick = false;
      const SettingIdentifier koDefault(DM::FEAT_UI_DEFAULT_BUTTON_CLICK_STATUS);
      if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koDefault, true))
        m_pFeatureServices->GetBooleanFeature(koDefault).GetValue(fDefaultClick, DM::E_UNSUPPORTED_OK);
      loadSelectedWatermark(!fDefaultClick);
      return;
    }
    default:
      return;
  }
}

// Gets the leaf without its context. Handlers read the new value from the model, so they work with
// the latest state even when a bundle holds several changes.
void UIWatermarkMolecule::processFeatureChange(int iLeaf) {
  using namespace wmpage;
  Values& r = m_oValues;
  int32_t iNone = 0;
  switch (iLeaf) {
    case DM::FEAT_MEDIA_SIZE_OPTION:
    case DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE:
    case DM::FEAT_PRIV_UI_WATERMARK_ORIENTATION:
      if (iLeaf == DM::FEAT_PRIV_UI_WATERMARK_ORIENTATION) readOrientation();
      // The order counts: the new paper gives the limits, rescaleOffsets still needs the paper the
      // offsets referred to, and the clamp catches what is left outside. After that the offsets
      // are written and the preview takes the new proportions.
      updatePaperSize();
      rescaleOffsets();
      clampOffsets();
      writeOffsets();
      UpdatePreviewRect();
      redrawByTypeOption();
      postEvent(kEvJustificationButtons, &iNone);
      return;
    case DM::FEAT_UNITS: {
      const SettingIdentifier ko = feature(DM::FEAT_UNITS, DM::FEAT_UNITS);
      if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(ko, true)) return;
      const int kiUnits = static_cast<int>(m_pFeatureServices->GetOptionFeature(ko).GetValue().GetValueEnum());
      if (kiUnits == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS)
        convertOffsetsToMillimeters();
      else if (kiUnits == DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES)
        convertOffsetsToInches();
      return;
    }
    case DM::FEAT_PRIV_UI_WATERMARK_NAME:
    case DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME: {
      if ((iLeaf == DM::FEAT_PRIV_UI_WATERMARK_NAME) != m_fPrintStore) return;
      // A text that is merely the time stamp's name goes before the name changes; otherwise the
      // old name would stay behind as text.
      if (!r.csTimeStampName.IsEmpty() && r.csText.Compare(r.csTimeStampName.GetLpcwstr()) == 0) r.csText.Empty();
      const CXString kcsName =
          stringFeature(DM::FEAT_PRIV_UI_WATERMARK_NAME, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_NAME);
      // Each type keeps its own name, so the new one goes to the type being edited.
      if (r.iType == WM_TEXT) r.csTextName = kcsName;
      else if (r.iType == WM_TIME_STAMP) r.csTimeStampName = kcsName;
      else r.csPictureName = kcsName;
      return;
    }
    case DM::FEAT_PRIV_UI_WATERMARK_TYPE_OPTIONS:
    case DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS:
    case DM::FEAT_PRIV_UI_WATERMARK_TIMESTAMP_OPTIONS: {
      const int kiType = typeOption();
      if (kiType == DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TEXT ||
          kiType == DM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT) {
        r.iType = WM_TEXT;
        // Text and time stamps start at full density again when the type changes; a picture takes
        // the density on the page instead.
        r.iDensity = 100;
        updateTextPreview();
      } else if (kiType == DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_TIMESTAMP) {
        r.iType = WM_TIME_STAMP;
        r.iDensity = 100;
        r.iAutoUpdate = 1;
        updateTimeStampPreview();
      } else if (kiType == DM::VAL_PRIV_UI_WATERMARK_TYPE_OPTIONS_PICTURE ||
                 kiType == DM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_PICTURE) {
        m_fStored = true;
        if (!m_fPrintStore && r.csPicturePath.IsEmpty())
          setStringFeature(DM::FEAT_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE,
                           DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE, CXString());
        r.iType = WM_PICTURE;
        setDensityFromFeature();
        LoadDIB();
        MakePalette();
        updatePicturePreview();
      }
      postEvent(kEvJustificationButtons, &iNone);
      return;
    }
    case DM::FEAT_PRIV_UI_WATERMARK_TEXT:
    case DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_TEXT:
      if (m_fIgnoreText || (iLeaf == DM::FEAT_PRIV_UI_WATERMARK_TEXT) != m_fPrintStore) return;
      updateTextPreview();
      postEvent(kEvJustificationButtons, &iNone);
      return;
    case DM::FEAT_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE:
    case DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE: {
      if ((iLeaf == DM::FEAT_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE) != m_fPrintStore) return;
      r.csPicturePath = stringFeature(DM::FEAT_PRIV_UI_WATERMARK_EDIT_CHOOSEFILE,
                                      DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_CHOOSEFILE);
      // The picture is fitted to the paper when it loads and m_fAutoFit is set, as after the
      // user's own choice. A picture coming from the store arrives with the flag cleared and keeps
      // its saved scale.
      if (LoadDIB() && m_fAutoFit && m_hSourceDib != nullptr) {
        if (const auto* kpHeader = static_cast<const BITMAPINFOHEADER*>(GlobalLock(m_hSourceDib))) {
          // Calculated while the block is locked, because the header pointer is not valid after
          // the unlock.
          r.iScale = fitScale(*kpHeader, r.iPaperWidth, r.iPaperLength);
          GlobalUnlock(m_hSourceDib);
        }
      }
      MakePalette();
      writeInteger(DM::FEAT_PRIV_UI_WATERMARK_SCALE, DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_SCALE,
                   r.iScale);
      updatePicturePreview();
      // The flag holds for one change, so the next file chosen is fitted again.
      m_fAutoFit = true;
      return;
    }
    case DM::FEAT_PRIV_UI_WATERMARK_EDIT_ANGLE:
    case DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_EDIT_ANGLE:
    case DM::FEAT_PRIV_UI_WATERMARK_ANGLE:
      refreshEscapement();
      // A picture is not redrawn for a change of angle.
      if (r.iType != WM_PICTURE) redrawByType();
      postEvent(kEvJustificationButtons, &iNone);
      return;
    case DM::FEAT_PRIV_UI_WATERMARK_SCALE_DENSITY:
    case DM::FEAT_PRIV_UI_WATERMARK_DENSITY:
    case DM::FEAT_PRIV_UI_FAX_WATERMARK_DENSITY:
      setDensityFromFeature();
      redrawByTypeOption();
      return;
    case DM::FEAT_PRIV_UI_WATERMARK_COLOR_OPTIONS:
      refreshColourPreview();
      redrawByTypeOption();
      return;
    case DM::FEAT_PRIV_UI_WATERMARK_PREVIEW:
      if (m_apoPreview) {
        m_apoPreview->setDrawRequested(true);
        InvalidateRect(m_apoPreview->getHwnd(), nullptr, TRUE);
      }
      return;
    case DM::FEAT_PRIV_UI_WATERMARK_SCALE:
    case DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_SCALE:
      if ((iLeaf == DM::FEAT_PRIV_UI_WATERMARK_SCALE) != m_fPrintStore) return;
      // An unreadable scale keeps the current one; others are held between 1 and 1000 percent, the
      // range fitScale gives too.
      r.iScale = std::clamp(readInteger(DM::FEAT_PRIV_UI_WATERMARK_SCALE,
                                        DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_SCALE, r.iScale),
                            1, 1000);
      updatePicturePreview();
      postEvent(kEvJustificationButtons, &iNone);
      return;
    case DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL_MILLI:
    case DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL:
    case DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI: {
      // Even when the inch dimension changed, the millimetre feature is what is read.
      const int kiRead = readInteger(DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL_MILLI,
                                     DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI, r.iXOffset);
      r.iXOffset = std::clamp(kiRead, -m_iXMax, m_iXMax);
      // Written back when the limit cut the value, and not otherwise, so the changes come to rest:
      // with a limit of 106, a 150 is written as 106, and the change this causes reads 106 and
      // writes nothing.
      if (r.iXOffset != kiRead)
        writeInteger(DM::FEAT_PRIV_UI_WATERMARK_HORIZONTAL_MILLI,
                     DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_HORIZONTAL_MILLI, r.iXOffset);
      redrawByType();
      return;
    }
    case DM::FEAT_PRIV_UI_WATERMARK_VERTICAL_MILLI:
    case DM::FEAT_PRIV_UI_WATERMARK_VERTICAL:
    case DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI: {
      const int kiRead = readInteger(DM::FEAT_PRIV_UI_WATERMARK_VERTICAL_MILLI,
                                     DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI, r.iYOffset);
      // As for the horizontal offset, but with the limit along the paper's length.
      r.iYOffset = std::clamp(kiRead, -m_iYMax, m_iYMax);
      if (r.iYOffset != kiRead)
        writeInteger(DM::FEAT_PRIV_UI_WATERMARK_VERTICAL_MILLI,
                     DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_VERTICAL_MILLI, r.iYOffset);
      redrawByType();
      return;
    }
    case DM::FEAT_PRIV_UI_ZEVOZE_WATERMARK_ANGLE:
      refreshEscapement();
      // The fax angle is redrawn for text alone, going by the option on the page.
      if (typeOption() == DM::VAL_PRIV_UI_ZEVOZE_WATERMARK_TYPE_OPTIONS_TEXT) {
        updateTextPreview();
        postEvent(kEvJustificationButtons, &iNone);
      }
      return;
    default:
      return;
  }
}

// Events come singly and feature changes in bundles. Other notifications are ignored.
void UIWatermarkMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    processEvent(static_cast<int>(kpEvent->GetEventId().GetEventEnum()), kpEvent->GetParam());
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kpChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    // An entry of another kind is skipped and the rest of the bundle is still processed.
    if (kpChange == nullptr) continue;
    const int kiSettings = static_cast<int>(kpChange->GetSettingsInstanceId().GetSettingsEnum());
    // A capability change can show or hide the molecule but never reaches the value handlers.
    if (kiSettings == wp::DM::SETTINGS_CAPABILITIES) {
      if (kpChange->GetFeatureChangeId().GetFeatureChangeEnum() == wp::DM::FEAT_CHANGE_STATE_CHANGED) updateVisibility();
      continue;
    }
    // The observers are registered for all settings instances, so changes outside the current
    // settings are dropped here.
    if (kiSettings != wp::DM::SETTINGS_CURRENT) continue;
    processFeatureChange(static_cast<int>(kpChange->GetSettingIdWithContext().GetLeafFeatureEnum()));
  }
}
