#include "ContextSet.h"

#include <algorithm>

#include "ContextSetIterator.h"
#include "CoreDllPerThreadStorage.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {

#define ORDAN_BRACES(...) {__VA_ARGS__}
const PredefinedContextSetRow kaoRows[] = {
#define ORDAN_CONTEXT_SET_ROW(key, name, path) {key, #name, ORDAN_BRACES path},
#include "PredefinedContextSets.inc"
#undef ORDAN_CONTEXT_SET_ROW
};
#undef ORDAN_BRACES

bool IsWildcardContext(const SettingIdentifier& kro) { return kro.ContainsWildcards(); }

bool SamePathAndType(const SettingIdentifier& a, const SettingIdentifier& b) {
  return a.GetCapabilityTypeEnum() == b.GetCapabilityTypeEnum() && a.GetFeatIndexPairs() == b.GetFeatIndexPairs();
}

}  // namespace

ContextSet::ContextSet(ContextSet&& rroOther) noexcept
    : m_vContexts(std::move(rroOther.m_vContexts)), m_fHasWildcards(rroOther.m_fHasWildcards) {}

ContextSet& ContextSet::operator=(const ContextSet& kroOther) {
  if (this != &kroOther) {
    m_vContexts = kroOther.m_vContexts;
    m_fHasWildcards = kroOther.m_fHasWildcards;
  }
  return *this;
}

ContextSet& ContextSet::operator=(ContextSet&& rroOther) noexcept {
  if (this != &rroOther) {
    m_vContexts = std::move(rroOther.m_vContexts);
    m_fHasWildcards = rroOther.m_fHasWildcards;
  }
  return *this;
}

void ContextSet::Add(SettingIdentifier&& rroContextToAdd) {
  if (!m_fHasWildcards) m_fHasWildcards = IsWildcardContext(rroContextToAdd);
  X_ASSERT((false == rroContextToAdd.ContainsListOfValuesItemId()),
           u"The MkII constraint engine is currently designed to constrain against all items in a "
           u"ListOfValues-OfListOfAttributes rather than individual items. If this is not a mistake and there is a "
           u"real need to support constraining specific items, please contact Dorrin");
  m_vContexts.push_back(std::move(rroContextToAdd));
}

bool ContextSet::Contains(const SettingIdentifier& kroContext) const {
  const bool fWildcardQuery = IsWildcardContext(kroContext);
  const SettingIdentifier oQuery = kroContext.GetCopyWithoutListOfValueItemIds();
  if (m_fHasWildcards || fWildcardQuery)
    return std::any_of(m_vContexts.begin(), m_vContexts.end(),
                       [&](const SettingIdentifier& ko) { return ko.IsEqualWithWildcards(oQuery); });
  return std::any_of(m_vContexts.begin(), m_vContexts.end(),
                     [&](const SettingIdentifier& ko) { return SamePathAndType(ko, oQuery); });
}

bool ContextSet::ContainsContextOf(const SettingIdentifier& kroSetting) const {
  const SettingIdentifier::FeatIndexPairVector& krvSetting = kroSetting.GetFeatIndexPairs();
  // The context is the setting's path without its last level, of no
  // capability type.
  const size_t kcContext = krvSetting.empty() ? 0 : krvSetting.size() - 1;
  const bool kfWildcardQuery = std::any_of(krvSetting.begin(), krvSetting.begin() + kcContext,
                                           [](const SettingIdentifier::FeatIndexPair& p) { return p.first == DM::FEAT_ANY; });
  if (m_fHasWildcards || kfWildcardQuery) return Contains(kroSetting.GetContextCopy());
  return std::any_of(m_vContexts.begin(), m_vContexts.end(), [&](const SettingIdentifier& ko) {
    const SettingIdentifier::FeatIndexPairVector& krv = ko.GetFeatIndexPairs();
    if (ko.GetCapabilityTypeEnum() != DM::CAPTYPE_NO_MORE_ENUMS || krv.size() != kcContext) return false;
    for (size_t i = 0; i < kcContext; ++i)
      if (krv[i].first != krvSetting[i].first || krv[i].second != SettingIdentifier::kNoItemIndex) return false;
    return true;
  });
}

void ContextSet::Erase(const SettingIdentifier& kroContext) {
  auto it = std::find_if(m_vContexts.begin(), m_vContexts.end(),
                         [&](const SettingIdentifier& ko) { return SamePathAndType(ko, kroContext); });
  if (it != m_vContexts.end()) m_vContexts.erase(it);
}

ContextSetIterator ContextSet::GetIterator() const { return ContextSetIterator(*this); }

ContextSet ContextSet::operator|(const ContextSet& kroOther) const {
  ContextSet oResult(*this);
  oResult.m_vContexts.insert(oResult.m_vContexts.end(), kroOther.m_vContexts.begin(), kroOther.m_vContexts.end());
  oResult.m_fHasWildcards = m_fHasWildcards || kroOther.m_fHasWildcards;
  return oResult;
}

bool ContextSet::operator==(const ContextSet& kroOther) const { return m_vContexts == kroOther.m_vContexts; }

bool ContextSet::operator<(const ContextSet& kroOther) const {
  return std::lexicographical_compare(m_vContexts.begin(), m_vContexts.end(), kroOther.m_vContexts.begin(),
                                      kroOther.m_vContexts.end());
}

const PredefinedContextSetRow* ContextSet::GetPredefinedContextSetRows() { return kaoRows; }
size_t ContextSet::GetPredefinedContextSetRowCount() { return sizeof(kaoRows) / sizeof(kaoRows[0]); }

const ContextSet& ContextSet::GetPredefined(int iKey) {
  CoreDllPerThreadStorage* poStorage = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
  if (const ContextSet* kpStored = poStorage->FindConstantContextSet(iKey)) return *kpStored;
  ContextSet oSet;
  for (const PredefinedContextSetRow& koRow : kaoRows) {
    if (koRow.nKey != iKey) continue;
    SettingIdentifier oContext;
    for (int32_t nFeature : koRow.anFeatures)
      if (nFeature != 0) oContext.PushFeature(static_cast<DM::tagFeatureEnum>(nFeature));
    oSet.Add(std::move(oContext));
  }
  return poStorage->AddConstantContextSet(iKey, std::move(oSet));
}

#define ORDAN_PREDEFINED_CONTEXT_SET(name, key) \
  const ContextSet& ContextSet::name() { return GetPredefined(key); }
ORDAN_PREDEFINED_CONTEXT_SET(Job, 0)
ORDAN_PREDEFINED_CONTEXT_SET(FrontCover, 1)
ORDAN_PREDEFINED_CONTEXT_SET(BackCover, 2)
ORDAN_PREDEFINED_CONTEXT_SET(AnyCover, 3)
ORDAN_PREDEFINED_CONTEXT_SET(AnyInsert, 4)
ORDAN_PREDEFINED_CONTEXT_SET(AnyException, 5)
ORDAN_PREDEFINED_CONTEXT_SET(AnyUIException, 6)
ORDAN_PREDEFINED_CONTEXT_SET(JobEffectiveMediaCol, 7)
ORDAN_PREDEFINED_CONTEXT_SET(FrontCoverEffectiveMediaCol, 8)
ORDAN_PREDEFINED_CONTEXT_SET(BackCoverEffectiveMediaCol, 9)
ORDAN_PREDEFINED_CONTEXT_SET(AnyCoverMediaCol, 10)
ORDAN_PREDEFINED_CONTEXT_SET(AnyCoverEffectiveMediaCol, 11)
ORDAN_PREDEFINED_CONTEXT_SET(AnyInsertMediaCol, 12)
ORDAN_PREDEFINED_CONTEXT_SET(AnyInsertEffectiveMediaCol, 13)
ORDAN_PREDEFINED_CONTEXT_SET(AnyExceptionEffectiveMediaCol, 14)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrSpecialPage, 15)
ORDAN_PREDEFINED_CONTEXT_SET(AnySpecialPage, 16)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrUISpecialPage, 17)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrSpecialPageMediaCol, 18)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrSpecialPageEffectiveMediaCol, 19)
ORDAN_PREDEFINED_CONTEXT_SET(AnySpecialPageEffectiveMediaCol, 21)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrCoverOrException, 22)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrCoverOrExceptionEffectiveMediaCol, 23)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrException, 24)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrUIException, 25)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrCover, 26)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrCoverMediaCol, 27)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrCoverEffectiveMediaCol, 28)
ORDAN_PREDEFINED_CONTEXT_SET(AnyEditableMediaColParent, 29)
ORDAN_PREDEFINED_CONTEXT_SET(AnyEditableMediaCol, 31)
ORDAN_PREDEFINED_CONTEXT_SET(AnyEditableEffectiveCol, 32)
ORDAN_PREDEFINED_CONTEXT_SET(AnyEditableEffectiveMediaCol, 33)
ORDAN_PREDEFINED_CONTEXT_SET(AnyEditableMediaColExceptJob, 34)
ORDAN_PREDEFINED_CONTEXT_SET(AnyEditableMediaColParentExceptJob, 35)
ORDAN_PREDEFINED_CONTEXT_SET(AnyEditableEffectiveMediaColExceptJob, 36)
ORDAN_PREDEFINED_CONTEXT_SET(AnyColorAdjustmentsCol, 37)
ORDAN_PREDEFINED_CONTEXT_SET(AnyAdjustCustomColorCol, 38)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobSpecialPagePadPrinting, 39)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobSpecialPagePadPrintingMediaCol, 40)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobSpecialPagePadPrintingEffectiveMediaCol, 41)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrExceptionMediaCol, 42)
ORDAN_PREDEFINED_CONTEXT_SET(AnyJobOrExceptionEffectiveMediaCol, 43)
ORDAN_PREDEFINED_CONTEXT_SET(AnyInputTrayMediaCol, 44)
ORDAN_PREDEFINED_CONTEXT_SET(AnyInputTrayEffectiveMediaCol, 45)
ORDAN_PREDEFINED_CONTEXT_SET(AnyHighlightMapCustomCol, 46)
ORDAN_PREDEFINED_CONTEXT_SET(AnyHighlightMapCustomUICol, 47)
ORDAN_PREDEFINED_CONTEXT_SET(AnyHighlightMapSrgbCol, 48)
ORDAN_PREDEFINED_CONTEXT_SET(AnyHighlightMapHsvCol, 49)
ORDAN_PREDEFINED_CONTEXT_SET(AnySpecialPagePadPrintingMediaColExceptJob, 50)
ORDAN_PREDEFINED_CONTEXT_SET(AnyEditableMediaColParentExceptInputTraysCol, 51)
ORDAN_PREDEFINED_CONTEXT_SET(AnySpecialPageMediaCol, 52)
#undef ORDAN_PREDEFINED_CONTEXT_SET
