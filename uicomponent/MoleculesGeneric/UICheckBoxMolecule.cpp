/*
 * Ties a check box, with an optional label and picture, to one Boolean or option feature and keeps
 * both sides in step. Construction reads the definition and decides between the two feature types,
 * initialize creates the windows, and activate registers for change notifications until
 * deactivate. Model changes arrive through ProcessNotification and repaint the mark or the enabled
 * state. Clicks go the other way: handleMessage calls updateDataModel, which reads the mark
 * already changed by the click, asks for confirmation where the definition wants it, and then
 * writes through the data updater. Without a bound feature the box still works, but it just
 * switches its picture.
 */
#include "UICheckBoxMolecule.h"
#include "DataModelIds.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIImageRequester.h"
#include "UIMoleculePicture.h"

#include <algorithm>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "InfoButton.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "ProductStringLoader.h"
#include "SetOfSettingIds.h"
#include "TextResourceLoader.h"
#include "UICheckBoxControl.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIPickOneControlData.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UIEventProcessor.h"
#include "UIToolTips.h"
#include "DialogConversion.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiWindows.h"
#include "User.h"
#include "UINeedsToExistOrObserveRequestProcessor.h"
#include "ValueId.h"

namespace {
namespace DM = DataModelIds;
// activate and deactivate must pass the same priority, so that the unregistration matches the
// registration.
constexpr unsigned int kuiCheckPriority = 26018;
constexpr UINT kuCheckSetFont = 0x0030;  // WM_SETFONT

// The first option of the definition with the value.
const UIOptionData* CheckOption(const UICheckControlData* kp, int iValue) {
  // A null result covers both a missing definition and a value it doesn't list; callers treat the
  // two alike.
  if (kp == nullptr) return nullptr;
  for (const UIOptionData* k : kp->getOptionData())
    if (k->getValueEnum() == iValue) return k;
  return nullptr;
}

// The text with each "%s" replaced by the argument.
CXString FillPlaceholders(const CXString& krcsTemplate, const CXString& krcsArgument) {
  std::u16string str(static_cast<LPCWSTR>(krcsTemplate));
  const std::u16string kstrArgument(static_cast<LPCWSTR>(krcsArgument));
  // The search resumes behind the inserted text, so an argument that itself contains "%s" can't
  // cause an endless loop. For "a%sb" and "XY" the match at 1 gives "aXYb", and the search goes on
  // at 3.
  for (size_t i = str.find(u"%s"); i != std::u16string::npos; i = str.find(u"%s", i + kstrArgument.size()))
    str.replace(i, 2, kstrArgument);
  return CXString(str.c_str());
}

}  // namespace

UICheckBoxMolecule::UICheckBoxMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit), m_featureId(DM::FEAT_ANY) {
  // Virtual dispatch in a constructor doesn't reach a subclass, so the qualified call states what
  // happens anyway: this class's version runs, even when a subclass overrides it.
  UICheckBoxMolecule::doConstruction();
  m_pRequestProcessor = new UINeedsToExistOrObserveRequestProcessor(m_pFeatureServices);
}

UICheckBoxMolecule::~UICheckBoxMolecule() {
  // The info button is a member inherited from the base class, so its pointer is cleared after the
  // delete; the base destructor still runs after this one.
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
  delete m_pLabel;
  delete m_pCheckBox;
  delete m_pImageControl;
  delete m_pRequestProcessor;
}

void UICheckBoxMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UICheckBoxMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pCheckBox != nullptr) m_pCheckBox->dump();
  if (m_pImageControl != nullptr) m_pImageControl->dump();
}

bool UICheckBoxMolecule::hasImage() { return m_bHasImage; }

// Reads the definition without creating any window. Control kind 12 is the label, 18 the picture
// and 6 the check box, which also carries the feature. If a kind occurs twice, the later control's
// data wins.
void UICheckBoxMolecule::doConstruction() {
  int iImageHeight = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 12) m_fHasLabel = 1;
    if (krap->getKind() == 18) {
      m_bHasImage = true;
      m_pImageControlData = krap.get();
      if (const UIImageControlData* kp = UIMoleculePicture::imageData(krap.get())) iImageHeight = kp->kind().iHeight;
    }
    if (krap->getKind() != 6) continue;
    m_featureId = makeSettingIdentifierFromReference(getContext(), krap->getFeature());
    m_pCheckControlData = static_cast<const UICheckControlData*>(krap.get());
  }
  // The label takes 9 above the box's 10, hence 19. A labelled box with a picture 30 high gets 30,
  // one with a picture 12 high stays at 19. The width is left at 0 here.
  m_size = SIZE{0, std::max(m_fHasLabel != 0 ? 19 : 10, iImageHeight)};
  // An unbound or unsupported feature leaves m_fOptionFeature at 0 and the values at their
  // defaults, 1 for checked and 0 for unchecked. A Boolean feature ends the same way at the type
  // test below.
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr ||
      !m_pFeatureServices->IsFeatureSupported(m_featureId, true))
    return;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  if (!apoFeature || apoFeature->GetFeatureRefType() != FEATURE_REF_OPTION_FEATURE) return;
  m_fOptionFeature = 1;
  const size_t kcOptions = m_pCheckControlData != nullptr ? m_pCheckControlData->getOptionData().size() : 0;
  X_ASSERT_AS((kcOptions >= 2), "(rOptionData.size() >= 2)",
              u"Attempting to assign check box molecule to feature %d with %d values",
              static_cast<int>(m_featureId.GetLeafFeatureEnum()), static_cast<int>(kcOptions));
  // The order of the options in the definition carries the meaning: the first is unchecked, the
  // second checked. Options beyond the second are not tied to a mark. With a single option the
  // checked value keeps its default of 1.
  if (kcOptions >= 1) m_uncheckedValue = m_pCheckControlData->getOptionData()[0]->getValueEnum();
  if (kcOptions >= 2) m_checkedValue = m_pCheckControlData->getOptionData()[1]->getValueEnum();
}

void UICheckBoxMolecule::setLocation(POINT pt) {
  // The controls are moved by a difference, not to a position, so each keeps its offset from the
  // molecule, such as the box's indent. Before initialize there are no controls, and the new
  // location is simply used when they are created.
  const POINT kDelta{pt.x - m_location.x, pt.y - m_location.y};
  m_location = pt;
  if (m_pLabel != nullptr) m_pLabel->move(kDelta);
  if (m_pCheckBox != nullptr) m_pCheckBox->move(kDelta, false);
  if (m_pImageControl != nullptr) m_pImageControl->move(kDelta, false);
}

// Creates the controls in the order of the definition, then fills the mark from the model. It
// expects doConstruction to have set the check definition, the feature and the label flag, since
// the box's position and third state depend on them.
void UICheckBoxMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hWndParent = hwndParent;
  // The three controls share one base id: the box uses it as it is, the label adds 1 and the
  // picture adds 2. handleMessage recognises the box's clicks by this id.
  const int kiBase = m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), 13, -1, -1);
  const bool kfBound = m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY && m_pFeatureServices != nullptr;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 6) {
      const UICheckRecord& krCheck = m_pCheckControlData->kind();
      POINT pt = m_location;
      pt.x += krCheck.iIndent;
      if (m_fHasLabel != 0) pt.y += 9;
      m_bThreeState = false;
      // The third state needs two things: the definition must not forbid it, and the feature must
      // be allowed to stay unspecified, which is read from its not being required. Without a
      // feature or its capabilities the box has two states.
      if (krCheck.bNoThirdState == 0 && kfBound) {
        OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
        OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
        m_bThreeState = apoCaps && !apoCaps->IsRequired();
      }
      m_pCheckBox = new UICheckBoxControl(hwndParent, kiBase, *m_pServices, hFont, pt, SIZE{m_width, 10}, hBoldFont,
                                          false, m_bThreeState);
      SendMessageW(m_pCheckBox->getHwnd(), kuCheckSetFont,
                   reinterpret_cast<WPARAM>(krCheck.bBold != 0 ? hBoldFont : hFont), FALSE);
      CXString csText = UIDecodeTextField(krCheck.text);
      // The generator gets the definition's text as input and its result replaces the caption;
      // this must happen before the caption goes to the window and the tooltip, so that both show
      // the same text.
      if (krCheck.iStringRequest != 0 && m_pStringGenerator != nullptr)
        csText = m_pStringGenerator->generateString(getContext(), csText, krCheck.iStringRequest,
                                                    m_featureId.GetLeafFeatureEnum());
      SetWindowTextW(m_pCheckBox->getHwnd(), csText);
      if (pToolTips != nullptr) {
        const SIZE kBox = m_pCheckBox->getDimensionInPixels();
        // The width of the check mark, 10 dialog units in pixels, is taken off the control's
        // width, because the caption has just the rest. Using the full width would miss captions
        // that are cut off by slightly less than the mark's width.
        const LONG klCircle = m_pServices->getDialogConversion()->dialogUnitsToPixels(SIZE{10, 8}).cx;
        pToolTips->AddToolTipAndTruncatedLabel(6, m_pCheckBox->getHwnd(), 0, SIZE{kBox.cx - klCircle, kBox.cy}, csText,
                                               krCheck.bBold != 0 ? hBoldFont : hFont);
      }
    } else if (krap->getKind() == 12) {
      m_pLabelControlData = krap.get();
      const auto& krText = static_cast<const UITextControlData&>(*krap);
      auto* po = new UITextControl(hwndParent, kiBase + 1, *m_pServices, hFont, hBoldFont, m_location,
                                   SIZE{m_width, 8}, true, 0);
      po->boldText(krText.kind().bBold != 0);
      m_pLabel = po;
      SetDlgItemTextW(hwndParent, kiBase + 1, UIDecodeTextField(krText.kind().text));
    } else if (krap->getKind() == 18) {
      // A second picture in the definition replaces the first, which would otherwise leak.
      delete m_pImageControl;
      m_pImageControl = UIMoleculePicture::create(krap.get(), kiBase + 2, hwndParent, *m_pServices, hFont, m_location,
                                                  true, false, pToolTips);
    } else {
      X_ASSERT((false), u"Unknown control type in UICheckBoxMolecule");
    }
  }
  updateFromModel();
  if (kfBound) {
    OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
    OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
    // A feature that is read-only but merely reports a state is not counted as read-only. The flag
    // is fixed here, and updateState keeps the box disabled while it is set.
    m_bReadOnly = apoCaps && apoCaps->IsReadOnly() && !apoCaps->IsStateOnlyFeature();
  }
}

// Copies the model's value to the mark, never the reverse. BM_SETCHECK sends no BN_CLICKED, so a
// refresh can't come back through handleMessage as if the user had clicked.
void UICheckBoxMolecule::updateFromModel() {
  if (m_pCheckBox == nullptr || m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr)
    return;
  HWND h = m_pCheckBox->getHwnd();
  if (m_fOptionFeature == 0) {
    BooleanFeatureRef oBoolean = m_pFeatureServices->GetBooleanFeature(m_featureId);
    bool fValue = false;
    const bool kfSet = oBoolean.GetValue(fValue, DM::E_UNSUPPORTED_OK);
    // An unset value shows as indeterminate on a three-state box. On a two-state box it falls back
    // to fValue, which starts as false, and so normally shows unchecked.
    const WPARAM kState = !kfSet && m_bThreeState ? BST_INDETERMINATE : fValue ? BST_CHECKED : BST_UNCHECKED;
    SendMessageW(h, BM_SETCHECK, kState, 0);
    const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_pImageControlData);
    // Pictures with a request kind don't depend on the value passed, so the unchecked value is a
    // mere placeholder argument here. Pictures chosen by option are left out, since a Boolean
    // feature has no option to look up.
    if (kpImage != nullptr && kpImage->kind().iRequestKind != 0) updateOptionImage(m_uncheckedValue);
    return;
  }
  ValueId oValue(DM::VAL_UNSPECIFIED);
  const bool kfSet = m_pFeatureServices->GetOptionFeature(m_featureId).GetValue(oValue, DM::E_UNSUPPORTED_OK);
  const int kiValue = oValue.GetValueEnum();
  // With checked value 5 and unchecked value 3, a model value of 7 also shows as unchecked;
  // showing it doesn't change the model.
  WPARAM uState = kiValue == m_checkedValue ? BST_CHECKED : BST_UNCHECKED;
  if (m_bThreeState && !kfSet) uState = BST_INDETERMINATE;
  SendMessageW(h, BM_SETCHECK, uState, 0);
  updateOptionImage(m_bThreeState && !kfSet ? static_cast<int>(DM::VAL_UNSPECIFIED) : kiValue);
}

// Runs after the mark has changed, so the state read here is the one the user wants. A declined
// confirmation therefore has to set the mark back by hand and return before anything is written.
void UICheckBoxMolecule::updateDataModel() {
  if (m_pCheckBox == nullptr) return;
  HWND h = m_pCheckBox->getHwnd();
  const LRESULT klState = SendMessageW(h, BM_GETCHECK, 0, 0);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %d",
              static_cast<int>(m_featureId.GetLeafFeatureEnum()), static_cast<int>(klState));
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) {
    updateOptionImage(klState == BST_CHECKED ? m_checkedValue : m_uncheckedValue);
    return;
  }
  // Indeterminate isn't a value to write: the feature's specified flag is cleared instead. That
  // bypasses the updater's value methods, so the updater is told of the change separately. No
  // confirmation is asked for.
  if (klState == BST_INDETERMINATE) {
    OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
    if (apoFeature) apoFeature->SetIsSpecified(false, false);
    if (m_pDataUpdater != nullptr) m_pDataUpdater->notifyDataChanged();
    return;
  }
  const bool kfChecked = klState == BST_CHECKED;
  if (m_fOptionFeature == 0) {
    // A Boolean feature's action runs on checking, not on unchecking, so switching off never opens
    // the dialog.
    if (kfChecked && m_pCheckControlData != nullptr && m_pCheckControlData->kind().iAction != 0 &&
        !processCheckAction()) {
      SendMessageW(h, BM_SETCHECK, BST_UNCHECKED, 0);
      return;
    }
    OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
    // The feature is marked as specified before its value is written, so a box coming from the
    // indeterminate state leaves the unspecified state as well.
    if (apoFeature) apoFeature->SetIsSpecified(true, false);
    if (m_pDataUpdater != nullptr) m_pDataUpdater->updateBooleanValue(m_featureId, kfChecked);
    return;
  }
  if (!confirmCheckAction(kfChecked)) {
    SendMessageW(h, BM_SETCHECK, kfChecked ? BST_UNCHECKED : BST_CHECKED, 0);
    return;
  }
  const int kiValue = kfChecked ? m_checkedValue : m_uncheckedValue;
  if (m_pDataUpdater != nullptr) m_pDataUpdater->updateOptionValue(m_featureId, static_cast<DM::tagValueEnum>(kiValue));
  updateOptionImage(kiValue);
}

bool UICheckBoxMolecule::runCheckDialog(int iAction, int iDialogId) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Check action %d with dialog %d", iAction, iDialogId);
  // No way to ask: the change stands.
  if (m_pEventProcessor == nullptr || m_pFeatureServices == nullptr) return true;
  // Action 37 opens a property sheet and any other action a dialog. Both work on the current
  // features, and their result decides whether the change stands.
  if (iAction == 37)
    return m_pEventProcessor->displayPropertySheet(iDialogId, m_pFeatureServices->GetFeatures(), m_hWndParent, nullptr);
  return m_pEventProcessor->displayDialog(iDialogId, m_pFeatureServices->GetFeatures(), m_hWndParent);
}

bool UICheckBoxMolecule::confirmWithMessage(const CXString& krcsText) {
  UINT uType = MB_OKCANCEL | MB_ICONEXCLAMATION;
  if (TextResourceLoader::IsRightToLeftLanguage()) uType |= 0x100000;
  // Anything but OK counts as a refusal, including closing the box with Escape and a message box
  // that couldn't be shown, for which MessageBoxW returns 0.
  return MessageBoxW(m_hWndParent, krcsText, TextResourceLoader::LoadStringW(2164), uType) == IDOK;
}

// Serves Boolean features, whose action sits on the check control itself; option features keep
// theirs on each option and go through confirmCheckAction.
bool UICheckBoxMolecule::processCheckAction() {
  const int kiAction = m_pCheckControlData != nullptr ? m_pCheckControlData->kind().iAction : 0;
  if (kiAction == 0) return true;
  if (kiAction == 27) return runCheckDialog(27, m_pCheckControlData->kind().iDialogId);
  X_UNREACHABLE(u"unreachable code");
  return true;
}

// The action belongs to the option being switched to, so checking and unchecking can ask different
// questions. A value the definition doesn't list needs no confirmation.
bool UICheckBoxMolecule::confirmCheckAction(bool fChecked) {
  const UIOptionData* kp = CheckOption(m_pCheckControlData, fChecked ? m_checkedValue : m_uncheckedValue);
  if (kp == nullptr) return true;
  // Gives the display name of the proof-print job type, preferring the product's own wording when
  // product data is available. It is a lambda so that the string is loaded just for the cases that
  // insert it.
  const auto kProofPrint = [this]() {
    return m_pStringGenerator != nullptr && m_pStringGenerator->getProductData() != nullptr
               ? ProductStringLoader(*m_pStringGenerator->getProductData())
                     .GetStringForValue(static_cast<DM::tagValueEnum>(DM::VAL_JOB_TYPE_PROOF_PRINT))
               : ValueId(static_cast<DM::tagValueEnum>(DM::VAL_JOB_TYPE_PROOF_PRINT)).GetDisplayString();
  };
  switch (kp->getAction()) {
    case 27:
    case 37:
      // A parameter of 0 names no dialog, so the change is accepted at once.
      return kp->getActionParameter() == 0 || runCheckDialog(kp->getAction(), kp->getActionParameter());
    case 52:
      return confirmWithMessage(FillPlaceholders(TextResourceLoader::LoadStringW(3332), kProofPrint()));
    case 53:
      return confirmWithMessage(TextResourceLoader::LoadStringW(1462));
    case 54:
      return confirmWithMessage(TextResourceLoader::LoadStringW(1158));
    // Up to two questions: if the current job type is secure print, a message comes first, and
    // declining it ends the matter. Then the option's dialog opens if it has one. An unsupported
    // job type feature leaves oJob unspecified, which skips the message.
    case 55: {
      ValueId oJob(DM::VAL_UNSPECIFIED);
      const SettingIdentifier koJob{static_cast<DM::tagFeatureEnum>(DM::FEAT_JOB_TYPE)};
      if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(koJob, true))
        m_pFeatureServices->GetOptionFeature(koJob).GetValue(oJob, DM::E_UNSUPPORTED_OK);
      if (oJob.GetValueEnum() == DM::VAL_JOB_TYPE_SECURE_PRINT &&
          !confirmWithMessage(FillPlaceholders(TextResourceLoader::LoadStringW(2826), kProofPrint())))
        return false;
      return kp->getActionParameter() == 0 || runCheckDialog(27, kp->getActionParameter());
    }
    default:
      return true;
  }
}

// Chooses the picture by the definition's request kind: 0 takes the image of the option with this
// value, 3 the first image of the picture's definition, and any other kind asks UIImageRequester.
// The value matters for kind 0 alone.
void UICheckBoxMolecule::updateOptionImage(int iValueEnum) {
  const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_pImageControlData);
  if (m_pImageControl == nullptr || kpImage == nullptr) return;
  const UIImageRecord& kr = kpImage->kind();
  if (kr.iRequestKind == 0) {
    const UIOptionData* kp = CheckOption(m_pCheckControlData, iValueEnum);
    if (kp == nullptr) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Option data not found for option %d", iValueEnum);
      m_pImageControl->setImage(UIMoleculePicture::module(), static_cast<ImageType>(kr.iImageType), u"");
      return;
    }
    UIMoleculePicture::show(*m_pImageControl, kr, static_cast<long long>(kp->getImage()));
  } else if (kr.iRequestKind == 3) {
    UIMoleculePicture::showFirst(*m_pImageControl, kr);
  } else {
    // This kind follows the settings, not the value.
    const LONGLONG kll = UIImageRequester().getImage(kpImage, m_pFeatureServices, getContext(), m_pProductData);
    // A result of 0 means no image was found, and the picture shown before stays.
    if (kll != 0) UIMoleculePicture::show(*m_pImageControl, kr, kll);
  }
}

// Applies the feature's interpreted state to the controls: enabled, cleared and hidden. Without
// capabilities nothing is touched, so the controls keep their last state.
void UICheckBoxMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  if (!apoCaps) return;
  const InterpretedState& kroState = apoCaps->GetInterpretedState();
  const bool kfEnable = !m_bReadOnly && !kroState.IsDisabled();
  if (m_pLabel != nullptr) {
    m_pLabel->setEnable(kfEnable);
    updateInfoButton(m_featureId, kroState, m_pLabel->getControlPtr());
  }
  if (m_pCheckBox != nullptr) {
    // A disabled feature normally goes on showing its value. If its state is also cleared, the box
    // is shown empty while the model keeps its value, and the next pass with an enabled state
    // brings the real mark back through updateFromModel.
    if (kfEnable || !kroState.IsCleared()) {
      m_pCheckBox->setClearOnDisable(false);
      updateFromModel();
    } else {
      m_pCheckBox->setClearOnDisable(true);
      SendMessageW(m_pCheckBox->getHwnd(), BM_SETCHECK, BST_UNCHECKED, 0);
    }
    m_pCheckBox->setEnable(kfEnable);
  }
  UIMoleculePicture::enable(m_pImageControl, kfEnable);
  // Both conditions must hold: a feature that becomes visible again doesn't show the controls
  // while setShow(false) is in force.
  showControls(!kroState.IsHidden() && m_bVisible);
}

void UICheckBoxMolecule::showControls(bool fShow) {
  if (m_pLabel != nullptr) m_pLabel->setShow(fShow);
  if (m_pCheckBox != nullptr) m_pCheckBox->setShow(fShow);
  if (m_pImageControl != nullptr) m_pImageControl->setShow(fShow);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

// Remembers the wish in m_bVisible before showing or hiding, because updateState consults it on
// later notifications.
void UICheckBoxMolecule::setShow(bool fShow) {
  m_bVisible = fShow;
  m_bShown = fShow;
  showControls(fShow);
}

void UICheckBoxMolecule::setFocus() { UIMolecule::setFocus(); }

// A click on the box is fully handled here. A click on the picture changes the mark and the model
// too, but the message still goes on to handleControlMessage, as do all the others.
bool UICheckBoxMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND && m_pCheckBox != nullptr && LOWORD(krMessage.wParam) == m_pCheckBox->getId() &&
      HIWORD(krMessage.wParam) == BN_CLICKED) {
    updateDataModel();
    return true;
  }
  const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_pImageControlData);
  if (kpImage != nullptr && kpImage->kind().bCycle != 0 && m_pCheckBox != nullptr &&
      UIMoleculePicture::isClick(krMessage.message, krMessage.wParam, m_pImageControl)) {
    // A click on the picture toggles the box as a click on the box would.
    HWND h = m_pCheckBox->getHwnd();
    // An indeterminate box counts as not checked, so a click on the picture checks it. The picture
    // switches between two states and never leads to the indeterminate one.
    const bool kfChecked = SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
    SendMessageW(h, BM_SETCHECK, kfChecked ? BST_UNCHECKED : BST_CHECKED, 0);
    updateDataModel();
  }
  return handleControlMessage(krMessage, m_pCheckBox);
}

bool UICheckBoxMolecule::validateData() { return true; }
void UICheckBoxMolecule::commitData() {}

// Registers first and then refreshes both mark and state, which picks up whatever changed while
// the molecule was not observing.
void UICheckBoxMolecule::activate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId, kuiCheckPriority);
  updateFromModel();
  updateState();
}

void UICheckBoxMolecule::deactivate() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId, kuiCheckPriority);
}

// Returns 0 when the feature can't be offered, and otherwise 1 or 2; an unbound box gives 2
// straight away. The tests run from general to specific, and the first that decides ends the
// method.
int UICheckBoxMolecule::needsToExist() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return 2;
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(m_featureId, true)) return 0;
  // Existence kind 8 leaves the decision to the request processor, so the option and preset tests
  // below don't apply to it.
  if (m_pMoleculeData->record().bExistence == 8 && m_pRequestProcessor != nullptr)
    return m_pRequestProcessor->processRequest(m_featureId, 8) ? 1 : 0;
  if (m_fOptionFeature == 1) {
    OdqUniquePtr<const OptionCapability> apo = m_pFeatureServices->GetOptionFeature(m_featureId).GetOptionCapabilities();
    const auto kOffered = [&apo](int i) {
      return i == DM::VAL_UNSPECIFIED || (apo && apo->ValueIsSupported(ValueId(static_cast<DM::tagValueEnum>(i))));
    };
    // Both values must be supported, since a box with one working position would be of no use.
    // VAL_UNSPECIFIED passes without asking the capability; if the capability is missing, any
    // other value fails.
    if (!kOffered(m_checkedValue) || !kOffered(m_uncheckedValue)) return 0;
  }
  // This feature has extra conditions: it is left out when application saved settings are
  // supported, when the user is not an administrator, or when its own state is hidden.
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_PRIV_UI_SELECT_SHARE_PRESET) {
    const User koUser(CXString(u"PrinterDriver"));
    (void)koUser;
    OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
    OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
    if (m_pFeatureServices->IsFeatureSupported(SettingIdentifier(static_cast<DM::tagFeatureEnum>(
                                                   DM::FEAT_APPLICATION_SAVED_SETTINGS_ALLOWED)),
                                               true) ||
        !User::IsUserAdmin() || (apoCaps && apoCaps->GetInterpretedState().IsHidden()))
      return 0;
  }
  return m_pMoleculeData->record().bExistence == 2 ? 2 : 1;
}

void UICheckBoxMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY) roFeatures.InsertSetting(m_featureId);
}

void UICheckBoxMolecule::collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) {
  UIMoleculePicture::collectTargets(getMoleculeData(), rsiDialogs, rsiSheets);
}

void UICheckBoxMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // A changed value needs just a new mark, while any other change goes through updateState, which
  // refreshes the mark as well unless the state is cleared.
  forEachFeatureChange(kroNotification, [this](bool fValueChanged) { fValueChanged ? updateFromModel() : updateState(); });
}
