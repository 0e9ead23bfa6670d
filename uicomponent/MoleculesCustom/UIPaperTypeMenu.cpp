#include "UIPaperTypeMenu.h"

#include <algorithm>

#include "DataModelFeatureServices.h"
#include "InterpretedState.h"
#include "MediaHandler.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "PageSize.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIPaperMoleculeSupport.h"
#include "UIPopupMenuItem.h"
#include "UiMenus.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace papertypemenu {

namespace DM = DataModelIds;
using UIPaperMolecules::inContext;
using UIPaperMolecules::optionValue;

constexpr int kEnvelopePageType = 25002;

bool IsCustomType(int i) {
  return i >= DM::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_1 && i <= DM::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_150;
}

// The capability of an option, null when unsupported.
OdqUniquePtr<const OptionCapability> Capability(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  if (p == nullptr || !p->IsFeatureSupported(kro, true)) return nullptr;
  return p->GetOptionFeature(kro).GetOptionCapabilities();
}

bool ContextHolds(const ListOfFeaturesRef& kro, std::initializer_list<int> il) {
  const SettingIdentifier ko = kro.GetFeatureIdWithContextRef();
  for (const auto& krPair : ko.GetFeatIndexPairs())
    if (std::find(il.begin(), il.end(), static_cast<int>(krPair.first)) != il.end()) return true;
  return false;
}

}  // namespace papertypemenu

PaperTypeMenuData::~PaperTypeMenuData() = default;

bool PaperTypeMenuData::sortsAfter(const PaperTypeMenuData& kro) const { return m_csText.Compare(kro.m_csText) > 0; }

UIPaperTypeMenu::UIPaperTypeMenu(HWND hwndOwner, std::vector<const UIMenuSectionData*> vpSections, HFONT hItemFont,
                                 HFONT hHeaderFont, POINT ptAnchor, UIControlIdGenerator* pIdGenerator,
                                 DataModelFeatureServices* pFeatureServices,
                                 UIDataDrivenStringGenerator* pStringGenerator, ListOfFeaturesRef oPath,
                                 int iMenuNumber, int iHideMixedSizes, bool fCustomTypes)
    : UIPopupMenu(hwndOwner, std::move(vpSections), hItemFont, hHeaderFont, ptAnchor, pIdGenerator, pFeatureServices,
                  pStringGenerator, std::move(oPath), iMenuNumber),
      m_fCustomTypes(fCustomTypes),
      m_iHideMixedSizes(iHideMixedSizes) {}

UIPaperTypeMenu::~UIPaperTypeMenu() = default;

void UIPaperTypeMenu::appendSeparator() { AppendMenuW(m_hMenu, MF_SEPARATOR, 0, nullptr); }

bool UIPaperTypeMenu::recentTypesOffered() {
  const OdqUniquePtr<const OptionCapability> kapo = papertypemenu::Capability(
      m_pFeatureServices, UIPaperMolecules::fromTop({DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU}));
  return kapo && kapo->GetNumberOfValues() > 0;
}

void UIPaperTypeMenu::addMenuSections() {
  // The generic code is told every section is the first: it puts no
  // separator of its own here.
  bool fFirst = true;
  int iCount = 0;
  const size_t kuSections = m_vpSections.size();
  for (size_t u = 0; u < kuSections; ++u) {
    const UIMenuSectionData* kp = m_vpSections[u];
    if (kp == nullptr) continue;
    fFirst = true;
    switch (u + 1) {
      case 1:
        if (m_fCustomTypes && kuSections == 1 && recentTypesOffered()) {
          addRecentMediaTypeItems(kp, fFirst, iCount);
          appendSeparator();
        }
        addMenuSection(kp, fFirst, iCount);
        break;
      case 2:
        if (m_fCustomTypes && recentTypesOffered()) {
          appendSeparator();
          addRecentMediaTypeItems(kp, fFirst, iCount);
        }
        break;
      case 3:
        if (m_fCustomTypes) {
          appendSeparator();
          addCustomMediaTypeItems(kp, fFirst, iCount);
          appendSeparator();
        }
        break;
      case 4:
        addMenuSection(kp, fFirst, iCount);
        break;
      case 5:
        if (!m_fCustomTypes) addMenuSection(kp, fFirst, iCount);
        break;
      default:
        appendSeparator();
        addMenuSection(kp, fFirst, iCount);
        break;
    }
  }
}

void UIPaperTypeMenu::addCustomMediaTypeItems(const UIMenuSectionData*, bool&, int&) {
  using namespace papertypemenu;
  const SettingIdentifier koType =
      inContext(m_oPath, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE});
  const OdqUniquePtr<const OptionCapability> kapo = Capability(m_pFeatureServices, koType);
  if (!kapo) return;
  const int kiCurrent = optionValue(m_pFeatureServices, koType);
  const bool kfDisabled = kapo->GetInterpretedState().IsDisabled();
  PaperTypeMenuEntryList v;
  for (int i = 0; i < kapo->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = kapo->GetOptionWithState(static_cast<unsigned int>(i));
    const int kiValue = static_cast<int>(kro.GetValueId().GetValueEnum());
    if (!IsCustomType(kiValue)) continue;
    v.push_back(std::make_unique<PaperTypeMenuData>(kro.GetOptionDisplayString(), kiValue,
                                                    !kro.GetInterpretedState().IsDisabled() && !kfDisabled, kiValue == kiCurrent));
  }
  appendTypeItems(v, m_hMenu, koType);
}

void UIPaperTypeMenu::addRecentMediaTypeItems(const UIMenuSectionData*, bool&, int&) {
  using namespace papertypemenu;
  DataModelFeatureServices* p = m_pFeatureServices;
  const SettingIdentifier koRecent = UIPaperMolecules::fromTop({DM::FEAT_PRIV_CUSTOM_MEDIA_TYPE_MRU});
  const OdqUniquePtr<const OptionCapability> kapoRecent = Capability(p, koRecent);
  if (!kapoRecent) return;
  const bool kfRecentDisabled = kapoRecent->GetInterpretedState().IsDisabled();
  // The types the job's type capability enables.
  std::vector<int> viEnabled;
  if (const OdqUniquePtr<const OptionCapability> kapoJob = Capability(
          p,
          UIPaperMolecules::fromTop({DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE})))
    for (int i = 0; i < kapoJob->GetNumberOfValues(); ++i) {
      const OptionWithState& kro = kapoJob->GetOptionWithState(static_cast<unsigned int>(i));
      if (!kro.GetInterpretedState().IsDisabled()) viEnabled.push_back(static_cast<int>(kro.GetValueId().GetValueEnum()));
    }
  const int kiType = optionValue(
      p, inContext(m_oPath, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE}));
  const int kiSize = optionValue(p, inContext(m_oPath, {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                        DM::FEAT_MEDIA_SIZE_OPTION}));
  const bool kfSpecialPage = ContextHolds(m_oPath, {DM::FEAT_UI_PAGE_INSERT_TEMP_COL, DM::FEAT_UI_PAGE_EXCEPTION_TEMP_COL, DM::FEAT_COVER_BACK, DM::FEAT_COVER_FRONT});
  bool fEnvelopeSize = false;
  if (MediaHandler* pMedia = UIPaperMolecules::mediaHandler(p);
      pMedia != nullptr && kiSize != DM::VAL_UNSPECIFIED)
    fEnvelopeSize = static_cast<int>(pMedia->GetPageSize(ValueId(static_cast<DM::tagValueEnum>(kiSize))).GetType()) ==
                    kEnvelopePageType;
  const bool kfCardSize = kiSize == DM::VAL_MEDIA_SIZE_OPTION_JP_HAGAKI_POSTCARD || kiSize == DM::VAL_MEDIA_SIZE_OPTION_JP_REPLY_POSTCARD || kiSize == DM::VAL_MEDIA_SIZE_OPTION_NA_5X7 || kiSize == DM::VAL_MEDIA_SIZE_OPTION_NA_4X6;
  const bool kfOpen =
      kiSize == DM::VAL_UNSPECIFIED && (kiType == DM::VAL_UNSPECIFIED || kiType == DM::VAL_MEDIA_TYPE_ENVELOPE);
  PaperTypeMenuEntryList v;
  for (int i = 0; i < kapoRecent->GetNumberOfValues(); ++i) {
    const OptionWithState& kro = kapoRecent->GetOptionWithState(static_cast<unsigned int>(i));
    const int kiValue = static_cast<int>(kro.GetValueId().GetValueEnum());
    const bool kfEnabledByJob = std::find(viEnabled.begin(), viEnabled.end(), kiValue) != viEnabled.end();
    const bool kfInclude = (kfSpecialPage && kfOpen && kfEnabledByJob) ||
                           (fEnvelopeSize && kfEnabledByJob && !kfSpecialPage) ||
                           (!kfOpen && !fEnvelopeSize && !kfCardSize);
    if (!kfInclude) continue;
    CXString cs;
    if (IsCustomType(kiValue))
      cs = kro.GetOptionDisplayString();
    else if (m_pStringGenerator != nullptr)
      cs = m_pStringGenerator->generateOptionString(m_oPath, kiValue, 0, 0);
    else
      cs = ValueId(static_cast<DM::tagValueEnum>(kiValue)).GetDisplayString();
    v.push_back(std::make_unique<PaperTypeMenuData>(cs, kiValue, !kro.GetInterpretedState().IsDisabled() && !kfRecentDisabled,
                                                    kiValue == kiType));
  }
  appendTypeItems(v, m_hMenu, koRecent);
}

void UIPaperTypeMenu::typeAction(int iValue, int& riAction, int& riDialog) {
  riAction = 0;
  riDialog = 0;
  switch (iValue) {
    case DM::VAL_MEDIA_TYPE_TAB_STOCK: riAction = 30; riDialog = 127; break;
    case DM::VAL_MEDIA_TYPE_PRE_CUT_TABS: case DM::VAL_MEDIA_TYPE_CARDSTOCK_PRE_CUT_TABS: case DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS: case DM::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS: riAction = 30; riDialog = 123; break;
    case DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED: riAction = 30; riDialog = 238; break;
    case DM::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED: riAction = 30; riDialog = 251; break;
    case DM::VAL_MEDIA_TYPE_ORDERED_STOCK: riAction = 27; riDialog = 124; break;
    case DM::VAL_MEDIA_TYPE_ORDERED_TEXTURED: riAction = 27; riDialog = 252; break;
    default: break;
  }
}

int UIPaperTypeMenu::appendTypeItems(PaperTypeMenuEntryList& rv, HMENU hMenu, const SettingIdentifier& kroSetting) {
  int iCount = 0;
  for (auto& rap : rv) {
    const CXString kcsText = m_pStringGenerator != nullptr
                                 ? m_pStringGenerator->addEllipsesIfNecessary(
                                       m_oPath, rap->m_csText, static_cast<DataModelIds::tagValueEnum>(rap->m_iValue))
                                 : rap->m_csText;
    int iAction = 0, iDialog = 0;
    typeAction(rap->m_iValue, iAction, iDialog);
    UINT uState = rap->m_fCurrent ? UIPopupMenuItem::kStateChecked : 0u;
    if (!rap->m_fEnabled) uState |= UIPopupMenuItem::kStateGrayed;
    auto* pItem = new UIPopupMenuDynamicValueItem(hMenu, kroSetting, kcsText, m_hItemFont, uState, m_pIdGenerator,
                                                  m_iMenuNumber, m_pFeatureServices, m_pStringGenerator, m_oPath,
                                                  rap->m_iValue, true, iAction, iDialog);
    appendMenuItem(pItem);
    if (appendItem(pItem, hMenu)) addMenuId(pItem->getId(), true);
    ++iCount;
    rap.reset();
  }
  rv.clear();
  return iCount;
}
