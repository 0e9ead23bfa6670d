#include "UISliderMolecule.h"

#include "InfoButton.h"

#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "Number.h"
#include "OrdanDebugMsg.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UICheckBoxControl.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UIEntryMoleculeSupport.h"
#include "UINeedsToExistOrObserveRequestProcessor.h"
#include "UIServices.h"
#include "UISliderControl.h"
#include "UITextControl.h"
#include "UiRangeControls.h"

namespace {

namespace DM = DataModelIds;

constexpr unsigned int kSliderFeaturePriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT
constexpr int kSliderMoleculeType = 12;
constexpr int kSliderValueLabelRequest = 82;
constexpr int kSliderValueLabelWidth = 75;
constexpr UINT kSliderUnspecifiedText = 2685;

}  // namespace

UISliderMolecule::UISliderMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit), m_featureId(DM::FEAT_ANY) {
  UISliderMolecule::doConstruction();
  m_pNeedsToExistProcessor = std::make_unique<UINeedsToExistOrObserveRequestProcessor>(m_pFeatureServices);
}

UISliderMolecule::~UISliderMolecule() { deleteInfoButton(); }

UITextControl* UISliderMolecule::getScaleLabel(int i) const {
  return i == 1 ? m_pScaleLabel1.get() : i == 2 ? m_pScaleLabel2.get() : i == 3 ? m_pScaleLabel3.get() : nullptr;
}

void UISliderMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  bool fFirst = true;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const UIControlData* p = krap.get();
    if (const auto* pText = dynamic_cast<const UITextControlData*>(p)) {
      if (fFirst)
        m_pLabelControlData = pText;
      else if (pText->kind().iStringRequest == kSliderValueLabelRequest)
        m_pValueLabelControlData = pText;
      else if (m_pScaleLabelControlData1 == nullptr)
        m_pScaleLabelControlData1 = pText;
      else if (m_pScaleLabelControlData2 == nullptr)
        m_pScaleLabelControlData2 = pText;
      else if (m_pScaleLabelControlData3 == nullptr)
        m_pScaleLabelControlData3 = pText;
    } else if (const auto* pSlider = dynamic_cast<const UISliderControlData*>(p)) {
      m_pSliderControlData = pSlider;
      m_fCompact = (pSlider->kind().uFlags & 1) != 0;
      m_fCheckBoxAsLabel = (pSlider->kind().uFlags & 2) != 0;
      m_featureId = makeSettingIdentifierFromReference(getContext(), pSlider->getFeature());
    } else if (const auto* pEdit = dynamic_cast<const UIEditControlData*>(p)) {
      m_pEditControlData = pEdit;
    } else if (const auto* pCheck = dynamic_cast<const UICheckControlData*>(p)) {
      m_pCheckBoxControlData = pCheck;
    }
    // Pictures (kind 18) come with the image controls.
    fFirst = false;
  }
  const int t = m_fCompact ? 10 : 12;
  int h = t;
  if (m_pLabelControlData != nullptr) h += m_pLabelControlData->kind().iHeight + 1;
  if (m_pScaleLabelControlData1 != nullptr) h += m_pScaleLabelControlData1->kind().iHeight + 1;
  if (m_pCheckBoxControlData != nullptr) {
    if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY &&
        UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fRequired)
      m_pCheckBoxControlData = nullptr;
    else if (!m_fCheckBoxAsLabel)
      h += 15;
  }
  m_size = SIZE{-1, h};
}

void UISliderMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UISliderMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pLabel) m_pLabel->dump();
  if (m_pValueLabel) m_pValueLabel->dump();
  if (m_pSliderControl) m_pSliderControl->dump();
  if (m_pEditControl) m_pEditControl->dump();
  for (const auto* p : {m_pScaleLabel1.get(), m_pScaleLabel2.get(), m_pScaleLabel3.get()})
    if (p != nullptr) p->dump();
  if (m_pCheckBox) m_pCheckBox->dump();
}

void UISliderMolecule::setLocation(POINT ptLocation) {
  const POINT ptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  UIControl* apControls[] = {m_pSliderControl.get(), m_pEditControl.get(), m_pLabel.get(), m_pValueLabel.get(),
                             m_pScaleLabel1.get(),   m_pScaleLabel2.get(), m_pScaleLabel3.get(), m_pCheckBox.get(),
                             m_pInfoButton};
  for (UIControl* p : apControls)
    if (p != nullptr) p->move(ptOffset, false);
}

void UISliderMolecule::getRange(int& riMaximum, int& riMinimum) {
  if (UIEntryMoleculeSupport::integerRange(m_pFeatureServices, m_featureId, riMinimum, riMaximum)) return;
  riMinimum = m_pSliderControlData != nullptr ? m_pSliderControlData->kind().iMinimum : 0;
  riMaximum = m_pSliderControlData != nullptr ? m_pSliderControlData->kind().iMaximum : 0;
}

void UISliderMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  if (m_pServices == nullptr) return;
  if (pToolTips != nullptr) m_pToolTips = pToolTips;
  const int kiBase =
      m_pControlIdGenerator != nullptr
          ? m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), kSliderMoleculeType, -1, -1)
          : 1000;
  const int kiLeaf = m_featureId.GetLeafFeatureEnum();
  const int x0 = m_location.x, y0 = m_location.y, W = m_width;
  const int t = m_fCompact ? 10 : 12;
  int x = x0, y = y0;
  const int Lw = m_pValueLabelControlData != nullptr ? W - kSliderValueLabelWidth : W;
  const int e = m_pEditControlData == nullptr ? 0 : m_pEditControlData->getWidth() == -1 ? 30 : m_pEditControlData->getWidth();
  const bool kfEditLeft = m_pSliderControlData != nullptr && m_pSliderControlData->kind().bEditOnLeft != 0;
  const int xs = kfEditLeft ? x + e : x;
  const auto kText = [&](UITextControl& ro, const UITextControlData& kr) {
    ro.boldText(kr.kind().bBold != 0);
  };
  if (m_pLabelControlData != nullptr) {
    const UITextRecord& kr = m_pLabelControlData->kind();
    if (m_pCheckBoxControlData != nullptr && m_fCheckBoxAsLabel) {
      m_pCheckBox = std::make_unique<UICheckBoxControl>(hwndParent, kiBase + 1, *m_pServices, hFont, POINT{x, y},
                                                        SIZE{Lw, 8}, hBoldFont, true, false);
      UIEntryMoleculeSupport::setWindowText(m_pCheckBox->getHwnd(), UIDecodeTextField(kr.text));
      UIEntryMoleculeSupport::addCheckBoxTip(pToolTips, *m_pServices, *m_pCheckBox,
                                             m_pCheckBoxControlData->getToolTipId(), UIDecodeTextField(kr.text),
                                             kr.bBold != 0 ? hBoldFont : hFont);
    } else {
      m_pLabel = std::make_unique<UITextControl>(hwndParent, kiBase + 1, *m_pServices, hFont, hBoldFont, POINT{x, y},
                                                 SIZE{Lw, 8}, true, kr.iStyle);
      kText(*m_pLabel, *m_pLabelControlData);
      // The label's own text: not through the string generator.
      UIEntryMoleculeSupport::setWindowText(m_pLabel->getHwnd(), UIDecodeTextField(kr.text));
    }
    y += 9;
  }
  if (m_pValueLabelControlData != nullptr) {
    m_pValueLabel = std::make_unique<UITextControl>(hwndParent, kiBase + 8, *m_pServices, hFont, hBoldFont,
                                                    POINT{x0 + Lw, y0}, SIZE{kSliderValueLabelWidth, 8}, true,
                                                    m_pValueLabelControlData->kind().iStyle);
    kText(*m_pValueLabel, *m_pValueLabelControlData);
    updateValueLabel();
  }
  if (m_pSliderControlData != nullptr) {
    const UISliderRecord& kr = m_pSliderControlData->kind();
    int iMaximum = 0, iMinimum = 0;
    getRange(iMaximum, iMinimum);
    m_pSliderControl = std::make_unique<UISliderControl>(hwndParent, kiBase, *m_pServices, hFont, POINT{xs, y},
                                                         SIZE{W - e, t}, kr.uStyle, iMinimum, iMaximum);
    const HWND khTrack = m_pSliderControl->getHwnd();
    UIEntryMoleculeSupport::addToolTip(pToolTips, khTrack, m_pSliderControlData->getToolTipId());
    SendMessageW(khTrack, TBM_SETTICFREQ, static_cast<WPARAM>(kr.iTickFrequency), 0);
    SendMessageW(khTrack, TBM_SETPAGESIZE, 0, kr.iPageSize);
    if (m_pEditControlData != nullptr) {
      m_pEditControl = std::make_unique<UIEditControl>(
          hwndParent, kiBase + 3, *m_pServices, hFont, POINT{x, y}, SIZE{e, 11},
          m_pEditControlData->getStyle() | ES_AUTOHSCROLL, m_pEditControlData->getOptions(),
          static_cast<UINT>(m_pEditControlData->getTextLimit()), m_pEditControlData->getCharacters(), true);
      SendMessageW(khTrack, TBM_SETBUDDY, kfEditLeft ? TRUE : FALSE,
                   reinterpret_cast<LPARAM>(m_pEditControl->getHwnd()));
      m_pEditControl->setRange(static_cast<int>(SendMessageW(khTrack, TBM_GETRANGEMIN, 0, 0)),
                               static_cast<int>(SendMessageW(khTrack, TBM_GETRANGEMAX, 0, 0)));
      UIEntryMoleculeSupport::addToolTip(pToolTips, m_pEditControl->getHwnd(), m_pEditControlData->getToolTipId());
    }
    y += t + 1;
  }
  const UITextControlData* apScales[] = {m_pScaleLabelControlData1, m_pScaleLabelControlData2, m_pScaleLabelControlData3};
  std::unique_ptr<UITextControl>* apoScales[] = {&m_pScaleLabel1, &m_pScaleLabel2, &m_pScaleLabel3};
  int n = 0;
  for (const UITextControlData* p : apScales) n += p != nullptr ? 1 : 0;
  if (n > 0) {
    const int kiWidth = (W - e) / n;
    int xScale = xs;
    for (int i = 0; i < 3; ++i) {
      if (apScales[i] == nullptr) continue;
      const UITextRecord& kr = apScales[i]->kind();
      *apoScales[i] = std::make_unique<UITextControl>(hwndParent, kiBase + 4 + i, *m_pServices, hFont, hBoldFont,
                                                      POINT{xScale, y}, SIZE{kiWidth, t}, true, kr.iStyle);
      kText(**apoScales[i], *apScales[i]);
      const CXString kcs = i == 0 ? UIEntryMoleculeSupport::definitionText(m_pStringGenerator, getContext(), kr.text,
                                                                           kr.iStringRequest, kiLeaf)
                                  : UIDecodeTextField(kr.text);
      UIEntryMoleculeSupport::setWindowText((*apoScales[i])->getHwnd(), kcs);
      xScale += kiWidth;
    }
  }
  y += 9;
  if (m_pCheckBoxControlData != nullptr && !m_fCheckBoxAsLabel) {
    y += 4;
    m_pCheckBox = std::make_unique<UICheckBoxControl>(hwndParent, kiBase + 7, *m_pServices, hFont, POINT{x, y},
                                                      SIZE{W, 10}, hBoldFont, true, false);
    const UICheckRecord& kr = m_pCheckBoxControlData->kind();
    const CXString kcsCheck =
        UIEntryMoleculeSupport::definitionText(m_pStringGenerator, getContext(), kr.text, kr.iStringRequest, kiLeaf);
    UIEntryMoleculeSupport::setWindowText(m_pCheckBox->getHwnd(), kcsCheck);
    UIEntryMoleculeSupport::addCheckBoxTip(pToolTips, *m_pServices, *m_pCheckBox, m_pCheckBoxControlData->getToolTipId(),
                                           kcsCheck, kr.bBold != 0 ? hBoldFont : hFont);
  }
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_bReadOnly = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fReadOnly;
}

bool UISliderMolecule::boxSaysSpecified() const {
  const bool kfChecked = m_pCheckBox && SendMessageW(m_pCheckBox->getHwnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  return m_fCheckBoxAsLabel ? kfChecked : !kfChecked;
}

void UISliderMolecule::updateValueLabel() {
  if (!m_pValueLabel || m_pFeatureServices == nullptr) return;
  int iValue = 0;
  const bool kfHasValue = m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY &&
                          m_pFeatureServices->GetIntegerFeature(m_featureId).GetValue(iValue, DM::E_UNSUPPORTED_OK);
  CXString cs(u"(");
  if (kfHasValue) {
    cs += Number(iValue).GetStringValue(0, 0.5, false, true, false);
  } else {
    CXString csText = TextResourceLoader::LoadStringW(kSliderUnspecifiedText);
    if (m_pStringGenerator != nullptr)
      csText = m_pStringGenerator->generateString(getContext(), csText, 1, m_featureId.GetLeafFeatureEnum());
    cs += csText;
  }
  cs += CXString(u")");
  UIEntryMoleculeSupport::setWindowText(m_pValueLabel->getHwnd(), cs);
}

bool UISliderMolecule::isEnabled() {
  return !m_bReadOnly && !UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fDisabled;
}

void UISliderMolecule::enableControls(bool fEnable) {
  UIControl* apControls[] = {m_pLabel.get(),        m_pValueLabel.get(),  m_pEditControl.get(), m_pSliderControl.get(),
                             m_pScaleLabel1.get(), m_pScaleLabel2.get(), m_pScaleLabel3.get()};
  for (UIControl* p : apControls)
    if (p != nullptr) p->setEnable(fEnable);
}

void UISliderMolecule::showControls(bool fShow) {
  UIControl* apControls[] = {m_pLabel.get(),       m_pValueLabel.get(),  m_pSliderControl.get(), m_pEditControl.get(),
                             m_pScaleLabel1.get(), m_pScaleLabel2.get(), m_pScaleLabel3.get(),   m_pCheckBox.get(),
                             m_pInfoButton};
  for (UIControl* p : apControls)
    if (p != nullptr) p->setShow(fShow);
}

void UISliderMolecule::setShow(bool fShow) {
  m_fVisible = fShow;
  m_bShown = fShow;
  showControls(fShow);
}

void UISliderMolecule::updateFromDataModel() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  int iValue = 0;
  const bool kfHasValue = m_pFeatureServices->GetIntegerFeature(m_featureId).GetValue(iValue, DM::E_UNSUPPORTED_OK);
  if (!kfHasValue) iValue = 0;
  if (m_pSliderControl) SendMessageW(m_pSliderControl->getHwnd(), TBM_SETPOS, TRUE, iValue);
  if (m_pEditControl) m_pEditControl->setEditInt(iValue, true);
  updateValueLabel();
  if (m_pCheckBox) {
    const bool kfChecked = m_fCheckBoxAsLabel ? kfHasValue : !kfHasValue;
    SendMessageW(m_pCheckBox->getHwnd(), BM_SETCHECK, kfChecked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  if (isEnabled()) enableControls(kfHasValue);
}

void UISliderMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId);
  const bool kfEnabled = !m_bReadOnly && !koFacts.fDisabled;
  UIControl* apControls[] = {m_pLabel.get(),       m_pValueLabel.get(),  m_pEditControl.get(), m_pSliderControl.get(),
                             m_pScaleLabel1.get(), m_pScaleLabel2.get(), m_pScaleLabel3.get(), m_pCheckBox.get()};
  for (UIControl* p : apControls)
    if (p != nullptr) p->setEnable(kfEnabled);
  if (kfEnabled) enableControls(koFacts.fSpecified);
  // The info button sits beside the label, or the box that stands for it.
  updateInfoButtonFromModel(m_featureId, m_pLabel ? static_cast<UIControl*>(m_pLabel.get()) : m_fCheckBoxAsLabel ? m_pCheckBox.get() : nullptr);
  showControls(!koFacts.fHidden && m_fVisible);
}

void UISliderMolecule::updateDataModel() {
  if (!m_pSliderControl || m_pDataUpdater == nullptr || m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  const int kiPos = static_cast<int>(SendMessageW(m_pSliderControl->getHwnd(), TBM_GETPOS, 0, 0));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %d",
              static_cast<int>(m_featureId.GetLeafFeatureEnum()), kiPos);
  m_pDataUpdater->updateIntegerValue(m_featureId, kiPos);
  if (m_pCheckBox && m_pFeatureServices != nullptr)
    m_pFeatureServices->GetIntegerFeature(m_featureId).SetIsSpecified(boxSaysSpecified(), false);
}

void UISliderMolecule::commitData() {
  if (!m_pEditControl || m_pFeatureServices == nullptr || m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  int iError = 0;
  const int kiValue = m_pEditControl->getNumericValue(true, iError);
  int iStored = 0;
  if (m_pFeatureServices->GetIntegerFeature(m_featureId).GetValue(iStored, DM::E_UNSUPPORTED_OK) &&
      kiValue != iStored) {
    deactivate();
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %d",
                static_cast<int>(m_featureId.GetLeafFeatureEnum()), kiValue);
    if (m_pDataUpdater != nullptr) m_pDataUpdater->updateIntegerValue(m_featureId, kiValue);
  }
}

bool UISliderMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (m_pEditControl) m_pEditControl->handleMessage(krMessage);
  if (krMessage.message == WM_COMMAND) {
    const int kiId = LOWORD(krMessage.wParam), kiCode = HIWORD(krMessage.wParam);
    if (m_pEditControl && kiId == m_pEditControl->getId()) {
      if (kiCode == EN_KILLFOCUS && m_pSliderControl) {
        int iError = 0;
        const int kiValue = m_pEditControl->getNumericValue(true, iError);
        SendMessageW(m_pSliderControl->getHwnd(), TBM_SETPOS, TRUE, kiValue);
        updateDataModel();
        return true;
      }
    } else if (m_pCheckBox && kiId == m_pCheckBox->getId() && kiCode == BN_CLICKED) {
      const bool kfSpecified = boxSaysSpecified();
      if (m_pFeatureServices != nullptr && m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
        m_pFeatureServices->GetIntegerFeature(m_featureId).SetIsSpecified(kfSpecified, false);
      if (!kfSpecified && m_pSliderControl) SendMessageW(m_pSliderControl->getHwnd(), TBM_SETPOS, TRUE, 0);
      if (m_pDataUpdater != nullptr) m_pDataUpdater->userChangedDataModel();
      return true;
    }
  }
  if (krMessage.message == WM_HSCROLL && m_pSliderControl &&
      reinterpret_cast<HWND>(krMessage.lParam) == m_pSliderControl->getHwnd()) {
    // The scroll code is not looked at: every step of a drag writes.
    const int kiPos = static_cast<int>(SendMessageW(m_pSliderControl->getHwnd(), TBM_GETPOS, 0, 0));
    if (m_pEditControl) m_pEditControl->setEditInt(kiPos, true);
    updateDataModel();
    return true;
  }
  return handleControlMessage(krMessage, m_pEditControl.get());
}

void UISliderMolecule::activate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId,
                                       kSliderFeaturePriority);
  updateState();
  updateFromDataModel();
}

void UISliderMolecule::deactivate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId,
                                         kSliderFeaturePriority);
}

void UISliderMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  forEachFeatureChange(kroNotification, [this](bool fValueChanged) { fValueChanged ? updateFromDataModel() : updateState(); });
}

int UISliderMolecule::needsToExist() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return 2;
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(m_featureId, true)) return 0;
  const int kiFlag = m_pMoleculeData != nullptr ? m_pMoleculeData->record().bExistence : 1;
  if (kiFlag == 5 || kiFlag == 6) return m_pNeedsToExistProcessor->processRequest(m_featureId, kiFlag) ? 1 : 0;
  return 1;
}

void UISliderMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY) roFeatures.InsertSetting(m_featureId);
}
