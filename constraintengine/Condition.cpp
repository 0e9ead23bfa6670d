#include "Condition.h"

#include "BooleanValue.h"
#include "ConstrainableFeature.h"
#include "Dimension.h"
#include "DimensionValue.h"
#include "IConditionMkII.h"
#include "IntegerValue.h"
#include "OrdanAssert.h"
#include "RangeOfDimension.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfInteger.h"
#include "RangeOfIntegerValue.h"
#include "SingleValueCondition.h"
#include "StringValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

OdqSharedPtr<IConditionMkII> SingleValue(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                                         const AttributeValue& kroValue, const ConditionOptions& kroOptions) {
  return OdqSharedPtr<IConditionMkII>(new SingleValueCondition(kroFeature, eComparison, kroValue, kroOptions));
}

}  // namespace

Condition::Condition() = default;
Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison, DM::tagValueEnum eValue,
                     const ConditionOptions& kroOptions)
    : Condition(kroFeature, eComparison, ValueId(eValue), kroOptions) {}

Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison, const ValueId& kroValue,
                     const ConditionOptions& kroOptions) {
  SimpleCondition::CheckTreatmentOfUnspecified(kroFeature, kroOptions);
  m_shpoCondition = OdqSharedPtr<IConditionMkII>(new SingleValueCondition(kroFeature, eComparison, kroValue, kroOptions));
}

Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison, int iValue,
                     const ConditionOptions& kroOptions)
    : m_shpoCondition(SingleValue(kroFeature, eComparison, IntegerValue(iValue), kroOptions)) {}

Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                     const RangeOfInteger& kroValue, const ConditionOptions& kroOptions)
    : m_shpoCondition(SingleValue(kroFeature, eComparison,
                                  RangeOfIntegerValue(kroValue.GetLowerBound(), kroValue.GetUpperBound()), kroOptions)) {}

Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison, const Dimension& kroValue,
                     const ConditionOptions& kroOptions)
    : m_shpoCondition(SingleValue(kroFeature, eComparison, DimensionValue(kroValue), kroOptions)) {}

Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison,
                     const RangeOfDimension& kroValue, const ConditionOptions& kroOptions)
    : m_shpoCondition(SingleValue(kroFeature, eComparison,
                                  RangeOfDimensionValue(kroValue.GetLowerBound(), kroValue.GetUpperBound()), kroOptions)) {}

Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison, const CXString& krcsValue,
                     const ConditionOptions& kroOptions)
    : m_shpoCondition(SingleValue(kroFeature, eComparison, StringValue(krcsValue), kroOptions)) {}

Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison, bool fValue,
                     const ConditionOptions& kroOptions)
    : m_shpoCondition(SingleValue(kroFeature, eComparison, BooleanValue(fValue), kroOptions)) {}

Condition::Condition(const IConditionMkII& kroCondition) : m_shpoCondition(kroCondition.Clone()) {}
Condition::Condition(const Condition& kroOther) = default;
Condition::~Condition() = default;

Condition& Condition::operator=(const Condition& kroOther) {
  if (this != &kroOther) m_shpoCondition = kroOther.m_shpoCondition;
  return *this;
}

bool Condition::operator==(const Condition& kroOther) const {
  if (!m_shpoCondition || !kroOther.m_shpoCondition) return !m_shpoCondition && !kroOther.m_shpoCondition;
  return m_shpoCondition->IsEqual(*kroOther.m_shpoCondition);
}

Condition Condition::operator|(const Condition& kroOther) const {
  if (!m_shpoCondition) return kroOther;
  if (!kroOther.m_shpoCondition) return *this;
  // Two conditions join as a complex condition, which is not available yet.
  X_UNREACHABLE(u"Joining two non-empty conditions needs complex conditions.");
  return *this;
}
