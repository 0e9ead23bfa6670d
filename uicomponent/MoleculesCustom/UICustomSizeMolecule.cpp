#include "UICustomSizeMolecule.h"

#include <cmath>
#include <string>

#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventId.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "ICapabilitiesIntegrator.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIDimensionSpinMolecule.h"
#include "UIEditableListMolecule.h"
#include "UIMenuMolecule.h"
#include "UIPageSizeImageControl.h"
#include "UIPaperMoleculeSupport.h"
#include "UITextControl.h"
#include "UiPaint.h"
#include "UiWindows.h"

namespace DM = DataModelIds;

namespace {
constexpr int kCsCheckPaperSize = 21027;
constexpr double kdCsRounding = 0.499999;

std::u16string CsValue(int iThousandths, bool fInches, bool fFirstFlag) {
  const Dimension koValue(static_cast<double>(iThousandths), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  // The texts keep their decimals ("8.50"): trailing zeros are never stripped.
  (void)fFirstFlag;
  const CXString kcs = fInches ? koValue.GetStringValue(Dimension::UNITS_INCHES, 2, kdCsRounding, false, true)
                               : koValue.GetStringValue(Dimension::UNITS_MMS, 0, kdCsRounding, false, true);
  return static_cast<LPCWSTR>(kcs);
}

std::u16string CsText(unsigned u) { return static_cast<LPCWSTR>(TextResourceLoader::LoadStringW(u)); }

int CsDimension(DataModelFeatureServices* p, const SettingIdentifier& kro, bool& rfSpecified) {
  rfSpecified = false;
  if (p == nullptr || !p->IsFeatureSupported(kro, true)) return 0;
  Dimension o;
  rfSpecified = p->GetDimensionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK);
  return rfSpecified ? o.GetValue().GetIntValue(kdCsRounding) : 0;
}
}  // namespace

UICustomSizeMolecule::UICustomSizeMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  UICustomSizeMolecule::doConstruction();
}

UICustomSizeMolecule::~UICustomSizeMolecule() {
  delete m_pSummary;
  delete m_pLabel;
  delete m_pRange1;
  delete m_pRange2;
  delete m_pPreview;
}

void UICustomSizeMolecule::doConstruction() {
  m_size = SIZE{0, 170};
  for (const auto& krap : m_vMolecules) {
    if (auto* p = dynamic_cast<UIEditableListMolecule*>(krap.get())) m_pNameMolecule = p;
    if (auto* p = dynamic_cast<UIMenuMolecule*>(krap.get())) m_pMenuMolecule = p;
    if (auto* p = dynamic_cast<UIDimensionSpinMolecule*>(krap.get())) {
      if (m_pWidthSpin == nullptr)
        m_pWidthSpin = p;
      else
        m_pLengthSpin = p;
    }
  }
  X_ASSERT((m_pNameMolecule != 0), u"m_pNameMolecule is not being constructed, feature probably not supported correctly");
}

bool UICustomSizeMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  for (UIMolecule* p : {static_cast<UIMolecule*>(m_pNameMolecule), static_cast<UIMolecule*>(m_pMenuMolecule),
                        static_cast<UIMolecule*>(m_pWidthSpin), static_cast<UIMolecule*>(m_pLengthSpin)})
    if (p != nullptr && p->handleMessage(krMessage)) return true;
  return false;
}

bool UICustomSizeMolecule::validateData() { return m_pNameMolecule == nullptr || m_pNameMolecule->validateData(); }

void UICustomSizeMolecule::setLocationAndWidth(POINT pt, int iWidth) {
  m_location = pt;
  m_width = iWidth;
  if (m_pNameMolecule != nullptr) {
    m_pNameMolecule->setLocationAndWidth(pt, 70);
    if (m_pMenuMolecule != nullptr)
      m_pMenuMolecule->setLocationAndWidth(POINT{pt.x, pt.y + m_pNameMolecule->getSize().cy + 1}, 70);
  }
  if (m_pLengthSpin != nullptr) m_pLengthSpin->setLocationAndWidth(POINT{pt.x + 60, pt.y + 35}, 50);
  if (m_pWidthSpin != nullptr) m_pWidthSpin->setLocationAndWidth(POINT{pt.x + 8, pt.y + 90}, 50);
}

void UICustomSizeMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  const int kiBase = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(172, 40, -1, -1) : 1720;
  int iText = 0;
  if (m_pMoleculeData != nullptr && UIMolecule::m_pServices != nullptr) {
    UIServices& ro = *UIMolecule::m_pServices;
    for (const auto& krap : m_pMoleculeData->getControls()) {
      if (krap->getKind() != 12) {
        reportUnknownControl(u"UICustomSizeMolecule");
        continue;
      }
      const auto* kpText = static_cast<const UITextRecord*>(krap->record().pKindRecord);
      switch (iText++) {
        case 0:
          m_pSummary = new UITextControl(hwndParent, kiBase + 1, ro, hFont, hBoldFont, POINT{80, 16}, SIZE{70, 8}, true, 0);
          break;
        case 1:
          m_pLabel = new UITextControl(hwndParent, kiBase + 2, ro, hFont, hBoldFont, POINT{m_location.x, 140},
                                       SIZE{m_width, 17}, true, 0);
          if (kpText != nullptr) SetWindowTextW(m_pLabel->getHwnd(), static_cast<LPCWSTR>(UIDecodeTextField(kpText->text)));
          break;
        case 2:
          m_pRange1 = new UITextControl(hwndParent, kiBase + 3, ro, hFont, hBoldFont, POINT{m_location.x + 3, 160},
                                        SIZE{m_width - 3, 8}, true, 0);
          break;
        case 3:
          m_pRange2 = new UITextControl(hwndParent, kiBase + 4, ro, hFont, hBoldFont, POINT{m_location.x + 3, 170},
                                        SIZE{m_width - 3, 8}, true, 0);
          break;
        default:
          break;
      }
    }
  }
  if (UIMolecule::m_pServices != nullptr) {
    int iMinW = 0, iMaxW = 0, iMinL = 0, iMaxL = 0;
    getSizeRanges(iMinW, iMaxW, iMinL, iMaxL);
    const auto kfnDimension = [](int i) { return Dimension(static_cast<double>(i), Dimension::UNITS_THOUSANDTHS_OF_MMS); };
    delete m_pPreview;
    m_pPreview = new UIPageSizeImageControl(hwndParent, kiBase, *UIMolecule::m_pServices, hFont, POINT{m_location.x, 30},
                                            SIZE{50, 60}, false, kfnDimension(iMinW), kfnDimension(iMinL),
                                            kfnDimension(iMaxW), kfnDimension(iMaxL));
  }
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
  const SettingIdentifier koUnits =
      UIPaperMolecules::inContext(UIMolecule::getContext(), {DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS});
  for (UIDimensionSpinMolecule* p : {m_pWidthSpin, m_pLengthSpin}) {
    if (p == nullptr) continue;
    p->setUnitsFeature(koUnits);
    p->updateUnits();
  }
}

void UICustomSizeMolecule::observe(bool fRegister) {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p == nullptr) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  for (int i : {DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH, DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH,
                DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS}) {
    const SettingIdentifier ko = UIPaperMolecules::inContext(UIMolecule::getContext(), {i});
    if (fRegister)
      p->RegisterObserver(*this, koCurrent, ko, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      p->UnregisterObserver(*this, koCurrent, ko, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
  const EventId koEvent(static_cast<DM::EventEnum>(kCsCheckPaperSize));
  if (fRegister)
    p->RegisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  else
    p->UnregisterObserver(*this, koEvent, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UICustomSizeMolecule::activate() {
  for (const auto& krap : m_vMolecules) krap->activate();
  observe(true);
  updateUI();
}

void UICustomSizeMolecule::deactivate() {
  for (const auto& krap : m_vMolecules) krap->deactivate();
  observe(false);
}

void UICustomSizeMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    if (static_cast<int>(kpEvent->GetEventId().GetEventEnum()) == kCsCheckPaperSize) {
      deactivate();
      checkWidthAgainstLength();
    }
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    if (kp->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
      updateUI();
    } else if (kp->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CAPABILITIES) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a state change notification");
    }
  }
}

int UICustomSizeMolecule::snapToTenthOfInch(int iValue) {
  const Dimension ko(static_cast<double>(iValue), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  const int kiA = ko.GetValue(Dimension::UNITS_THOUSANDTHS_OF_INCHES).GetIntValue(kdCsRounding);
  const int kiB = ko.GetValue(Dimension::UNITS_TENTHS_OF_INCHES).GetIntValue(kdCsRounding) * 100;
  if (kiA - kiB < -19 || kiA - kiB > 19) return iValue;
  return Dimension(static_cast<double>(kiB), Dimension::UNITS_THOUSANDTHS_OF_INCHES)
      .GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS)
      .GetIntValue(kdCsRounding);
}

CXString UICustomSizeMolecule::summaryText(int iWidth, int iLength, bool fInches, bool fRightToLeft) {
  const std::u16string kstrSeparator = fRightToLeft ? std::u16string(u" \u00D7 ") : std::u16string(u" x ");
  std::u16string str = u"(" + CsValue(iWidth, fInches, false) + kstrSeparator + CsValue(iLength, fInches, false);
  str += fInches ? CsText(539) + u")" : u" " + CsText(2493) + u")";
  return CXString(str.c_str());
}

CXString UICustomSizeMolecule::rangeText(int iFrom1, int iTo1, int iFrom2, int iTo2, bool fInches) {
  const std::u16string kstrDash = fInches ? u"\" - " : u" - ";
  const std::u16string kstrUnit = fInches ? CsText(539) : u" " + CsText(2493);
  const std::u16string str = CsText(1516) + u" (" + CsValue(iFrom1, fInches, true) + kstrDash + CsValue(iTo1, fInches, true) +
                             kstrUnit + u"), " + CsText(2025) + u" (" + CsValue(iFrom2, fInches, true) + kstrDash +
                             CsValue(iTo2, fInches, true) + kstrUnit + u")";
  return CXString(str.c_str());
}

void UICustomSizeMolecule::getSizeRanges(int& riMinWidth, int& riMaxWidth, int& riMinLength, int& riMaxLength,
                                         bool fFinalExchange) {
  riMinWidth = riMaxWidth = riMinLength = riMaxLength = 0;
  if (static_cast<int>(UIMolecule::getContext().GetFeatureIdWithContextRef().GetLeafFeatureEnum()) ==
      DM::FEAT_WRAP_COVER_COL) {
    riMinWidth = 257000, riMaxWidth = 330000, riMinLength = 364000, riMaxLength = 488000;
  } else if (auto* p = dynamic_cast<SourceDataIntegratorInterfaces*>(UIMolecule::m_pFeatureServices)) {
    Dimension oLeast, oGreatest;
    if (p->GetCapabilitiesIntegrator().GetDimensionRange(
            UIPaperMolecules::fromTop({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION}),
            oLeast, oGreatest, false)) {
      riMinWidth = oLeast.GetValue().GetIntValue(kdCsRounding);
      riMaxWidth = oGreatest.GetValue().GetIntValue(kdCsRounding);
    }
    if (p->GetCapabilitiesIntegrator().GetDimensionRange(
            UIPaperMolecules::fromTop({DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION}),
            oLeast, oGreatest, false)) {
      riMinLength = oLeast.GetValue().GetIntValue(kdCsRounding);
      riMaxLength = oGreatest.GetValue().GetIntValue(kdCsRounding);
    }
  }
  if (fFinalExchange && riMaxLength <= riMaxWidth) std::swap(riMaxLength, riMaxWidth);
}

void UICustomSizeMolecule::updateUI() {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  const ListOfFeaturesRef koContext = UIMolecule::getContext();
  bool f = false;
  const int kiWidth =
      CsDimension(p, UIPaperMolecules::inContext(koContext, {DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH}), f);
  const int kiLength =
      CsDimension(p, UIPaperMolecules::inContext(koContext, {DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH}), f);
  const bool kfInches =
      UIPaperMolecules::optionValue(
          p, UIPaperMolecules::inContext(koContext, {DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS})) ==
      DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES;
  if (m_pSummary != nullptr)
    SetWindowTextW(m_pSummary->getHwnd(),
                   static_cast<LPCWSTR>(summaryText(kiWidth, kiLength, kfInches, TextResourceLoader::IsRightToLeftLanguage())));
  if (m_pPreview != nullptr) {
    m_pPreview->m_oCurrentWidth = Dimension(static_cast<double>(kiWidth), Dimension::UNITS_THOUSANDTHS_OF_MMS);
    m_pPreview->m_oCurrentHeight = Dimension(static_cast<double>(kiLength), Dimension::UNITS_THOUSANDTHS_OF_MMS);
    InvalidateRect(m_pPreview->getHwnd(), nullptr, TRUE);
  }
  int iMinW = 0, iMaxW = 0, iMinL = 0, iMaxL = 0;
  getSizeRanges(iMinW, iMaxW, iMinL, iMaxL, false);
  if (kfInches)
    for (int* pi : {&iMinW, &iMaxW, &iMinL, &iMaxL}) *pi = snapToTenthOfInch(*pi);
  if (iMinL <= iMinW && iMaxL <= iMaxW) {
    std::swap(iMinW, iMinL);
    std::swap(iMaxW, iMaxL);
  }
  CXString cs1, cs2;
  if (iMinL >= iMinW && iMaxL >= iMaxW) {
    cs1 = rangeText(iMinW, iMaxW, iMinL, iMaxL, kfInches);
  } else if (iMinL < iMinW) {
    X_ASSERT(false, u"The ranges for media size in the Dvcf are most likely incorrect because the min x-dimension is greater "
                    u"than the min y-dimension and per QTSY, this is not valid. Please inform Dorrin.");
    cs1 = rangeText(iMinL, iMinW, iMinW, iMaxW, kfInches);
    cs2 = rangeText(iMinW, iMaxW, iMinW, iMaxL, kfInches);
  } else {
    cs1 = rangeText(iMinW, iMaxL, iMinL, iMaxL, kfInches);
    cs2 = rangeText(iMinL, iMaxL, iMinL, iMaxW, kfInches);
  }
  if (m_pRange1 != nullptr) SetWindowTextW(m_pRange1->getHwnd(), static_cast<LPCWSTR>(cs1));
  if (m_pRange2 != nullptr) SetWindowTextW(m_pRange2->getHwnd(), static_cast<LPCWSTR>(cs2));
}

void UICustomSizeMolecule::checkWidthAgainstLength() {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  if (p == nullptr) return;
  const ListOfFeaturesRef koContext = UIMolecule::getContext();
  const SettingIdentifier koWidth =
      UIPaperMolecules::inContext(koContext, {DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH});
  const SettingIdentifier koLength =
      UIPaperMolecules::inContext(koContext, {DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH});
  bool fWidth = false, fLength = false;
  const int kiWidth = CsDimension(p, koWidth, fWidth), kiLength = CsDimension(p, koLength, fLength);
  if (kiWidth <= kiLength) return;
  const CXString kcsText = TextResourceLoader::LoadStringW(2827), kcsCaption = TextResourceLoader::LoadStringW(3198);
  MessageBoxW(m_hwnd, static_cast<LPCWSTR>(kcsText), static_cast<LPCWSTR>(kcsCaption),
              MB_ICONEXCLAMATION | (TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u));
  if (fLength) p->GetDimensionFeature(koLength).SetValue(Dimension(static_cast<double>(kiWidth), Dimension::UNITS_THOUSANDTHS_OF_MMS));
  if (fWidth) p->GetDimensionFeature(koWidth).SetValue(Dimension(static_cast<double>(kiLength), Dimension::UNITS_THOUSANDTHS_OF_MMS));
}

void UICustomSizeMolecule::dump() const {
  const std::vector<const UIMessageHandler*> kvChildren{m_pNameMolecule, m_pMenuMolecule, m_pWidthSpin, m_pLengthSpin};
  dumpFrame("UICustomSizeMolecule", __FILE__, ORDAN_FILE_CATEGORIES, &kvChildren, {m_pSummary, m_pLabel, m_pRange1, m_pRange2});
}
