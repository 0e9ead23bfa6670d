/*
 * Narrows the visited settings down to status features and files each in the caller's cache under
 * its parent list, so the cache fills up over a visit.
 */
#include "StatusFeatureNotifier.h"

#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "OrdanAssert.h"
#include "SetOfFeatureIdsInSettingsCache.h"
#include "SettingIdentifier.h"

StatusFeatureNotifier::~StatusFeatureNotifier() = default;

void StatusFeatureNotifier::operator()(const SettingIdentifier& kroSettingIdWithContext) const {
  if (kroSettingIdWithContext.IsFeatJob()) return;
  const FeatureId& kroLeaf = FeatureId::GetFeatureIdRef(kroSettingIdWithContext.GetLeafFeatureEnum());
  if (!m_kroFeaturePolicies.IsStatusFeature(kroLeaf)) return;
  if (!kroSettingIdWithContext.IsFeatureIdentifier()) {
    X_ASSERT((!m_kroFeaturePolicies.IsStatusFeature(kroLeaf)),
             u"Encountered a change notification for a CapabilityIdWithContext for a status feature: %s",
             kroSettingIdWithContext.GetDumpDisplayString().GetLpcwstr());
    return;
  }
  // The parent list: the path without its last step, item indexes cleared.
  SettingIdentifier oParentList;
  const SettingIdentifier::FeatIndexPairVector& krvPath = kroSettingIdWithContext.GetFeatIndexPairs();
  // Testing ui + 1 against the size avoids an unsigned wrap on an empty path. Steps A, B[2], C
  // file C under A, B; a path of one step files it under the default identifier, the job level.
  for (size_t ui = 0; ui + 1 < krvPath.size(); ++ui) oParentList.PushFeature(krvPath[ui].first);
  SharedFeatureIdSet::FeatureIdSet oFeatures;
  oFeatures.insert(OdqSharedPtr<const FeatureId>(new FeatureId(kroLeaf)));
  m_roParentListCache.GetOrAddEmptySet(oParentList, oFeatures);
}
