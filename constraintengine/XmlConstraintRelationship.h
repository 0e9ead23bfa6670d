#pragma once
// One inter-attribute relationship of a constraint file while a reader reads
// it, and the rules that turn it into one constraint definition: "if" and
// "always" parts join into one trigger that holds when all of them hold, the
// last "then" is the target, and at the end tag the definition goes to the
// integrator at once (a removal request for "remove-constraint", otherwise a
// constraint marked as coming from XML). The relationship type is
// case-sensitive; an unknown type acts as a plain restriction.
//
// A relationship without a trigger or a target, or one its reader refused
// (a format error of its own, or a condition its builder refused), is
// reported and never reaches the integrator; the reader goes on with the
// next relationship.
#include "CXString.h"
#include "Condition.h"
#include "ConstraintMkIIOptions.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class DisableCondition;
class IConstraintsIntegratorMkII;

class HUBMODEL_API XmlConstraintRelationship {
 public:
  XmlConstraintRelationship(IConstraintsIntegratorMkII& roIntegrator, const CXString& krcsId,
                            const CXString& krcsRelationshipType);
  XmlConstraintRelationship(const XmlConstraintRelationship&) = delete;
  XmlConstraintRelationship& operator=(const XmlConstraintRelationship&) = delete;
  ~XmlConstraintRelationship();

  // Empty, or spaces (U+0020) only: the file fails.
  static bool IsBlankRelationshipType(const CXString& krcsRelationshipType);
  // The trigger part "always" stands for: the driver PDL is not
  // unspecified, holding also where the model does not support it.
  static Condition GetAlwaysTrueCondition();

  const CXString& GetId() const { return m_csId; }
  const CXString& GetRelationshipType() const { return m_csRelationshipType; }
  bool IsRemoval() const;
  // Its "then" holds a disable condition.
  bool IsUiStateRestriction() const;

  // An empty condition changes nothing; otherwise it joins the trigger.
  void AddTrigger(const OdqSharedPtr<Condition>& kshpoCondition);
  void AddAlways();
  // Replaces an earlier target.
  void SetTarget(const OdqSharedPtr<Condition>& kshpoCondition);
  void SetDisableTarget(const OdqSharedPtr<DisableCondition>& kshpoCondition);
  // The options the relationship's elements add to (disable kinds and
  // relationship-options); the type's constraint type joins at the end.
  ConstraintMkIIOptions& GetOptions() { return m_oOptions; }

  // Reports the format error and keeps the relationship from the integrator.
  void RefuseForFormatError(const CXString& krcsWhat);
  // Keeps the relationship from the integrator; its reader reported why.
  void Refuse() { m_fRefused = true; }
  bool IsRefused() const { return m_fRefused; }

  // At the end tag: builds the definition and hands it over; false (after
  // a report, unless refused earlier) when it cannot be.
  bool Finish();

 private:
  IConstraintsIntegratorMkII& m_roIntegrator;
  CXString m_csId;
  CXString m_csRelationshipType;
  Condition m_oTrigger;
  Condition m_oTarget;
  OdqSharedPtr<DisableCondition> m_shpoDisableTarget;
  ConstraintMkIIOptions m_oOptions;
  bool m_fRefused;
};
