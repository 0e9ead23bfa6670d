#include "CbrInstance.h"

#include "CbrContext.h"
#include "CbrRestriction.h"
#include "CbrRestrictionList.h"
#include "FeatureId.h"
#include "IConstraintMsgGenerator.h"
#include "OrdanAssert.h"
#include "ValueId.h"

CbrInstance::CbrInstance(SourceDataIntegratorInterfaces* poSourceDataIntegratorInterfaces)
    : IConstraintMsgRequest(IConstraintMsgGenerator::CBR_MESSAGE),
      m_poSourceDataIntegratorInterfaces(poSourceDataIntegratorInterfaces),
      m_fActive(true) {}

CbrInstance::CbrInstance(const CbrInstance& kroOther)
    : IConstraintMsgRequest(IConstraintMsgGenerator::CBR_MESSAGE),
      m_poSourceDataIntegratorInterfaces(kroOther.m_poSourceDataIntegratorInterfaces),
      m_fActive(kroOther.m_fActive),
      m_apoCbrContext(kroOther.m_apoCbrContext ? std::make_unique<CbrContext>(*kroOther.m_apoCbrContext) : nullptr),
      m_apoCbrRestrictionList(kroOther.m_apoCbrRestrictionList) {}

CbrInstance::~CbrInstance() = default;

bool CbrInstance::IsEqual(const IConstraintMsgRequest& kroOther) const {
  return GetConstraintMsgTypeEnum() == kroOther.GetConstraintMsgTypeEnum() && this == &kroOther;
}

bool CbrInstance::LessThan(const IConstraintMsgRequest& kroOther) const {
  if (GetConstraintMsgTypeEnum() != kroOther.GetConstraintMsgTypeEnum())
    return GetConstraintMsgTypeEnum() < kroOther.GetConstraintMsgTypeEnum();
  return static_cast<const IConstraintMsgRequest*>(this) < &kroOther;
}

bool CbrInstance::PopulateFromSettings(const SettingIdentifier& kroCbrInstanceId, Settings& roCbrSettings,
                                       int32_t* piRoundedDeviceTimeDelta, const ValueId& kroCurrentApplication,
                                       const struct tm& krtmCheckTime) {
  bool fUsable = true;
  auto apoContext = std::make_unique<CbrContext>();
  if (apoContext->PopulateFromSettings(kroCbrInstanceId, roCbrSettings, piRoundedDeviceTimeDelta, kroCurrentApplication,
                                       krtmCheckTime)) {
    if (!apoContext->DoesContextApply()) m_fActive = false;
    m_apoCbrContext = std::move(apoContext);
  } else {
    fUsable = false;
  }

  X_ASSERT(0 != m_poSourceDataIntegratorInterfaces);
  if (m_poSourceDataIntegratorInterfaces == nullptr) return false;
  OdqSharedPtr<CbrRestrictionList> shpoRestrictions =
      OdqSharedPtr<CbrRestrictionList>::Make(*m_poSourceDataIntegratorInterfaces);
  if (shpoRestrictions->PopulateFromSettings(kroCbrInstanceId, roCbrSettings))
    m_apoCbrRestrictionList = shpoRestrictions;
  else
    fUsable = false;
  return fUsable;
}

FeatureId CbrInstance::GetTargetFeature() const {
  const bool fHasRestriction =
      m_apoCbrRestrictionList.get() != nullptr && !m_apoCbrRestrictionList->GetCbrRestrictions().empty();
  X_ASSERT(fHasRestriction, u"A CBR instance without restrictions has no target feature: %s",
           GetDumpDisplayString().GetLpcwstr());
  if (!fHasRestriction) return FeatureId();
  return m_apoCbrRestrictionList->GetCbrRestrictions().front()->GetFeatureId();
}

void CbrInstance::ReplaceWithSingleRestriction(const FeatureId& kroFeatureId, const ValueId& kroValueId) {
  X_ASSERT(0 != m_poSourceDataIntegratorInterfaces);
  if (m_poSourceDataIntegratorInterfaces == nullptr) return;
  // A list of its own: the original instance may share the current one.
  OdqSharedPtr<CbrRestrictionList> shpoRestrictions =
      OdqSharedPtr<CbrRestrictionList>::Make(*m_poSourceDataIntegratorInterfaces);
  shpoRestrictions->ReplaceWithSingleRestriction(kroFeatureId, kroValueId);
  m_apoCbrRestrictionList = shpoRestrictions;
}

CXString CbrInstance::GetDumpDisplayString() const {
  CXString csText(m_fActive ? u"Active: " : u"Inactive: ");
  X_ASSERT(0 != m_apoCbrContext.get());
  if (m_apoCbrContext) csText += m_apoCbrContext->GetDumpDisplayString();
  csText += u"; ";
  X_ASSERT(0 != m_apoCbrRestrictionList.get());
  if (m_apoCbrRestrictionList.get() != nullptr) csText += m_apoCbrRestrictionList->GetDumpDisplayString();
  return csText;
}
