#pragma once
// One runnable constraint: a definition specialised to one combination of
// contexts, with its own copies of trigger, target and options bound to the
// feature informations of that combination. A run restricts, prefers or
// synchronises by the options' type; its flags remember what the last run
// left, so that a later run withdraws what it imposed. The run counter stops
// runaway loops: the 50th run of a pass is reported, later ones are skipped
// until the host's end-of-pass reset.
#include <atomic>
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "ExecutionContextBaseCompare.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class ConstraintEngineMkII;
class ExecutionContextBase;
class ConstraintMkIIOptions;
class FeatureInfo;
class FeaturePriority;
class IConditionMkII;
class SettingIdentifier;

class HUBMODEL_API ConstraintMkII {
 public:
  enum ConstraintDisableTypeEnum : int32_t { CONSTRAINT_DISABLE_NONE = 0, CONSTRAINT_DISABLE_SOME = 1 };
  static constexpr uint32_t kuiRunsBeforeLoopSuspected = 50;

  ConstraintMkII(ConstraintEngineMkII* poEngine, const IConditionMkII& kroTrigger, const IConditionMkII& kroTarget,
                 const ConstraintMkIIOptions& kroOptions, const CXString& krcsDebugOriginLocation,
                 const CXString& krcsDebugOriginMacro, const CXString& krcsXmlDebugOutput,
                 const std::vector<OdqSharedPtr<FeatureInfo>>& krvoFeatureInfos);
  ~ConstraintMkII();
  ConstraintMkII(const ConstraintMkII&) = delete;
  ConstraintMkII& operator=(const ConstraintMkII&) = delete;

  void Run();
  // Counts the run; true when it must be skipped.
  bool IsInfiniteLoopSuspected();

  ConstraintDisableTypeEnum GetConstraintDisableType() const;
  DataModelIds::FeatureParticipationInConstraintEnum DoesFeatureParticipate(const SettingIdentifier& kroSetting) const;

  const OdqSharedPtr<IConditionMkII>& GetTriggerCondition() const { return m_shpoTriggerCondition; }
  const OdqSharedPtr<IConditionMkII>& GetTargetCondition() const { return m_shpoTargetCondition; }
  ConstraintMkIIOptions& GetConstraintOptions() const { return *m_shpoOptions; }
  // The options' explicit priority, else the one of its type.
  DataModelIds::ObserverPriorityEnum GetRunPriority() const;
  uint32_t GetConstraintNumber() const { return m_uiConstraintNumber; }
  ConstraintEngineMkII* GetConstraintEngine() const { return m_poEngine; }
  const CXString& GetDebugOriginLocationString() const { return m_csDebugOriginLocation; }
  const CXString& GetDebugOriginMacroString() const { return m_csDebugOriginMacro; }
  bool DoesTargetOutrankTrigger() const { return m_fTargetOutranksTrigger; }
  bool HasRun() const { return m_fHasRun; }
  bool IsEffectInForce() const { return m_fEffectInForce; }
  bool AreFeaturesApplicable() const { return m_fFeaturesApplicable; }
  uint32_t GetRunCounter() const { return m_uiRunCounter; }
  void ResetRunCounter() { m_uiRunCounter = 0; }
  bool operator<(const ConstraintMkII& kroOther) const { return m_uiConstraintNumber < kroOther.m_uiConstraintNumber; }

 private:
  // Restriction and default restriction; preference; synchronization. Each
  // may clear the candidate effect-in-force flag.
  void RunInterattributeRestriction(bool fIsDefaultRestriction, bool& rfEffectInForce);
  void RunInterattributePreference(bool& rfEffectInForce);
  void RunInterattributeSynchronization(bool& rfEffectInForce);
  bool IsReadyToRun();
  void Resolve(DataModelIds::ConditionStateEnum eTriggerState, DataModelIds::ConditionStateEnum eTargetState,
               bool fIsDefaultRestriction, bool& rfEffectInForce);
  int32_t Rectify(IConditionMkII& roCondition, DataModelIds::ConditionStateEnum eState, bool fFlag, int32_t eRectify,
                  FeaturePriority& roBlocking, OdqSharedPtr<IConditionMkII>& rshpoBlocking);
  void Withdraw();
  void TriggerSideChanged(bool& rfEffectInForce);

  ConstraintEngineMkII* m_poEngine;
  OdqSharedPtr<IConditionMkII> m_shpoTriggerCondition;
  OdqSharedPtr<IConditionMkII> m_shpoTargetCondition;
  OdqSharedPtr<ConstraintMkIIOptions> m_shpoOptions;
  CXString m_csDebugOriginLocation;
  CXString m_csDebugOriginMacro;
  CXString m_csXmlDebugOutput;
  // Made at the first run and pushed by every run: it never changes.
  OdqSharedPtr<ExecutionContextBase, ExecutionContextBaseCompare> m_shpoRunContext;
  uint32_t m_uiConstraintNumber;
  bool m_fTargetOutranksTrigger;
  bool m_fHasRun;
  bool m_fEffectInForce;
  bool m_fFeaturesApplicable;
  // Found by the last readiness check: no value the target names is one the
  // feature has (a target that can never be met by moving the value).
  bool m_fTargetNamesOnlyUnsupportedValues;
  // A restriction left unrun while its trigger held, since its target
  // names only values the feature does not have, is reported once.
  bool m_fUnenforceableReported = false;
  uint32_t m_uiRunCounter;

  static std::atomic<uint32_t> s_uiNextConstraintNumber;
};
