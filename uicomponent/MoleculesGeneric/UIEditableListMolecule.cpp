/*
 * Drives an edit box with an optional label, picture and button, whose text stands for one
 * integer, string or option feature. Construction reads the control definitions and works out
 * feature ids and sizes, initialize turns them into windows, and activate subscribes to the model
 * and fills the edit, so they have to run in that order. Typed text flows from handleMessage
 * through validateEntry to updateDataModel, while model changes come back through
 * ProcessNotification to the edit. An optional selector feature holds a chosen entry: choosing one
 * fills the edit, and typing sets the selector back to unspecified. A feature id of FEAT_ANY means
 * "none" throughout, and m_fWriting keeps the two directions from feeding each other.
 */
#include "UIEditableListMolecule.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "UIImageRequester.h"
#include "UIMoleculePicture.h"

#include "InfoButton.h"
#include "IButtonControl.h"
#include "GdiBitmapResources.h"
#include "Gdi.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "UIBitmapButtonControlData.h"
#include "UIButtonControlData.h"
#include "UIBitmapButtonControl.h"
#include "UIButtonControl.h"

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PasscodeModelRules.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "StringCapability.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEditControl.h"
#include "UIEntryControlData.h"
#include "UIEntryMoleculeSupport.h"
#include "UIEventProcessor.h"
#include "UIOptionCapabilityCache.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UiRangeControls.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "PlatformResources.h"

namespace {

namespace DM = DataModelIds;

// Observers are removed with the same priority they were registered with, so activate and
// deactivate share these constants.
constexpr unsigned int kListEventPriority = 26023;    // OBSERVER_PRIORITY_EVENT_DEFAULT
constexpr unsigned int kListFeaturePriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT
constexpr DM::EventEnum kListEventSetToUnspecified = static_cast<DM::EventEnum>(21016);
constexpr DM::EventEnum kListEventSpecial = static_cast<DM::EventEnum>(21113);  // EVENT_DRIVER_UI_EDITABLE_LIST_SPECIAL
constexpr DM::EventEnum kListEventPopupOk = static_cast<DM::EventEnum>(21118);  // EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK
constexpr DM::EventEnum kListEventUpdateMru = static_cast<DM::EventEnum>(21069);  // EVENT_DRIVER_UI_UPDATE_MRU
constexpr DM::EventEnum kListEventValidate = static_cast<DM::EventEnum>(21024);
constexpr int kListMoleculeType = 13;
constexpr int32_t kListSaveNamePath[] = {202, 203, 65};  // job-save-disposition / save-info / save-name
// The count has to match the length of the path array above, here 3.
constexpr UIFeaturePathRecord kListSaveNamePathRecord = {kListSaveNamePath, 3};
// The escapes at the end stand for one backslash and one double quote, so ten characters are
// refused. They apply when resolveCharacters finds no allowed characters for a name.
constexpr WCHAR kszListExcluded[] = u"/?|<>;:*\\\"";

}  // namespace

// Both ids start as FEAT_ANY, which later methods read as having no feature, so a molecule without
// data stays inert.
UIEditableListMolecule::UIEditableListMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit), m_featureId(DM::FEAT_ANY), m_selectorFeatureId(DM::FEAT_ANY) {
  // The call names the class because a virtual call from a constructor would not reach a derived
  // override anyway.
  UIEditableListMolecule::doConstruction();
}

// m_pButton is a second, non-owning pointer to the object in m_apoButtonControl, so it is cleared
// before the owner lets the button go.
UIEditableListMolecule::~UIEditableListMolecule() {
  deleteInfoButton();
  m_pButton = nullptr;
  m_apoButtonControl.reset();
  m_pImageControl.reset();
}

CXString UIEditableListMolecule::getExcludedCharacters() { return CXString(kszListExcluded); }

// Only reads definitions and registers for events; no window is made here. initialize depends on
// the flags, the button width and the button definition found in this pass, because a control's
// place can depend on another one listed after it.
void UIEditableListMolecule::doConstruction() {
  if (m_pMoleculeData == nullptr) return;
  int iWidth = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const UIControlData* p = krap.get();
    if (dynamic_cast<const UITextControlData*>(p) != nullptr) {
      m_fHasLabel = true;
    } else if (p->getKind() == 18) {
      m_fHasImage = true;
      m_pImageControlData = p;
    } else if (const auto* pEdit = dynamic_cast<const UIEditControlData*>(p)) {
      iWidth = pEdit->getWidth();
      m_editHeight = pEdit->getHeight();
      m_featureId = makeSettingIdentifierFromReference(getContext(), pEdit->getFeature());
      // The facts are read for the leaf feature alone, not for its full path. A kind of 0 keeps
      // the kind the molecule already had.
      const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(
          m_pFeatureServices, SettingIdentifier(m_featureId.GetLeafFeatureEnum()));
      if (koFacts.iKind != 0) m_featureKind = koFacts.iKind;
      // initialize asserts that this cache exists for an option feature, and updateState refreshes
      // it.
      if (m_featureKind == FEATURE_REF_OPTION_FEATURE && m_pFeatureServices != nullptr)
        m_pOptionFeatureHelper = std::make_unique<UIOptionCapabilityCache>(m_featureId, *m_pFeatureServices);
    } else if (const auto* pList = dynamic_cast<const UIEditableListControlData*>(p)) {
      m_pListControlData = pList;
      // A selector number of 1 leaves the selector at FEAT_ANY, so the later steps treat the list
      // as having none.
      if (pList->kind().iSelector != 1 && m_pFeatureServices != nullptr)
        m_selectorFeatureId = makeSettingIdentifier(m_pFeatureServices->GetFeatures(), pList->kind().iSelector);
    } else if (const auto* pPush = dynamic_cast<const UIButtonControlData*>(p)) {
      m_fHasButton = true;
      // There is room for one button. If the data lists several, the last one wins, and initialize
      // creates only the definition this pointer names.
      m_pButtonControlData = pPush;
      m_buttonAction = pPush->kind().iAction;
    } else if (const auto* pBitmap = dynamic_cast<const UIBitmapButtonControlData*>(p)) {
      m_fHasButton = true;
      m_pButtonControlData = pBitmap;
      m_buttonAction = pBitmap->kind().iAction;
      // The width of the first bitmap, when it loads.
      HMODULE hModule = plat::GetModuleOfAddress(reinterpret_cast<const void*>(&kListEventPriority));
      // The bitmap is loaded only to be measured. The module comes from the address of a constant
      // in this code, so the resource is looked up in the binary that holds this molecule and not
      // in the host program. If loading fails, the earlier button width stays.
      if (HBITMAP h = LoadBitmapW(reinterpret_cast<HINSTANCE>(hModule),
                                  MAKEINTRESOURCEW(static_cast<UINT>(pBitmap->kind().enabledBitmap)))) {
        BITMAP o{};
        if (GetObjectW(h, static_cast<int>(sizeof o), &o) != 0) m_buttonWidth = o.bmWidth;
        // A bitmap from LoadBitmapW belongs to the caller, so it has to be deleted once its width
        // is known.
        DeleteObject(h);
      }
    }
  }
  if (m_pButtonControlData != nullptr) {
    // The kind decides which class the stored base pointer is cast to: 14 is the push button, and
    // what remains is the bitmap button. A new kind of button needs its own case here, since the
    // cast is not checked.
    const uint64_t kuTarget = m_pButtonControlData->getKind() == 14
                                  ? static_cast<const UIButtonControlData*>(m_pButtonControlData)->kind().parameter
                                  : static_cast<const UIBitmapButtonControlData*>(m_pButtonControlData)->kind().parameter;
    // The list definition decides whether the button's feature is looked up from the root of the
    // feature tree or from this molecule's context. A target of 0 leaves the button's feature id
    // untouched.
    const bool kfRoot = m_pListControlData != nullptr && m_pListControlData->kind().bRootButtonFeature != 0;
    if (kuTarget != 0 && m_pFeatureServices != nullptr)
      m_buttonFeatureId = makeSettingIdentifierFromReference(kfRoot ? m_pFeatureServices->GetFeatures() : getContext(),
                                                             static_cast<UIFeatureReference>(kuTarget));
  }
  // A label takes 9 units above the edit: an edit 12 high gives a molecule 21 high with a label
  // and 12 without.
  m_size = SIZE{iWidth, m_editHeight + (m_fHasLabel ? 9 : 0)};
  // These events are registered for here and not in activate, and deactivate leaves them in place,
  // so OK and Apply reach the molecule even while its page is not the active one.
  if (m_pFeatureServices != nullptr)
    for (DM::EventEnum e : {DM::EVENT_DRIVER_UI_MAIN_OK, DM::EVENT_DRIVER_UI_MAIN_APPLY, kListEventPopupOk})
      m_pFeatureServices->RegisterObserver(*this, EventId(e), kListEventPriority);
}

void UIEditableListMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIEditableListMolecule dump");
  const CXString csName = m_pLabel ? UIEntryMoleculeSupport::windowText(m_pLabel->getHwnd()) : CXString();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Name =       %s", csName.GetLpcwstr());
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Feature ID = %ld", static_cast<int>(m_featureId.GetLeafFeatureEnum()));
  // A bytes feature or a password edit is dumped as a mask, so the entry itself is not read for
  // this output.
  const bool kfSecret = m_featureKind == FEATURE_REF_BYTES_FEATURE || (m_pEditControl && m_pEditControl->isPassword());
  const CXString csText = kfSecret ? CXString(UIEditControl::kszMaskedText) : (m_pEditControl ? m_pEditControl->getText() : CXString());
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit String =       %s", csText.GetLpcwstr());
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pLabel) m_pLabel->dump();
  if (m_pImageControl) m_pImageControl->dump();
  if (m_pEditControl) m_pEditControl->dump();
}

// The controls are moved by an offset, not to a position, so the old location has to be read
// before it is replaced. Going from (10, 20) to (15, 50) moves each existing control by (5, 30),
// which keeps their places relative to one another.
void UIEditableListMolecule::setLocation(POINT ptLocation) {
  const POINT ptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  if (m_pEditControl) m_pEditControl->move(ptOffset, false);
  if (m_pLabel) m_pLabel->move(ptOffset, false);
  if (m_pImageControl) m_pImageControl->move(ptOffset, false);
  if (m_apoButtonControl) m_apoButtonControl->move(ptOffset, false);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(ptOffset, false);
}

// The text that stands for "no value" in the edit. updateEditFromDataModel shows it, and
// validateEntry and updateDataModel compare the entry with it, so all three have to get it from
// here to agree. Without a list definition it is empty.
CXString UIEditableListMolecule::unspecifiedText() {
  if (m_pListControlData == nullptr) return CXString();
  const UIEditableListRecord& kr = m_pListControlData->kind();
  if (kr.bGenerateUnspecifiedText != 0 && m_pStringGenerator != nullptr)
    return m_pStringGenerator->generateUnspecifiedString(getContext(), false, nullptr);
  // Also reached when a generated text is asked for but there is no string generator.
  return UIDecodeTextField(kr.unspecifiedText);
}

// A limit of -2 asks for the maximum to be taken from the model; a limit such as 30 is returned as
// it stands. The source depends on the kind of feature, and for two user interface names on the
// leaf feature.
int UIEditableListMolecule::resolveTextLimit(int iLimit) {
  if (iLimit != -2 || m_pFeatureServices == nullptr) return iLimit;
  const int32_t kiLeaf = m_featureId.GetLeafFeatureEnum();
  // Gives the maximum length of a string feature, or the default when the feature is not supported
  // or has no string capabilities.
  const auto kMaxOf = [this](const SettingIdentifier& kro, int iDefault) {
    if (!m_pFeatureServices->IsFeatureSupported(kro, true)) return iDefault;
    OdqUniquePtr<StringCapability> apo = m_pFeatureServices->GetStringFeature(kro).GetStringCapabilities();
    return apo ? apo->GetMaxCharacters() : iDefault;
  };
  if (m_featureKind == FEATURE_REF_BYTES_FEATURE) {
    // The starting length doubles as the marker for the rule to ask for: 20 selects the saved job
    // rule and 12 the secure print rule. Changing 20 here means changing the comparison in the
    // call below as well.
    LONG l = kiLeaf == DM::FEAT_SAVE_PASSWORD || kiLeaf == DM::FEAT_PRIV_UI_SAVE_PASSCODE ? 20 : 12;
    CXString cs;
    PasscodeModelRules::GetRule(*m_pFeatureServices,
                                l == 20 ? PasscodeModelRules::KIND_SAVED_JOB : PasscodeModelRules::KIND_SECURE_PRINT,
                                PasscodeModelRules::RULE_MAXIMUM, l, cs);
    return static_cast<int>(l);
  }
  if (m_featureKind == FEATURE_REF_STRING_FEATURE) return kMaxOf(m_featureId, iLimit);
  // The name typed for saving is limited by the save name inside the job's save information,
  // reached by its path, not by a capability of the user interface feature itself.
  if (kiLeaf == DM::FEAT_UI_SAVE_NAME)
    return kMaxOf(makeSettingIdentifierFromPath(m_pFeatureServices->GetFeatures(), &kListSaveNamePathRecord), iLimit);
  if (kiLeaf == DM::FEAT_PRIV_UI_JOB_NAME)
    return kMaxOf(SettingIdentifier(DM::FEAT_JOB_NAME), iLimit);  // job-name
  return iLimit;
}

// Finds the characters given to the edit. Without the allowed bit they come straight from the
// definition; with it they come from the model. The options are passed by reference because the
// last fallback changes what the characters mean, from allowed to excluded, and the caller has to
// see that change.
CXString UIEditableListMolecule::resolveCharacters(DWORD& rdwOptions) {
  // The same bits as EDIT_OPT_ALLOWED_CHARS and EDIT_OPT_EXCLUDED_CHARS of the plain edit
  // molecule.
  constexpr DWORD kdwAllowed = 0x800, kdwExcluded = 0x400;
  if ((rdwOptions & kdwAllowed) == 0) return m_pEditControlData != nullptr ? m_pEditControlData->getCharacters() : CXString();
  if (m_pFeatureServices == nullptr) return CXString();
  const int32_t kiLeaf = m_featureId.GetLeafFeatureEnum();
  const auto kCharactersOf = [this](const SettingIdentifier& kro) {
    if (!m_pFeatureServices->IsFeatureSupported(kro, true)) return CXString();
    OdqUniquePtr<StringCapability> apo = m_pFeatureServices->GetStringFeature(kro).GetStringCapabilities();
    return apo ? apo->GetSupportedCharacters() : CXString();
  };
  if (m_featureKind == FEATURE_REF_BYTES_FEATURE) {
    LONG l = 0;
    // The digits are the starting value handed to the rule lookup, which receives the string by
    // reference.
    CXString cs(u"0123456789");
    PasscodeModelRules::GetRule(
        *m_pFeatureServices,
        kiLeaf == DM::FEAT_SAVE_PASSWORD || kiLeaf == DM::FEAT_PRIV_UI_SAVE_PASSCODE
            ? PasscodeModelRules::KIND_SAVED_JOB
            : PasscodeModelRules::KIND_SECURE_PRINT,
        PasscodeModelRules::RULE_CHARACTERS, l, cs);
    return cs;
  }
  if (m_featureKind == FEATURE_REF_STRING_FEATURE) return kCharactersOf(m_featureId);
  // Both names take their characters from the save name, unlike in resolveTextLimit, where the job
  // name has its own source for the length.
  if (kiLeaf == DM::FEAT_UI_SAVE_NAME || kiLeaf == DM::FEAT_PRIV_UI_JOB_NAME) {
    const CXString kcs =
        kCharactersOf(makeSettingIdentifierFromPath(m_pFeatureServices->GetFeatures(), &kListSaveNamePathRecord));
    if (!UIEntryMoleculeSupport::isBlank(kcs)) return kcs;
    // No characters named: the default ones are refused instead of all.
    rdwOptions = (rdwOptions & ~kdwAllowed) | kdwExcluded;
    // The caller's options have changed by now: 0x900 has become 0x500, with the allowed bit
    // cleared, the excluded bit set and the required bit 0x100 kept. Returning this list with the
    // allowed bit still set would permit only the characters meant to be refused.
    return getExcludedCharacters();
  }
  // Reached when the allowed bit is set for a feature that is neither bytes nor string nor one of
  // the two names, for which there is no source of characters.
  X_UNREACHABLE();
  return CXString();
}

// Creates the windows in the order of the definitions, at places worked out from m_location,
// m_width and what doConstruction found. It needs both the molecule data and the services, and
// does nothing without either. activate fills in the values again later.
void UIEditableListMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  if (m_pMoleculeData == nullptr || m_pServices == nullptr) return;
  if (pToolTips != nullptr) m_pToolTips = pToolTips;
  // The edit takes the base id, the label base + 1, the picture base + 2, a push button base + 3
  // and a bitmap button base + 4. With the fallback of 1000 a bitmap button is 1004. handleMessage
  // recognises the edit and the button by these ids.
  const int kiBase = m_pControlIdGenerator != nullptr
                         ? m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), kListMoleculeType,
                                                                   -1, -1)
                         : 1000;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    const UIControlData* p = krap.get();
    if (p->getKind() == 18) {
      m_pImageControlData = p;
      m_pImageControl.reset(UIMoleculePicture::create(p, kiBase + 2, hwndParent, *m_pServices, hFont, m_location, true,
                                                      false, pToolTips));
    } else if (const auto* pLabel = dynamic_cast<const UITextControlData*>(p)) {
      m_pLabelControlData = pLabel;
      m_pLabel = std::make_unique<UITextControl>(hwndParent, kiBase + 1, *m_pServices, hFont, hBoldFont, m_location,
                                                 SIZE{m_width, 8}, true, 0);
      m_pLabel->boldText(pLabel->kind().bBold != 0);
      UIEntryMoleculeSupport::setWindowText(
          m_pLabel->getHwnd(),
          UIEntryMoleculeSupport::definitionText(m_pStringGenerator, getContext(), pLabel->kind().text,
                                                 pLabel->kind().iStringRequest, m_featureId.GetLeafFeatureEnum()));
    } else if (p == m_pButtonControlData && p->getKind() == 15) {
      const UIBitmapButtonRecord& kr = static_cast<const UIBitmapButtonControlData*>(p)->kind();
      // The edit's definition is stored when the loop meets it, so the order of the definitions
      // matters here. An edit width of 80 puts the button at x + 80. With -1 it is aligned to the
      // right: for a molecule 100 wide and a bitmap 10 wide it starts at x + 86, since the button
      // is 4 wider than its bitmap.
      const int kiEditWidth = m_pEditControlData != nullptr ? m_pEditControlData->getWidth() : -1;
      const POINT kpt{m_location.x + (kiEditWidth == -1 ? m_width - (kr.iBitmapWidth + 4) : kiEditWidth),
                      m_location.y + (m_fHasLabel ? 9 : 0)};
      auto apo = std::make_unique<UIBitmapButtonControl>(hwndParent, kiBase + 4, *m_pServices, hFont, kr.enabledBitmap,
                                                         kr.disabledBitmap, kpt,
                                                         SIZE{kr.iBitmapWidth + 4, kr.iBitmapHeight + 4}, true);
      if (p->getToolTipId() != 0) {
        const CXString kcsTip = TextResourceLoader::LoadStringW(static_cast<UINT>(p->getToolTipId()));
        if (!kcsTip.IsEmpty()) SetWindowTextW(apo->getHwnd(), kcsTip);
      }
      // The plain pointer is taken before the move, because the local owner is empty afterwards.
      m_pButton = apo.get();
      m_apoButtonControl = std::move(apo);
    } else if (p == m_pButtonControlData) {
      const UIButtonRecord& kr = static_cast<const UIButtonControlData*>(p)->kind();
      // A push button is aligned to the right edge of the molecule and is as high as the edit, so
      // it lines up with the edit when that one fills the remaining width.
      auto apo = std::make_unique<UIButtonControl>(
          hwndParent, kiBase + 3, *m_pServices, hFont,
          POINT{m_location.x + m_width - m_buttonWidth, m_location.y + (m_fHasLabel ? 9 : 0)},
          SIZE{m_buttonWidth, m_editHeight}, false, false);
      apo->setButtonDisplayName(UIDecodeTextField(kr.name));
      m_pButton = apo.get();
      m_apoButtonControl = std::move(apo);
    } else if (const auto* pEdit = dynamic_cast<const UIEditControlData*>(p)) {
      m_pEditControlData = pEdit;
      POINT pt = m_location;
      if (m_fHasLabel) pt.y += 9;
      int iWidth = pEdit->getWidth();
      // A width of -1 fills the molecule up to the button: 120 wide with a button of 20 leaves 100
      // for the edit.
      if (iWidth == -1) iWidth = m_width - (m_fHasButton ? m_buttonWidth : 0);
      m_dwOptions = pEdit->getOptions();
      m_iTextLimit = resolveTextLimit(pEdit->getTextLimit());
      // Has to run before the edit is made, since it may switch bits in m_dwOptions, and the edit
      // needs options that fit the characters it gets.
      m_csCharacters = resolveCharacters(m_dwOptions);
      // ES_AUTOHSCROLL is added to the defined style so that text longer than the visible box can
      // still be typed, up to the text limit.
      m_pEditControl = std::make_unique<UIEditControl>(hwndParent, kiBase, *m_pServices, hFont, pt,
                                                       SIZE{iWidth, pEdit->getHeight()}, pEdit->getStyle() | ES_AUTOHSCROLL,
                                                       m_dwOptions, static_cast<UINT>(m_iTextLimit), m_csCharacters, true);
      UIEntryMoleculeSupport::addToolTip(pToolTips, m_pEditControl->getHwnd(), pEdit->getToolTipId());
      // The bit EDIT_OPT_COMMIT_ON_CHANGE of the plain edit molecule; handleMessage then writes
      // the value on each EN_UPDATE and not just when the focus leaves.
      m_fCommitOnEveryChange = (m_dwOptions & 0x100000) != 0;
      updateEditFromDataModel();
      const int32_t kiLeaf = m_featureId.GetLeafFeatureEnum();
      if (kiLeaf == DM::FEAT_MEDIA_COLOR || kiLeaf == DM::FEAT_MEDIA_TYPE) {  // media-color, media-type
        setFocus();
        // setFocus has already selected the text at once. The posted message selects it again when
        // the queue is next served, after the current call has finished.
        PostMessageW(m_pEditControl->getHwnd(), EM_SETSEL, 0, -1);
      }
    }
    // Pictures and the menu button come with their controls' work; the list
    // definition (kind 22) was read at construction.
  }
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  if (m_featureKind == FEATURE_REF_OPTION_FEATURE) {
    X_ASSERT((m_pOptionFeatureHelper != 0));
    if (!m_pOptionFeatureHelper) return;
  }
  // The read-only fact is taken once, here, and kept. updateState combines it with the disabled
  // fact, which it reads anew each time, so initialize has to come before activate.
  if (m_featureKind == FEATURE_REF_INTEGER_FEATURE || m_featureKind == FEATURE_REF_STRING_FEATURE ||
      m_featureKind == FEATURE_REF_OPTION_FEATURE)
    m_bReadOnly = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fReadOnly;
}

// Shows the model's value in the edit. It does nothing before the edit exists, so notifications
// that arrive early do no harm.
void UIEditableListMolecule::updateEditFromDataModel() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY || !m_pEditControl || m_pFeatureServices == nullptr) return;
  const HWND kh = m_pEditControl->getHwnd();
  const CXString kcsShown = m_pEditControl->getText();
  // Text that is already shown is not set again. Setting it would move the caret to the start and
  // raise another EN_UPDATE, which matters when the change came from the user's own typing.
  const auto kShow = [&](const CXString& krcs) {
    if (krcs.Compare(kcsShown.GetLpcwstr()) != 0) UIEntryMoleculeSupport::setWindowText(kh, krcs);
  };
  if (m_featureKind == FEATURE_REF_INTEGER_FEATURE) {
    // The 0 is what the edit shows if the model supplies no integer.
    int i = 0;
    m_pFeatureServices->GetIntegerFeature(m_featureId).GetValue(i, DM::E_UNSUPPORTED_OK);
    m_pEditControl->setEditInt(i, true);
  } else if (m_featureKind == FEATURE_REF_STRING_FEATURE) {
    CXString cs;
    // A string feature without a value empties the edit, while an option feature below shows the
    // unspecified text instead.
    if (m_pFeatureServices->GetStringFeature(m_featureId).GetValue(cs, DM::E_UNSUPPORTED_OK))
      kShow(cs);
    else if (!kcsShown.IsEmpty())
      kShow(CXString());
  } else if (m_featureKind == FEATURE_REF_OPTION_FEATURE) {
    ValueId oValue;
    if (m_pFeatureServices->GetOptionFeature(m_featureId).GetValue(oValue, DM::E_UNSUPPORTED_OK) &&
        oValue.GetValueEnum() != DM::VAL_UNSPECIFIED)
      kShow(oValue.GetDisplayString());
    else
      kShow(unspecifiedText());
  }
  updateImage();
}

// Asks for the picture that fits the present settings. A result of 0 keeps the picture already
// shown, and a definition that does not ask for an image request is left alone.
void UIEditableListMolecule::updateImage() {
  const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_pImageControlData);
  if (!m_pImageControl || kpImage == nullptr || kpImage->kind().bImageRequest == 0) return;
  const LONGLONG kll = UIImageRequester().getImage(kpImage, m_pFeatureServices, getContext(), m_pProductData);
  if (kll != 0) UIMoleculePicture::show(*m_pImageControl, kpImage->kind(), kll);
}

// Tells whether the entry counts as a value. It fails for a blank entry with the required bit
// 0x100 set, or for one equal to the unspecified text unless the list definition skips that check.
// If the unspecified text is "None", then "None" fails and "None 2" passes. For a form name a
// failure also looks at the stored value and may show a message, so a call can have a visible
// effect.
bool UIEditableListMolecule::validateEntry() {
  if (!m_pEditControl) return true;
  const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId);
  // A disabled feature passes whatever its text, since the user could not correct it.
  if (koFacts.fDisabled) return true;
  const CXString kcsText = m_pEditControl->getText();
  const bool kfRequired = (m_dwOptions & 0x100) != 0;
  const bool kfBlank = UIEntryMoleculeSupport::isBlank(kcsText);
  bool fEmpty = kfRequired && kfBlank;
  const bool kfSkip = m_pListControlData != nullptr && m_pListControlData->kind().bSkipUnspecifiedCheck != 0;
  if (!fEmpty && !kfSkip && (!kfRequired || !kfBlank) && kcsText.Compare(unspecifiedText().GetLpcwstr()) == 0)
    fEmpty = true;
  if (!fEmpty) return true;
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_FORM_NAME && m_pFeatureServices != nullptr) {
    CXString csStored;
    m_pFeatureServices->GetStringFeature(m_featureId).GetValue(csStored, DM::E_UNSUPPORTED_OK);
    // A form name that is already stored lets the entry pass without a message, even if the edit
    // itself is blank.
    if (!UIEntryMoleculeSupport::isBlank(csStored)) return true;
    ValueId oPrinter;
    const SettingIdentifier koPrinter(static_cast<DM::tagFeatureEnum>(DM::FEAT_KVND_PRINTER_NAME));
    if (m_pFeatureServices->IsFeatureSupported(koPrinter, true))
      m_pFeatureServices->GetOptionFeature(koPrinter).GetValue(oPrinter, DM::E_UNSUPPORTED_OK);
    // The printer name serves as the title of the box; it keeps its default display text when that
    // feature is not supported.
    MessageBoxW(m_pEditControl->getHwnd(), TextResourceLoader::LoadStringW(4817).GetLpcwstr(),
                oPrinter.GetDisplayString().GetLpcwstr(), MB_OK);
    return false;
  }
  return false;
}

bool UIEditableListMolecule::validateData() { return validateEntry(); }

void UIEditableListMolecule::commitData() { updateDataModel(true); }

// Writes the entry to the model in the way its kind needs. fResetSelector is true for text the
// user typed or a page being committed, and false when the selector itself supplied the text.
void UIEditableListMolecule::updateDataModel(bool fResetSelector) {
  // A write can notify this molecule, which may change the edit and raise EN_UPDATE, and with
  // commit on change that leads back here. The flag stops this second entry, so every path after
  // it is set has to reach the line that clears it.
  if (!m_pEditControl || m_pDataUpdater == nullptr || m_fWriting) return;
  m_fWriting = true;
  const CXString kcsText = m_pEditControl->getText();
  const bool kfUnspecified = kcsText.Compare(unspecifiedText().GetLpcwstr()) == 0;
  if (m_featureKind == FEATURE_REF_INTEGER_FEATURE) {
    int iError = 0;
    m_pDataUpdater->updateIntegerValue(m_featureId, m_pEditControl->getNumericValue(true, iError));
  } else if (m_featureKind == FEATURE_REF_STRING_FEATURE) {
    // The unspecified text only stands for a missing value, so it is not stored as a string, nor
    // looked up as an option below.
    if (!kfUnspecified) m_pDataUpdater->updateStringValue(m_featureId, kcsText, true);
  } else if (m_featureKind == FEATURE_REF_OPTION_FEATURE) {
    // The option whose display text the entry is.
    if (!kfUnspecified) m_pDataUpdater->updateOptionValueByKeyword(m_featureId, kcsText);
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Setting value of feature %d to %s",
              static_cast<int>(m_featureId.GetLeafFeatureEnum()), kcsText.GetLpcwstr());
  // Typed text need no longer match the entry chosen earlier, so the selector gives up its choice.
  // If this also ran when the selector had filled the edit, it would undo the choice just made.
  if (fResetSelector && m_selectorFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY && m_pFeatureServices != nullptr)
    m_pFeatureServices->GetOptionFeature(m_selectorFeatureId).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  m_fWriting = false;
}

// Takes the value out of the model after an entry was refused or an event asked for it. A required
// feature keeps its value, but the selector is reset in either case. The edit is not touched, so
// callers that need it to follow call updateEditFromDataModel afterwards.
void UIEditableListMolecule::resetToUnspecified() {
  if (m_pFeatureServices == nullptr) return;
  if (!UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fRequired) {
    // An option has a value for "unspecified" that can be set; other kinds keep no such value and
    // are marked as not specified instead.
    if (m_featureKind == FEATURE_REF_OPTION_FEATURE)
      m_pFeatureServices->GetOptionFeature(m_featureId).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
    else if (OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(m_featureId))
      apo->SetIsSpecified(false, false);
  }
  if (m_selectorFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->GetOptionFeature(m_selectorFeatureId).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
}

bool UIEditableListMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  // A click on an actionable picture is taken and does nothing here.
  if (const UIImageControlData* kpImage = UIMoleculePicture::imageData(m_pImageControlData);
      kpImage != nullptr && kpImage->kind().iAction != 0 &&
      UIMoleculePicture::isClick(krMessage.message, krMessage.wParam, m_pImageControl.get()))
    return true;
  // The edit sees the message first, and its result is not used, so the notifications below are
  // handled even if the edit has acted on them.
  if (m_pEditControl) m_pEditControl->handleMessage(krMessage);
  if (m_pEditControl && krMessage.message == WM_COMMAND && LOWORD(krMessage.wParam) == m_pEditControl->getId()) {
    switch (HIWORD(krMessage.wParam)) {
      case EN_SETFOCUS:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got a SETFOCUS message");
        return true;
      case EN_KILLFOCUS:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got a KILLFOCUS message");
        // Checking a form name can open a message box, which takes the focus itself. It is
        // therefore left to OK and Apply in ProcessNotification.
        if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_FORM_NAME) return true;
        if (validateEntry()) {
          updateDataModel(true);
        } else {
          resetToUnspecified();
          // Has to follow the reset, because it reads the model: the refused text is replaced by
          // the unspecified state, or by the kept value of a required feature.
          updateEditFromDataModel();
        }
        return true;
      case EN_UPDATE:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got an UPDATE message");
        // The value is written before the validation event goes out, so whoever handles that event
        // finds the new text in the model.
        if (m_fCommitOnEveryChange) updateDataModel(true);
        if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(kListEventValidate, nullptr);
        return true;
      case EN_ERRSPACE:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got an ERRSPACE message");
        return true;
      case EN_MAXTEXT:
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Edit control got a MAXTEXT message");
        return true;
      default:
        break;
    }
  }
  // Action 12 sends the button's feature to the model along with the window handle from the
  // message. A click with another action is still taken, so it goes no further.
  if (krMessage.message == WM_COMMAND && m_pButton != nullptr && LOWORD(krMessage.wParam) == m_pButton->getId() &&
      HIWORD(krMessage.wParam) == BN_CLICKED) {
    // The model opens the menu of stored entries.
    if (m_buttonAction == 12 && m_pEventProcessor != nullptr)
      m_pEventProcessor->notifyDataModel(static_cast<ButtonAction>(12), SettingIdentifier(m_buttonFeatureId),
                                         static_cast<void*>(krMessage.hwnd));
    return true;
  }
  if (handleControlMessage(krMessage, m_pEditControl.get())) return true;
  return m_apoButtonControl && handleControlMessage(krMessage, m_apoButtonControl.get());
}

// Subscribes first and then brings the controls up to date, so a change made in between is not
// missed. Whatever is registered here has to be removed in deactivate with the same arguments.
void UIEditableListMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, EventId(kListEventSetToUnspecified), kListEventPriority);
  m_pFeatureServices->RegisterObserver(*this, EventId(kListEventSpecial), kListEventPriority);
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId,
                                         kListFeaturePriority);
  if (m_selectorFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), m_selectorFeatureId,
                                         kListFeaturePriority);
  // Applies only to an option feature whose list definition asks for it, and leaves the media or
  // media key name as it is.
  if (m_pListControlData != nullptr && m_pListControlData->kind().bResetStaticValue != 0 &&
      m_featureKind == FEATURE_REF_OPTION_FEATURE &&
      m_featureId.GetLeafFeatureEnum() != DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME) {
    // Static values (unspecified among them) become unspecified; stored
    // entries, made at run time, stay.
    OptionFeatureRef oOption = m_pFeatureServices->GetOptionFeature(m_featureId);
    ValueId oValue;
    oOption.GetValue(oValue, DM::E_UNSUPPORTED_OK);
    if (oValue.GetValueEnum() < DM::VAL_FIRST_DYNAMIC_ENUM_VALUE)
      oOption.SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  }
  // Comes after the possible reset above, so the edit shows the value that is left.
  updateEditFromDataModel();
  updateState();
}

// The counterpart of activate, with the same instances, features and priorities. The OK, Apply and
// popup OK events registered at construction stay.
void UIEditableListMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->UnregisterObserver(*this, EventId(kListEventSetToUnspecified), kListEventPriority);
  m_pFeatureServices->UnregisterObserver(*this, EventId(kListEventSpecial), kListEventPriority);
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_featureId,
                                           kListFeaturePriority);
  if (m_selectorFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), m_selectorFeatureId,
                                           kListFeaturePriority);
}

// Takes three kinds of notification in turn: an event tied to a feature, a plain event, and a
// bundle of feature changes. The first two return when done, so an event tied to a feature cannot
// reach the plain event branch, even if it concerns another molecule.
void UIEditableListMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  if (m_pFeatureServices == nullptr) return;
  const int32_t kiLeaf = m_featureId.GetLeafFeatureEnum();
  if (const auto* pWithFeature = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    if (pWithFeature->GetFeatureEnum() != kiLeaf) return;
    const DM::EventEnum keEvent = pWithFeature->GetEventId().GetEventEnum();
    if (keEvent == kListEventSetToUnspecified) {
      resetToUnspecified();
    } else if (keEvent == kListEventSpecial && pWithFeature->GetParam() != nullptr && m_pEditControl) {
      // The parameter points to the id of a text resource, and has been checked for null above.
      // The text goes into the edit without a direct write to the model.
      const UINT kuId = *static_cast<const UINT*>(pWithFeature->GetParam());
      UIEntryMoleculeSupport::setWindowText(m_pEditControl->getHwnd(), TextResourceLoader::LoadStringW(kuId));
    }
    return;
  }
  if (const auto* pEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
    const DM::EventEnum keEvent = pEvent->GetEventId().GetEventEnum();
    if (keEvent == DM::EVENT_DRIVER_UI_MAIN_OK || keEvent == DM::EVENT_DRIVER_UI_MAIN_APPLY) {
      // The check that EN_KILLFOCUS leaves out for a form name. It applies only while a background
      // form type is supported, has a value and is not "none", because the name matters only then.
      if (m_pEditControl && kiLeaf == DM::FEAT_FORM_NAME) {
        ValueId oForm;
        const SettingIdentifier koForm(static_cast<DM::tagFeatureEnum>(DM::FEAT_PRIV_UI_BG_FORM_TYPE));
        if (m_pFeatureServices->IsFeatureSupported(koForm, true) &&
            m_pFeatureServices->GetOptionFeature(koForm).GetValue(oForm, DM::E_UNSUPPORTED_OK) &&
            oForm.GetValueEnum() != DataModelIds::VAL_PRIV_UI_BG_FORM_TYPE_NONE) {
          // A refused name returns before the update event below, so no update is announced for an
          // entry that was not accepted.
          if (!validateEntry()) {
            resetToUnspecified();
            updateEditFromDataModel();
            return;
          }
          updateDataModel(true);
        }
      }
    }
    if (keEvent == DM::EVENT_DRIVER_UI_MAIN_OK || keEvent == DM::EVENT_DRIVER_UI_MAIN_APPLY ||
        keEvent == kListEventPopupOk) {
      DataModelFeatureServices* pServices = m_pFeatureServices;
      // Sent after the entry has been written, so a receiver that reads the feature gets the new
      // value.
      pServices->ProcessEvent(EventWithFeatureNotification(EventId(kListEventUpdateMru), m_featureId, nullptr));
    }
    return;
  }
  const auto* pBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (pBundle == nullptr) return;
  for (NotificationBundleIterator it = pBundle->GetIterator(); it.MoreNotifications();) {
    const auto* pChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    // A bundle can hold other notifications, which are passed over without ending the loop.
    if (pChange == nullptr) continue;
    const DM::SettingsEnum keInstance = pChange->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance == DM::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
      const int32_t kiChanged = pChange->GetSettingIdWithContext().GetLeafFeatureEnum();
          if (kiChanged == kiLeaf) {
        updateEditFromDataModel();
      } else if (m_selectorFeatureId.GetLeafFeatureEnum() != DM::FEAT_ANY &&
                 kiChanged == m_selectorFeatureId.GetLeafFeatureEnum()) {
        ValueId oChosen;
        // updateDataModel sets the selector to unspecified after typing, and that change arrives
        // here too. Without the test for unspecified, the typed text would be replaced.
        if (m_pFeatureServices->GetOptionFeature(m_selectorFeatureId).GetValue(oChosen, DM::E_UNSUPPORTED_OK) &&
            oChosen.GetValueEnum() != DM::VAL_UNSPECIFIED && m_pEditControl) {
          // A chosen entry fills the edit and is written; the selector stays.
          UIEntryMoleculeSupport::setWindowText(m_pEditControl->getHwnd(), oChosen.GetDisplayString());
          updateDataModel(false);
        }
        // The picture can depend on the selector, so it is asked for again even when the selector
        // has become unspecified.
        updateImage();
      }
    } else if (keInstance == DM::SETTINGS_CAPABILITIES &&
               pChange->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) {
      // A change of capabilities can alter whether the feature is disabled, cleared or hidden, but
      // not its value, so the text is not read again.
      updateState();
    }
  }
}

// Applies the model's facts to all controls at once. A control is enabled if the feature is
// neither read-only nor disabled, and shown if it is not hidden and the page has not hidden the
// molecule.
void UIEditableListMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  if (m_pOptionFeatureHelper) m_pOptionFeatureHelper->refresh();
  const UIFeatureFacts koFacts = UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId);
  const bool kfEnabled = !m_bReadOnly && !koFacts.fDisabled;
  if (m_pLabel) m_pLabel->setEnable(kfEnabled);
  if (m_pEditControl) {
    // Clearing applies only to a control that is not enabled. An enabled one gets false here,
    // which ends an earlier clearing.
    m_pEditControl->setCleared(!kfEnabled && koFacts.fCleared);
    m_pEditControl->setEnable(kfEnabled);
  }
  UIMoleculePicture::enable(m_pImageControl.get(), kfEnabled);
  // Placed before the visibility steps, so the info button, if there is one afterwards, is shown
  // or hidden with the rest.
  if (m_pLabel) updateInfoButtonFromModel(m_featureId, m_pLabel.get());
  const bool kfShow = !koFacts.fHidden && m_fVisible;
  if (m_pImageControl) m_pImageControl->setShow(kfShow);
  if (m_pLabel) m_pLabel->setShow(kfShow);
  if (m_pEditControl) m_pEditControl->setShow(kfShow);
  if (m_apoButtonControl) {
    m_apoButtonControl->setEnable(kfEnabled);
    m_apoButtonControl->setShow(kfShow);
  }
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(kfShow);
  // validateEntry lets a disabled feature pass, so a change of state alone can change the outcome
  // and the page has to check again.
  if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(kListEventValidate, nullptr);
}

// Without a feature the molecule stays, since nothing in the model can rule it out. Otherwise it
// returns 1 only for a feature that is supported and not hidden, and 0 when there are no services
// to ask.
int UIEditableListMolecule::needsToExist() {
  if (m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return 1;
  if (m_pFeatureServices == nullptr) return 0;
  if (UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_featureId).fHidden) return 0;
  return m_pFeatureServices->IsFeatureSupported(m_featureId, true) ? 1 : 0;
}

void UIEditableListMolecule::setShow(bool fShow) {
  // Remembered so that a later updateState does not bring the controls of a hidden molecule back.
  m_fVisible = fShow;
  m_bShown = fShow;
  if (m_pLabel) m_pLabel->setShow(fShow);
  if (m_pImageControl) m_pImageControl->setShow(fShow);
  if (m_pEditControl) m_pEditControl->setShow(fShow);
  if (m_apoButtonControl) m_apoButtonControl->setShow(fShow);
  if (m_pInfoButton != nullptr) m_pInfoButton->setShow(fShow);
}

void UIEditableListMolecule::setFocus() {
  if (!m_pEditControl) return;
  SetFocus(m_pEditControl->getHwnd());
  // The range 0 to -1 selects the whole text, so the next key typed replaces it.
  SendMessageW(m_pEditControl->getHwnd(), EM_SETSEL, 0, -1);
}

void UIEditableListMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  // Only the edited feature is reported; the selector and the button's feature are not.
  if (m_featureId.GetLeafFeatureEnum() != DM::FEAT_ANY) roFeatures.InsertSetting(m_featureId);
}

// The parameters of pictures are collected as dialog ids, and the set of sheets is left as it was.
void UIEditableListMolecule::collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>&) {
  UIMoleculePicture::collectParametersAsDialogs(getMoleculeData(), rsiDialogs);
}
