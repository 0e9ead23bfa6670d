#pragma once
// The value through which code builds conditions: a shared, possibly empty,
// condition object. Copies share the object.
#include "CXString.h"
#include "ConditionOptions.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class ComplexConditionOptions;
class ConstrainableFeature;
class Dimension;
class IConditionMkII;
class RangeOfDimension;
class RangeOfInteger;
class ValSet;
class ValueId;

class HUBMODEL_API Condition {
 public:
  // An empty condition.
  Condition();
  // A single-value condition comparing the feature with the value. An
  // option value given with a treatment of unspecified values for an option
  // feature is reported (and built).
  Condition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
            DataModelIds::tagValueEnum eValue, const ConditionOptions& kroOptions = ConditionOptions());
  Condition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison, const ValueId& kroValue,
            const ConditionOptions& kroOptions = ConditionOptions());
  Condition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison, int iValue,
            const ConditionOptions& kroOptions = ConditionOptions());
  Condition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
            const RangeOfInteger& kroValue, const ConditionOptions& kroOptions = ConditionOptions());
  Condition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison, const Dimension& kroValue,
            const ConditionOptions& kroOptions = ConditionOptions());
  Condition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison,
            const RangeOfDimension& kroValue, const ConditionOptions& kroOptions = ConditionOptions());
  Condition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison, const CXString& krcsValue,
            const ConditionOptions& kroOptions = ConditionOptions());
  Condition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison, bool fValue,
            const ConditionOptions& kroOptions = ConditionOptions());
  // A multi-value condition; the same check as for an option value.
  Condition(const ConstrainableFeature& kroFeature, DataModelIds::tagComparisonEnum eComparison, const ValSet& kroValues,
            const ConditionOptions& kroOptions = ConditionOptions());
  // A relation between two features; a feature enumerator stands for the
  // feature in the job context.
  Condition(const ConstrainableFeature& kroLeft, DataModelIds::tagComparisonEnum eComparison,
            const ConstrainableFeature& kroRight, const ConditionOptions& kroOptions = ConditionOptions());
  Condition(const ConstrainableFeature& kroLeft, DataModelIds::tagComparisonEnum eComparison,
            DataModelIds::tagFeatureEnum eRight, const ConditionOptions& kroOptions = ConditionOptions());
  // A complex condition joining both objects (neither may be empty).
  Condition(const Condition& kroFirst, const Condition& kroSecond, const ComplexConditionOptions& kroOptions);
  // A text literal is a text, never a Boolean.
  Condition(const ConstrainableFeature&, DataModelIds::tagComparisonEnum, const char16_t*,
            const ConditionOptions& = ConditionOptions()) = delete;
  // Holds a clone of the given condition.
  explicit Condition(const IConditionMkII& kroCondition);
  Condition(const Condition& kroOther);
  ~Condition();

  Condition& operator=(const Condition& kroOther);
  // Two empty conditions are equal, an empty and a non-empty one are not;
  // otherwise the objects' IsEqual.
  bool operator==(const Condition& kroOther) const;
  // With one side empty, shares the other's object; otherwise a complex
  // condition of both.
  Condition operator|(const Condition& kroOther) const;

  const OdqSharedPtr<IConditionMkII>& GetICondition() const { return m_shpoCondition; }
  void Dump(bool, uint64_t) const {}

 private:
  OdqSharedPtr<IConditionMkII> m_shpoCondition;
};
