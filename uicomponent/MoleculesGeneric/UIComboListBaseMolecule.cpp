/*
 * Keeps a list control, its label, pictures and option button in step with one option feature of
 * the data model. A derived class supplies the list control and the option definitions through
 * virtual methods; initialize builds the child controls, and activate registers as observer and
 * shows the first state. User changes run from handleMessage to setSelectionInDataModel, which
 * writes the value and then runs the option's action. Changes in the model come back through
 * ProcessNotification, which refreshes the capability before it updates the controls. List entries
 * carry pointers to records owned by m_itemData, which live until the destructor.
 */
#include "UIComboListBaseMolecule.h"

#include <algorithm>

#include "DataModelIds.h"
#include "Gdi.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "GdiPens.h"
#include "IButtonControl.h"
#include "UIBitmapButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "IComboListControl.h"
#include "IDataUpdater.h"
#include "InfoButton.h"
#include "InterpretedState.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "UiListNotifications.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "SetOfSettingIds.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIControl.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEventProcessor.h"
#include "UIOptionCapabilityCache.h"
#include "UIOptionDataStruct.h"
#include "UIOptionEntry.h"
#include "UIOptionFeatureInitializer.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIImageRequester.h"
#include "UIMoleculePicture.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;
constexpr unsigned int kuiComboListPriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT
// Request kinds compared with an image control's iRequestKind. The fixed kind shows the first of
// its own resources, the media colour kind makes initialize observe the path below, and the other
// two depend on the option value passed to updateOptionImage.
constexpr int kiFixedImage = 3, kiMediaColorImage = 27, kiOptionImageAlso = 42, kiRequestedOptionImage = 34;
const int32_t kaiSeparatorMediaColor[] = {420, 210, 174};  // kvnd-separator-col > media-col > media-color

// An entry without a record counts as unspecified. The cast drops const only to call
// getOptionData; nothing is written through it.
int ComboListValueOf(const IComboListControl& kro, int iIndex) {
  auto* p = static_cast<_UIOptionDataStruct*>(const_cast<IComboListControl&>(kro).getOptionData(iIndex));
  return p != nullptr ? p->valueEnum : DM::VAL_UNSPECIFIED;
}

int CurrentOptionValue(DataModelFeatureServices* pServices, const SettingIdentifier& kro) {
  if (pServices == nullptr || kro.GetLeafFeatureEnum() == DM::FEAT_ANY) return DM::VAL_UNSPECIFIED;
  // Starts as unspecified, so a GetValue that sets nothing still yields a defined answer.
  ValueId oValue(DM::VAL_UNSPECIFIED);
  pServices->GetOptionFeature(kro).GetValue(oValue, DM::E_UNSUPPORTED_OK);
  return oValue.GetValueEnum();
}

// The setting holds a value, or its default one does.
bool IsOptionValueSet(DataModelFeatureServices* pServices, const SettingIdentifier& kro) {
  if (pServices == nullptr || kro.GetLeafFeatureEnum() == DM::FEAT_ANY) return false;
  const auto koFeature = pServices->GetOptionFeature(kro);
  ValueId oValue(DM::VAL_UNSPECIFIED);
  return koFeature.GetValue(oValue, DM::E_UNSUPPORTED_OK) || koFeature.GetDefaultValue(oValue, DM::E_UNSUPPORTED_OK);
}

// A custom media-type list is in force: the user-defined entry is left out.
bool CustomMediaTypesInForce(DataModelFeatureServices* pServices) {
  if (pServices == nullptr) return false;
  const SettingIdentifier koSource{static_cast<DM::tagFeatureEnum>(DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE)};
  // Support is checked first because the read below is told to assert on an unsupported feature.
  if (!pServices->IsFeatureSupported(koSource, true)) return false;
  CXString cs;
  pServices->GetStringFeature(koSource).GetValue(cs, DM::E_ASSERT_IF_UNSUPPORTED);
  return !cs.IsBlank();
}

}  // namespace

UIComboListBaseMolecule::UIComboListBaseMolecule(const _UIMoleculeInitStruct& krInit) : UIPickOneMolecule(krInit) {
  // The address of a function in this file identifies the module that holds this code, so the
  // bitmap comes from that module's resources even when the code runs inside another program's
  // process.
  HMODULE hModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&CustomMediaTypesInForce));
  m_hRestrictionBitmap = LoadBitmapW(reinterpret_cast<HINSTANCE>(hModule), MAKEINTRESOURCEW(kRestrictionBitmapId));
}

UIComboListBaseMolecule::~UIComboListBaseMolecule() {
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
  delete m_pLabel;
  // The list control is not deleted here: the derived class that made it owns it, as
  // UIComboBoxMolecule does.
  delete m_pOptionButton;
  // The media-colour observer is the molecule's own: it goes with it.
  if (m_fObservesMediaColor && m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_mediaColorId,
                                           kuiComboListPriority);
  for (UIImageControl* p : m_vImageControls) delete p;
  m_vImageControls.clear();
  // These are borrowed pointers into the molecule data, so the vector is only emptied, while the
  // controls above are owned and deleted.
  m_vImageControlData.clear();
  if (m_hRestrictionBitmap != nullptr) DeleteObject(m_hRestrictionBitmap);
  // Freed in the base destructor, after a derived destructor has had its turn to delete the list
  // control whose entries point at these records.
  for (_UIOptionDataStruct* p : m_itemData) delete p;
}

// A leaf of FEAT_ANY stands for no feature. Such a molecule shows its options as defined, selects
// the first one and registers no observer for a feature value.
bool UIComboListBaseMolecule::isBound() const { return m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY; }

// Asks the window for its id, so the answer is -1 until the list control has a window.
int UIComboListBaseMolecule::listControlId() const {
  HWND h = m_pListControl != nullptr ? m_pListControl->getHwnd() : nullptr;
  return h != nullptr ? GetDlgCtrlID(h) : -1;
}

void UIComboListBaseMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIComboListBaseMolecule dump");
  if (m_pLabel != nullptr) X_DEBUG_MSG(DebugMessageCategories::guidll, u"Name =       %s", static_cast<LPCWSTR>(m_pLabel->getText()));
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature ID = %ld", static_cast<long>(m_featureId.GetLeafFeatureEnum()));
  UIPickOneMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pLabel != nullptr) m_pLabel->dump();
  if (m_pListControl != nullptr) m_pListControl->dump();
  for (const UIImageControl* kp : m_vImageControls) kp->dump();
}

bool UIComboListBaseMolecule::hasImage() { return m_bHasImage; }

void UIComboListBaseMolecule::setLocation(POINT pt) {
  // Taken before m_location is overwritten. Each control moves by the difference and so keeps its
  // offset: from (10, 20) to (15, 50) is a move of (5, 30), and a box 9 below the label goes from
  // y 29 to y 59.
  const POINT kDelta{pt.x - m_location.x, pt.y - m_location.y};
  m_location = pt;
  if (m_pLabel != nullptr) m_pLabel->move(kDelta);
  if (m_pListControl != nullptr && m_pListControl->getControlPtr() != nullptr)
    m_pListControl->getControlPtr()->move(kDelta, false);
  if (m_pOptionButton != nullptr && m_pOptionButton->getControlPtr() != nullptr)
    m_pOptionButton->getControlPtr()->move(kDelta, false);
  for (UIImageControl* p : m_vImageControls) p->move(kDelta, false);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(kDelta, false);
}

void UIComboListBaseMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  // Ids are laid out from this base: the list control gets the base itself, the label base + 1,
  // the pictures base + 2 onwards and the option button base + 6. That leaves four ids for
  // pictures, and a new child control needs an id outside this range.
  m_iBaseId = m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), 5, -1, -1);
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const int kiKind = krap->getKind();
    if (kiKind == 1 || kiKind == 2) {
      // The derived class creates the control and sets m_pListControl, which is why the tooltip
      // step tests the pointer only after the call.
      createControl(hwndParent, hFont, *krap, m_iBaseId);
      if (pToolTips != nullptr && krap->getToolTipId() != 0 && m_pListControl != nullptr)
        pToolTips->AddToolAndTipMessage(m_pListControl->getHwnd(), TextResourceLoader::GetInstance(), krap->getToolTipId());
    } else if (kiKind == 12) {
      m_pLabelControlData = krap.get();
      const auto& krText = static_cast<const UITextControlData&>(*krap);
      auto* po = new UITextControl(hwndParent, m_iBaseId + 1, *m_pServices, hFont, hBoldFont, m_location,
                                   SIZE{m_width, 8}, true, 0);
      m_pLabel = po;
      po->boldText(krText.kind().bBold != 0);
      CXString cs = UIDecodeTextField(krText.kind().text);
      // A string request replaces the decoded text with a generated one, which can depend on the
      // context and the feature; without a generator the decoded text stands.
      if (krText.kind().iStringRequest != 0 && m_pStringGenerator != nullptr)
        cs = m_pStringGenerator->generateString(getContext(), cs, krText.kind().iStringRequest,
                                                m_featureId.GetLeafFeatureEnum());
      // The text is set through the parent and the id, so this id has to match the one given to
      // the label's constructor.
      SetDlgItemTextW(hwndParent, m_iBaseId + 1, cs);
    } else if (kiKind == 18) {
      const UIImageControlData* kpImage = UIMoleculePicture::imageData(krap.get());
      if (kpImage == nullptr || m_pServices == nullptr) continue;
      const int kiSource = kpImage->kind().iRequestKind;
      // Several pictures may ask for the media colour, but the observer is registered once. The
      // flag also tells the destructor to unregister it, and isMediaColorNotification to look for
      // its changes.
      if (kiSource == kiMediaColorImage && !m_fObservesMediaColor && m_pFeatureServices != nullptr) {
        const UIFeaturePathRecord koPath{kaiSeparatorMediaColor, 3};
        m_mediaColorId = makeSettingIdentifierFromPath(getContext(), &koPath);
        m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_mediaColorId,
                                             kuiComboListPriority);
        m_fObservesMediaColor = true;
      }
      // The id follows from the number of pictures already made: the third one finds a size of 2
      // and gets base + 4. A picture skipped above uses up no id.
      const int kiId = m_iBaseId + 2 + static_cast<int>(m_vImageControls.size());
      UIImageControl* p = UIMoleculePicture::create(krap.get(), kiId, hwndParent, *m_pServices, hFont, m_location,
                                                    false, kiSource == kiFixedImage, pToolTips);
      // Both vectors grow together, so index i names the same picture in each. updateOptionImage
      // and cycleFromImage depend on this pairing.
      m_vImageControlData.push_back(krap.get());
      m_vImageControls.push_back(p);
    } else if (kiKind == 15 && m_bHasOptionButton) {
      m_pOptionButtonControlData = krap.get();
      const UIBitmapButtonRecord& krButton = static_cast<const UIBitmapButtonControlData&>(*krap).kind();
      // Aligned to the molecule's right edge. With x 10, width 120 and a bitmap 11 wide, the left
      // edge is 10 + 120 - 11 - 4 = 115; the control is 15 wide and ends at 130. Under a label it
      // drops by 9, level with the combo box.
      const POINT kpt{m_location.x + m_width - krButton.iBitmapWidth - 4, m_location.y + (m_bHasLabel ? 9 : 0)};
      auto* po = new UIBitmapButtonControl(hwndParent, m_iBaseId + 6, *m_pServices, hFont, krButton.enabledBitmap,
                                           krButton.disabledBitmap, kpt,
                                           SIZE{krButton.iBitmapWidth + 4, krButton.iBitmapHeight + 4}, true);
      m_pOptionButton = po;
      if (krap->getToolTipId() != 0) {
        const CXString kcsTip = TextResourceLoader::LoadStringW(static_cast<UINT>(krap->getToolTipId()));
        if (!kcsTip.IsEmpty()) {
          // The tip also becomes the window text, which gives a button that shows only a bitmap a
          // name that assistive tools can read.
          SetWindowTextW(po->getHwnd(), kcsTip);
          if (pToolTips != nullptr)
            pToolTips->AddToolAndTipMessage(po->getHwnd(), TextResourceLoader::GetInstance(), krap->getToolTipId());
        }
      } else if (krButton.toolTipText != 0) {
        // The bitmap button's own tip names it, as on any bitmap button.
        const CXString kcsTip = UIDecodeTextField(krButton.toolTipText);
        if (!kcsTip.IsEmpty()) {
          SetWindowTextW(po->getHwnd(), kcsTip.GetLpcwstr());
          if (pToolTips != nullptr) pToolTips->AddToolAndTipMessage(po->getHwnd(), kcsTip);
        }
      }
    }
  }
  if (isBound() && m_pFeatureServices != nullptr) {
    OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
    X_ASSERT_AS((apoFeature && apoFeature->GetFeatureRefType() == FEATURE_REF_OPTION_FEATURE),
                "(apFeatureRef->GetFeatureRefType() == FEATURE_REF_OPTION_FEATURE)");
    const OptionCapability* kpCaps =
        m_pOptionFeatureHelper != nullptr ? m_pOptionFeatureHelper->getOptionCapability() : nullptr;
    // A read-only capability disables the controls for good, since updateState tests this flag
    // each time; a state-only feature is exempt. The flag is set here, so initialize has to run
    // before activate.
    m_bReadOnly = kpCaps != nullptr && kpCaps->IsReadOnly() && !kpCaps->IsStateOnlyFeature();
  }
}

// Adds to whatever the list holds, so a caller that refills it must clear it first, as
// ProcessNotification does. The order is: sort the definition's entries, pin the first and last,
// let the initializer mark and extend them, then add the visible ones with the user-defined entry
// at the end.
void UIComboListBaseMolecule::addOptions() {
  if (m_pListControl == nullptr) return;
  const UIOptionDataList& krOptions = getOptionDataList();
  // With no feature there is no capability to ask, so the options go in as defined, in their own
  // order and all enabled.
  if (!isBound()) {
    for (const UIOptionData* kp : krOptions) {
      const int kiIndex = m_pListControl->addOption(UIDecodeTextField(kp->getText()));
      auto* po = new _UIOptionDataStruct{kp->getValueEnum(), true, (kp->getOptionFlags() & 1) != 0, nullptr};
      m_itemData.push_back(po);
      m_pListControl->setOptionData(kiIndex, po);
    }
    return;
  }
  UIOptionEntryList lEntries;
  UIOptionEntry* pFirst = nullptr;
  UIOptionEntry* pLast = nullptr;
  const int kiSort = getSortOrder();
  const ListOfFeaturesRef koContext = getContext();
  // The definition's entries in one block; the initializer's own additions
  // are single allocations.
  std::vector<UIOptionEntry> vBlock(krOptions.size());
  // lEntries holds pointers into vBlock, so the vector gets its full size at once and must not
  // grow. The address range also tells its entries from those the initializer allocates; only the
  // latter are deleted at the end, since deleting an element of the block would corrupt the heap.
  const auto kfnOwnEntry = [&vBlock](const UIOptionEntry* kp) {
    return !vBlock.empty() && kp >= vBlock.data() && kp < vBlock.data() + vBlock.size();
  };
  size_t iNext = 0;
  for (const UIOptionData* kp : krOptions) {
    UIOptionEntry* po = &vBlock[iNext++];
    po->text = m_pStringGenerator != nullptr ? m_pStringGenerator->generateString(koContext, *kp)
                                             : UIDecodeTextField(kp->getText());
    po->valueEnum = kp->getValueEnum();
    po->optionFlags = kp->getOptionFlags();
    if (kiSort == 0) {
      lEntries.push_back(po);
    } else if (kiSort == 1) {
      // A later pinned entry replaces an earlier one, which is not shown.
      if (kp->getPosition() == 1) {
        pFirst = po;
      } else if (kp->getPosition() == 2) {
        pLast = po;
      } else {
        lEntries.push_back(po);  // ordered below
      }
    } else {
      // Only orders 0 and 1 are expected. The entry is still kept, in definition order, so that an
      // option is not lost from the list.
      X_UNREACHABLE(u"unreachable code");
      lEntries.push_back(po);
    }
  }
  if (kiSort == 1) {
    // Each entry before the first whose text compares greater: a stable
    // sort, equal texts in definition order.
    std::vector<UIOptionEntry*> v(lEntries.begin(), lEntries.end());
    std::stable_sort(v.begin(), v.end(),
                     [](const UIOptionEntry* kpA, const UIOptionEntry* kpB) { return kpA->text.Compare(kpB->text) < 0; });
    lEntries.assign(v.begin(), v.end());
  }
  // Pinned entries join after the sort, so their texts have no say in it. With Automatic pinned
  // first and Other pinned last, the options Plain, Automatic, Bond and Other come out as
  // Automatic, Bond, Plain, Other.
  if (pFirst != nullptr) lEntries.push_front(pFirst);
  if (pLast != nullptr) lEntries.push_back(pLast);
  if (m_pOptionFeatureHelper != nullptr && m_pOptionFeatureHelper->getOptionCapability() != nullptr &&
      m_pFeatureServices != nullptr)
    UIOptionFeatureInitializer::initializeOptions(lEntries, m_featureId, *m_pFeatureServices,
                                                  *m_pOptionFeatureHelper->getOptionCapability(), 5,
                                                  includesUnlistedOptions());
  UIOptionEntry* pUserDefined = nullptr;
  for (UIOptionEntry* po : lEntries) {
    // The user-defined entry, value 1, is held back wherever it was sorted, so that it can be
    // added after all the others.
    if (po->valueEnum == 1) {
      pUserDefined = po;
      continue;
    }
    if (!po->visible) continue;
    const int kiIndex = m_pListControl->addOption(po->text);
    auto* pData = new _UIOptionDataStruct{po->valueEnum, true, (po->optionFlags & 1) != 0, nullptr};
    m_itemData.push_back(pData);
    // The record has to be attached before setOptionEnabled is called, because that call changes
    // the record.
    m_pListControl->setOptionData(kiIndex, pData);
    // The record starts enabled: only a disabled entry changes it.
    if (!po->enabled) m_pListControl->setOptionEnabled(false, kiIndex);
  }
  // Applies to the media type feature alone. setCurrentSelection has a matching case: with the
  // user-defined entry left out, it cannot fall back on value 1 and takes the first entry.
  const bool kfSuppressed =
      m_featureId.GetLeafFeatureEnum() == DM::FEAT_MEDIA_TYPE && CustomMediaTypesInForce(m_pFeatureServices);
  if (pUserDefined != nullptr && pUserDefined->visible && !kfSuppressed) {
    const int kiIndex = m_pListControl->addOption(pUserDefined->text);
    auto* pData = new _UIOptionDataStruct{1, true, false, nullptr};
    m_itemData.push_back(pData);
    m_pListControl->setOptionData(kiIndex, pData);
    m_pListControl->setOptionEnabled(pUserDefined->enabled, kiIndex);
  }
  for (UIOptionEntry* po : lEntries)
    if (!kfnOwnEntry(po)) delete po;
}

int UIComboListBaseMolecule::setCurrentSelection() {
  if (m_pListControl == nullptr) return 0;
  if (!isBound()) {
    m_pListControl->setCurrentSelection(0);
    return 0;
  }
  int iValue = CurrentOptionValue(m_pFeatureServices, m_featureId);
  // Nothing chosen: the list's entry for no value stands for it, not the
  // first value offered that the model falls back on.
  if (iValue != DM::VAL_UNSPECIFIED && m_pListControl->getOptionIndexByData(DM::VAL_UNSPECIFIED) >= 0 &&
      !IsOptionValueSet(m_pFeatureServices, m_featureId))
    iValue = DM::VAL_UNSPECIFIED;
  int iIndex = m_pListControl->getOptionIndexByData(iValue);
  // The model holds a value the list does not offer, such as a custom one. If the list has the
  // user-defined entry, that is selected and 1 returned.
  if (iIndex < 0) {
    iIndex = m_pListControl->getOptionIndexByData(1);
    if (iIndex >= 0) {
      iValue = 1;
    } else {
      if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_MEDIA_TYPE &&
          CustomMediaTypesInForce(m_pFeatureServices)) {
        m_pListControl->setCurrentSelection(0);
        return 0;
      }
      // No entry can stand for the value, so the selection and m_lastValidSelection stay as they
      // were. The value is still returned, because a picture may exist for it.
      return iValue;
    }
  }
  m_pListControl->setCurrentSelection(iIndex);
  // Remembered for the combo box, which returns to this index when its list closes on a disabled
  // entry without a choice.
  m_lastValidSelection = iIndex;
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature %d is specified, value is %d and selection set to %d",
              static_cast<int>(m_featureId.GetLeafFeatureEnum()), iValue, iIndex);
  return iValue;
}

// Writes a choice made in the list to the model and then carries out the option's action. The list
// control must already show the choice, because processOptionAction reads it from there.
void UIComboListBaseMolecule::setSelectionInDataModel(HWND hwnd, int iValueEnum, bool fUserClicked) {
  // Obtained before the value is written and closed after the action, so that both fall within it.
  OdqUniquePtr<TransactionRef> apoTransaction =
      m_pFeatureServices != nullptr ? m_pFeatureServices->GetOpenTransactionRef() : nullptr;
  int iShown = 1;
  // Value 1 is the user-defined entry and is not written to the model: it only leads to the action
  // that asks for the real value. Other values are read back after the update, since the model may
  // have settled on a different one.
  if (iValueEnum != 1) {
    if (m_pDataUpdater != nullptr)
      m_pDataUpdater->updateOptionValue(m_featureId, static_cast<DM::tagValueEnum>(iValueEnum));
    iShown = CurrentOptionValue(m_pFeatureServices, m_featureId);
  }
  updateOptionImage(iShown);
  if (m_pOptionButton != nullptr) updateOptionButton(iShown);
  processOptionAction(hwnd, fUserClicked);
  // Brings the list back to the model once the user-defined action has run. If the model held 9
  // and the user cancelled the dialog, 9 is selected again instead of the user-defined entry.
  if (iValueEnum == 1 && fUserClicked) handleValueChangeNotification();
  if (apoTransaction) apoTransaction->Close(true);
}

void UIComboListBaseMolecule::launchOptionDialog(int iAction, int iParameter, HWND hwnd) {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Option action %d with %d", iAction, iParameter);
  if (m_pEventProcessor == nullptr) return;
  // What the dialog changes comes back as notifications; its answer is not needed.
  switch (iAction) {
    case 27:
      m_pEventProcessor->displayDialog(iParameter, getContext(), hwnd);
      break;
    case 29:
      m_pEventProcessor->displayConditionalDialog(iParameter, getContext(), hwnd);
      break;
    case 30:
      m_pEventProcessor->calculateAndDisplayDialog(iParameter, getContext(), hwnd);
      break;
    case 37:
      m_pEventProcessor->displayPropertySheet(iParameter, getContext(), hwnd, nullptr);
      break;
    case 75:
      m_pEventProcessor->calculateAndDisplayPropertySheet(iParameter, getContext(), hwnd);
      break;
    default:
      break;
  }
}

void UIComboListBaseMolecule::processOptionAction(HWND hwnd, bool fUserClicked) {
  if (m_pListControl == nullptr) return;
  const auto* kp = static_cast<_UIOptionDataStruct*>(m_pListControl->getOptionData(m_pListControl->getCurrentSelection(false)));
  if (kp == nullptr) return;
  // Actions come from the definition, so a value that only the capability supplied has no option
  // data here and does nothing.
  const UIOptionData* kpOption = findOptionData(kp->valueEnum);
  if (kpOption == nullptr || kpOption->getAction() == 0) return;
  switch (kpOption->getAction()) {
    case 27:
    case 29:
    case 30:
    case 37:
    case 75:
      // A dialog opens only on a click. Moving through the list with the keyboard, or cycling with
      // the picture, passes false and selects the option silently; the notifications below are
      // sent either way.
      if (fUserClicked) launchOptionDialog(kpOption->getAction(), kpOption->getActionParameter(), hwnd);
      break;
    case 32:
      if (m_pEventProcessor != nullptr)
        m_pEventProcessor->notifyDataModel(static_cast<DM::EventEnum>(kpOption->getActionParameter()), nullptr);
      break;
    case 57:
    case 58:
      if (m_pEventProcessor != nullptr)
        m_pEventProcessor->notifyDataModel(static_cast<ButtonAction>(kpOption->getAction()), m_featureId, nullptr, hwnd);
      break;
    default:
      break;
  }
}

void UIComboListBaseMolecule::updateOptionImage(int iValueEnum) {
  for (size_t i = 0; i < m_vImageControls.size() && i < m_vImageControlData.size(); ++i) {
    UIImageControl* p = m_vImageControls[i];
    const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_vImageControlData[i]);
    if (p == nullptr || kpImage == nullptr) continue;
    const UIImageRecord& kr = kpImage->kind();
    switch (kr.iRequestKind) {
      case 0:
      case kiOptionImageAlso: {
        const UIOptionData* kpOption = findOptionData(iValueEnum);
        // A dynamic value is made at run time and has no definition of its own, so it borrows the
        // picture of the user-defined option.
        if (kpOption == nullptr && iValueEnum >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) kpOption = findOptionData(1);
        if (kpOption != nullptr) {
          UIMoleculePicture::show(*p, kr, static_cast<long long>(kpOption->getImage()));
          return;
        }
        // No option: the picture is cleared.
        p->setImage(UIMoleculePicture::module(), static_cast<ImageType>(kr.iImageType), u"");
        if (iValueEnum == DM::VAL_UNSPECIFIED) return;
        break;
      }
      case kiFixedImage:
        // The count and pointer are tested before the first element is read. If a test fails, the
        // control keeps the picture it has.
        if (kr.iImageType >= 100 && kr.iImageCount > 0 && kr.pImages != nullptr)
          p->setImageFromRes(UIMoleculePicture::module(), static_cast<ImageType>(kr.iImageType),
                             MAKEINTRESOURCEW(static_cast<ULONG_PTR>(kr.pImages[0])));
        break;
      case kiRequestedOptionImage: {
        const LONGLONG kll = UIImageRequester().getOptionImage(m_pFeatureServices, m_pProductData,
                                                                m_featureId.GetLeafFeatureEnum(), iValueEnum, true);
        // Zero is treated as no picture, and the control keeps what it showed before.
        if (kll != 0) UIMoleculePicture::show(*p, kr, kll);
        break;
      }
      default: {
        // These kinds are looked up from the context and the features, not from iValueEnum, so the
        // call serves to refresh them after other settings change.
        const LONGLONG kll = UIImageRequester().getImage(kpImage, m_pFeatureServices, getContext(), m_pProductData);
        if (kll != 0) UIMoleculePicture::show(*p, kr, kll);
        break;
      }
    }
  }
}

// Lets a click on a picture marked bCycle step to the next usable option. It returns true only
// when such a picture matches the id; otherwise handleMessage goes on looking.
bool UIComboListBaseMolecule::cycleFromImage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_COMMAND || m_pListControl == nullptr) return false;
  const int kiId = LOWORD(krMessage.wParam), kiCode = HIWORD(krMessage.wParam);
  if (kiCode != 0 && kiCode != 1) return false;
  for (size_t i = 0; i < m_vImageControls.size() && i < m_vImageControlData.size(); ++i) {
    const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_vImageControlData[i]);
    if (m_vImageControls[i] == nullptr || m_vImageControls[i]->getId() != kiId || kpImage == nullptr ||
        kpImage->kind().bCycle == 0)
      continue;
    const int kiCount = m_pListControl->getCount();
    // No selection, -1, counts as entry 0. In an empty list the bounds are 0 and 0, and the loop
    // below makes no step, so there is no division by a count of zero.
    const int kiCurrent = std::clamp(m_pListControl->getCurrentSelection(false), 0, std::max(kiCount - 1, 0));
    int iNext = kiCurrent;
    for (int iStep = 1; iStep <= kiCount; ++iStep) {
      // Wraps round the end. With 4 entries, entry 2 current and 3 disabled, step 1 tries 3 and
      // rejects it, and step 2 gives (2 + 2) % 4 = 0. The last step returns to the current entry,
      // which also stays selected if none qualifies.
      const int kiCandidate = (kiCurrent + iStep) % kiCount;
      const auto* kp = static_cast<_UIOptionDataStruct*>(m_pListControl->getOptionData(kiCandidate));
      if (kp != nullptr && !kp->skipWhenCycling && kp->enabled) {
        iNext = kiCandidate;
        break;
      }
    }
    if (m_pListControl->getHwnd() != nullptr) SetFocus(m_pListControl->getHwnd());
    m_pListControl->setCurrentSelection(iNext);
    // Windows sends no selection notification for a change made by code, so the model has to be
    // told here. Passing false keeps dialogs closed.
    if (const auto* kp = static_cast<_UIOptionDataStruct*>(m_pListControl->getOptionData(iNext)))
      setSelectionInDataModel(krMessage.hwnd, kp->valueEnum, false);
    return true;
  }
  return false;
}

// True only if the bundle holds at least one feature change and each of them is for the media
// colour path. One change of another feature sends the whole bundle through normal processing, so
// that it is not lost.
bool UIComboListBaseMolecule::isMediaColorNotification(const INotification& kro) const {
  if (!m_fObservesMediaColor) return false;
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kro);
  if (kpBundle == nullptr) return false;
  bool fAny = false;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    if (!(kp->GetSettingIdWithContext() == m_mediaColorId)) return false;
    fAny = true;
  }
  return fAny;
}

void UIComboListBaseMolecule::updateOptionButton(int iValueEnum) {
  if (m_pOptionButton == nullptr || m_pOptionButton->getControlPtr() == nullptr) return;
  UIControl* pButton = m_pOptionButton->getControlPtr();
  const UIOptionData* kp = findOptionData(iValueEnum);
  const int kiLeaf = m_featureId.GetLeafFeatureEnum();
  const bool kfMedia = kiLeaf == DM::FEAT_MEDIA_COLOR || kiLeaf == DM::FEAT_MEDIA_TYPE ||
                       kiLeaf == DM::FEAT_MEDIA_WEIGHT_OPTION;
  if (kp == nullptr) {
    // A dynamic media value has no option data to supply an action, yet its button is enabled.
    // Other values without option data leave the button as it was.
    if (iValueEnum >= DM::VAL_FIRST_DYNAMIC_ENUM_VALUE && kfMedia) pButton->setEnable(true);
    return;
  }
  const int kiJob = CurrentOptionValue(
      m_pFeatureServices, SettingIdentifier(static_cast<DM::tagFeatureEnum>(DM::FEAT_JOB_TYPE)));
  const int kiFamily = CurrentOptionValue(
      m_pFeatureServices,
      SettingIdentifier(static_cast<DM::tagFeatureEnum>(DM::FEAT_PRINTER_CONTROLLER_FAMILY)));
  const bool kfCatalog =
      m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(
          SettingIdentifier(static_cast<DM::tagFeatureEnum>(DM::FEAT_PRIV_UI_PAPER_CATALOG)), true);
  // Two cases turn the button off although the option may have an action: a certain action
  // parameter with one controller family and a personal saved print job, and pre-punched
  // stationery when the paper catalog feature is supported.
  const bool kfDisabled = (kiFamily == DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI && kiJob == DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT &&
                           kp->getActionParameter() == 72) ||
                          (kfCatalog && iValueEnum == DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED);
  pButton->setEnable(!kfDisabled && kp->getAction() != 0);
  // Returns the focus to the list for the media features, since disabling a button that has the
  // focus would leave the keyboard without a target. It is skipped during the first activation, so
  // that opening the page does not pull the focus here.
  if (!m_bFirstActivation && kfMedia) setFocus();
}

// Offers a command first to the derived class, then to the cycling pictures and last to the option
// button. The first to accept it ends the search; the rest goes to the controls' own message
// handling.
bool UIComboListBaseMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND) {
    const int kiId = LOWORD(krMessage.wParam), kiCode = HIWORD(krMessage.wParam);
    if (handleControlCommand(krMessage, kiId, kiCode)) return true;
    if (cycleFromImage(krMessage)) return true;
    if (m_pOptionButton != nullptr && m_pOptionButton->getControlPtr() != nullptr &&
        m_pOptionButton->getControlPtr()->getId() == kiId && kiCode == BN_CLICKED) {
      // Pressing the button counts as a click, so the current option's dialog opens again without
      // any change of selection.
      processOptionAction(krMessage.hwnd, true);
      return true;
    }
  }
  UIControl* pList = m_pListControl != nullptr ? m_pListControl->getControlPtr() : nullptr;
  if (handleControlMessage(krMessage, pList)) return true;
  if (m_pOptionButton != nullptr) return handleControlMessage(krMessage, m_pOptionButton->getControlPtr());
  return false;
}

void UIComboListBaseMolecule::activate() {
  if (!isBound()) {
    const int kiValue = setCurrentSelection();
    updateOptionImage(kiValue);
    if (m_pOptionButton != nullptr) updateOptionButton(kiValue);
    return;
  }
  // Paired with deactivate, which unregisters with the same feature and priority. Calls to the two
  // should alternate.
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId, kuiComboListPriority);
  X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
  // Must come before the state updates below, which read the capability this helper holds.
  if (m_pOptionFeatureHelper != nullptr) m_pOptionFeatureHelper->refresh();
  // Selected before updateState, because enabling the controls sets the option button from the
  // entry that is current at that moment.
  const int kiValue = setCurrentSelection();
  updateState();
  updateOptionStates();
  updateUnspecifiedState();
  updateOptionImage(kiValue);
  if (m_pOptionButton != nullptr) updateOptionButton(kiValue);
  m_bFirstActivation = false;
}

void UIComboListBaseMolecule::deactivate() {
  // Only the observer for the feature itself is removed. The one for the media colour was
  // registered in initialize and stays until the destructor.
  if (isBound() && m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId,
                                           kuiComboListPriority);
}

void UIComboListBaseMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (isMediaColorNotification(kroNotification)) {
    // Only the pictures follow the separator sheets' colour.
    updateOptionImage(CurrentOptionValue(m_pFeatureServices, m_featureId));
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  X_ASSERT_AS((kpBundle != 0), "( pNotificationBundle != 0 )", u"( pNotificationBundle != 0 )");
  if (kpBundle == nullptr) return;
  // The bundle is read to the end before anything is updated, so several changes of one kind cause
  // a single update. A value change and two state changes lead to one new selection and one
  // refresh.
  bool fValue = false, fState = false, fOptions = false, fList = false, fUnspecified = false;
  const int kiLeaf = m_featureId.GetLeafFeatureEnum();
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Examining notification on feature %d", kiLeaf);
    const DM::SettingsEnum keInstance = kp->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance == DM::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification on feature %d", kiLeaf);
      fValue = true;
    } else if (keInstance == DM::SETTINGS_CAPABILITIES) {
      switch (kp->GetFeatureChangeId().GetFeatureChangeEnum()) {
        case DM::FEAT_CHANGE_STATE_CHANGED:
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a feature state change notification on feature %d", kiLeaf);
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing an option state change notification on feature %d", kiLeaf);
          // A change in the feature's state can affect each option too, so both updates are asked
          // for.
          fState = fOptions = true;
          break;
        case DM::FEAT_CHANGE_VALUE_CHANGED:
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a list change notification on feature %d", kiLeaf);
          fList = true;
          break;
        case DM::FEAT_CHANGE_OPTIONS_STATE_CHANGED:
          fOptions = true;
          break;
        case DM::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED:
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing an unspecified state change notification on feature %d", kiLeaf);
          fUnspecified = true;
          break;
        default:
          break;
      }
    }
  }
  if (fList) {
    // The order matters: the old entries go first, then the capability is refreshed, and only then
    // can addOptions build the list from the new values.
    if (m_pListControl != nullptr) m_pListControl->clearOptions();
    X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
    if (m_pOptionFeatureHelper != nullptr) m_pOptionFeatureHelper->refresh();
    addOptions();
    const int kiValue = setCurrentSelection();
    updateOptionImage(kiValue);
    if (m_pOptionButton != nullptr) updateOptionButton(kiValue);
    if (fState) updateState();
    if (m_pDataUpdater != nullptr) m_pDataUpdater->notifyDataChanged();
    // The rebuild has already selected the current value and set each entry's enabled mark, so the
    // separate value and option updates are not needed.
    return;
  }
  if (fValue) handleValueChangeNotification();
  if (fOptions || fUnspecified || fState) {
    X_ASSERT((m_pOptionFeatureHelper != 0), u"(m_pOptionFeatureHelper != 0)");
    // Refreshed before the three updates that follow, or they would apply the old states.
    if (m_pOptionFeatureHelper != nullptr) m_pOptionFeatureHelper->refresh();
    if (fState) updateState();
  }
  if (fOptions) updateOptionStates();
  if (fUnspecified) updateUnspecifiedState();
}

void UIComboListBaseMolecule::handleValueChangeNotification() {
  setCurrentSelection();
  // The picture and button get the model's own value and not the result of setCurrentSelection,
  // which may be 1 for a value missing from the list.
  const int kiValue = CurrentOptionValue(m_pFeatureServices, m_featureId);
  updateOptionImage(kiValue);
  if (m_pOptionButton != nullptr) updateOptionButton(kiValue);
}

void UIComboListBaseMolecule::updateOptionStates() {
  // While the whole control is disabled the states of single entries make no difference, so they
  // are left alone.
  if (m_bReadOnly || m_bForcedDisabled || m_pListControl == nullptr || GetFeatureState().IsDisabled()) return;
  const OptionCapability* kp =
      m_pOptionFeatureHelper != nullptr ? m_pOptionFeatureHelper->getOptionCapability() : nullptr;
  if (kp == nullptr) return;
  for (int i = 0; i < kp->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = kp->GetOptionWithState(static_cast<unsigned int>(i));
    // Entries are found by value because sorting and pinning give the list another order than the
    // capability's. A value that is not listed yields a negative index and is passed over; entries
    // unknown to the capability keep their state.
    const int kiIndex = m_pListControl->getOptionIndexByData(kro.GetValueId().GetValueEnum());
    if (kiIndex >= 0) m_pListControl->setOptionEnabled(!kro.GetInterpretedState().IsDisabled(), kiIndex);
  }
}

void UIComboListBaseMolecule::updateUnspecifiedState() {
  const OptionCapability* kp =
      m_pOptionFeatureHelper != nullptr ? m_pOptionFeatureHelper->getOptionCapability() : nullptr;
  // A required feature has no unspecified choice to update. The count is tested before entry 0 is
  // read below.
  if (kp == nullptr || kp->IsRequired() || m_pListControl == nullptr || m_pListControl->getCount() == 0) return;
  // The entry for no value is handled only when it stands first in the list; otherwise entry 0 is
  // a real option whose state belongs to updateOptionStates.
  if (ComboListValueOf(*m_pListControl, 0) != DM::VAL_UNSPECIFIED) return;
  m_pListControl->setOptionEnabled(!kp->GetUnspecifiedInterpretedState().IsDisabled(), 0);
}

// Applies the feature's state to all controls and returns whether they ended up enabled. An
// unbound molecule has no state to read and returns false unchanged.
bool UIComboListBaseMolecule::updateState() {
  if (!isBound()) return false;
  const InterpretedState koState = GetFeatureState();
  const bool kfEnabled = !m_bReadOnly && !koState.IsDisabled() && !m_bForcedDisabled;
  // Clearing applies only while the controls are disabled. The list control is told before
  // enableControls changes its state.
  const bool kfCleared = !kfEnabled && koState.IsCleared();
  if (m_pListControl != nullptr) {
    m_pListControl->setClearOnDisable(kfCleared);
    InvalidateRect(m_pListControl->getHwnd(), nullptr, TRUE);
  }
  enableControls(kfEnabled);
  // The feature and the owner of the molecule both have a say: the controls show only if the
  // feature is not hidden and setShow last asked for them.
  showControls(!koState.IsHidden() && m_bVisible);
  if (m_pLabel != nullptr) updateInfoButton(m_featureId, koState, m_pLabel->getControlPtr());
  return kfEnabled;
}

void UIComboListBaseMolecule::enableControls(bool fEnable) {
  if (m_pLabel != nullptr) m_pLabel->setEnable(fEnable);
  for (UIImageControl* p : m_vImageControls) UIMoleculePicture::enable(p, fEnable);
  if (m_pOptionButton != nullptr && m_pOptionButton->getControlPtr() != nullptr) {
    // Enabling the molecule does not enable the button outright: the current option decides, so
    // one without an action keeps it disabled. Disabling needs no such test.
    if (fEnable && m_pListControl != nullptr) {
      const auto* kp =
          static_cast<_UIOptionDataStruct*>(m_pListControl->getOptionData(m_pListControl->getCurrentSelection(false)));
      if (kp != nullptr) updateOptionButton(kp->valueEnum);
    } else {
      m_pOptionButton->getControlPtr()->setEnable(fEnable);
    }
  }
  if (m_pListControl != nullptr && m_pListControl->getControlPtr() != nullptr)
    m_pListControl->getControlPtr()->setEnable(fEnable);
}

// Leaves m_bVisible alone, so updateState can hide the controls for a hidden feature and show them
// again later without losing what setShow asked for.
void UIComboListBaseMolecule::showControls(bool fShow) {
  if (m_pLabel != nullptr) m_pLabel->setShow(fShow);
  for (UIImageControl* p : m_vImageControls)
    if (p != nullptr) p->setShow(fShow);
  if (m_pOptionButton != nullptr && m_pOptionButton->getControlPtr() != nullptr)
    m_pOptionButton->getControlPtr()->setShow(fShow);
  if (m_pListControl != nullptr && m_pListControl->getControlPtr() != nullptr) {
    m_pListControl->getControlPtr()->setShow(fShow);
    if (fShow) InvalidateRect(m_pListControl->getHwnd(), nullptr, TRUE);
  }
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

void UIComboListBaseMolecule::setShow(bool fShow) {
  m_bVisible = fShow;
  m_bShown = fShow;
  showControls(fShow);
}

void UIComboListBaseMolecule::setFocus() {
  if (m_pListControl != nullptr && m_pListControl->getHwnd() != nullptr) SetFocus(m_pListControl->getHwnd());
}

// Returns true when there is nothing to object to, which covers a hidden molecule and each feature
// other than the account id.
bool UIComboListBaseMolecule::validateData() {
  if (!m_bVisible || m_pListControl == nullptr ||
      m_featureId.GetLeafFeatureEnum() != DM::FEAT_JOB_XMLCONFIG_ACCOUNT_ID ||
      m_pFeatureServices == nullptr)
    return true;
  SettingIdentifier oSystem(static_cast<DM::tagFeatureEnum>(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL));
  // Pushing the second feature makes a two-level setting: the accounting system choice inside the
  // installable options.
  oSystem.PushFeature(static_cast<DM::tagFeatureEnum>(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION));
  const int kiSystem = m_pFeatureServices->IsFeatureSupported(oSystem, true) ? CurrentOptionValue(m_pFeatureServices, oSystem)
                                                                            : DM::VAL_UNSPECIFIED;
  const int kiAccount = CurrentOptionValue(
      m_pFeatureServices, SettingIdentifier(static_cast<DM::tagFeatureEnum>(DM::FEAT_JOB_ACCOUNT_TYPE)));
  // Accounting systems for which an account is needed. The standard one counts only if the account
  // type is not the default group account.
  const bool kfAsks = kiSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK || kiSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ACCOUNT_ONLY ||
                      kiSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_AND_ACCOUNT ||
                      kiSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_ALL || kiSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK_BILLING ||
                      (kiSystem == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD && kiAccount != DM::VAL_JOB_ACCOUNT_TYPE_DEFAULT_GROUP_ACCOUNT);
  if (!kfAsks) return true;
  if (CurrentOptionValue(m_pFeatureServices, SettingIdentifier(static_cast<DM::tagFeatureEnum>(
                                                 DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED))) !=
      DM::VAL_DEV_ACCOUNTING_PROMPT_OPTION_TOGGLED_OFF)
    return true;
  const int kiIndex = m_pListControl->getOptionIndexByData(CurrentOptionValue(m_pFeatureServices, m_featureId));
  // Valid only if the current value is in the list and its text is not empty. With a network
  // system and the prompt switched off, an unlisted value gives index -1 and the result is false.
  return !(kiIndex < 0 || m_pListControl->getOptionText(kiIndex).IsEmpty());
}

void UIComboListBaseMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  if (isBound()) roFeatures.InsertSetting(m_featureId);
}

void UIComboListBaseMolecule::collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) {
  UIMoleculePicture::collectTargets(getMoleculeData(), rsiDialogs, rsiSheets);
}

HBITMAP UIComboListBaseMolecule::getItemBitmap(const tagDRAWITEMSTRUCT* kpItem) {
  // The item data of a drawn entry is the record addOptions attached; an entry without one gets no
  // bitmap. The bitmap returned still belongs to the molecule, whose destructor deletes it, so the
  // caller must not.
  const auto* kp = kpItem != nullptr ? reinterpret_cast<const _UIOptionDataStruct*>(kpItem->itemData) : nullptr;
  return kp != nullptr && optionIsRestricted(kp->valueEnum) ? m_hRestrictionBitmap : nullptr;
}

SIZE UIComboListBaseMolecule::getItemBitmapSize(const tagDRAWITEMSTRUCT* kpItem) {
  // An unrestricted entry reports no size, so that no room is kept for a bitmap.
  return getItemBitmap(kpItem) != nullptr ? SIZE{16, 16} : SIZE{0, 0};
}

// Defaults for a derived class that has no such settings; UIComboBoxMolecule overrides this and
// the next two. A sort order of 0 makes addOptions keep the definition's order.
bool UIComboListBaseMolecule::removeWhenHidden() { return false; }
bool UIComboListBaseMolecule::hasTooFewOptions() { return false; }
int UIComboListBaseMolecule::getSortOrder() { return 0; }
IComboListControl* UIComboListBaseMolecule::getComboListControl() { return m_pListControl; }
