#pragma once
// The interface through which the engine asks a condition whether it can run,
// whether it holds, and to make itself hold. A definition's condition names
// features in their contexts; its CloneToPreSpecializeState copies are bound
// to the feature informations of concrete settings by Specialize.
// The evaluation override is reset by every executable-state test and read
// by EvaluateCondition.
#include <cstdint>
#include <utility>
#include <vector>

#include "DataModelIds.h"
#include "FeaturePriority.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class Condition;
class ConstraintEngineMkII;
class ConstraintMkII;
class FeatureId;
class FeatureInfo;
class SettingIdentifier;

class HUBMODEL_API IConditionMkII {
 public:
  enum DerivedClassEnum : int32_t {
    SINGLE_VALUE_CONDITION = 10,
    MULTI_VALUE_CONDITION = 11,
    FEATURE_RELATION_CONDITION = 12,
    COMPLEX_CONDITION = 13,
    DISABLE_CONDITION = 14,
    MEDIA_SIZE_RANGE_CONDITION = 15,
    MEDIA_SIZE_TYPE_CONDITION = 16,
    TRAY_TYPE_CONDITION = 17,
    CALCULATED_CONDITION = 18,
    WATERMARK_TYPE_CONDITION = 19,
  };
  enum RectifyConditionResultEnum : int32_t { RCR_SUCCEEDED = 20, RCR_FAILED = 21 };
  enum RectifyConditionEnum : int32_t { RC_ALLOW_RESTRICTED_VALUES = 30, RC_UNRESTRICTED_VALUES_ONLY = 31 };
  enum ConditionEvaluationOverrideEnum : int32_t {
    CEO_NONE = 40,
    CEO_EVALUATE_AS_TRUE = 41,
    CEO_EVALUATE_AS_FALSE = 42,
  };
  enum ValueChangeEnum : int32_t { VC_UNCHANGED = 50, VC_PARTLY_CHANGED = 51, VC_CHANGED = 52 };
  enum ConditionExecutableStateEnum : int32_t {
    CES_EXECUTABLE = 60,
    CES_EXECUTABLE_FEATURE_UNSUPPORTED = 61,
    CES_EXECUTABLE_ONLY_UNSUPPORTED_VALUES = 62,
    CES_INVALID_FEATURE_UNSUPPORTED = 63,
    CES_INVALID_ONLY_UNSUPPORTED_VALUES = 64,
  };

  typedef std::vector<OdqSharedPtr<FeatureInfo>> VecShpFeatInfoType;
  // The informations of every setting one single-feature condition
  // represents, and a cursor into them.
  typedef std::pair<VecShpFeatInfoType, VecShpFeatInfoType::const_iterator> RepresentedFeaturesEntry;
  typedef std::vector<OdqSharedPtr<RepresentedFeaturesEntry>> VecRepresentedFeaturesType;

  virtual ~IConditionMkII();

  virtual bool DoesFeatureParticipate(const SettingIdentifier& kroSetting) const = 0;
  virtual bool DoesContextParticipate(const SettingIdentifier& kroSetting) const = 0;
  virtual bool IsConditionInvalidDueToUnsupportedFeatures() = 0;
  virtual bool DoesConditionReferenceUnsupportedFeatures() const = 0;
  virtual ConditionExecutableStateEnum GetConditionExecutableState() = 0;
  virtual bool IsConditionInvalidDueToInvolvingOnlyUnsupportedValues() = 0;
  virtual bool CanCapabilityConstraintIncludeThisCondition(const ConstraintEngineMkII& kroEngine) const = 0;
  virtual bool AreFeaturesApplicable() const = 0;
  virtual ValueChangeEnum IsValueChanged() const = 0;
  virtual void GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const = 0;
  // Stores the engine; the priority is for the classes that need it.
  virtual void Initialize(ConstraintEngineMkII* poEngine, DataModelIds::ObserverPriorityEnum ePriority);
  virtual DataModelIds::ConditionStateEnum EvaluateCondition() const = 0;
  virtual RectifyConditionResultEnum AttemptToRectifyCondition(DataModelIds::ConditionStateEnum eDesiredState,
                                                               const ConstraintMkII* kpoConstraint, bool fFlag,
                                                               RectifyConditionEnum eRectify,
                                                               FeaturePriority& roBlockingPriority,
                                                               OdqSharedPtr<IConditionMkII>& rshpoBlockingCondition) = 0;
  virtual FeaturePriority GetLowestNaturalPriority() const = 0;
  virtual FeaturePriority GetLowestPriority() const = 0;
  virtual void GetRepresentedFeatures(VecRepresentedFeaturesType& rvoEntries) const = 0;
  // Binds the informations at ruiIndex onward, one per single-feature
  // condition; fIsTrigger is true for the trigger.
  virtual void Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                          bool fIsTrigger) = 0;
  // Shares everything; the override starts at CEO_NONE.
  virtual OdqSharedPtr<IConditionMkII> Clone() const = 0;
  // Built again from the definition, bound to no feature information.
  virtual OdqSharedPtr<IConditionMkII> CloneToPreSpecializeState() const = 0;
  virtual bool IsEqual(const IConditionMkII& kroOther) const = 0;
  virtual void ClearCachedFeatureAndValueStates(const ConstraintMkII* kpoConstraint, bool fFlag) = 0;
  virtual void Dump(bool, uint64_t) const {}

  DerivedClassEnum GetDerivedClassEnum() const { return m_eDerivedClass; }
  ConstraintEngineMkII* GetConstraintEngineMkII() const { return m_poEngine; }
  ConditionEvaluationOverrideEnum GetConditionEvaluationOverrideEnum() const { return m_eEvaluationOverride; }
  void SetConditionEvaluationOverrideEnum(ConditionEvaluationOverrideEnum eOverride) {
    m_eEvaluationOverride = eOverride;
  }

  bool operator==(const IConditionMkII& kroOther) const { return IsEqual(kroOther); }
  // A condition holding a clone of this one, joined as Condition joins.
  Condition operator|(const Condition& kroOther) const;
  // True when the other's lowest natural (current) priority ranks below this one's.
  bool HigherNaturalPriorityThan(const IConditionMkII& kroOther) const;
  bool HigherPriorityThan(const IConditionMkII& kroOther) const;

 protected:
  explicit IConditionMkII(DerivedClassEnum eDerivedClass);
  // Copies the derived class; the engine is not copied, the override restarts.
  IConditionMkII(const IConditionMkII& kroOther);
  IConditionMkII& operator=(const IConditionMkII& kroOther);

 private:
  DerivedClassEnum m_eDerivedClass;
  ConstraintEngineMkII* m_poEngine;
  ConditionEvaluationOverrideEnum m_eEvaluationOverride;
};
