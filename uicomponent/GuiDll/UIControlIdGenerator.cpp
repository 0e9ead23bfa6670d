/*
 * Hands out window ids for a container's controls and for menu commands. getBaseControlId derives
 * a candidate from the feature or the molecule type, steps past ids already taken and ends at the
 * fallback counter. The ids it derives and the info-button ids go into one list of used ids;
 * fallback ids and menu commands do not. Results depend on the order of calls, as both counters
 * move on with use.
 */
#include "UIControlIdGenerator.h"

#include <algorithm>

#include "ListOfFeaturesRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "UIMenuItemData.h"

int32_t UIControlIdGenerator::nextFallbackId() {
  m_iNextFallbackId += 10;
  return m_iNextFallbackId;
}

bool UIControlIdGenerator::isUsed(int32_t iId) const {
  return std::find(m_viUsed.begin(), m_viUsed.end(), iId) != m_viUsed.end();
}

// Type 16 with index 5003 gives 30003, type 18 with index 2001 gives 35001, and type 19 with index
// 3 and sub-index 27 gives 150 + 4 + 40000 = 40154. An index of 0 or below gives -1.
int32_t UIControlIdGenerator::getBaseControlIdNotFromFeatureEnum(int32_t iFeature, int32_t iMoleculeType,
                                                                 int32_t iIndex, int32_t iSubIndex) {
  switch (iMoleculeType) {
    case 16:
    case 17:
      return iIndex > 0 ? iIndex % 5000 + 30000 : -1;
    case 18:
      return iIndex > 0 ? iIndex % 2000 + 35000 : -1;
    case 19:
      return iIndex > 0 ? iIndex * 50 + (iSubIndex % 25) * 2 + 40000 : -1;
    case 15:
    case 25:
      return -1;
    default:
      if (iFeature == 1) X_ASSERT((false), u"Unexpected molecule type that is associated with FEAT_ANY");
      return -1;
  }
}

int32_t UIControlIdGenerator::getBaseControlId(int32_t iFeature, int32_t iMoleculeType, int32_t iIndex,
                                               int32_t iSubIndex) {
  int32_t iCandidate = 0;
  if (iFeature == 1) {
    iCandidate = getBaseControlIdNotFromFeatureEnum(1, iMoleculeType, iIndex, iSubIndex);
  } else if (iFeature > 2475) {
    X_UNREACHABLE(
        u"Was not expecting a dynamically generated FeatureEnum to be accessed from a UI control.  Talk to Brannt "
        u"if you see this message.");
    return nextFallbackId();
  } else {
    iCandidate = iFeature * 10;
  }
  // Each attempt raises the index by one more; a bounded number of them,
  // as a type's range holds at most 5000 ids.
  for (int32_t n = 0; iCandidate != -1 && isUsed(iCandidate) && n <= 5000; ++n)
    iCandidate = getBaseControlIdNotFromFeatureEnum(iFeature, iMoleculeType, iIndex + n, iSubIndex);
  // -1 ends the retries at once, so a bound control whose feature id is taken and whose type has
  // no range lands here.
  if (iCandidate == -1 || isUsed(iCandidate)) return nextFallbackId();
  m_viUsed.push_back(iCandidate);
  return iCandidate;
}

int32_t UIControlIdGenerator::counterValue() {
  ++m_iMenuItemCounter;
  return m_iMenuItemCounter + 9000;
}

int32_t UIControlIdGenerator::getMenuItemId(int32_t iMenu) { return iMenu * 10000 + counterValue(); }

int32_t UIControlIdGenerator::getMenuItemId(int32_t iMenu, const UIMenuItemBaseData* kpItem,
                                            const ListOfFeaturesRef* kpFeatures) {
  if (kpItem == nullptr) return getMenuItemId(iMenu);
  const int kiKind = kpItem->getKind();
  switch (kiKind) {
    case 0:
    case 9:
    case 10:
    case 11: {
      const int kiValue = kpItem->getValue();
      if (kiValue == DataModelIds::VAL_UNSPECIFIED || kiValue > DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE)
        return getMenuItemId(iMenu);
      // Value items share the counter with the range from 9001: after one plain item, the next
      // value item of menu 2 gets 20000 + 2 + 2000 = 22002.
      ++m_iMenuItemCounter;
      return iMenu * 10000 + m_iMenuItemCounter + 2000;
    }
    // Numbers 3 and 57 give 3 * 50 + 7 + 5000 = 5157 within the menu's block.
    case 1:
      return iMenu * 10000 +
             (kpItem->getExtraNumber1() * 50 + kpItem->getExtraNumber2() % 50) % 4000 + 5000;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
      if (kpFeatures == nullptr) return getMenuItemId(iMenu);
      const int kiLeaf = static_cast<int>(kpItem->getFeatureSetting(*kpFeatures).GetLeafFeatureEnum());
      return kiLeaf == -1 ? getMenuItemId(iMenu) : iMenu * 10000 + kiLeaf;
    }
    default:
      return getMenuItemId(iMenu);
  }
}

int32_t UIControlIdGenerator::getInfoButtonId() {
  int32_t iId = 60000;
  while (isUsed(iId)) iId += 10;
  m_viUsed.push_back(iId);
  return iId;
}
