/*
 * Turns a feature, a comparison and a typed operand into one heap-allocated condition object, held
 * through a shared base pointer. Scalar and range operands end up in a single-value condition,
 * while value sets, feature pairs and pairs of conditions get condition classes of their own. Once
 * built, the handle works on the object only through its base interface, so comparing and copying
 * need no knowledge of the concrete class. Joining with operator| deals with empty sides first and
 * then builds a complex condition from the two shared objects.
 */
#include "Condition.h"

#include "BooleanValue.h"
#include "ComplexCondition.h"
#include "ComplexConditionOptions.h"
#include "ConstrainableFeature.h"
#include "FeatureRelationCondition.h"
#include "Dimension.h"
#include "DimensionValue.h"
#include "IConditionMkII.h"
#include "IntegerValue.h"
#include "MultiValueCondition.h"
#include "OrdanAssert.h"
#include "RangeOfDimension.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfInteger.h"
#include "RangeOfIntegerValue.h"
#include "SingleValueCondition.h"
#include "StringValue.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The constructors pass a temporary as kroValue, which dies when their initializer ends, so the
// condition built here must not depend on that reference afterwards.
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
  // Runs before the object is built and yields nothing that is looked at here; the enumerator
  // overload gets the same check by delegating to this constructor.
  SimpleCondition::CheckTreatmentOfUnspecified(kroFeature, kroOptions);
  m_shpoCondition = OdqSharedPtr<IConditionMkII>(new SingleValueCondition(kroFeature, eComparison, kroValue, kroOptions));
}

Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison, int iValue,
                     const ConditionOptions& kroOptions)
    : m_shpoCondition(SingleValue(kroFeature, eComparison, IntegerValue(iValue), kroOptions)) {}

// The range is taken apart into its bounds and rebuilt as an attribute value, the form in which a
// single-value condition takes its operand.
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

// A pointer converts to bool by a standard conversion, which outranks the class conversion to
// CXString. Without the deleted char16_t overload in the class, a text literal would end up here
// as true.
Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison, bool fValue,
                     const ConditionOptions& kroOptions)
    : m_shpoCondition(SingleValue(kroFeature, eComparison, BooleanValue(fValue), kroOptions)) {}

Condition::Condition(const ConstrainableFeature& kroFeature, DM::tagComparisonEnum eComparison, const ValSet& kroValues,
                     const ConditionOptions& kroOptions) {
  SimpleCondition::CheckTreatmentOfUnspecified(kroFeature, kroOptions);
  m_shpoCondition = OdqSharedPtr<IConditionMkII>(new MultiValueCondition(kroFeature, eComparison, kroValues, kroOptions));
}

Condition::Condition(const ConstrainableFeature& kroLeft, DM::tagComparisonEnum eComparison,
                     const ConstrainableFeature& kroRight, const ConditionOptions& kroOptions)
    : m_shpoCondition(new FeatureRelationCondition(kroLeft, eComparison, kroRight, kroOptions)) {}

Condition::Condition(const ConstrainableFeature& kroLeft, DM::tagComparisonEnum eComparison, DM::tagFeatureEnum eRight,
                     const ConditionOptions& kroOptions)
    : Condition(kroLeft, eComparison, ConstrainableFeature(eRight), kroOptions) {}

// Hands over the shared pointers and not the objects they point at, which selects the
// ComplexCondition constructor that shares its operands. Sub-conditions are therefore common to
// the sources and the result, and a change made through one is visible through the other.
Condition::Condition(const Condition& kroFirst, const Condition& kroSecond, const ComplexConditionOptions& kroOptions)
    : m_shpoCondition(new ComplexCondition(kroFirst.m_shpoCondition, kroSecond.m_shpoCondition, kroOptions)) {}

// The caller keeps its object, which may be a local variable, so the handle takes a clone that it
// can own.
Condition::Condition(const IConditionMkII& kroCondition) : m_shpoCondition(kroCondition.Clone()) {}
Condition::Condition(const Condition& kroOther) = default;
Condition::~Condition() = default;

// Only the pointer changes; the object held before lives on as long as another handle refers to
// it.
Condition& Condition::operator=(const Condition& kroOther) {
  if (this != &kroOther) m_shpoCondition = kroOther.m_shpoCondition;
  return *this;
}

bool Condition::operator==(const Condition& kroOther) const {
  if (!m_shpoCondition || !kroOther.m_shpoCondition) return !m_shpoCondition && !kroOther.m_shpoCondition;
  // Compares by content, so two conditions built separately can be equal without sharing an
  // object.
  return m_shpoCondition->IsEqual(*kroOther.m_shpoCondition);
}

Condition Condition::operator|(const Condition& kroOther) const {
  // Returning the other side lets a caller start from an empty condition and add to it in a loop:
  // empty | A shares A's object, and a following | B builds a complex condition of A and B.
  if (!m_shpoCondition) return kroOther;
  if (!kroOther.m_shpoCondition) return *this;
  // Default options leave the change preference unspecified. Because building flattens, (A | B) |
  // C gives one complex condition over A, B and C and not a nested pair.
  return Condition(*this, kroOther, ComplexConditionOptions());
}
