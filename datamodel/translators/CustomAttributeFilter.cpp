#include "CustomAttributeFilter.h"

#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "OrdanAssert.h"
#include "PlatformTypes.h"
#include "SettingId.h"
#include "SettingIdentifierIterator.h"

namespace DM = DataModelIds;

namespace {

// Looks a setting id up without copying it.
bool Contains(const CustomAttributeFilter::SettingIdSet& kroSet, const SettingId& kroSettingId) {
  return kroSet.count(OdqSharedPtr<SettingId>(const_cast<SettingId*>(&kroSettingId), false)) != 0;
}

// The model files a member of media-col that stands at the top inside
// media-col, so a requested member met there matches as if it came first.
bool IsInSetBelowTopMediaCol(const SettingIdentifier& kroSettingIdWithContext,
                             const CustomAttributeFilter::SettingIdSet& kroSet) {
  const SettingIdentifier::FeatIndexPairVector& krvPairs = kroSettingIdWithContext.GetFeatIndexPairs();
  return kroSettingIdWithContext.IsFeatureIdentifier() && krvPairs.size() >= 2 &&
         krvPairs[0].first == DM::FEAT_MEDIA_COL && krvPairs[0].second == SettingIdentifier::kNoItemIndex &&
         SettingIdentifier::IsMediaCollectionMember(krvPairs[1].first, true) &&
         Contains(kroSet, FeatureId::GetFeatureIdRef(krvPairs[1].first));
}

}  // namespace

bool CustomAttributeFilter::SettingIdLess::operator()(const OdqSharedPtr<SettingId>& krA,
                                                      const OdqSharedPtr<SettingId>& krB) const {
  return krA->LessThan(*krB);
}

CustomAttributeFilter::CustomAttributeFilter(const FeaturePolicies& kroFeaturePolicies,
                                             DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                             DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures)
    : AttributeFilter(kroFeaturePolicies, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures, E_ALLOW_ONLY_SPECIFIED),
      m_eImportCustomFilterPolicy(E_FILTER_LEAF_SETTING),
      m_eExportCustomFilterPolicy(E_FILTER_LEAF_SETTING),
      m_fImportQtsyOnly(false),
      m_fExportQtsyOnly(false),
      m_uiImportDepth(1),
      m_uiExportDepth(1),
      m_fImportAllowRoot(true),
      m_fExportAllowRoot(true) {}

CustomAttributeFilter::CustomAttributeFilter(const CustomAttributeFilter& kroOther) = default;

CustomAttributeFilter::~CustomAttributeFilter() = default;

OdqUniquePtr<AttributeFilter> CustomAttributeFilter::Clone() const {
  return OdqUniquePtr<AttributeFilter>(new CustomAttributeFilter(*this));
}

void CustomAttributeFilter::SetExportFilterSettings(const std::vector<OdqSharedPtr<SettingId>>& krvSettingIds,
                                                    CustomFilterPolicyEnumType eCustomFilterPolicy, bool fQtsyOnly,
                                                    int, bool fAllowRoot) {
  X_ASSERT((eCustomFilterPolicy >= (CustomAttributeFilter::CustomFilterPolicyEnumType)1) &&
           (eCustomFilterPolicy < CustomAttributeFilter::E_FILTER_NO_MORE_ENUMS));
  for (const OdqSharedPtr<SettingId>& krshpo : krvSettingIds)
    if (krshpo) m_oExportSettingIds.insert(krshpo);
  m_eExportCustomFilterPolicy = eCustomFilterPolicy;
  m_fExportQtsyOnly = fQtsyOnly;
  m_uiExportDepth = 1;
  m_fExportAllowRoot = fAllowRoot;
}

void CustomAttributeFilter::SetImportFilterSettings(const std::vector<OdqSharedPtr<SettingId>>& krvSettingIds,
                                                    CustomFilterPolicyEnumType eCustomFilterPolicy, bool fQtsyOnly,
                                                    int, bool fAllowRoot) {
  X_ASSERT((eCustomFilterPolicy >= (CustomAttributeFilter::CustomFilterPolicyEnumType)1) &&
           (eCustomFilterPolicy < CustomAttributeFilter::E_FILTER_NO_MORE_ENUMS));
  for (const OdqSharedPtr<SettingId>& krshpo : krvSettingIds)
    if (krshpo) m_oImportSettingIds.insert(krshpo);
  m_eImportCustomFilterPolicy = eCustomFilterPolicy;
  m_fImportQtsyOnly = fQtsyOnly;
  m_uiImportDepth = 1;
  m_fImportAllowRoot = fAllowRoot;
}

void CustomAttributeFilter::SetSettingsToLeaveOut(const std::vector<OdqSharedPtr<SettingId>>& krvSettingIds) {
  SetExportFilterSettings(krvSettingIds, E_FILTER_LEAF_SETTING, false, 0, false);
  SetImportFilterSettings(krvSettingIds, E_FILTER_LEAF_SETTING, false, 0, false);
}

bool CustomAttributeFilter::IsAllowedByCustomFilter(const SettingIdentifier& kroSettingIdWithContext,
                                                    const SettingIdSet& kroSet,
                                                    CustomFilterPolicyEnumType eCustomFilterPolicy, bool fQtsyOnly,
                                                    unsigned int uiDepth, bool fAllowRoot) const {
  if (fAllowRoot && kroSettingIdWithContext == m_oRootSettingIdWithContext) return true;
  const SettingId& kroLeaf = kroSettingIdWithContext.GetSetting();
  const bool fPassesQtsyRule = !fQtsyOnly || m_kroFeaturePolicies.IsQtsySetting(kroLeaf);
  switch (eCustomFilterPolicy) {
    case E_FILTER_LEAF_SETTING:
      return Contains(kroSet, kroLeaf) && fPassesQtsyRule;
    case E_FILTER_FIRST_SETTING: {
      for (SettingIdentifierIterator it(kroSettingIdWithContext); !it.IsBeyondTheEnd(); it.IncrementToNextAttributeId())
        if (it.IsSettingId())
          return (Contains(kroSet, it.GetSettingIdRef()) || IsInSetBelowTopMediaCol(kroSettingIdWithContext, kroSet)) &&
                 fPassesQtsyRule;
      return Contains(kroSet, FeatureId::GetConstantFeatureId(DM::FEAT_JOB));
    }
    case E_FILTER_EVERY_SETTING:
    case E_FILTER_LEADING_SETTINGS: {
      const bool fEvery = eCustomFilterPolicy == E_FILTER_EVERY_SETTING;
      unsigned int uiSeen = 0;
      for (SettingIdentifierIterator it(kroSettingIdWithContext); !it.IsBeyondTheEnd() && (fEvery || uiSeen < uiDepth);
           it.IncrementToNextAttributeId()) {
        if (!it.IsSettingId()) continue;
        ++uiSeen;
        if (!Contains(kroSet, it.GetSettingIdRef())) return false;
      }
      return fPassesQtsyRule;
    }
    default:
      break;
  }
  X_UNREACHABLE(u"Unhandled CustomFilterPolicyEnumType value of %ld (0x%lx). You may need to update this method with "
                u"a recently added enum value.",
                static_cast<LONG>(eCustomFilterPolicy), static_cast<DWORD>(eCustomFilterPolicy));
  return false;
}

bool CustomAttributeFilter::Participates(const SettingIdentifier& kroSettingIdWithContext, bool fIsList,
                                         const SettingIdSet& kroSet, CustomFilterPolicyEnumType ePolicy, bool fQtsyOnly,
                                         unsigned int uiDepth, bool fAllowRoot, ParticipationTest pfnSameTest) const {
  const bool fMatch = IsAllowedByCustomFilter(kroSettingIdWithContext, kroSet, ePolicy, fQtsyOnly, uiDepth, fAllowRoot);
  if (ePolicy == E_FILTER_EVERY_SETTING) return Decide(kroSettingIdWithContext, fIsList, fMatch, pfnSameTest);
  // Exclusive passes exactly what does not match, without asking parents.
  const bool fPasses = fMatch == (m_eIncludeOrExcludeFeatures == DM::IOEFE_INCLUSIVE);
  if (!kroSettingIdWithContext.IsFeatureIdentifier()) return fPasses;
  return fPasses && PassesContextTest(kroSettingIdWithContext);
}

bool CustomAttributeFilter::MayParticipateInExport(const SettingIdentifier& kroSettingIdWithContext,
                                                   bool fIsList) const {
  return Participates(kroSettingIdWithContext, fIsList, m_oExportSettingIds, m_eExportCustomFilterPolicy,
                      m_fExportQtsyOnly, m_uiExportDepth, m_fExportAllowRoot, &AttributeFilter::MayParticipateInExport);
}

bool CustomAttributeFilter::MayParticipateInImport(const SettingIdentifier& kroSettingIdWithContext,
                                                   bool fIsList) const {
  return Participates(kroSettingIdWithContext, fIsList, m_oImportSettingIds, m_eImportCustomFilterPolicy,
                      m_fImportQtsyOnly, m_uiImportDepth, m_fImportAllowRoot, &AttributeFilter::MayParticipateInImport);
}
