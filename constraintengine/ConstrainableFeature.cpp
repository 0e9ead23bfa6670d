/*
 * Ties one feature to a shared set of contexts and answers which settings that pair covers. The
 * constructors reduce their arguments to a feature id and a set; IsRepresented then matches a
 * setting's feature first and its context second, with NOT_IN_SET turning the context answer
 * round. Listing the represented settings also needs the engine pointer, which starts out null and
 * comes from Initialize or from copying an initialised object, because the feature information is
 * obtained from the engine's host.
 */
#include "ConstrainableFeature.h"

#include "ConstraintEngineMkII.h"
#include "ContextSet.h"
#include "ContextSetIterator.h"
#include "FeatureInfo.h"
#include "IConstraintEngineMkIIHost.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

namespace {

// Moves from the identifier it is given, so callers hand in a temporary. Each call makes a set of
// its own.
OdqSharedPtr<ContextSet> SetOf(SettingIdentifier&& rroContext) {
  OdqSharedPtr<ContextSet> shpoSet = OdqSharedPtr<ContextSet>::Make();
  shpoSet->Add(std::move(rroContext));
  return shpoSet;
}

// The path without the feature itself; the job context for the job.
SettingIdentifier ContextOf(const SettingIdentifier& kroSetting) { return kroSetting.GetContextCopy(); }

// The job is tested first and mapped to FEAT_JOB directly; the leaf feature is read only for other
// settings.
DM::tagFeatureEnum FeatureOf(const SettingIdentifier& kroSetting) {
  return kroSetting.IsFeatJob() ? DM::FEAT_JOB : kroSetting.GetLeafFeatureEnum();
}

}  // namespace

// The set exists but is empty, so the context count is 0. The job-level constructors differ: their
// set holds one default SettingIdentifier.
ConstrainableFeature::ConstrainableFeature()
    : m_oFeature(DM::FEAT_JOB),
      m_shpoContexts(OdqSharedPtr<ContextSet>::Make()),
      m_eIncludeOrExclude(DM::IN_SET),
      m_poEngine(nullptr) {}

ConstrainableFeature::ConstrainableFeature(DM::tagFeatureEnum eFeature) : ConstrainableFeature(FeatureId(eFeature)) {}

ConstrainableFeature::ConstrainableFeature(const FeatureId& kroFeature)
    : m_oFeature(kroFeature),
      m_shpoContexts(SetOf(SettingIdentifier())),
      m_eIncludeOrExclude(DM::IN_SET),
      m_poEngine(nullptr) {}

ConstrainableFeature::ConstrainableFeature(const SettingIdentifier& kroSetting)
    : m_oFeature(FeatureOf(kroSetting)),
      m_shpoContexts(SetOf(ContextOf(kroSetting))),
      m_eIncludeOrExclude(DM::IN_SET),
      m_poEngine(nullptr) {}

ConstrainableFeature::ConstrainableFeature(const FeatureId& kroFeature, const SettingIdentifier& kroContext)
    : m_oFeature(kroFeature),
      m_shpoContexts(SetOf(SettingIdentifier(kroContext))),
      m_eIncludeOrExclude(DM::IN_SET),
      m_poEngine(nullptr) {}

ConstrainableFeature::ConstrainableFeature(const FeatureId& kroFeature, const ContextSet& kroContexts,
                                           DM::tagSetIncludeOrExcludeEnum eIncludeOrExclude)
    : m_oFeature(kroFeature),
      m_shpoContexts(OdqSharedPtr<ContextSet>::Make(kroContexts)),
      m_eIncludeOrExclude(eIncludeOrExclude),
      m_poEngine(nullptr) {}

// The set is neither copied nor checked. A later change made through the caller's pointer shows up
// here too, and the pointer must not be null, since the comparisons and most queries dereference
// it directly.
ConstrainableFeature::ConstrainableFeature(const FeatureId& kroFeature, const OdqSharedPtr<ContextSet>& kshpoContexts,
                                           DM::tagSetIncludeOrExcludeEnum eIncludeOrExclude)
    : m_oFeature(kroFeature), m_shpoContexts(kshpoContexts), m_eIncludeOrExclude(eIncludeOrExclude), m_poEngine(nullptr) {}

ConstrainableFeature::ConstrainableFeature(const ConstrainableFeature& kroOther) = default;
ConstrainableFeature::~ConstrainableFeature() = default;

// The engine pointer is taken over as well, so the target afterwards uses the source's engine, or
// none if the source was never initialised.
ConstrainableFeature& ConstrainableFeature::operator=(const ConstrainableFeature& kroOther) {
  if (this == &kroOther) return *this;
  m_oFeature = kroOther.m_oFeature;
  m_shpoContexts = kroOther.m_shpoContexts;
  m_eIncludeOrExclude = kroOther.m_eIncludeOrExclude;
  m_poEngine = kroOther.m_poEngine;
  return *this;
}

// The engine pointer takes no part: an initialised object can equal an uninitialised one. The sets
// are compared by content, not by address.
bool ConstrainableFeature::operator==(const ConstrainableFeature& kroOther) const {
  if (this == &kroOther) return true;
  return m_oFeature.GetFeatureEnum() == kroOther.m_oFeature.GetFeatureEnum() &&
         m_eIncludeOrExclude == kroOther.m_eIncludeOrExclude && *m_shpoContexts == *kroOther.m_shpoContexts;
}

// Orders by the same three keys that operator== compares, which keeps the two consistent for
// sorted containers. A key added to one must be added to the other.
bool ConstrainableFeature::operator<(const ConstrainableFeature& kroOther) const {
  if (this == &kroOther) return false;
  if (m_oFeature.GetFeatureEnum() != kroOther.m_oFeature.GetFeatureEnum())
    return m_oFeature.GetFeatureEnum() < kroOther.m_oFeature.GetFeatureEnum();
  if (m_eIncludeOrExclude != kroOther.m_eIncludeOrExclude) return m_eIncludeOrExclude < kroOther.m_eIncludeOrExclude;
  return *m_shpoContexts < *kroOther.m_shpoContexts;
}

uint32_t ConstrainableFeature::GetNumberOfContexts() const { return m_shpoContexts->GetSize(); }

ContextSetIterator ConstrainableFeature::GetContextSetIterator() const { return m_shpoContexts->GetIterator(); }

bool ConstrainableFeature::IsRepresented(const SettingIdentifier& kroSetting) const {
  if (FeatureOf(kroSetting) != m_oFeature.GetFeatureEnum()) return false;
  const bool fFound = m_shpoContexts->ContainsContextOf(kroSetting);
  // With NOT_IN_SET a context found in the set excludes the setting. A setting of another feature
  // was already turned down above, in both modes.
  return m_eIncludeOrExclude == DM::NOT_IN_SET ? !fFound : fFound;
}

bool ConstrainableFeature::IsContextInvolved(const SettingIdentifier& kroSetting) const {
  if (m_eIncludeOrExclude == DM::NOT_IN_SET) return true;
  // The set's context must start with the setting's path, not the other way round, so the setting
  // has to be the context itself or an ancestor of it. The feature of this object is not looked
  // at, and an empty set gives false.
  for (ContextSetIterator it = m_shpoContexts->GetIterator(); !it.IsAtEnd();)
    if (it.GetItemThenIncrement().StartsWith(kroSetting)) return true;
  return false;
}

namespace {

// An existing item's context of the same shape as the set's context.
bool IsItemOfContext(const SettingIdentifier& kroCandidate, const SettingIdentifier& kroContext) {
  // Item ids may differ between the two paths; the capability type, the depth and the feature at
  // each level may not.
  if (kroCandidate.GetCapabilityTypeEnum() != kroContext.GetCapabilityTypeEnum()) return false;
  const auto& krvCandidate = kroCandidate.GetFeatIndexPairs();
  const auto& krvContext = kroContext.GetFeatIndexPairs();
  if (krvCandidate.size() != krvContext.size()) return false;
  bool fHasItem = false;
  for (size_t i = 0; i < krvCandidate.size(); ++i) {
    if (krvCandidate[i].first != krvContext[i].first) return false;
    // At least one level must carry an id of 1 or more. For a context with the single pair (F, 0),
    // the candidate (F, 2) matches but (F, 0) does not, because the caller has already added that
    // template itself.
    if (krvCandidate[i].second >= 1) fHasItem = true;
  }
  return fHasItem;
}

}  // namespace

// Results are appended and the vector is not cleared first. Without a set or a host the failure is
// reported and nothing is appended.
void ConstrainableFeature::GetAllRepresentedFeatures(std::vector<OdqSharedPtr<FeatureInfo>>& rvoFeatureInfos) const {
  X_ASSERT(m_eIncludeOrExclude == DataModelIds::IN_SET,
           u"MkII engine is currently not implemented to deal with inverse ContextSets. Contact Dorrin if this is "
           u"required.");
  if (!m_shpoContexts.get()) {
    X_VERIFY(m_shpoContexts.get());
    return;
  }
  IConstraintEngineMkIIHost* poHost = m_poEngine != nullptr ? m_poEngine->GetMkIIHost() : nullptr;
  if (poHost == nullptr) {
    X_VERIFY(poHost != nullptr);
    return;
  }
  bool fContextsFetched = false;
  std::vector<SettingIdentifier> voContexts;
  for (ContextSetIterator it = m_shpoContexts->GetIterator(); !it.IsAtEnd();) {
    const SettingIdentifier& kroContext = it.GetItemThenIncrement();
    SettingIdentifier oSetting(kroContext, m_oFeature);
    // Outside lists of collections a context has just one setting, so one entry is enough.
    if (!kroContext.ContainsListOfValuesOfListOfAttributes()) {
      rvoFeatureInfos.push_back(poHost->GetFeatureInfo(oSetting, true));
      continue;
    }
    // The item-0 template stands for every item; then the existing items.
    oSetting.EnsureParentListOfValuesHaveItemIds();
    rvoFeatureInfos.push_back(poHost->GetFeatureInfo(oSetting, true));
    // The contexts depend only on the feature, so they are fetched once, and only when a context
    // inside a list turns up.
    if (!fContextsFetched) {
      poHost->GetAllContextsForFeature(m_oFeature, voContexts);
      fContextsFetched = true;
    }
    bool fMatched = false;
    for (const SettingIdentifier& kroCandidate : voContexts) {
      if (!IsItemOfContext(kroCandidate, kroContext)) {
        // Stops at the first mismatch after a match. This relies on the host listing the items of
        // one context next to each other; a match behind a gap would not be reached.
        if (fMatched) break;
        continue;
      }
      fMatched = true;
      // Works on a copy, because PushFeature extends the path and the candidate list is used again
      // for the next context. With items 1 and 2 present, the context yields three entries: item
      // 0, item 1 and item 2.
      SettingIdentifier oItemSetting(kroCandidate);
      oItemSetting.PushFeature(m_oFeature);
      rvoFeatureInfos.push_back(poHost->GetFeatureInfo(oItemSetting, true));
    }
  }
}
