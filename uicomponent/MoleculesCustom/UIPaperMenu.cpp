/*
 * Fills the paper pop-up with entries for loaded media and with paper submenus. When a menu is
 * asked for tray items it passes the request to its builder, which reads the trays through the
 * feature services, folds equal media into one entry and calls back into appendTrayItem on the
 * same menu. Submenu items are chosen by the kind of their menu data and create their own menu
 * only in appendToMenu; tray and nested size items create another paper menu there, so menus can
 * nest. Entries hold bare pointers to tray data owned by the builder, so the builder has to
 * outlive the entries it made.
 */
#include "UIPaperMenu.h"

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "ListOfValuesRef.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEntryControlData.h"
#include "UIEntryDefinitionRecords.h"
#include "UIFeatureObserverData.h"
#include "UIPaperMoleculeSupport.h"
#include "UIPaperSizeMenu.h"
#include "UIPaperTypeMenu.h"
#include "UiMenus.h"
#include "UiPopupMenus.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace papermenu {

namespace DM = DataModelIds;
using UIPaperMolecules::inContext;
using UIPaperMolecules::inTray;
using UIPaperMolecules::optionValue;

constexpr int kUnspecifiedText = 3202;

// The null test comes first, so the helpers built on this one accept a null services pointer and
// treat it like an unsupported feature.
bool Supported(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  return p != nullptr && p->IsFeatureSupported(kro, true);
}

// False when unsupported or unreadable.
bool ReadInteger(DataModelFeatureServices* p, const SettingIdentifier& kro, int& ri) {
  // For an unsupported feature ri is left untouched, so callers preset the value they want to see
  // in that case: 0 for a weight, -1 for a tray level.
  if (!Supported(p, kro)) return false;
  return p->GetIntegerFeature(kro).GetValue(ri, DM::E_UNSUPPORTED_OK);
}

// An unsupported feature, a null feature reference and missing capabilities all read as not
// disabled. Callers therefore grey an entry only when the device data explicitly say disabled.
bool CapabilityDisabled(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  if (!Supported(p, kro)) return false;
  const OdqUniquePtr<FeatureRef> kapo = p->GetFeature(kro);
  const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
  return kapoCaps && kapoCaps->GetInterpretedState().IsDisabled();
}

// Size and type are read through the effective collection, colour and weight straight from the
// media collection. addTrayItems reads each tray along the same inner paths, so the values
// compared in matchesCurrentMedia correspond; change both places together.
SettingIdentifier SizeOf(const ListOfFeaturesRef& kro) {
  return inContext(kro, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION});
}
SettingIdentifier TypeOf(const ListOfFeaturesRef& kro) {
  return inContext(kro, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE});
}
SettingIdentifier ColourOf(const ListOfFeaturesRef& kro) {
  return inContext(kro, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR});
}
SettingIdentifier WeightOf(const ListOfFeaturesRef& kro) {
  return inContext(kro, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_METRIC});
}
// This is the size under the application collection, a different setting from the one SizeOf
// names. Its disabled state greys the submenus of kinds 13 and 14.
SettingIdentifier ApplicationSizeOf(const ListOfFeaturesRef& kro) {
  return inContext(kro, {DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION});
}

// Whether the device's option of that tray carries a restriction button message.
bool TrayRestricted(DataModelFeatureServices* p, const ListOfFeaturesRef& kroContext, int iTray) {
  const SettingIdentifier koInputTray = inContext(kroContext, {DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY});
  // A missing feature, missing capabilities or a tray without an option of its own all give false,
  // which keeps the tray in the menu.
  if (!Supported(p, koInputTray)) return false;
  const OdqUniquePtr<const OptionCapability> kapo = p->GetOptionFeature(koInputTray).GetOptionCapabilities();
  if (!kapo) return false;
  for (int i = 0; i < kapo->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = kapo->GetOptionWithState(static_cast<unsigned int>(i));
    // The first option whose value equals the tray name decides; further options are not looked
    // at.
    if (static_cast<int>(kro.GetValueId().GetValueEnum()) == iTray) return kro.GetInterpretedState().HasCbrBtnMsg();
  }
  return false;
}

}  // namespace papermenu

// ---- tray data ----

UIMenuItemPaperTrayData::UIMenuItemPaperTrayData(int iSize, int iType, int iColour, int iTray, int iWeight)
    : m_iSize(iSize), m_iType(iType), m_iColour(iColour), m_iTray(iTray), m_iWeight(iWeight) {}

UIMenuItemPaperTrayData::~UIMenuItemPaperTrayData() = default;

// ---- tray item builder ----

UIPaperTrayItemBuilder::UIPaperTrayItemBuilder(DataModelFeatureServices* pServices, ListOfFeaturesRef oContext)
    : m_pServices(pServices), m_oContext(std::move(oContext)) {}

// Frees all tray data collected so far, so entries that still point at it have to be gone by now.
UIPaperTrayItemBuilder::~UIPaperTrayItemBuilder() = default;

// Decides whether a tray entry gets the check mark. Tray name plays no part: an entry is current
// when its medium equals the one set in the context, whichever tray holds it.
bool UIPaperTrayItemBuilder::matchesCurrentMedia(const UIMenuItemPaperTrayData& kro) const {
  using namespace papermenu;
  DataModelFeatureServices* p = m_pServices;
  if (optionValue(p, SizeOf(m_oContext)) != kro.m_iSize || optionValue(p, TypeOf(m_oContext)) != kro.m_iType)
    return false;
  // Colour and weight count only where the context supports them. Otherwise the entry holds just
  // the fallback values from addTrayItems, which must not prevent a match.
  if (Supported(p, ColourOf(m_oContext)) && optionValue(p, ColourOf(m_oContext)) != kro.m_iColour) return false;
  if (Supported(p, WeightOf(m_oContext))) {
    // Starts at 0, the value addTrayItems also stores for a tray whose weight it could not read. A
    // context weight of 80 against an entry of 90 is no match, even if size, type and colour
    // agree.
    int iWeight = 0;
    ReadInteger(p, WeightOf(m_oContext), iWeight);
    if (iWeight != kro.m_iWeight) return false;
  }
  return true;
}

// Walks the trays by index and makes one entry per combination of size, type, colour and weight; a
// later tray with the same medium only adds its name to the existing entry. The result counts
// entries, not trays: with A4 plain, A4 plain and A3 plain, all of one colour and weight, it is 2.
int UIPaperTrayItemBuilder::addTrayItems(UIPaperMenu& roMenu, UIDataDrivenStringGenerator* pStrings,
                                         const UIMenuItemBaseData*, HMENU hMenu, UIControlIdGenerator* pIds, HFONT hFont,
                                         const UISummaryControlData* kpSummary) {
  using namespace papermenu;
  DataModelFeatureServices* p = m_pServices;
  const SettingIdentifier koTrays = UIPaperMolecules::fromTop({DM::FEAT_INPUT_TRAYS_COL});
  // Tray contents are used only while the device is connected with data. In any other connection
  // state, or without the tray collection, the menu gets no tray entries and the count is 0.
  if (p == nullptr ||
      optionValue(p, UIPaperMolecules::fromTop({DM::FEAT_DEVICE_CONNECTION})) !=
          DM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA ||
      !p->IsFeatureSupported(koTrays, true))
    return 0;
  // Support is asked once for the context and not per tray. If colour or weight is unsupported,
  // that field has the same fallback in all entries and so cannot split one medium into two.
  const bool kfColour = Supported(p, ColourOf(m_oContext));
  const bool kfWeight = Supported(p, WeightOf(m_oContext));
  const unsigned int kuiTrays = p->GetListOfValues(koTrays).GetNumItems();
  // The entries of this call, by medium.
  std::vector<UIPaperTrayMenuItem*> vpMade;
  int iCount = 0;
  for (unsigned int ui = 0; ui < kuiTrays; ++ui) {
    // A tray positioned after the fuser is left out, whatever it holds.
    if (optionValue(p, inTray(ui, {DM::FEAT_TRAY_FUSER_POSITION})) == DM::VAL_TRAY_FUSER_POSITION_POST_FUSER) continue;
    const int kiTray = optionValue(p, inTray(ui, {DM::FEAT_TRAY_NAME}));
    // Skipping the tray here, before the grouping, also keeps its name out of the tray list of an
    // entry with the same medium.
    if (TrayRestricted(p, m_oContext, kiTray)) continue;
    const int kiSize = optionValue(p, inTray(ui, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}));
    const int kiColour = kfColour ? optionValue(p, inTray(ui, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR}))
                                  : DM::VAL_UNSPECIFIED;
    const int kiType = optionValue(p, inTray(ui, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}));
    int iWeight = 0;
    // The reset after a failed read makes sure that trays with unreadable weight share the value 0
    // and can be grouped.
    if (kfWeight && !ReadInteger(p, inTray(ui, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_WEIGHT_METRIC}), iWeight)) iWeight = 0;
    // Size and type must both be known for an entry to be offered. An unspecified colour does not
    // drop the tray; buildText has a text for it.
    if (kiSize == DM::VAL_UNSPECIFIED || kiType == DM::VAL_UNSPECIFIED) continue;
    // A level that cannot be read is not known to be empty.
    int iLevel = -1;
    ReadInteger(p, inTray(ui, {DM::FEAT_TRAY_LEVEL}), iLevel);
    // The preset -1 passes both level tests, so a tray without a level feature is judged by its
    // status alone. Levels 0 and 101 each exclude the tray without the status being read.
    if (iLevel == 0 || iLevel == 101 ||
        optionValue(p, inTray(ui, {DM::FEAT_TRAY_STATUS})) == DM::VAL_TRAY_STATUS_EMPTY)
      continue;
    UIPaperTrayMenuItem* pSame = nullptr;
    // Only entries of this call are searched. Data left in m_vapoTrayData by earlier calls belong
    // to other entries and are not compared.
    for (UIPaperTrayMenuItem* pMade : vpMade) {
      // The dereference needs no null test, because vpMade receives only entries that were
      // constructed below with their data.
      const UIMenuItemPaperTrayData& kr = *pMade->getTrayData();
      if (kr.m_iSize == kiSize && kr.m_iType == kiType && kr.m_iColour == kiColour && kr.m_iWeight == iWeight) {
        pSame = pMade;
        break;
      }
    }
    if (pSame != nullptr) {
      // The entry's data keep the name of the first tray, which is what their getValue returns;
      // the full list of trays lives in the entry itself.
      pSame->addTray(kiTray);
      continue;
    }
    // The builder takes the data before the entry is made, and the entry gets a bare pointer.
    // Growth of the vector moves the unique_ptrs but not the objects they own, so pointers held by
    // earlier entries stay valid. Nothing is removed here, so data pile up over repeated calls.
    m_vapoTrayData.push_back(std::make_unique<UIMenuItemPaperTrayData>(kiSize, kiType, kiColour, kiTray, iWeight));
    UIMenuItemPaperTrayData* pData = m_vapoTrayData.back().get();
    // Entries of one call differ in at least one field that matchesCurrentMedia compares, so at
    // most one of them is checked.
    const UINT kuState = matchesCurrentMedia(*pData) ? UIPopupMenuItem::kStateChecked : 0u;
    auto* pItem = new UIPaperTrayMenuItem(hMenu, pData, hFont, kuState, pIds, p, pStrings, m_oContext, kpSummary);
    // The first tray is added in the same way as later ones, so getTrays lists it too.
    pItem->addTray(kiTray);
    // The text has to exist before the entry is appended: getDisplayString only returns what
    // buildText stored, and outside automation mode appendToMenu does not build it.
    pItem->buildText();
    roMenu.appendTrayItem(pItem);
    vpMade.push_back(pItem);
    ++iCount;
  }
  return iCount;
}

// ---- tray entry ----

UIPaperTrayMenuItem::UIPaperTrayMenuItem(HMENU hMenu, UIMenuItemPaperTrayData* pData, HFONT hFont, UINT uState,
                                         UIControlIdGenerator* pIdGenerator, DataModelFeatureServices* pFeatureServices,
                                         UIDataDrivenStringGenerator* pStringGenerator, const ListOfFeaturesRef& kroPath,
                                         const UISummaryControlData* kpSummary)
    : UIPopupMenuItem(hMenu, pData, hFont, uState, pIdGenerator, 0, pFeatureServices, pStringGenerator, kroPath),
      m_pTrayData(pData),
      m_pSummary(kpSummary) {}

UIPaperTrayMenuItem::~UIPaperTrayMenuItem() = default;

// The data are given out only for the entry's own command id; null tells the caller that the id
// belongs to something else.
const UIMenuItemBaseData* UIPaperTrayMenuItem::getMenuItemData(int iId) {
  return iId == m_iId ? m_pTrayData : nullptr;
}

// Finds the wording for a colour or type in stages. Without summary data the text is empty; with a
// summary record for the feature, the string generator is given that record's value texts; if
// there is no record, no generator or no generated text, the value's own display string is used.
CXString UIPaperTrayMenuItem::getValueText(const SettingIdentifier& kroSetting, int iValue) const {
  if (m_pSummary == nullptr) return CXString();
  const auto keValue = static_cast<DataModelIds::tagValueEnum>(iValue);
  const UISummaryItemRecord* kp =
      m_pSummary->findItemForFeature(m_oPath, static_cast<int32_t>(kroSetting.GetLeafFeatureEnum()));
  if (kp != nullptr && m_pStringGenerator != nullptr) {
    std::vector<UIFeatureObserverData::ValueEntry> v;
    // The table pointer is tested along with the count, so a record without a table adds nothing.
    // The generator is still asked in that case, with an empty list.
    for (int32_t i = 0; i < kp->iValueTextCount && kp->pValueTexts != nullptr; ++i)
      v.push_back(UIFeatureObserverData::ValueEntry{kp->pValueTexts[i].iValue, kp->pValueTexts[i].text,
                                                    kp->pValueTexts[i].iStringRequest});
    const UIFeatureObserverData koData(std::move(v));
    const CXString kcs = m_pStringGenerator->generateString(m_oPath, &koData, keValue);
    // An empty result means that the generator has no wording for this value, so the display
    // string below takes over.
    if (!kcs.IsEmpty()) return kcs;
  }
  return ValueId(keValue).GetDisplayString();
}

// Builds the entry's line from its data and keeps it in m_csBuiltText. With colour supported the
// line may read "A4, White, Plain", without it "A4, Plain". Tray names are not part of this text.
void UIPaperTrayMenuItem::buildText() {
  using namespace papermenu;
  const CXString kcsUnspecified = TextResourceLoader::LoadStringW(kUnspecifiedText);
  const UIMenuItemPaperTrayData& kr = *m_pTrayData;
  CXString cs = kr.m_iSize == DM::VAL_UNSPECIFIED
                    ? kcsUnspecified
                    : UIPaperMolecules::pageSizeText(m_pFeatureServices, kr.m_iSize);
  // The colour part depends on support for the feature, not on the stored value. A supported but
  // unspecified colour is therefore shown with the unspecified text and not left out.
  if (Supported(m_pFeatureServices, ColourOf(m_oPath))) {
    cs += u", ";
    cs +=
        kr.m_iColour == DM::VAL_UNSPECIFIED ? kcsUnspecified : getValueText(ColourOf(m_oPath), kr.m_iColour);
  }
  cs += u", ";
  cs += kr.m_iType == DM::VAL_UNSPECIFIED ? kcsUnspecified : getValueText(TypeOf(m_oPath), kr.m_iType);
  m_csBuiltText = cs;
}

// Appends the entry with the text built earlier; in automation mode the text is built afresh
// first.
bool UIPaperTrayMenuItem::appendToMenu() {
  if (isAutomationMode()) buildText();
  // The id goes through UINT before it is widened, so that a 64-bit UINT_PTR is not filled by sign
  // extension.
  if (!appendEntry(m_uState | MF_STRING, m_uState, static_cast<UINT_PTR>(static_cast<UINT>(m_iId)))) return false;
  // With both bitmaps null Windows falls back to its default check mark. MF_BYCOMMAND finds the
  // item by its id, so this can only follow a successful append.
  if (getOwnerDrawData() != nullptr)
    SetMenuItemBitmaps(m_hMenu, static_cast<UINT>(m_iId), MF_BYCOMMAND, nullptr, nullptr);
  return true;
}

// ---- the menu ----

UIPaperMenu::UIPaperMenu(UIPaperTrayItemBuilder* pBuilder, HWND hwndOwner, std::vector<const UIMenuSectionData*> vpSections,
                         HFONT hItemFont, HFONT hHeaderFont, POINT ptAnchor, UIControlIdGenerator* pIdGenerator,
                         DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                         ListOfFeaturesRef oPath, int, int iMenuNumber, const UISummaryControlData* kpSummary)
    : UIPopupMenu(hwndOwner, std::move(vpSections), hItemFont, hHeaderFont, ptAnchor, pIdGenerator, pFeatureServices,
                  pStringGenerator, std::move(oPath), iMenuNumber),
      m_pTrayItemBuilder(pBuilder),
      m_pSummaryData(kpSummary) {}

UIPaperMenu::~UIPaperMenu() = default;

// A menu without a builder, such as the one a nested size item creates, adds no tray entries and
// reports 0.
int UIPaperMenu::addPaperTrayItems(const UIMenuItemBaseData* kpData, HMENU hMenu) {
  if (m_pTrayItemBuilder == nullptr) return 0;
  return m_pTrayItemBuilder->addTrayItems(*this, m_pStringGenerator, kpData, hMenu, m_pIdGenerator, m_hItemFont,
                                          m_pSummaryData);
}

bool UIPaperMenu::appendTrayItem(UIPopupMenuItem* pItem) {
  // The entry is handed to the menu before the platform append, and this method does not take it
  // back when the append fails. Its id is registered only after success.
  appendMenuItem(pItem);
  if (!appendItem(pItem, pItem->getMenuHandle())) return false;
  addMenuId(pItem->getId(), true);
  return true;
}

// Makes the item that fits the kind of the menu data; the menu behind it is created later, in the
// item's appendToMenu. Null data give null and use up no submenu number.
UIPopupMenuSubMenuItem* UIPaperMenu::createSubMenuItem(const UIMenuItemData* kpData) {
  using namespace papermenu;
  if (kpData == nullptr) return nullptr;
  // The counter rises before the number is taken and for any kind, so two submenus made with the
  // counter at 0 get the numbers 1 and 2.
  ++m_iSubMenuCount;
  const int kiMenu = m_iSubMenuCount;
  // Kinds 4, 5 and 6 are given state 0 because their appendToMenu sets the state itself. For kinds
  // 12, 13 and 14 the state is settled here and appendToMenu uses it as it stands.
  switch (kpData->getKind()) {
    case 4:
      return new UIPopupMenuSubMenuSizeItem(m_hMenu, kpData, m_hItemFont, m_hHeaderFont, 0, m_hwndOwner, m_pIdGenerator,
                                            kiMenu, m_pFeatureServices, m_pStringGenerator, m_oPath);
    case 5:
      return new UIPopupMenuSubMenuTypeItem(m_hMenu, kpData, m_hItemFont, m_hHeaderFont, 0, m_hwndOwner, m_pIdGenerator,
                                            kiMenu, m_pFeatureServices, m_pStringGenerator, m_oPath);
    // The builder and the summary data go along so that the nested menu can list trays too, and
    // this menu's number is passed on as the number of the nested one.
    case 6:
      return new UIPopupMenuSubMenuTrayItem(m_hMenu, kpData, m_hItemFont, m_hHeaderFont, 0, m_hwndOwner, m_pIdGenerator,
                                            kiMenu, m_pFeatureServices, m_pStringGenerator, m_oPath, m_pTrayItemBuilder,
                                            m_pSummaryData, m_iMenuNumber);
    case 12: {
      const UINT kuState =
          CapabilityDisabled(m_pFeatureServices,
                             UIPaperMolecules::inContext(m_oPath, {DM::FEAT_FIT_TO_NEW_SIZE}))
              ? UIPopupMenuItem::kStateGrayed
              : 0u;
      return new UIPopupMenuSubMenuFitToNewSizeItem(m_hMenu, kpData, m_hItemFont, m_hHeaderFont, kuState, m_hwndOwner,
                                                    m_pIdGenerator, kiMenu, m_pFeatureServices, m_pStringGenerator,
                                                    m_oPath);
    }
    // Both kinds depend on the application size, so they share the grey state and differ only in
    // the item that is made.
    case 13:
    case 14: {
      const UINT kuState =
          CapabilityDisabled(m_pFeatureServices, ApplicationSizeOf(m_oPath)) ? UIPopupMenuItem::kStateGrayed : 0u;
      if (kpData->getKind() == 13)
        return new UIPopupMenuSubMenuChangeDocumentSizeItem(m_hMenu, kpData, m_hItemFont, m_hHeaderFont, kuState,
                                                            m_hwndOwner, m_pIdGenerator, kiMenu, m_pFeatureServices,
                                                            m_pStringGenerator, m_oPath);
      return new UIPopupMenuSubMenuNestedSizeItem(m_hMenu, kpData, m_hItemFont, m_hHeaderFont, kuState, m_hwndOwner,
                                                  m_pIdGenerator, kiMenu, m_pFeatureServices, m_pStringGenerator,
                                                  m_oPath, m_iMenuNumber);
    }
    // Any other kind is greyed when the feature its data act on, resolved against this menu's
    // path, is not enabled.
    default: {
      const UINT kuState =
          isFeatureEnabled(kpData->getActionFeatureSetting(m_oPath)) ? 0u : UIPopupMenuItem::kStateGrayed;
      return new UIPopupMenuSubMenuItem(m_hMenu, kpData, m_hItemFont, m_hHeaderFont, kuState, m_hwndOwner,
                                        m_pIdGenerator, kiMenu, m_pFeatureServices, m_pStringGenerator, m_oPath);
    }
  }
}

// ---- submenu items ----

bool UIPopupMenuSubMenuSizeItem::appendToMenu() {
  using namespace papermenu;
  // The state is worked out at the moment of appending and replaces the one given at construction,
  // so it follows the size feature as it is now.
  m_uState = CapabilityDisabled(m_pFeatureServices, SizeOf(m_oPath)) ? UIPopupMenuItem::kStateGrayed : 0u;
  // Without item data nothing asks for mixed sizes to be hidden, hence 0.
  const int kiHide = m_pItemData != nullptr ? m_pItemData->record().iHideMixedSizes : 0;
  return appendSubMenu(std::make_unique<UIPaperSizeMenu>(m_hwndOwner, subMenuSections(), m_hFont, m_hHeaderFont,
                                                         POINT{0, 0}, m_pIdGenerator, m_pFeatureServices,
                                                         m_pStringGenerator, m_oPath, 0, kiHide),
                       m_uState | MF_POPUP | MF_STRING, m_uState | MF_POPUP);
}

bool UIPopupMenuSubMenuTypeItem::appendToMenu() {
  using namespace papermenu;
  // As with the size submenu, the state is taken from the feature at append time, here from the
  // media type.
  m_uState = CapabilityDisabled(m_pFeatureServices, TypeOf(m_oPath)) ? UIPopupMenuItem::kStateGrayed : 0u;
  const int kiHide = m_pItemData != nullptr ? m_pItemData->record().iHideMixedSizes : 0;
  // The flag becomes true only if the source feature is supported and its string is not blank. It
  // is handed to the type menu when that is constructed, so a later change of the source does not
  // reach a menu already made.
  bool fCustomTypes = false;
  const SettingIdentifier koSource = UIPaperMolecules::fromTop({DM::FEAT_CUSTOM_MEDIA_TYPES_SOURCE});
  if (Supported(m_pFeatureServices, koSource)) {
    CXString cs;
    m_pFeatureServices->GetStringFeature(koSource).GetValue(cs, DataModelIds::E_UNSUPPORTED_OK);
    fCustomTypes = cs.IsBlank() == 0;
  }
  return appendSubMenu(std::make_unique<UIPaperTypeMenu>(m_hwndOwner, subMenuSections(), m_hFont, m_hHeaderFont,
                                                         POINT{0, 0}, m_pIdGenerator, m_pFeatureServices,
                                                         m_pStringGenerator, m_oPath, 0, kiHide, fCustomTypes),
                       m_uState | MF_POPUP | MF_STRING, m_uState | MF_POPUP);
}

// Builder, summary data and parent number are only stored here, for the menu made in appendToMenu.
// The pointers are not owned and have to stay valid until then.
UIPopupMenuSubMenuTrayItem::UIPopupMenuSubMenuTrayItem(HMENU hMenu, const UIMenuItemData* pData, HFONT hFont,
                                                       HFONT hHeaderFont, UINT uState, HWND hwndOwner,
                                                       UIControlIdGenerator* pIdGenerator, int iMenu,
                                                       DataModelFeatureServices* pFeatureServices,
                                                       UIDataDrivenStringGenerator* pStringGenerator,
                                                       const ListOfFeaturesRef& kroPath, UIPaperTrayItemBuilder* pBuilder,
                                                       const UISummaryControlData* kpSummary, int iParentMenuNumber)
    : UIPopupMenuSubMenuItem(hMenu, pData, hFont, hHeaderFont, uState, hwndOwner, pIdGenerator, iMenu,
                             pFeatureServices, pStringGenerator, kroPath),
      m_pTrayItemBuilder(pBuilder),
      m_pSummaryData(kpSummary),
      m_iParentMenuNumber(iParentMenuNumber) {}

UIPopupMenuSubMenuTrayItem::~UIPopupMenuSubMenuTrayItem() = default;

bool UIPopupMenuSubMenuTrayItem::appendToMenu() {
  // This submenu is never greyed: a state given at construction is dropped, and the flags below
  // leave it out because it is 0.
  m_uState = 0;
  // The nested menu shares the parent's builder, so tray data made for it are added to the same
  // store and live as long as that builder.
  return appendSubMenu(std::make_unique<UIPaperMenu>(m_pTrayItemBuilder, m_hwndOwner, subMenuSections(), m_hFont,
                                                     m_hHeaderFont, POINT{0, 0}, m_pIdGenerator, m_pFeatureServices,
                                                     m_pStringGenerator, m_oPath, 1, m_iParentMenuNumber,
                                                     m_pSummaryData),
                       MF_POPUP | MF_STRING, MF_POPUP);
}

// Uses the grey state that createSubMenuItem derived from the fit-to-new-size feature; it is not
// read again here.
bool UIPopupMenuSubMenuFitToNewSizeItem::appendToMenu() {
  const int kiHide = m_pItemData != nullptr ? m_pItemData->record().iHideMixedSizes : 0;
  return appendSubMenu(std::make_unique<UIFitToNewSizeMenu>(m_hwndOwner, subMenuSections(), m_hFont, m_hHeaderFont,
                                                            POINT{0, 0}, m_pIdGenerator, m_pFeatureServices,
                                                            m_pStringGenerator, m_oPath, 0, kiHide),
                       m_uState | MF_POPUP | MF_STRING, m_uState | MF_POPUP);
}

// The grey state comes from the application size at creation and is applied to the submenu
// unchanged.
bool UIPopupMenuSubMenuChangeDocumentSizeItem::appendToMenu() {
  const int kiHide = m_pItemData != nullptr ? m_pItemData->record().iHideMixedSizes : 0;
  return appendSubMenu(std::make_unique<UIChangeDocumentSizeMenu>(m_hwndOwner, subMenuSections(), m_hFont,
                                                                  m_hHeaderFont, POINT{0, 0}, m_pIdGenerator,
                                                                  m_pFeatureServices, m_pStringGenerator, m_oPath, 1,
                                                                  kiHide),
                       m_uState | MF_POPUP | MF_STRING, m_uState | MF_POPUP);
}

UIPopupMenuSubMenuNestedSizeItem::UIPopupMenuSubMenuNestedSizeItem(HMENU hMenu, const UIMenuItemData* pData,
                                                                   HFONT hFont, HFONT hHeaderFont, UINT uState,
                                                                   HWND hwndOwner, UIControlIdGenerator* pIdGenerator,
                                                                   int iMenu, DataModelFeatureServices* pFeatureServices,
                                                                   UIDataDrivenStringGenerator* pStringGenerator,
                                                                   const ListOfFeaturesRef& kroPath,
                                                                   int iParentMenuNumber)
    : UIPopupMenuSubMenuItem(hMenu, pData, hFont, hHeaderFont, uState, hwndOwner, pIdGenerator, iMenu,
                             pFeatureServices, pStringGenerator, kroPath),
      m_iParentMenuNumber(iParentMenuNumber) {}

// The null builder keeps loaded trays out of this menu: addPaperTrayItems returns 0 there, and a
// tray submenu inside it would be given the same null builder. Without tray entries no summary
// data are needed either.
bool UIPopupMenuSubMenuNestedSizeItem::appendToMenu() {
  return appendSubMenu(std::make_unique<UIPaperMenu>(nullptr, m_hwndOwner, subMenuSections(), m_hFont, m_hHeaderFont,
                                                     POINT{0, 0}, m_pIdGenerator, m_pFeatureServices,
                                                     m_pStringGenerator, m_oPath, 1, m_iParentMenuNumber, nullptr),
                       m_uState | MF_POPUP | MF_STRING, m_uState | MF_POPUP);
}
