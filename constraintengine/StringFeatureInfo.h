#pragma once
// The feature information of a text setting. Conditions compare the text
// with EQUAL_TO and NOT_EQUAL_TO only, exactly (with case); an option value
// in a condition stands for its keyword. Only the preference test ignores
// case. The current text is cached until the value changes. The kind's own
// repair candidates are no value, the empty text and the texts the default
// restrictions name.
#include <cstdint>

#include "CXString.h"
#include "SimpleValueBaseFeatureInfo.h"

class HUBMODEL_API StringFeatureInfo : public SimpleValueBaseFeatureInfo {
 public:
  StringFeatureInfo(const SettingIdentifier& kroSetting, IConstraintsIntegratorMkII* poEngine);
  ~StringFeatureInfo() override;

  ConditionSatisfiedEnum IsConditionSatisfied(DataModelIds::tagComparisonEnum eComparison, const VecValueType& krvValues,
                                              const ConditionOptions& kroOptions) override;
  bool IsConditionSatisfiable(DataModelIds::tagComparisonEnum, const VecValueType&, const ConditionOptions&) override {
    return true;
  }
  void ClearCurrentValueCache() override;

  int32_t DoesValueSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoCandidate,
                                    const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                    DataModelIds::tagComparisonEnum eComparison, int32_t eTreatment) override;
  FeaturePriority GetPriorityOfRestrictingConstraints(const OdqSharedPtr<const AttributeValue>& kshpoValue,
                                                      const RestrictionMap& krmapRestrictions) override;
  void ConvertRangeToValue(OdqSharedPtr<const AttributeValue>&) override {}
  // Out value only for a free candidate (answer 1).
  int32_t FindValueToSatisfyCondition(const OdqSharedPtr<const AttributeValue>& kshpoConditionValue,
                                      DataModelIds::tagComparisonEnum eComparison, const ConditionOptions& kroOptions,
                                      OdqSharedPtr<const AttributeValue>& rshpoFound, bool fFlag) override;
  bool IsCurrentValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint) override;
  bool IsValueOnlyLightlyRestricted(const OdqSharedPtr<const AttributeValue>& kshpoValue) override;
  AttributeValue::AttributeValueEnum GetValueType() const override { return AttributeValue::AVTE_STRING; }
  void SetPreviousValueToUnspecified() override;

  // The current text, empty when there is none.
  CXString GetCurrentString();
  // Ignoring case.
  bool IsValuePreferredByAnotherConstraint(const ConstraintMkII* kpoConstraint, const CXString& krcsText) const;
  static bool DoesValuePassConditionTest(const CXString& krcsText, DataModelIds::tagComparisonEnum eComparison,
                                         const CXString& krcsRecorded);
  // 1 a restriction excludes the text, 2 only a default restriction, 0 none.
  int32_t GetRestrictionKind(const CXString& krcsText) const;

 private:
  static bool DoesEntryExclude(const CXString& krcsText, const RestrictionEntry& kroEntry);
  static bool IsExcludedByMap(const CXString& krcsText, const RestrictionMap& krmapRestrictions);

  OdqSharedPtr<CXString> m_shpcsCurrentString;
};
