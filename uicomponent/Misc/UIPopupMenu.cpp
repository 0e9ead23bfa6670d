/*
 * Turns menu sections into a Win32 popup menu with a parallel list of item objects, and maps a
 * chosen command id back to its entry's data. initialize drops the previous build, then
 * addMenuSections hands the sections one by one to addMenuSection. There actions, toggles and
 * submenus are appended as they are met, while option values are first collected, run through the
 * option's capability and appended at the section's end. appendItem writes a waiting header or
 * separator before the item and records positions. What the model says about a feature is cached
 * in m_dFacts until the next initialize. displayMenu therefore needs initialize first, and
 * pointers to items end with the next rebuild.
 */
#include "UIPopupMenu.h"

#include <algorithm>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DialogConversion.h"
#include "FeatureRef.h"
#include "InterpretedState.h"
#include "ListOfValuesRef.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SetOfSettingIds.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIImageRequester.h"
#include "UIMenuItemData.h"
#include "UINeedsToExistOrObserveRequestProcessor.h"
#include "UIOptionFeatureInitializer.h"
#include "UIPopupMenuItem.h"
#include "UIServices.h"
#include "UiPopupMenus.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace popupmenu {

namespace DM = DataModelIds;

// An option value equal to this is held back in addMenuSection and appended after the section's
// other values.
constexpr int kUserDefined = 1;

// Pushes the features in order onto an empty identifier, so the path starts at the root and not at
// m_oPath. PmTop({FEAT_FINISHINGS_COL, FEAT_TRIMMING_COL, X}) names X inside the trimming
// collection of the finishings collection.
SettingIdentifier PmTop(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// A wildcard leaf names no real feature, so callers skip the model for it and treat it as
// supported and enabled.
bool IsWildcard(const SettingIdentifier& kro) { return kro.GetLeafFeatureEnum() == DM::FEAT_ANY; }

// An unsupported feature gives VAL_UNSPECIFIED. The result of GetValue is not looked at: the value
// starts as unspecified and stays so unless the call fills it in.
int PmOptionValue(DataModelFeatureServices& ro, const SettingIdentifier& kroFeature) {
  if (!ro.IsFeatureSupported(kroFeature, true)) return DM::VAL_UNSPECIFIED;
  ValueId oValue(DM::VAL_UNSPECIFIED);
  ro.GetOptionFeature(kroFeature).GetValue(oValue, DM::E_UNSUPPORTED_OK);
  return oValue.GetValueEnum();
}

// The default stands in both when the feature is unsupported and when reading it fails, so the
// caller decides what "unknown" means.
bool PmBooleanValue(DataModelFeatureServices& ro, const SettingIdentifier& kroFeature, bool fDefault) {
  bool f = fDefault;
  if (!ro.IsFeatureSupported(kroFeature, true)) return fDefault;
  if (!ro.GetBooleanFeature(kroFeature).GetValue(f, DM::E_UNSUPPORTED_OK)) return fDefault;
  return f;
}

bool PmIsSpecified(DataModelFeatureServices& ro, const SettingIdentifier& kroFeature) {
  if (!ro.IsFeatureSupported(kroFeature, true)) return false;
  OdqUniquePtr<FeatureRef> apo = ro.GetFeature(kroFeature);
  return apo && apo->IsSpecified();
}

// A title of 0 means the section has none and gives an empty string without decoding.
CXString SectionTitle(UITextField title) {
  if (title == 0) return CXString();
  return UIDecodeTextField(title);
}

}  // namespace popupmenu

// Only stores its arguments; no menu handle exists until initialize runs. The window, fonts, id
// generator, services and string generator are borrowed and must outlive the menu, and so must the
// sections, whose pointers alone are copied.
UIPopupMenu::UIPopupMenu(HWND hwndOwner, std::vector<const UIMenuSectionData*> vpSections, HFONT hItemFont,
                         HFONT hHeaderFont, POINT ptAnchor, UIControlIdGenerator* pIdGenerator,
                         DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                         ListOfFeaturesRef oPath, int iMenuNumber)
    : m_hwndOwner(hwndOwner),
      m_vpSections(std::move(vpSections)),
      m_hItemFont(hItemFont),
      m_hHeaderFont(hHeaderFont),
      m_ptAnchor(ptAnchor),
      m_pIdGenerator(pIdGenerator),
      m_pFeatureServices(pFeatureServices),
      m_pStringGenerator(pStringGenerator),
      m_oPath(std::move(oPath)),
      m_iMenuNumber(iMenuNumber),
      m_apoRequestProcessor(std::make_unique<UINeedsToExistOrObserveRequestProcessor>(pFeatureServices)) {}

// Does not go through destroyItems, so the id generator's counter is left alone here.
UIPopupMenu::~UIPopupMenu() {
  // A popup that is attached to a parent menu went with the parent's handle.
  if (m_hMenu != nullptr && IsMenu(m_hMenu)) DestroyMenu(m_hMenu);
  m_hMenu = nullptr;
  m_vapoItems.clear();
}

void UIPopupMenu::destroyItems() {
  if (m_hMenu != nullptr && IsMenu(m_hMenu)) DestroyMenu(m_hMenu);
  m_hMenu = nullptr;
  // m_vpSubMenuItems and m_vPositions hold plain pointers to these items, so they have to be
  // emptied together with them.
  m_vapoItems.clear();
  m_viMenuIds.clear();
  m_vpSubMenuItems.clear();
  m_vPositions.clear();
  m_vEntryCounts.clear();
  m_iSubMenuCount = 0;
  // Starting the counter again gives a rebuild of the same entries the same command ids.
  if (m_pIdGenerator != nullptr) m_pIdGenerator->resetMenuItemCounter();
}

// Looks at the last answer, then at the answers of this build, and asks the model only when both
// miss. Unsupported features are stored too, with the other flags false and no options. Calls made
// after a build still get that build's answers, since only initialize empties the cache.
const UIPopupMenu::FeatureFacts& UIPopupMenu::factsOf(const SettingIdentifier& kroFeature) {
  if (m_pLastFacts != nullptr && m_pLastFacts->oFeature == kroFeature) return *m_pLastFacts;
  for (const FeatureFacts& kr : m_dFacts)
    if (kr.oFeature == kroFeature) return *(m_pLastFacts = &kr);
  FeatureFacts o;
  o.oFeature = kroFeature;
  o.fSupported = m_pFeatureServices->IsFeatureSupported(kroFeature, true);
  if (o.fSupported) {
    if (OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(kroFeature)) {
      // The type check is what permits the cast to OptionFeatureRef below. Other feature kinds
      // take their hidden and disabled flags from the general capabilities and leave spOptions
      // empty.
      if (apo->GetFeatureRefType() == FEATURE_REF_OPTION_FEATURE) {
        OdqUniquePtr<const OptionCapability> apoOptions = static_cast<const OptionFeatureRef&>(*apo).GetOptionCapabilities();
        if (apoOptions) {
          o.fHidden = apoOptions->GetInterpretedState().IsHidden();
          o.fDisabled = apoOptions->GetInterpretedState().IsDisabled();
          // Ownership moves to the shared pointer here, so the two flags must be read from
          // apoOptions before this line.
          o.spOptions.reset(apoOptions.release());
        }
      } else if (OdqUniquePtr<CapabilitiesNode> apoCaps = apo->GetCapabilities()) {
        o.fHidden = apoCaps->GetInterpretedState().IsHidden();
        o.fDisabled = apoCaps->GetInterpretedState().IsDisabled();
      }
    }
  }
  m_dFacts.push_back(std::move(o));
  // Growing the deque at its end leaves existing elements in place, so this pointer and the
  // references given out earlier remain good until initialize clears it.
  m_pLastFacts = &m_dFacts.back();
  return m_dFacts.back();
}

// Items are destroyed before the new handle is made, and the cached facts go as well, so the build
// sees the model as it is now. If no handle can be created the menu stays empty and no section is
// added.
void UIPopupMenu::initialize() {
  if (m_hMenu != nullptr) destroyItems();
  m_dFacts.clear();
  m_pLastFacts = nullptr;
  // Back to unknown, so the first appendItem of this build asks for the automation mode again.
  m_iAutomationMode = -1;
  m_hMenu = CreatePopupMenu();
  if (m_hMenu == nullptr) {
    X_ASSERT((m_hMenu));
    return;
  }
  addMenuSections();
}

void UIPopupMenu::addMenuSections() {
  bool fFirst = true;
  // Counts entries since the last separator or header across sections. addMenuSection reads it to
  // decide whether a separator is due, and resolvePending sets it back to 0.
  int iCount = 0;
  for (const UIMenuSectionData* kp : m_vpSections) {
    // A null section is passed over without using up the first-section mark.
    if (kp == nullptr) continue;
    addMenuSection(kp, fFirst, iCount);
    fFirst = false;
  }
}

// Hands out zero-based positions per menu handle. The first call for a handle stores a count of 1
// and returns 0, the second returns 1 and leaves 2.
int UIPopupMenu::nextPosition(HMENU hMenu) {
  for (auto& r : m_vEntryCounts)
    if (r.first == hMenu) return r.second++;
  m_vEntryCounts.emplace_back(hMenu, 1);
  return 0;
}

int UIPopupMenu::getItemPosition(const UIPopupMenuItem* kpItem) const {
  for (const auto& kr : m_vPositions)
    if (kr.first == kpItem) return kr.second.second;
  return -1;
}

// Writes the header or separator that a section asked for, once an item is really about to follow
// it. A section whose entries are all filtered out thus leaves neither behind.
void UIPopupMenu::resolvePending(HMENU hMenu) {
  if (m_pPendingHeader != nullptr) {
    UIPopupMenuItem* p = m_pPendingHeader;
    // Cleared before appending, so the mark is used once however many items follow.
    m_pPendingHeader = nullptr;
    m_fPendingSeparator = false;
    const int kiPos = nextPosition(hMenu);
    if (p->appendToMenu()) {
      m_vPositions.push_back({p, {hMenu, kiPos}});
      addMenuId(p->getId(), true);
    }
    if (m_piCount != nullptr) *m_piCount = 0;
  } else if (m_fPendingSeparator) {
    m_fPendingSeparator = false;
    // A separator takes up a position in the menu although it has no item object, so it has to be
    // counted for later positions to be right.
    if (AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr)) nextPosition(hMenu);
    if (m_piCount != nullptr) *m_piCount = 0;
  }
}

bool UIPopupMenu::appendItem(UIPopupMenuItem* pItem, HMENU hMenu) {
  // The pending mark belongs to the top menu, so it is resolved there even when the item itself
  // goes into the More submenu.
  resolvePending(m_hMenu);
  // Asked once per build and then applied to each item appended this way.
  if (m_iAutomationMode == -1)
    m_iAutomationMode = factsOf(SettingIdentifier(DM::FEAT_PRIV_UI_AUTOMATION_MODE)).fSupported ? 1 : 0;
  pItem->setAutomationMode(m_iAutomationMode == 1);
  const int kiPos = nextPosition(hMenu);
  if (!pItem->appendToMenu()) {
    // The position was taken before the append. Giving it back on failure lets the next item have
    // it: if position 4 is refused, the next entry becomes 4.
    for (auto& r : m_vEntryCounts)
      if (r.first == hMenu) --r.second;
    return false;
  }
  m_vPositions.push_back({pItem, {hMenu, kiPos}});
  return true;
}

// Takes ownership of the item but adds no entry to the Win32 menu and records no id or position.
void UIPopupMenu::appendMenuItem(UIPopupMenuItem* pItem) { m_vapoItems.emplace_back(pItem); }

// Without fForce an id already listed is not added again; with it, duplicates are kept.
void UIPopupMenu::addMenuId(int iId, bool fForce) {
  if (!fForce && std::find(m_viMenuIds.begin(), m_viMenuIds.end(), iId) != m_viMenuIds.end()) return;
  m_viMenuIds.push_back(iId);
}

// Works in two passes. The loop over the section's data appends actions, toggles, submenus and
// trays directly but only gathers values (kinds 0 and 9) in lEntries. The block after it
// initialises those values from the option's capability and makes their items. In a mixed section
// the values therefore come after the other entries, whatever their order in the data.
void UIPopupMenu::addMenuSection(const UIMenuSectionData* kpSection, bool& rfFirstSection,
                                 int& riItemsSinceSeparator) {
  using namespace popupmenu;
  DataModelFeatureServices& roServices = *m_pFeatureServices;
  m_pPendingHeader = nullptr;
  m_fPendingSeparator = false;
  m_piCount = &riItemsSinceSeparator;
  if (kpSection->getKind() == 1) {
    // The item is created and owned now but appended only by resolvePending. If the section yields
    // nothing, it stays in m_vapoItems without a menu entry.
    auto apoHeader = std::make_unique<UIPopupMenuHeaderItem>(
        m_hMenu, std::make_unique<UIMenuItemHeaderData>(SectionTitle(kpSection->getTitle())), m_hHeaderFont,
        m_pIdGenerator, m_iMenuNumber, m_pFeatureServices, m_pStringGenerator, m_oPath);
    m_pPendingHeader = apoHeader.get();
    // Moving the owner leaves the object where it is, so m_pPendingHeader stays valid.
    m_vapoItems.push_back(std::move(apoHeader));
  } else if (kpSection->getKind() == 0 && !rfFirstSection && riItemsSinceSeparator != 0) {
    // Example: section one adds three items, so the count is 3 and section two asks for a
    // separator. Its first item writes it, the count drops to 0 and then becomes 1. Had section
    // two shown nothing, the count would still be 3 and section three would ask again, so two
    // separators never meet.
    m_fPendingSeparator = true;
  }

  UIOptionEntryList lEntries;
  // The entries of the section's data live in storage kept from build to
  // build (reserved up front, so their addresses hold), and the list takes
  // its nodes from the spare ones: a rebuild allocates neither. The
  // initializer's own entries are new'd.
  m_vEntryStore.clear();
  // lEntries keeps pointers into this vector. At most one entry per data item is added, so the
  // reserved room is enough and no reallocation moves them.
  m_vEntryStore.reserve(kpSection->getItems().size());
  const UIMenuItemData* kpLastData = nullptr;
  // The items of a section mostly name one feature: its setting is made once.
  UIFeatureReference lastReference = 0;
  SettingIdentifier oLastFeature;
  const FeatureFacts* kpLastFacts = nullptr;
  for (const auto& krapData : kpSection->getItems()) {
    const UIMenuItemData* kpData = krapData.get();
    kpLastData = kpData;
    // The first item is excluded by hand, because its feature reference could equal the starting
    // value 0 and the setting would then never be made.
    const bool kfSameFeature = kpData != kpSection->getItems().front().get() && kpData->record().feature == lastReference;
    if (!kfSameFeature) {
      oLastFeature = kpData->getFeatureSetting(m_oPath);
      lastReference = kpData->record().feature;
      kpLastFacts = IsWildcard(oLastFeature) ? nullptr : &factsOf(oLastFeature);  // the deque keeps its elements
    }
    const SettingIdentifier& koFeature = oLastFeature;
    // This test covers the item's own feature for all kinds. Actions, toggles and submenus are
    // tested or grayed by their action feature besides, which may be a different one. A wildcard
    // has no facts and passes.
    if (kpLastFacts != nullptr && (!kpLastFacts->fSupported || kpLastFacts->fHidden)) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"UI Feature %d not supported, so Action not appended to menu",
                  static_cast<int>(koFeature.GetLeafFeatureEnum()));
      continue;
    }
    const int kiKind = kpData->getKind();
    switch (kiKind) {
      case 0:
      case 9: {
        // The feature's facts passed above; only a request or the presets
        // entry still asks more.
        const bool kfKnownSupported =
            kpLastFacts != nullptr && kpData->getExtraNumber2() == 0 &&
            koFeature.GetLeafFeatureEnum() != DM::FEAT_PRIV_UI_SELECT_SAVED_SETTINGS_EDIT_PRESETS;
        if (!kfKnownSupported && !isItemSupported(koFeature, kpData)) break;
        // The inserter value is dropped when the paper catalog is supported but the inserter unit
        // is reported as not installed. The break leaves the switch, and the loop goes on with the
        // next item.
        if (kpData->getValue() == DM::VAL_MEDIA_POST_FUSER_INSERTER &&
            roServices.IsFeatureSupported(PmTop({DM::FEAT_PRIV_UI_PAPER_CATALOG}), true) &&
            PmOptionValue(roServices, PmTop({DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                             DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL})) ==
                DM::VAL_INSTALLABLE_INSERTER_UNIT_ACTUAL_NOT_INSTALLED)
          break;
        UIOptionEntry* p = &m_vEntryStore.emplace_back();
        p->text = kpData->getDisplayText();
        p->valueEnum = kpData->getValue();
        // The link back to the menu data also marks who owns the entry: those with data live in
        // m_vEntryStore, those without were allocated with new and are deleted at the end.
        p->reserved = const_cast<UIMenuItemData*>(kpData);
        // Marks image values (kind 9), which are left out when disabled instead of being shown
        // grayed.
        p->reservedFlag = kiKind == 9;
        // An entry that is still invisible after initializeOptions and customizeOptions gets no
        // item.
        p->visible = false;
        p->enabled = true;
        p->selected = false;
        if (m_lSpareNodes.empty()) {
          lEntries.push_back(p);
        } else {
          // Moves one spare node over without allocating. It still holds a pointer from an earlier
          // section or build, so it must be overwritten at once.
          lEntries.splice(lEntries.end(), m_lSpareNodes, m_lSpareNodes.begin());
          lEntries.back() = p;
        }
        break;
      }
      case 1: {
        SettingIdentifier oAction = kpData->getActionFeatureSetting(m_oPath);
        // A finishing template action is redirected to the template inside the finishings
        // collection, starting from the context of m_oPath, and the support and enabled tests then
        // use that path.
        if (oAction.GetLeafFeatureEnum() == DM::FEAT_FINISHING_TEMPLATE) {
          oAction = SettingIdentifier(m_oPath.GetFeatureIdWithContextRef());
          oAction.PushFeature(DM::FEAT_FINISHINGS_COL);
          oAction.PushFeature(DM::FEAT_FINISHING_TEMPLATE);
        }
        if (!isItemSupported(oAction, kpData)) {
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"UI Feature %d not supported, so Action not appended to menu",
                      static_cast<int>(oAction.GetLeafFeatureEnum()));
          break;
        }
        UINT uState = isFeatureEnabled(oAction) ? 0u : UIPopupMenuItem::kStateGrayed;
        // The mark needs all three: the entry can carry one, its feature is on, and no active pad
        // print or trim setting suppresses it.
        if (kpData->isCheckable() && isItemFeatureOn(kpData) && isCheckMarkAllowed(oAction))
          uState |= UIPopupMenuItem::kStateChecked;
        auto* p = new UIPopupMenuActionItem(m_hMenu, kpData, m_hItemFont, uState, m_pIdGenerator, m_iMenuNumber,
                                            m_pFeatureServices, m_pStringGenerator, m_oPath);
        m_vapoItems.emplace_back(p);
        // A refused item stays owned in m_vapoItems but gets no id, so ownsMenuId will not report
        // it.
        if (appendItem(p, m_hMenu)) addMenuId(p->getId(), true);
        // Must follow appendItem, which may just have reset the count to 0 for a new separator.
        ++riItemsSinceSeparator;
        break;
      }
      case 2: {
        if (!isItemSupported(kpData->getActionFeatureSetting(m_oPath), kpData)) {
          X_DEBUG_MSG(DebugMessageCategories::guidll, u"UI Feature %d not supported, so Toggle not appended to menu",
                      static_cast<int>(kpData->getActionFeatureSetting(m_oPath).GetLeafFeatureEnum()));
          break;
        }
        UINT uState = isFeatureEnabled(koFeature) ? 0u : UIPopupMenuItem::kStateGrayed;
        if (PmBooleanValue(roServices, koFeature, false)) uState |= UIPopupMenuItem::kStateChecked;
        auto* p = new UIPopupMenuToggleItem(m_hMenu, kpData, m_hItemFont, uState, m_pIdGenerator, m_iMenuNumber,
                                            m_pFeatureServices, m_pStringGenerator, m_oPath);
        m_vapoItems.emplace_back(p);
        if (appendItem(p, m_hMenu)) addMenuId(p->getId(), true);
        ++riItemsSinceSeparator;
        break;
      }
      case 6:
      case 3:
      case 4:
      case 5:
      case 12:
      case 13:
      case 14: {
        // Kind 6 is offered only while the device is connected with data and reports at least one
        // input tray.
        if (kiKind == 6) {
          const SettingIdentifier koTrays = PmTop({DM::FEAT_INPUT_TRAYS_COL});
          if (PmOptionValue(roServices, PmTop({DM::FEAT_DEVICE_CONNECTION})) !=
                  DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA ||
              !roServices.IsFeatureSupported(koTrays, true) ||
              roServices.GetListOfValues(koTrays).GetNumItems() < 1)
            break;
        }
        UIPopupMenuSubMenuItem* p = createSubMenuItem(kpData);
        // createSubMenuItem is virtual, and a derived menu may return null to leave the entry out.
        if (p == nullptr) break;
        m_vpSubMenuItems.push_back(p);
        m_vapoItems.emplace_back(p);
        if (appendItem(p, m_hMenu)) addMenuId(p->getId(), true);
        ++riItemsSinceSeparator;
        break;
      }
      case 10:
      case 11:
        riItemsSinceSeparator += addPaperTrayItems(kpData, m_hMenu);
        break;
      default:
        break;
    }
  }

  // The last data item names the option for all the collected values, even if that item itself was
  // filtered out.
  if (!lEntries.empty() && kpLastData != nullptr) {
    const SettingIdentifier koOption = kpLastData->getFeatureSetting(m_oPath);
    // The capability as this build read it (the model does not change meanwhile).
    const std::shared_ptr<const OptionCapability> apoCaps = factsOf(koOption).spOptions;
    // Without an option capability, as for an unsupported feature or one of another type, the
    // section shows no values.
    if (apoCaps) {
      UIOptionFeatureInitializer::initializeOptions(lEntries, koOption, roServices, *apoCaps, 23,
                                                    kpSection->getAddCapabilityValues());
      customizeOptions(lEntries, kpSection->getAddCapabilityValues());
      // A disabled capability grays each value, whatever the state of the single entry.
      const bool kfCapsDisabled = apoCaps->GetInterpretedState().IsDisabled();
      const bool kfModifier = PmIsSpecified(roServices, PmTop({DM::FEAT_PRIV_NL_MODIFIER}));
      UIPopupMenuMoreItem* pMore = nullptr;
      UIPopupMenuItem* pHeldBack = nullptr;
      HMENU hHeldBack = nullptr;
      // Counts the visible values. With a limit of 5 and 7 visible values, 1 to 5 go into the menu
      // itself, the sixth creates the More entry, and 6 and 7 land in its submenu.
      int n = 0;
      for (UIOptionEntry* pEntry : lEntries) {
        if (pEntry == nullptr || !pEntry->visible) continue;
        if (pEntry->reservedFlag && !pEntry->enabled) continue;
        ++n;
        if (kpSection->hasMore() && n > kpSection->getMaxVisibleValues() && pMore == nullptr) {
          resolvePending(m_hMenu);
          pMore = new UIPopupMenuMoreItem(m_hMenu, m_hItemFont, m_pIdGenerator, m_iMenuNumber, m_pFeatureServices,
                                          m_pStringGenerator, m_oPath);
          m_vapoItems.emplace_back(pMore);
          if (appendItem(pMore, m_hMenu)) addMenuId(pMore->getId(), true);
        }
        const HMENU khTarget = pMore != nullptr ? pMore->getSubMenuHandle() : m_hMenu;
        bool fChecked = false;
        // Mode 0 checks the selected value, mode 2 does so only while no modifier is specified,
        // and other modes show no mark.
        switch (kpSection->getCheckMode()) {
          case 0:
            fChecked = pEntry->selected;
            break;
          case 2:
            fChecked = pEntry->selected && !kfModifier;
            break;
          default:
            break;
        }
        UINT uState = fChecked ? UIPopupMenuItem::kStateChecked : 0u;
        if (!pEntry->enabled || kfCapsDisabled) uState |= UIPopupMenuItem::kStateGrayed;
        // Null for entries that came from the capability or from customizeOptions; those become
        // dynamic value items with the entry's own text.
        const auto* kpEntryData = static_cast<const UIMenuItemData*>(pEntry->reserved);
        UIPopupMenuItem* pItem = nullptr;
        bool fFromMenuData = true;
        if (kpEntryData != nullptr && kpEntryData->getKind() == 0) {
          pItem = new UIPopupMenuValueItem(khTarget, kpEntryData, m_hItemFont, uState, m_pIdGenerator, m_iMenuNumber,
                                           m_pFeatureServices, m_pStringGenerator, m_oPath);
        } else if (kpEntryData != nullptr && kpEntryData->getKind() == 9) {
          // An image request is worked out for the current state, otherwise the fixed image name
          // is used. Only the low 16 bits are passed on, so 0x12345 would become 0x2345.
          const int kiImage =
              kpEntryData->getImageRequest() != 0
                  ? static_cast<int>(UIImageRequester().getMenuItemImage(kpEntryData, m_pFeatureServices, m_oPath))
                  : static_cast<int>(kpEntryData->getImageName() & 0xFFFF);
          pItem = new UIPopupMenuValueItemWithImage(khTarget, kpEntryData, m_hItemFont, uState, m_pIdGenerator,
                                                    m_iMenuNumber, m_pFeatureServices, m_pStringGenerator, m_oPath,
                                                    kiImage & 0xFFFF);
        } else {
          fFromMenuData = false;
          pItem = new UIPopupMenuDynamicValueItem(khTarget, koOption, pEntry->text, m_hItemFont, uState, m_pIdGenerator,
                                                  m_iMenuNumber, m_pFeatureServices, m_pStringGenerator, m_oPath,
                                                  pEntry->valueEnum, kpSection->getCheckMode() == 0);
        }
        m_vapoItems.emplace_back(pItem);
        // The first user-defined value is kept for the end but remembers the menu it was counted
        // into. Met before the limit, it stays in the top menu and follows the More entry there.
        if (pEntry->valueEnum == kUserDefined && pHeldBack == nullptr) {
          pHeldBack = pItem;
          hHeldBack = khTarget;
          continue;
        }
        // Ids of items made from menu data are always listed; those of dynamic values only if not
        // yet present.
        if (appendItem(pItem, khTarget)) addMenuId(pItem->getId(), fFromMenuData);
        ++riItemsSinceSeparator;
      }
      if (pHeldBack != nullptr) {
        if (appendItem(pHeldBack, hHeldBack)) addMenuId(pHeldBack->getId(), true);
        ++riItemsSinceSeparator;
      }
    }
  }
  // Has to run before the store is cleared, since it reads each entry's data pointer to tell the
  // owned ones apart.
  for (UIOptionEntry* p : lEntries)
    if (p != nullptr && p->reserved == nullptr) delete p;  // the initializer's (they have no data)
  // The list nodes are kept for the next section or build. Their pointers are dead from here on
  // and are replaced before use.
  m_lSpareNodes.splice(m_lSpareNodes.end(), lEntries);
  m_vEntryStore.clear();
  m_pPendingHeader = nullptr;
  m_fPendingSeparator = false;
  // Points at a counter local to addMenuSections, so it must not outlive this call.
  m_piCount = nullptr;
}

// The base menu adds nothing and asserts; a count of 0 leaves the separator logic undisturbed.
int UIPopupMenu::addPaperTrayItems(const UIMenuItemBaseData*, HMENU) {
  X_ASSERT((false), u"Paper Tray Items can only be added in UIPaperMenuMolecule");
  return 0;
}

UIPopupMenuSubMenuItem* UIPopupMenu::createSubMenuItem(const UIMenuItemData* kpData) {
  const UINT kuState = isFeatureEnabled(kpData->getActionFeatureSetting(m_oPath)) ? 0u : UIPopupMenuItem::kStateGrayed;
  // Raised before use, so submenus are numbered from 1. destroyItems sets it back, which keeps the
  // numbers the same on a rebuild.
  ++m_iSubMenuCount;
  return new UIPopupMenuSubMenuItem(m_hMenu, kpData, m_hItemFont, m_hHeaderFont, kuState, m_hwndOwner, m_pIdGenerator,
                                    m_iSubMenuCount, m_pFeatureServices, m_pStringGenerator, m_oPath);
}

void UIPopupMenu::customizeOptions(UIOptionEntryList&, bool) {}

bool UIPopupMenu::isItemSupported(const SettingIdentifier& kroFeature, const UIMenuItemBaseData* kpData) {
  using namespace popupmenu;
  // A request number replaces the normal rules altogether: wildcard, support and hidden state are
  // not looked at here.
  if (kpData != nullptr && kpData->getExtraNumber2() != 0)
    return m_apoRequestProcessor->processRequest(kroFeature, kpData->getExtraNumber2());
  if (IsWildcard(kroFeature)) return true;
  const FeatureFacts& kroFacts = factsOf(kroFeature);
  if (!kroFacts.fSupported) return false;
  // Editing presets also needs the device to allow configuring saved settings. With the default of
  // true, a model without that setting does not block the entry.
  if (kroFeature.GetLeafFeatureEnum() == DM::FEAT_PRIV_UI_SELECT_SAVED_SETTINGS_EDIT_PRESETS &&
      !PmBooleanValue(*m_pFeatureServices, PmTop({DM::FEAT_DEVICE_CONFIGURE_SAVED_SETTINGS}), true))
    return false;
  return !kroFacts.fHidden;
}

// An unsupported feature counts as enabled here, because only a supported and disabled one is
// grayed. Whether the entry appears at all is for isItemSupported to say.
bool UIPopupMenu::isFeatureEnabled(const SettingIdentifier& kroFeature) {
  if (popupmenu::IsWildcard(kroFeature)) return true;
  const FeatureFacts& kroFacts = factsOf(kroFeature);
  return !(kroFacts.fSupported && kroFacts.fDisabled);
}

// Says whether an action's feature is in effect, for its check mark. It must be specified in the
// model. An option feature then counts as on unless its value is one of the three "none" or
// "disabled" ones, and the printer default goes by its boolean; for other features being specified
// is enough.
bool UIPopupMenu::isItemFeatureOn(const UIMenuItemBaseData* kpData) {
  using namespace popupmenu;
  if (kpData == nullptr) return false;
  const SettingIdentifier koFeature = kpData->getFeatureSetting(m_oPath);
  if (IsWildcard(koFeature) || !PmIsSpecified(*m_pFeatureServices, koFeature)) return false;
  OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(koFeature);
  if (apo && apo->GetFeatureRefType() == FEATURE_REF_OPTION_FEATURE) {
    const int kiValue = PmOptionValue(*m_pFeatureServices, koFeature);
    return kiValue != DM::VAL_COVER_OPTIONS_NONE && kiValue != DM::VAL_UI_OFFSET_NONE &&
           kiValue != DM::VAL_PRIV_UI_PAD_PRINT_STATUS_DISABLED;
  }
  if (koFeature.GetLeafFeatureEnum() == DM::FEAT_UI_FINSHING_PRINTER_DEF)
    return PmBooleanValue(*m_pFeatureServices, koFeature, true);
  return true;
}

// While pad printing is enabled and its dialog flag is not set, only the pad print action itself
// may carry a mark. Top and bottom booklet trim suppresses the marks of other actions in the same
// way under its own dialog flag.
bool UIPopupMenu::isCheckMarkAllowed(const SettingIdentifier& kroActionFeature) {
  using namespace popupmenu;
  DataModelFeatureServices& ro = *m_pFeatureServices;
  if (kroActionFeature.GetLeafFeatureEnum() != DM::FEAT_PRIV_UI_PAD_PRINT_STATUS &&
      PmOptionValue(ro, PmTop({DM::FEAT_PRIV_UI_PAD_PRINT_STATUS})) ==
          DM::VAL_PRIV_UI_PAD_PRINT_STATUS_ENABLED &&
      !PmBooleanValue(ro, PmTop({DM::FEAT_FINISHING_PAD_DIALOG}), false))
    return false;
  if (kroActionFeature.GetLeafFeatureEnum() != DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM &&
      PmOptionValue(ro, PmTop({DM::FEAT_FINISHINGS_COL, DM::FEAT_TRIMMING_COL,
                               DM::FEAT_ENABLE_BOOKLET_TRIM_TOP_BOTTOM})) ==
          DM::VAL_ENABLE_BOOKLET_TRIM_TOP_BOTTOM_TRIM_TOP_BOTTOM &&
      !PmBooleanValue(ro, PmTop({DM::FEAT_FINISHING_TRIMMING_DIALOG}), false))
    return false;
  return true;
}

const UIMenuItemBaseData* UIPopupMenu::displayMenu(UIServices& roServices) {
  // The anchor is in dialog units. The conversion takes a rectangle, so a 10 by 10 one is built
  // around it and only its corner is used. Without a converter the numbers are taken as pixels.
  RECT rc{m_ptAnchor.x, m_ptAnchor.y, m_ptAnchor.x + 10, m_ptAnchor.y + 10};
  if (DialogConversion* p = roServices.getDialogConversion()) rc = p->dialogUnitsToPixels(rc);
  POINT pt{rc.left, rc.top};
  ClientToScreen(m_hwndOwner, &pt);
  // TPM_RETURNCMD makes the call return the chosen id, and TPM_NONOTIFY keeps the owner window
  // from being notified of the choice. A return of 0 means that nothing was chosen or the call
  // failed.
  const int kiId = TrackPopupMenuEx(m_hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y,
                                    m_hwndOwner, nullptr);
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"User selected menu item: %d", kiId);
  if (kiId == 0) return nullptr;
  // Items are asked in build order and the first that knows the id supplies the data.
  for (const auto& krap : m_vapoItems)
    if (const UIMenuItemBaseData* kp = krap->getMenuItemData(kiId)) return kp;
  return nullptr;
}

bool UIPopupMenu::getItemText(const SettingIdentifier& kroFeature, int iValue, CXString& rcsText) {
  for (const auto& krap : m_vapoItems) {
    const UIMenuItemBaseData* kp = krap->getMenuItemData(krap->getId());
    if (kp == nullptr) continue;
    // Only the leaf feature is compared, so the same leaf under another collection matches as
    // well.
    if (kp->getFeatureSetting(m_oPath).GetLeafFeatureEnum() == kroFeature.GetLeafFeatureEnum() &&
        kp->getValue() == iValue) {
      rcsText = krap->getDisplayString();
      return true;
    }
  }
  return false;
}

// Looks through this menu's own ids, then down through the submenus; a submenu item without a menu
// yet is skipped.
bool UIPopupMenu::ownsMenuId(int iId) const {
  if (std::find(m_viMenuIds.begin(), m_viMenuIds.end(), iId) != m_viMenuIds.end()) return true;
  for (UIPopupMenuSubMenuItem* p : m_vpSubMenuItems)
    if (p->getSubMenu() != nullptr && p->getSubMenu()->ownsMenuId(iId)) return true;
  return false;
}

void UIPopupMenu::collectObservedSettings(SetOfSettingIds& roSettings, std::set<int>& rsiDialogs,
                                          std::set<int>& rsiPropertySheets) {
  // Replaces the current items, so pointers taken from getItems or getSubMenuItems before this
  // call are no longer valid.
  initialize();
  for (const auto& krap : m_vapoItems) {
    // A submenu entry gathers from its own menu and adds nothing else here.
    if (auto* pSub = dynamic_cast<UIPopupMenuSubMenuItem*>(krap.get())) {
      pSub->collectObservedSettings(roSettings, rsiDialogs, rsiPropertySheets);
      continue;
    }
    const UIMenuItemBaseData* kp = krap->getMenuItemData(krap->getId());
    if (kp == nullptr) continue;
    const SettingIdentifier ko = kp->getFeatureSetting(m_oPath);
    // A wildcard names no setting that could be observed, but its action is still examined below.
    if (!popupmenu::IsWildcard(ko)) roSettings.InsertSetting(ko);
    const int kiAction = kp->getActionCode();
    // 29 shows its dialog until the user turns it off, then the second one:
    // both are reachable, so what they set goes back with Defaults.
    if (kiAction != 27 && kiAction != 28 && kiAction != 29 && kiAction != 37) continue;
    // Entries other than kind 0 count only if their action feature is supported, so dialogs that
    // cannot be reached from the menu are left out.
    if (kp->getKind() != 0 && !isItemSupported(kp->getActionFeatureSetting(m_oPath), kp)) continue;
    if (kiAction == 37)
      rsiPropertySheets.insert(kp->getActionParameter());
    else
      rsiDialogs.insert(kp->getActionParameter());
    // A second parameter of 0 means there is no second dialog.
    if (kiAction == 29 && kp->getSecondActionParameter() != 0) rsiDialogs.insert(kp->getSecondActionParameter());
  }
}

void UIPopupMenu::dump() {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIPopupMenu dump");
  for (const auto& krap : m_vapoItems) krap->dump();
}
