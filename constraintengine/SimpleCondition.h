#pragma once
// The base of the conditions that compare one feature with something: the
// constrainable feature (replaced by the host's shared instance when the
// condition is initialised), the comparison, the options (a clone, shared by
// copies), and, once specialised, the feature information of the concrete
// setting it is bound to. The operations that consult the feature
// information need the condition specialised.
#include "ConditionOptions.h"
#include "IConditionMkII.h"

class AttributeValue;
class ConstrainableFeature;
class CXString;

class HUBMODEL_API SimpleCondition : public IConditionMkII {
 public:
  SimpleCondition();
  SimpleCondition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
                  const ConditionOptions& kroOptions, DerivedClassEnum eDerivedClass);
  SimpleCondition(const SimpleCondition& kroOther);
  SimpleCondition& operator=(const SimpleCondition& kroOther);
  ~SimpleCondition() override;

  const ConstrainableFeature& GetConstrainableFeature() const { return *m_shpoFeature; }
  const OdqSharedPtr<ConstrainableFeature>& GetConstrainableFeaturePtr() const { return m_shpoFeature; }
  DataModelIds::tagComparisonEnum GetComparisonEnum() const { return m_eComparison; }
  const ConditionOptions& GetConditionOptions() const { return *m_shpoOptions; }
  const OdqSharedPtr<FeatureInfo>& GetFeatureInfo() const { return m_shpoFeatureInfo; }
  void SetTreatmentOfUnspecified(ConditionOptions::TreatmentOfUnspecifiedEnum eTreatment);

  static DataModelIds::tagComparisonEnum GetInverseComparisonEnum(DataModelIds::tagComparisonEnum eComparison);
  static CXString GetDebugDisplayStringForComparisonEnum(DataModelIds::tagComparisonEnum eComparison);
  // A restriction (or a constraint without type) that may remove
  // capabilities, asked for a state that must hold for good.
  static bool IsCapabilityConstraint(DataModelIds::ConditionStateEnum eState, const ConstraintMkII* kpoConstraint);
  // Reports a treatment of unspecified values given for an option feature
  // (option features name VAL_UNSPECIFIED in a value set instead).
  static void CheckTreatmentOfUnspecified(const ConstrainableFeature& kroFeature, const ConditionOptions& kroOptions);

  // Shared with the conditions and expressions that name further features.
  // One entry of the settings the feature represents, at its first.
  static void AddRepresentedEntry(const ConstrainableFeature& kroFeature, VecRepresentedFeaturesType& rvoEntries);
  // Binds the information at ruiIndex and files the constraint with it; an
  // index outside the vector is reported and binds nothing.
  static bool BindFeatureInfo(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                              OdqSharedPtr<FeatureInfo>& rshpoInfo);
  // Lets the engine's host replace the feature by its shared instance.
  static void RegisterWithHost(ConstraintEngineMkII* poEngine, OdqSharedPtr<ConstrainableFeature>& rshpoFeature);
  // A feature information's answer (FeatureInfo::ConditionSatisfiedEnum) as
  // a state; every answer but the three satisfied ones is NOT_SATISFIED.
  static DataModelIds::ConditionStateEnum TranslateSatisfiedAnswer(int32_t eAnswer);

  bool DoesFeatureParticipate(const SettingIdentifier& kroSetting) const override;
  bool DoesContextParticipate(const SettingIdentifier& kroSetting) const override;
  bool IsConditionInvalidDueToUnsupportedFeatures() override;
  bool DoesConditionReferenceUnsupportedFeatures() const override;
  ConditionExecutableStateEnum GetConditionExecutableState() override;
  bool CanCapabilityConstraintIncludeThisCondition(const ConstraintEngineMkII& kroEngine) const override;
  bool AreFeaturesApplicable() const override;
  ValueChangeEnum IsValueChanged() const override;
  void GetParticipatingFeatureIds(std::vector<FeatureId>& rvoFeatures) const override;
  void Initialize(ConstraintEngineMkII* poEngine, DataModelIds::ObserverPriorityEnum ePriority) override;
  // Those of the bound feature information; need the condition specialised
  // (reported otherwise; empty priority).
  FeaturePriority GetLowestNaturalPriority() const override;
  FeaturePriority GetLowestPriority() const override;
  void GetRepresentedFeatures(VecRepresentedFeaturesType& rvoEntries) const override;
  // An index outside the vector is reported and binds nothing.
  void Specialize(ConstraintMkII* poConstraint, const VecShpFeatInfoType& kvoInfos, uint32_t& ruiIndex,
                  bool fIsTrigger) override;
  bool IsEqual(const IConditionMkII& kroOther) const override;
  void ClearCachedFeatureAndValueStates(const ConstraintMkII* kpoConstraint, bool fFlag) override;

 protected:
  // Sets the override a treatment of unsupported features or values asks
  // for; true when the treatment makes the condition invalid.
  bool ApplyTreatment(int32_t iTreatment);
  // Reads the evaluation override: true when it decides the state.
  bool EvaluateOverride(DataModelIds::ConditionStateEnum& reState) const;
  // For conditions over further features: while those are supported the
  // condition answers as a simple one; otherwise the treatment of
  // unsupported features decides without asking this feature's support.
  bool IsInvalidDueToUnsupportedFeatures(bool fOthersSupported);
  ConditionExecutableStateEnum GetExecutableState(bool fOthersSupported);
  // The report of a disabling constraint over a condition of two sides,
  // which cannot tell which feature to disable.
  void CheckDisabling(const ConstraintMkII* kpoConstraint, const char16_t* kpszClass) const;
  // The value itself, or an unspecified VAL_UNSPECIFIED option value for none.
  static OdqSharedPtr<const AttributeValue> ValueOrUnspecified(const OdqSharedPtr<AttributeValue>& kshpoValue);
  // The lower of two priorities; the second when they are equal.
  static const FeaturePriority& Lower(const FeaturePriority& kroFirst, const FeaturePriority& kroSecond) {
    return kroFirst < kroSecond ? kroFirst : kroSecond;
  }
  // For a copy about to be bound to other feature information: unbound, and
  // with options of its own only where binding may still fill in the
  // treatment of unspecified values; feature and set options stay shared.
  void ForgetBinding();
  // The stored treatments, unset read as invalid.
  int32_t GetTreatmentOfUnsupportedFeature() const;
  int32_t GetTreatmentIfOnlyInvolvesUnsupportedValues() const;

 private:
  OdqSharedPtr<ConstrainableFeature> m_shpoFeature;
  OdqSharedPtr<FeatureInfo> m_shpoFeatureInfo;
  OdqSharedPtr<ConditionOptions> m_shpoOptions;
  DataModelIds::tagComparisonEnum m_eComparison;
};
