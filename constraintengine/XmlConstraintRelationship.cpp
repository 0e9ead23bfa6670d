#include "XmlConstraintRelationship.h"

#include "ComplexConditionOptions.h"
#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "DisableCondition.h"
#include "FeatureInfo.h"
#include "IConstraintsIntegratorMkII.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace {
constexpr DM::tagFeatureEnum kFeatDriverPdl = static_cast<DM::tagFeatureEnum>(231);
}

XmlConstraintRelationship::XmlConstraintRelationship(IConstraintsIntegratorMkII& roIntegrator,
                                                     const CXString& krcsRelationshipType, bool fRemove,
                                                     const CXString& krcsId)
    : m_roIntegrator(roIntegrator), m_csRelationshipType(krcsRelationshipType), m_fRemove(fRemove), m_csId(krcsId) {}

XmlConstraintRelationship::~XmlConstraintRelationship() = default;

void XmlConstraintRelationship::AddTriggerPart(const OdqSharedPtr<Condition>& kshpoPart) {
  if (!kshpoPart || !kshpoPart->GetICondition()) return;
  if (!m_shpoTrigger) {
    m_shpoTrigger = kshpoPart;
    return;
  }
  m_shpoTrigger = OdqSharedPtr<Condition>::Make(*m_shpoTrigger, *kshpoPart, ComplexConditionOptions());
}

void XmlConstraintRelationship::AddAlwaysTriggerPart() {
  AddTriggerPart(OdqSharedPtr<Condition>::Make(AlwaysTrueCondition()));
}

void XmlConstraintRelationship::SetTarget(const OdqSharedPtr<Condition>& kshpoTarget) { m_shpoTarget = kshpoTarget; }

void XmlConstraintRelationship::SetDisableTarget(const OdqSharedPtr<DisableCondition>& kshpoTarget) {
  m_shpoDisableTarget = kshpoTarget;
}

Condition XmlConstraintRelationship::AlwaysTrueCondition() {
  return Condition(ConstrainableFeature(kFeatDriverPdl), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED,
                   ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED));
}

ConstraintMkIIOptions XmlConstraintRelationship::OptionsOfRelationshipType(const CXString& krcsRelationshipType) {
  if (krcsRelationshipType.Compare(u"preference") == 0) return ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE);
  if (krcsRelationshipType.Compare(u"default-restriction") == 0)
    return ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
  if (krcsRelationshipType.Compare(u"synchronization") == 0)
    return ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_SYNCHRONIZATION);
  return ConstraintMkIIOptions();
}

bool XmlConstraintRelationship::HandOver() {
  if (m_fRefused) return false;
  const bool fHasTarget = m_shpoDisableTarget ? true : (m_shpoTarget && m_shpoTarget->GetICondition());
  if (!m_shpoTrigger || !fHasTarget) {
    X_ASSERT(false, u"Relationship without %s refused for constraint with GUID '%s'",
             !m_shpoTrigger ? u"<if> or <always>" : u"<then>", m_csId.GetLpcwstr());
    return false;
  }
  m_oOptions = m_oOptions | OptionsOfRelationshipType(m_csRelationshipType);
  const Condition oTarget =
      m_shpoDisableTarget ? Condition(static_cast<const IConditionMkII&>(*m_shpoDisableTarget)) : *m_shpoTarget;
  OdqSharedPtr<ConstraintMkIIDefinition> shpoDefinition =
      OdqSharedPtr<ConstraintMkIIDefinition>::Make(*m_shpoTrigger, oTarget, m_oOptions);
  if (m_fRemove) {
    m_roIntegrator.AddConstraintMkIIDefinitionToBeRemoved(shpoDefinition);
  } else {
    shpoDefinition->SetIsXmlConstraint();
    m_roIntegrator.AddConstraintMkIIDefinition(shpoDefinition);
  }
  return true;
}
