// How an active CBR instance becomes constraints of the engine: its context
// makes the IF half (user, applications, time), its restrictions the rest,
// one constraint per pass until every restriction is done. The requests the
// constraints carry do not own their instance; the CBR services keep every
// list whose instances carry constraints.
#include "CbrConstraintServices.h"
#include "CbrContext.h"
#include "CbrInstance.h"
#include "CbrRestriction.h"
#include "CbrRestrictionList.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "DataModelIds.h"
#include "FeatureId.h"
#include "JobCreationTimes.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"

namespace DM = DataModelIds;

// Named: the sources of a unity batch share their unnamed namespace.
namespace cbrconstraintgeneration {

}  // namespace cbrconstraintgeneration

void CbrContext::PopulateConstraintCondition(OdqSharedPtr<Condition>& rshpIfCondition) const {
  namespace cg = cbrconstraintgeneration;
  typedef CbrConstraintServices CS;
  if (!m_fContextApplies) return;
  const SettingIdentifier koRoot;
  const FeatureId koApplication(DM::FEAT_CREATOR_NAME_PDL);
  if (m_fUserNameRestricted)
    CS::AddOrAssignCondition(
        rshpIfCondition,
        CS::CreateBooleanCondition(koRoot, FeatureId(DM::FEAT_CBR_USER_RESTRICTED), ConditionOptions()));
  if (m_fRestrictedApplicationsPresent)
    CS::AddOrAssignCondition(rshpIfCondition, CS::CreateValueSetCondition(koRoot, koApplication, DM::EQUAL_TO,
                                                                          m_vRestrictedApplications, ConditionOptions()));
  if (m_fUnrestrictedApplicationsPresent)
    CS::AddOrAssignCondition(rshpIfCondition,
                             CS::CreateValueSetCondition(koRoot, koApplication, DM::NOT_EQUAL_TO,
                                                         m_vUnrestrictedApplications, ConditionOptions()));
  if (m_fTimeRestrictedNow) {
    X_VERIFY(0 != m_apoJobCreationTimes.get());
    if (m_apoJobCreationTimes)
      CS::AddOrAssignCondition(
          rshpIfCondition, CS::CreateBooleanCondition(koRoot, FeatureId(DM::FEAT_CBR_TIME_RESTRICTED),
                                                      ConditionOptions()));
  }
}

void CbrInstance::AddCbrConstraint(CbrConstraintServices& roCbrConstraintServices,
                                   DataModelObserverInterfaces& roDataModelObserverInterfaces) {
  X_ASSERT(0 != m_apoCbrContext.get());
  X_ASSERT(0 != m_apoCbrRestrictionList.get());
  if (!m_fActive || !m_apoCbrContext || !m_apoCbrRestrictionList) return;
  const std::vector<OdqSharedPtr<CbrRestriction>>& kvshpoRestrictions = m_apoCbrRestrictionList->GetCbrRestrictions();
  // The constraints point at this instance; the CBR list owns it.
  const OdqSharedPtr<IConstraintMsgRequest> kshpoRequest(static_cast<IConstraintMsgRequest*>(this), false);
  bool fFinished = false;
  for (uint32_t uiPass = 0; !fFinished; ++uiPass) {
    fFinished = true;
    OdqSharedPtr<Condition> shpIf;
    OdqSharedPtr<Condition> shpThen;
    m_apoCbrContext->PopulateConstraintCondition(shpIf);
    if (shpIf) {
      for (size_t i = 0; i < kvshpoRestrictions.size(); ++i) {
        const bool fLast = i + 1 == kvshpoRestrictions.size();
        if (!kvshpoRestrictions[i]->PopulateConstraintCondition(roCbrConstraintServices, roDataModelObserverInterfaces,
                                                                uiPass, fLast ? shpThen : shpIf,
                                                                fLast ? DM::NOT_EQUAL_TO : DM::EQUAL_TO, false))
          fFinished = false;
      }
      if (shpIf && shpThen) {
        roCbrConstraintServices.AddConstraint(kshpoRequest, *shpIf, *shpThen);
        continue;
      }
    }
    X_UNREACHABLE(u"Failed to generate a constraint for this CbrInstance because at least one of the conditions is "
                  u"NULL: %s",
                  GetDumpDisplayString().GetLpcwstr());
  }
}
