#pragma once
// The per-condition choices of how a condition is evaluated and rectified.
// Every choice is optional: an empty pointer means unset, and the interpreted
// getters replace unset by a fixed default. Copies share the pointed-to
// values; a setter replaces its pointer, so it never changes a copy.
// `|` joins two sets of choices; a choice set differently on both sides is
// reported and resolves to the left operand's.
#include <cstdint>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"

class AttributeValue;
class Dimension;
class ValSet;
class ValueId;

class HUBMODEL_API ConditionOptions {
 public:
  enum TreatmentOfUnspecifiedEnum : int32_t {
    OR_VALUE_IS_UNSPECIFIED = 0,
    AND_VALUE_IS_NOT_UNSPECIFIED = 1,
  };
  enum TreatmentOfUnspecifiedInSpecialPagesEnum : int32_t {
    USE_JOB_LEVEL_VALUE = 0,
    USE_UNSPECIFIED = 1,
  };
  enum TreatmentOfUnsupportedFeatureEnum : int32_t {
    CONDITION_INVALID_IF_FEATURE_UNSUPPORTED = 0,
    CONDITION_TRUE_IF_FEATURE_UNSUPPORTED = 1,
    CONDITION_FALSE_IF_FEATURE_UNSUPPORTED = 2,
  };
  enum TreatmentIfOnlyInvolvesUnsupportedValuesEnum : int32_t {
    CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED = 0,
    CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED = 1,
    CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED = 2,
  };
  enum FeatureRelationBehaviorEnum : int32_t {
    FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE = 0,
    FEATURE_RELATION_PREFER_SET_LEFT_FEATURE = 1,
    FEATURE_RELATION_ONLY_SET_LEFT_FEATURE = 2,
  };
  enum TreatmentOfMixedSizeValueEnum : int32_t {
    DISABLE_ASSERTION_MIXED_SIZE = 0,
    ENABLE_ASSERTION_MIXED_SIZE = 1,
  };

  // Everything unset, no preferred value.
  ConditionOptions();
  // A preferred value, everything else unset: an option value, a list of
  // option values in the set's order, or a value of the given kind.
  ConditionOptions(DataModelIds::tagValueEnum eValue);
  ConditionOptions(const ValueId& kroValue);
  ConditionOptions(const ValSet& kroValues);
  ConditionOptions(int iValue);
  ConditionOptions(const Dimension& kroValue);
  ConditionOptions(const CXString& krcsValue);
  ConditionOptions(bool fValue);
  // One choice set, everything else unset.
  ConditionOptions(TreatmentOfUnspecifiedEnum eTreatment);
  ConditionOptions(TreatmentOfUnspecifiedInSpecialPagesEnum eTreatment);
  ConditionOptions(TreatmentOfUnsupportedFeatureEnum eTreatment);
  ConditionOptions(TreatmentIfOnlyInvolvesUnsupportedValuesEnum eTreatment);
  ConditionOptions(FeatureRelationBehaviorEnum eBehavior);
  ConditionOptions(TreatmentOfMixedSizeValueEnum eTreatment);
  // Shares every member.
  ConditionOptions(const ConditionOptions& kroOther);
  virtual ~ConditionOptions();

  // The preferred value when a new one must be picked; shared, may be empty.
  virtual OdqSharedPtr<const AttributeValue> GetPreferredAlternateValue() const;
  // A new object sharing every member.
  virtual OdqUniquePtr<ConditionOptions> Clone() const;

  OdqSharedPtr<TreatmentOfUnspecifiedEnum> GetTreatmentOfUnspecified() const { return m_shpeTreatmentOfUnspecified; }
  OdqSharedPtr<TreatmentOfUnspecifiedInSpecialPagesEnum> GetTreatmentOfUnspecifiedInSpecialPages() const {
    return m_shpeTreatmentOfUnspecifiedInSpecialPages;
  }
  OdqSharedPtr<TreatmentOfUnsupportedFeatureEnum> GetTreatmentOfUnsupportedFeature() const {
    return m_shpeTreatmentOfUnsupportedFeature;
  }
  OdqSharedPtr<TreatmentIfOnlyInvolvesUnsupportedValuesEnum> GetTreatmentIfOnlyInvolvesUnsupportedValues() const {
    return m_shpeTreatmentIfOnlyInvolvesUnsupportedValues;
  }
  OdqSharedPtr<FeatureRelationBehaviorEnum> GetFeatureRelationBehavior() const { return m_shpeFeatureRelationBehavior; }
  OdqSharedPtr<TreatmentOfMixedSizeValueEnum> GetTreatmentMixedSizeValueEnum() const {
    return m_shpeTreatmentOfMixedSizeValue;
  }

  // The choice, or its default when unset: AND_VALUE_IS_NOT_UNSPECIFIED,
  // USE_JOB_LEVEL_VALUE, the two CONDITION_INVALID_..., the lowest-priority
  // feature and ENABLE_ASSERTION_MIXED_SIZE.
  TreatmentOfUnspecifiedEnum GetInterpretedTreatmentOfUnspecified() const;
  TreatmentOfUnspecifiedInSpecialPagesEnum GetInterpretedTreatmentOfUnspecifiedInSpecialPages() const;
  TreatmentOfUnsupportedFeatureEnum GetInterpretedTreatmentOfUnsupportedFeature() const;
  TreatmentIfOnlyInvolvesUnsupportedValuesEnum GetInterpretedTreatmentIfOnlyInvolvesUnsupportedValues() const;
  FeatureRelationBehaviorEnum GetInterpretedFeatureRelationBehavior() const;
  TreatmentOfMixedSizeValueEnum GetInterpretedTreatmentOfMixedSizeValueEnum() const;

  void SetTreatmentOfUnspecifiedEnum(TreatmentOfUnspecifiedEnum eTreatment);

  ConditionOptions& operator=(const ConditionOptions& kroOther);
  // Compares the preferred values (IsEqual) only when both have one, and of
  // the choices only the unspecified, special-page and unsupported-feature
  // ones.
  bool operator==(const ConditionOptions& kroOther) const;
  // A new object; the mixed-size choice is never carried over. Two different
  // preferred values are reported and the left one is kept; the result holds
  // a copy of the value.
  ConditionOptions operator|(const ConditionOptions& kroOther) const;

  // "Condition Options: ", the preferred value's dump and the set choices'
  // names, or empty when nothing is set.
  CXString GetDumpDisplayString(bool fVerbose) const;
  void Dump(bool, uint64_t) const {}

 private:
  OdqSharedPtr<const AttributeValue> m_shpoPreferredAlternateValue;
  OdqSharedPtr<TreatmentOfUnspecifiedEnum> m_shpeTreatmentOfUnspecified;
  OdqSharedPtr<TreatmentOfUnspecifiedInSpecialPagesEnum> m_shpeTreatmentOfUnspecifiedInSpecialPages;
  OdqSharedPtr<TreatmentOfUnsupportedFeatureEnum> m_shpeTreatmentOfUnsupportedFeature;
  OdqSharedPtr<TreatmentIfOnlyInvolvesUnsupportedValuesEnum> m_shpeTreatmentIfOnlyInvolvesUnsupportedValues;
  OdqSharedPtr<FeatureRelationBehaviorEnum> m_shpeFeatureRelationBehavior;
  OdqSharedPtr<TreatmentOfMixedSizeValueEnum> m_shpeTreatmentOfMixedSizeValue;
};
