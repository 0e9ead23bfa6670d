#include "CbrList.h"

#include <algorithm>

#include "CbrContext.h"
#include "CbrInstance.h"
#include "CbrRestrictionList.h"
#include "DataModelIds.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "ProductStringLoader.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace cbrlist {

bool Contains(const std::vector<ValueId>& krvValues, DM::tagValueEnum eValue) {
  return std::find(krvValues.begin(), krvValues.end(), ValueId(eValue)) != krvValues.end();
}

}  // namespace cbrlist

CbrList::CbrList(SourceDataIntegratorInterfaces& roSourceDataIntegratorInterfaces)
    : m_poSourceDataIntegratorInterfaces(&roSourceDataIntegratorInterfaces) {}

CbrList::CbrList(const CbrList& kroOther) = default;

CbrList& CbrList::operator=(const CbrList& kroOther) = default;

CbrList::~CbrList() = default;

void CbrList::PopulateFromSettings(const SettingIdentifier& kroRootId, Settings& roCbrSettings,
                                   int32_t* piRoundedDeviceTimeDelta, const ValueId& kroCurrentApplication,
                                   const struct tm& krtmCheckTime) {
  m_vshpoCbrList.clear();
  const SettingIdentifier koListId = roCbrSettings.GetUpdatedContextForAttribute(
      kroRootId, FeatureId(DM::FEAT_CONTEXT_BASED_RESTRICTIONS), false);
  const unsigned int uiCount = roCbrSettings.GetNumberOfChildren(koListId);
  for (unsigned int i = 0; i < uiCount; ++i) {
    SettingIdentifier oItemId(koListId);
    oItemId.PushListOfValuesItemId(i);
    OdqSharedPtr<CbrInstance> shpoInstance = OdqSharedPtr<CbrInstance>::Make(m_poSourceDataIntegratorInterfaces);
    if (shpoInstance->PopulateFromSettings(oItemId, roCbrSettings, piRoundedDeviceTimeDelta, kroCurrentApplication,
                                           krtmCheckTime))
      m_vshpoCbrList.push_back(shpoInstance);
  }
  ApplySavedJobRule();
}

void CbrList::ApplySavedJobRule() {
  using namespace cbrlist;
  OdqSharedPtr<CbrInstance> shpoGenericSaved;
  OdqSharedPtr<CbrInstance> shpoSharedSaved;
  OdqSharedPtr<CbrInstance> shpoPersonalSaved;
  for (const OdqSharedPtr<CbrInstance>& kshpoInstance : m_vshpoCbrList) {
    const CbrRestrictionList* kpoRestrictions = kshpoInstance->GetCbrRestrictionList();
    if (kpoRestrictions == nullptr || kpoRestrictions->GetCbrRestrictions().empty()) continue;
    const DM::tagFeatureEnum eTarget = kshpoInstance->GetTargetFeature().GetFeatureEnum();
    if (eTarget != DM::FEAT_JOB_TYPE && eTarget != DM::FEAT_SAVE_CONTEXT) continue;
    std::vector<ValueId> vValues;
    kpoRestrictions->GetRestrictedValues(vValues);
    if (eTarget == DM::FEAT_JOB_TYPE && Contains(vValues, DM::VAL_JOB_TYPE_SAVE)) {
      X_ASSERT((0 == shpoGenericSaved.get()),
               u"We've already encountered a CbrInstance restricting Saved Job (%s). We're not prepared to "
               u"deal with "
               u"more than one, but we just found another one (%s)",
               shpoGenericSaved->GetDumpDisplayString().GetLpcwstr(),
               kshpoInstance->GetDumpDisplayString().GetLpcwstr());
      shpoGenericSaved = kshpoInstance;
    }
    if (eTarget == DM::FEAT_SAVE_CONTEXT && Contains(vValues, DM::VAL_SAVE_CONTEXT_PUBLIC)) {
      X_ASSERT((0 == shpoSharedSaved.get()),
               u"We've already encountered a CbrInstance restricting Shared Saved Print (%s). We're not "
               u"prepared to "
               u"deal with more than one, but we just found another one (%s)",
               shpoSharedSaved->GetDumpDisplayString().GetLpcwstr(),
               kshpoInstance->GetDumpDisplayString().GetLpcwstr());
      shpoSharedSaved = kshpoInstance;
    }
    if (eTarget == DM::FEAT_SAVE_CONTEXT && Contains(vValues, DM::VAL_SAVE_CONTEXT_PRIVATE)) {
      X_ASSERT((0 == shpoPersonalSaved.get()),
               u"We've already encountered a CbrInstance restricting Personal Saved Print (%s). We're not "
               u"prepared to "
               u"deal with more than one, but we just found another one (%s)",
               shpoPersonalSaved->GetDumpDisplayString().GetLpcwstr(),
               kshpoInstance->GetDumpDisplayString().GetLpcwstr());
      shpoPersonalSaved = kshpoInstance;
    }
  }

  const bool fSharedAndPersonal = shpoSharedSaved && shpoPersonalSaved;
  if (!fSharedAndPersonal && !shpoGenericSaved) return;

  bool fContextsEqual = false;
  if (fSharedAndPersonal) {
    const CbrContext* kpoShared = shpoSharedSaved->GetCbrContext();
    const CbrContext* kpoPersonal = shpoPersonalSaved->GetCbrContext();
    fContextsEqual = kpoShared != nullptr && kpoPersonal != nullptr && *kpoShared == *kpoPersonal;
    X_VERIFY_AS(fContextsEqual, "(shpoSharedSaved->GetCbrContext() == shpoPersonalSaved->GetCbrContext())",
             u"We've got CbrInstances for both types of Saved Jobs but the contexts are different. The "
             u"current special "
             u"case code can't deal with this circumstance. The two instances are: %s -AND- %s",
             shpoSharedSaved->GetDumpDisplayString().GetLpcwstr(),
             shpoPersonalSaved->GetDumpDisplayString().GetLpcwstr());
  }
  const OdqSharedPtr<CbrInstance> kshpoTemplate = (fSharedAndPersonal && fContextsEqual)
                                                      ? shpoSharedSaved
                                                      : (shpoGenericSaved ? shpoGenericSaved : shpoSharedSaved);

  for (DM::tagValueEnum eJobType : {DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT, DM::VAL_JOB_TYPE_SAVED_PRINT}) {
    OdqSharedPtr<CbrInstance> shpoCopy = OdqSharedPtr<CbrInstance>::Make(*kshpoTemplate);
    shpoCopy->ReplaceWithSingleRestriction(FeatureId(DM::FEAT_JOB_TYPE), ValueId(eJobType));
    m_vshpoCbrList.push_back(shpoCopy);
  }

  if (fSharedAndPersonal) {
    auto iterSharedSavedCbrInstance = std::find(m_vshpoCbrList.begin(), m_vshpoCbrList.end(), shpoSharedSaved);
    X_VERIFY((iterSharedSavedCbrInstance != m_vshpoCbrList.end()),
             u"Not expecting to have trouble finding the Shared Saved Job CbrInstance so we can remove it. "
             u"We shouldn't "
             u"get here unless we already found it earlier.");
    if (iterSharedSavedCbrInstance != m_vshpoCbrList.end()) m_vshpoCbrList.erase(iterSharedSavedCbrInstance);
    // One instance restricting both contexts is gone already.
    if (shpoPersonalSaved.get() != shpoSharedSaved.get()) {
      auto iterPersonalSavedCbrInstance = std::find(m_vshpoCbrList.begin(), m_vshpoCbrList.end(), shpoPersonalSaved);
      X_VERIFY((iterPersonalSavedCbrInstance != m_vshpoCbrList.end()),
               u"Not expecting to have trouble finding the Personal Saved Job CbrInstance so we can remove it. We "
               u"shouldn't get here unless we already found it earlier.");
      if (iterPersonalSavedCbrInstance != m_vshpoCbrList.end()) m_vshpoCbrList.erase(iterPersonalSavedCbrInstance);
    }
  }
}

const CbrInstance& CbrList::GetCbrInstance(unsigned int uiWhichOne) const {
  if (uiWhichOne >= m_vshpoCbrList.size())
    X_THROW(ExceptionIndexOutOfBounds,
            u"uiWhichOne (%u, 0-based) is out of range! There are %lu members in this container.", uiWhichOne,
            static_cast<unsigned long>(m_vshpoCbrList.size()));
  return *m_vshpoCbrList[uiWhichOne];
}

void CbrList::AddCbrInstance(const CbrInstance& kroInstance) {
  m_vshpoCbrList.push_back(OdqSharedPtr<CbrInstance>::Make(kroInstance));
}

std::vector<std::pair<FeatureId, CbrList>> CbrList::GroupByTargetFeature(
    ProductStringLoader& roProductStringLoader) const {
  std::vector<std::pair<FeatureId, CbrList>> vGroups;
  std::vector<CXString> vNames;
  for (const OdqSharedPtr<CbrInstance>& kshpoInstance : m_vshpoCbrList) {
    const FeatureId koTarget = kshpoInstance->GetTargetFeature();
    const CXString csName = roProductStringLoader.GetStringForFeature(koTarget.GetFeatureEnum());
    size_t iGroup = 0;
    while (iGroup < vNames.size() && vNames[iGroup].Compare(csName.GetLpcwstr()) != 0) ++iGroup;
    if (iGroup == vNames.size()) {
      vNames.push_back(csName);
      vGroups.emplace_back(koTarget, CbrList(*m_poSourceDataIntegratorInterfaces));
    }
    vGroups[iGroup].second.AddCbrInstance(*kshpoInstance);
  }
  return vGroups;
}

void CbrList::CollectApplications(std::vector<ValueId>& rvRestrictedApplications,
                                  std::vector<ValueId>& rvUnrestrictedApplications) const {
  for (const OdqSharedPtr<CbrInstance>& kshpoInstance : m_vshpoCbrList) {
    const CbrContext* kpoContext = kshpoInstance->GetCbrContext();
    if (kpoContext == nullptr) continue;
    // A list read unspecified lists nothing.
    if (kpoContext->AreThereRestrictedApplications())
      rvRestrictedApplications.insert(rvRestrictedApplications.end(), kpoContext->GetRestrictedApplications().begin(),
                                      kpoContext->GetRestrictedApplications().end());
    if (kpoContext->AreThereUnrestrictedApplications())
      rvUnrestrictedApplications.insert(rvUnrestrictedApplications.end(),
                                        kpoContext->GetUnrestrictedApplications().begin(),
                                        kpoContext->GetUnrestrictedApplications().end());
  }
}
