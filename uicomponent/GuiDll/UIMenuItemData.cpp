/*
 * Turns menu item and section records into objects that own their nested sections, and works out
 * the settings an item shows or acts on. Items and sections build each other recursively: an item
 * makes its sub-menu sections, and each section makes its items, until a record has no sections.
 * The record pointers are kept, not copied, so the records must outlive these objects.
 */
#include "UIMenuItemData.h"

#include "DataModelIds.h"
#include "ListOfFeaturesRef.h"
#include "UIDescriptors.h"

namespace {

constexpr int kiEventAny = DataModelIds::EVENT_ANY;

// Appends the wildcard feature to the context path: a path A, B becomes A, B, FEAT_ANY.
SettingIdentifier PathWithWildcard(ListOfFeaturesRef oPath) {
  SettingIdentifier oSetting(oPath.GetFeatureIdWithContextRef());
  oSetting.PushFeature(DataModelIds::FEAT_ANY);
  return oSetting;
}

}  // namespace

UIMenuItemBaseData::~UIMenuItemBaseData() = default;

int UIMenuItemBaseData::getActionEvent() const { return kiEventAny; }

SettingIdentifier UIMenuItemBaseData::getActionParameterSetting(ListOfFeaturesRef oPath) const {
  return PathWithWildcard(oPath);
}

// Unlike its two siblings this ignores the path and answers the bare wildcard.
SettingIdentifier UIMenuItemBaseData::getActionFeatureSetting(ListOfFeaturesRef) const {
  return SettingIdentifier(DataModelIds::FEAT_ANY);
}

SettingIdentifier UIMenuItemBaseData::getFeatureSetting(ListOfFeaturesRef oPath) const {
  return PathWithWildcard(oPath);
}

UIMenuItemData::UIMenuItemData(const UIMenuItemRecord* pRecord) : m_pRecord(pRecord) {
  // A nonzero value above the low 16 bits marks a literal text, decoded once here. A field of 500
  // shifts to 0, so it is left for getDisplayText to decode at each call.
  if ((pRecord->text >> 16) != 0) m_csLiteralText = UIDecodeTextField(pRecord->text);
  if (pRecord->pSections == nullptr) return;
  for (int32_t i = 0; i < pRecord->iSectionCount; ++i) m_vpChildren.push_back(new UIMenuSectionData(&pRecord->pSections[i]));
}

UIMenuItemData::~UIMenuItemData() {
  // The base stores the children as void pointers and its destructor cannot delete them, so they
  // are cast back to the exact type they were created with.
  for (void* pv : m_vpChildren) delete static_cast<UIMenuSectionData*>(pv);
}

const UIMenuSectionData* UIMenuItemData::getSection(size_t i) const {
  return i < m_vpChildren.size() ? static_cast<const UIMenuSectionData*>(m_vpChildren[i]) : nullptr;
}

CXString UIMenuItemData::getDisplayText() const {
  return (m_pRecord->text >> 16) != 0 ? m_csLiteralText : UIDecodeTextField(m_pRecord->text);
}

SettingIdentifier UIMenuItemData::getActionParameterSetting(ListOfFeaturesRef oPath) const {
  // The cast through uint32_t keeps a negative parameter from being sign-extended if the reference
  // type is wider than 32 bits.
  return makeSettingIdentifierFromReference(oPath, static_cast<UIFeatureReference>(static_cast<uint32_t>(m_pRecord->iActionParameter)));
}

SettingIdentifier UIMenuItemData::getActionFeatureSetting(ListOfFeaturesRef oPath) const {
  // A value of 0 names no feature, so the result is the wildcard below the path.
  if (m_pRecord->value == 0) return PathWithWildcard(oPath);
  return makeSettingIdentifierFromReference(oPath, static_cast<UIFeatureReference>(m_pRecord->value));
}

SettingIdentifier UIMenuItemData::getFeatureSetting(ListOfFeaturesRef oPath) const {
  return makeSettingIdentifierFromReference(oPath, m_pRecord->feature);
}

UIMenuSectionData::UIMenuSectionData(const UIMenuSectionRecord* pRecord) : m_pRecord(pRecord) {
  for (int32_t i = 0; i < pRecord->iItemCount; ++i)
    m_vapoItems.push_back(std::make_unique<UIMenuItemData>(&pRecord->pItems[i]));
}

UIMenuSectionData::~UIMenuSectionData() = default;

UIMenuItemHeaderData::~UIMenuItemHeaderData() = default;

UIDynamicMenuItemData::UIDynamicMenuItemData(int iKind, int iValue, const CXString& krcsText,
                                             const SettingIdentifier& kroSetting, int iActionCode,
                                             int iActionParameter, int iSecondActionParameter, bool fCheckable)
    : m_iKind(iKind),
      m_iValue(iValue),
      m_csText(krcsText),
      m_oSetting(kroSetting),
      m_iActionCode(iActionCode),
      m_iActionParameter(iActionParameter),
      m_iSecondActionParameter(iSecondActionParameter),
      m_fCheckable(fCheckable) {}

UIDynamicMenuItemData::~UIDynamicMenuItemData() = default;
