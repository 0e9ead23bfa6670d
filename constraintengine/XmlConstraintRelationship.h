#pragma once
// One inter-attribute relationship of a constraint file while a reader reads
// it: the trigger parts joined so far, the target (or the disable target of a
// ui-state restriction) and the options. HandOver builds the definition and
// gives it to the integrator; a relationship without a trigger or a target,
// or one a reader refused, reaches no integrator (it is reported instead).
#include "CXString.h"
#include "ConstraintMkIIOptions.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class Condition;
class DisableCondition;
class IConstraintsIntegratorMkII;

class HUBMODEL_API XmlConstraintRelationship {
 public:
  XmlConstraintRelationship(IConstraintsIntegratorMkII& roIntegrator, const CXString& krcsRelationshipType,
                            bool fRemove, const CXString& krcsId);
  ~XmlConstraintRelationship();
  XmlConstraintRelationship(const XmlConstraintRelationship&) = delete;
  XmlConstraintRelationship& operator=(const XmlConstraintRelationship&) = delete;

  // An empty part changes nothing; a second part joins the trigger so that
  // both must hold.
  void AddTriggerPart(const OdqSharedPtr<Condition>& kshpoPart);
  void AddAlwaysTriggerPart();
  // A later target replaces an earlier one (an empty one included).
  void SetTarget(const OdqSharedPtr<Condition>& kshpoTarget);
  void SetDisableTarget(const OdqSharedPtr<DisableCondition>& kshpoTarget);
  ConstraintMkIIOptions& GetOptions() { return m_oOptions; }

  // The relationship will not be handed over; the reader has reported why.
  void Refuse() { m_fRefused = true; }
  bool IsRefused() const { return m_fRefused; }

  // Joins the relationship type to the options and hands the definition to
  // the integrator (a removal request for "remove-constraint"). False when
  // nothing was handed over: refused, or without trigger or target.
  bool HandOver();

  // FEAT_DRIVER_PDL not equal to VAL_UNSPECIFIED, true also where the model
  // does not support the feature: the part that "always" stands for.
  static Condition AlwaysTrueCondition();
  // The constraint type a relationship type adds; the default options for
  // types that add none.
  static ConstraintMkIIOptions OptionsOfRelationshipType(const CXString& krcsRelationshipType);

 private:
  IConstraintsIntegratorMkII& m_roIntegrator;
  CXString m_csRelationshipType;
  bool m_fRemove;
  CXString m_csId;
  OdqSharedPtr<Condition> m_shpoTrigger;
  OdqSharedPtr<Condition> m_shpoTarget;
  OdqSharedPtr<DisableCondition> m_shpoDisableTarget;
  ConstraintMkIIOptions m_oOptions;
  bool m_fRefused = false;
};
