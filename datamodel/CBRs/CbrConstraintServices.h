#pragma once
// The helper through which the restrictions build their conditions and hand
// finished constraints to the model's constraint engine. A condition is held
// through a shared pointer; an empty pointer means no condition yet. The
// condition builders need no engine and are static; only AddConstraint
// reaches the engine, which owns what it receives.
#include <vector>

#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class Condition;
class ConditionOptions;
class ConstrainableFeature;
class FeatureId;
class IConstraintMsgRequest;
class IConstraintsIntegratorMkII;
class SettingIdentifier;
class ValueId;

class HUBMODEL_API CbrConstraintServices {
 public:
  // The integrator is not owned; it belongs to the model.
  explicit CbrConstraintServices(IConstraintsIntegratorMkII& roConstraintsIntegrator);
  CbrConstraintServices(const CbrConstraintServices&) = delete;
  CbrConstraintServices& operator=(const CbrConstraintServices&) = delete;

  // An empty target takes the new condition itself; otherwise the target
  // becomes a complex condition of the old target and the new one (both
  // must hold). An empty new condition is reported and leaves the target.
  static void AddOrAssignCondition(OdqSharedPtr<Condition>& rshpTarget, const OdqSharedPtr<Condition>& rshpNewCondition);
  // The comparison, or with fInvert its opposite (EQUAL_TO <-> NOT_EQUAL_TO;
  // anything else becomes EQUAL_TO after a report).
  static DataModelIds::tagComparisonEnum GetCbrComparisonEnum(DataModelIds::tagComparisonEnum eDefaultComparison,
                                                              bool fInvert);
  // The feature compared with the set of the values (repeats collapse). A
  // context ending in FEAT_ANY means the feature at job level and in every
  // special-page context; otherwise the feature below the context (the job
  // level for the empty context).
  static OdqSharedPtr<Condition> CreateValueSetCondition(const SettingIdentifier& kroContext, const FeatureId& kroFeature,
                                                         DataModelIds::tagComparisonEnum eComparison,
                                                         const std::vector<ValueId>& krvValues,
                                                         const ConditionOptions& kroOptions);
  // The feature, chosen the same way, equals true.
  static OdqSharedPtr<Condition> CreateBooleanCondition(const SettingIdentifier& kroContext, const FeatureId& kroFeature,
                                                        const ConditionOptions& kroOptions);
  // Adds "IF kroIf THEN kroThen" as an inter-attribute default restriction
  // that never removes capabilities, carrying the message request.
  void AddConstraint(const OdqSharedPtr<IConstraintMsgRequest>& kshpoMsgRequest, const Condition& kroIf,
                     const Condition& kroThen);

 private:
  static ConstrainableFeature GetConstrainableFeature(const SettingIdentifier& kroContext, const FeatureId& kroFeature);

  IConstraintsIntegratorMkII* m_poConstraintsIntegrator;
};
