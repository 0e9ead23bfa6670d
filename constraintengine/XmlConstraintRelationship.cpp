/*
 * Gathers the parts of one relationship in member fields and, once Finish is called, turns them
 * into a single definition for the integrator. A reader adds triggers, sets a target or a disable
 * target and changes the options in place, in the order the elements come. Refusing just sets
 * m_fRefused, so later calls still do their work and Finish is the place that acts on it.
 */
#include "XmlConstraintRelationship.h"

#include "ComplexConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "DisableCondition.h"
#include "FeatureInfo.h"
#include "IConstraintsIntegratorMkII.h"
#include "OrdanAssert.h"
#include "XmlConstraintVocabulary.h"

namespace DM = DataModelIds;
using V = XmlConstraintVocabulary;

XmlConstraintRelationship::XmlConstraintRelationship(IConstraintsIntegratorMkII& roIntegrator, const CXString& krcsId,
                                                     const CXString& krcsRelationshipType)
    : m_roIntegrator(roIntegrator), m_csId(krcsId), m_csRelationshipType(krcsRelationshipType), m_fRefused(false) {}

XmlConstraintRelationship::~XmlConstraintRelationship() = default;

bool XmlConstraintRelationship::IsBlankRelationshipType(const CXString& krcsRelationshipType) {
  // An empty text skips the loop and counts as blank; a tab or a line break does not, since it
  // differs from u' '.
  for (int i = 0; i < krcsRelationshipType.GetLength(); ++i)
    if (krcsRelationshipType[i] != u' ') return false;
  return true;
}

Condition XmlConstraintRelationship::GetAlwaysTrueCondition() {
  return Condition(ConstrainableFeature(DM::FEAT_DRIVER_PDL), DM::NOT_EQUAL_TO, DM::VAL_UNSPECIFIED,
                   ConditionOptions(ConditionOptions::CONDITION_TRUE_IF_FEATURE_UNSUPPORTED));
}

bool XmlConstraintRelationship::IsRemoval() const {
  return V::Find(m_csRelationshipType) == V::XMLK_REMOVE_CONSTRAINT;
}

bool XmlConstraintRelationship::IsUiStateRestriction() const {
  return V::Find(m_csRelationshipType) == V::XMLK_UI_STATE_RESTRICTION;
}

void XmlConstraintRelationship::AddTrigger(const OdqSharedPtr<Condition>& kshpoCondition) {
  // An empty part is dropped here, so m_oTrigger stays without an ICondition and Finish can tell
  // that no usable trigger came.
  if (!kshpoCondition || !kshpoCondition->GetICondition()) return;
  // The first part is copied as it is and later ones nest to the left: A, B and C give ((A, B),
  // C).
  if (!m_oTrigger.GetICondition())
    m_oTrigger = *kshpoCondition;
  else
    m_oTrigger = Condition(m_oTrigger, *kshpoCondition, ComplexConditionOptions());
}

void XmlConstraintRelationship::AddAlways() {
  AddTrigger(OdqSharedPtr<Condition>(new Condition(GetAlwaysTrueCondition())));
}

void XmlConstraintRelationship::SetTarget(const OdqSharedPtr<Condition>& kshpoCondition) {
  // A null pointer clears an earlier target, so Finish then reports a missing target unless a
  // disable target is set.
  m_oTarget = kshpoCondition ? *kshpoCondition : Condition();
}

void XmlConstraintRelationship::SetDisableTarget(const OdqSharedPtr<DisableCondition>& kshpoCondition) {
  m_shpoDisableTarget = kshpoCondition;
}

void XmlConstraintRelationship::RefuseForFormatError(const CXString& krcsWhat) {
  X_ASSERT((false), u"Malformed relationship: %s for constraint with GUID '%s'; the relationship is skipped",
           krcsWhat.GetLpcwstr(), m_csId.GetLpcwstr());
  m_fRefused = true;
}

bool XmlConstraintRelationship::Finish() {
  if (m_fRefused) return false;
  // A disable target wins over m_oTarget when both are set; the definition gets a clone of it.
  const Condition oTarget = m_shpoDisableTarget ? Condition(*m_shpoDisableTarget->Clone()) : m_oTarget;
  if (!m_oTrigger.GetICondition()) {
    RefuseForFormatError(CXString(u"no <if> or <always>"));
    return false;
  }
  if (!oTarget.GetICondition()) {
    RefuseForFormatError(CXString(u"no <then> condition"));
    return false;
  }
  // The type adds its constraint type to the options collected so far; removals, UI state
  // restrictions and unknown types add nothing.
  switch (V::Find(m_csRelationshipType)) {
    case V::XMLK_PREFERENCE:
      m_oOptions = m_oOptions | ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE);
      break;
    case V::XMLK_DEFAULT_RESTRICTION:
      m_oOptions = m_oOptions | ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_DEFAULT_RESTRICTION);
      break;
    case V::XMLK_SYNCHRONIZATION:
      m_oOptions = m_oOptions | ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_SYNCHRONIZATION);
      break;
    default:
      break;
  }
  OdqSharedPtr<ConstraintMkIIDefinition> shpoDefinition(new ConstraintMkIIDefinition(m_oTrigger, oTarget, m_oOptions));
  // A removal request carries the same trigger, target and options as an added constraint would.
  if (IsRemoval()) {
    m_roIntegrator.AddConstraintMkIIDefinitionToBeRemoved(shpoDefinition);
  } else {
    shpoDefinition->SetIsXmlConstraint();
    m_roIntegrator.AddConstraintMkIIDefinition(shpoDefinition);
  }
  return true;
}
