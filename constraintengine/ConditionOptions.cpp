/*
 * Holds several independent choices, each behind a shared pointer in which null means not
 * specified. A constructor taking a value or an enumerator sets one choice, selected by the
 * argument's type, and operator| merges such objects into a new one. The interpreted getters put a
 * default in place of null only while reading, so the stored state still tells an explicit choice
 * from a missing one, which joining and the dump text rely on. Copies share the values they point
 * at, so a setter must replace the pointer and never write through it.
 */
#include "ConditionOptions.h"

#include "AttributeValue.h"
#include "BooleanValue.h"
#include "DimensionValue.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "StringValue.h"
#include "ValSet.h"
#include "ValSetIterator.h"
#include "ValueId.h"

namespace {

// These texts are reported by operator| when both sides carry an explicit choice and the two
// differ. The one for unspecified values also serves the special pages choice.
const char16_t kszPreferredValueConflict[] =
    u"Programming error: Encountered an attempt to join two different preferred alternate values (using the '|' "
    u"operator) that have been explicitly specified.";
const char16_t kszUnspecifiedConflict[] =
    u"Programming error: Encountered an attempt to join two different choices for evaluation of unspecified values "
    u"(using the '|' operator) that have been explicitly specified.";
const char16_t kszUnsupportedFeatureConflict[] =
    u"Programming error: Encountered an attempt to join two different choices for evaluation of unsupported features "
    u"(using the '|' operator) that have been explicitly specified.";
const char16_t kszUnsupportedValuesConflict[] =
    u"Programming error: Encountered an attempt to join two different choices for evaluation of unsupported values "
    u"(using the '|' operator) that have been explicitly specified.";
const char16_t kszFeatureRelationConflict[] =
    u"Programming error: Encountered an attempt to join two different choices for feature relation behavior "
    u"(using the '|' operator) that have been explicitly specified.";

// Both unset: unset; both set and different: reported, the left one;
// otherwise the one set. The result never shares an operand's value.
template <class E>
OdqSharedPtr<E> Join(const OdqSharedPtr<E>& kshpLeft, const OdqSharedPtr<E>& kshpRight, const char16_t* kszMessage) {
  // Without this return the last line would dereference a null right side. After it, an unset left
  // side means that the right one is set.
  if (!kshpLeft && !kshpRight) return OdqSharedPtr<E>();
  // A report does not change what is returned: OR_VALUE_IS_UNSPECIFIED joined with
  // AND_VALUE_IS_NOT_UNSPECIFIED is reported and yields the former, so operand order matters in a
  // conflict.
  if (kshpLeft && kshpRight && *kshpLeft != *kshpRight) X_ASSERT(false, kszMessage);
  return OdqSharedPtr<E>::Make(kshpLeft ? *kshpLeft : *kshpRight);
}

// Unset on both sides or set alike on both.
template <class E>
bool SameChoice(const OdqSharedPtr<E>& kshpLeft, const OdqSharedPtr<E>& kshpRight) {
  // An unset choice differs from an explicit default: null against
  // CONDITION_INVALID_IF_FEATURE_UNSUPPORTED gives false, although the interpreted getter returns
  // the same value for both.
  if (!kshpLeft || !kshpRight) return !kshpLeft && !kshpRight;
  return *kshpLeft == *kshpRight;
}

// Returns the default without storing it, so reading does not make an unset choice look explicit.
template <class E>
E Interpreted(const OdqSharedPtr<E>& kshp, E eDefault) {
  return kshp ? *kshp : eDefault;
}

// The names of an enumeration, indexed by value.
template <class E, size_t N>
void AppendName(CXString& rcsText, const OdqSharedPtr<E>& kshp, const char16_t* const (&kaszNames)[N]) {
  if (!kshp) return;
  const auto iValue = static_cast<int32_t>(*kshp);
  // N is deduced from the table passed in, so the check follows its length. With three names,
  // value 2 picks the last one, while 3 or a negative value adds nothing, not even a separator.
  if (iValue < 0 || static_cast<size_t>(iValue) >= N) return;
  rcsText += kaszNames[iValue];
  rcsText += u", ";
}

// In this and the following tables the position is the enumerator's numeric value. Reordering an
// enumeration or its table alone would print wrong names without a compile error; a new enumerator
// stays out of the text until its name is added.
const char16_t* const kaszUnspecifiedNames[] = {u"OR_VALUE_IS_UNSPECIFIED", u"AND_VALUE_IS_NOT_UNSPECIFIED"};
const char16_t* const kaszSpecialPagesNames[] = {u"USE_JOB_LEVEL_VALUE", u"USE_UNSPECIFIED"};
const char16_t* const kaszUnsupportedFeatureNames[] = {u"CONDITION_INVALID_IF_FEATURE_UNSUPPORTED",
                                                       u"CONDITION_TRUE_IF_FEATURE_UNSUPPORTED",
                                                       u"CONDITION_FALSE_IF_FEATURE_UNSUPPORTED"};
const char16_t* const kaszUnsupportedValuesNames[] = {u"CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED",
                                                      u"CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED",
                                                      u"CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED"};
const char16_t* const kaszFeatureRelationNames[] = {u"FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE",
                                                    u"FEATURE_RELATION_PREFER_SET_LEFT_FEATURE",
                                                    u"FEATURE_RELATION_ONLY_SET_LEFT_FEATURE"};

}  // namespace

ConditionOptions::ConditionOptions() = default;
// Goes through ValueId so that an enumerator and the equivalent ValueId store the same kind of
// option value.
ConditionOptions::ConditionOptions(DataModelIds::tagValueEnum eValue) : ConditionOptions(ValueId(eValue)) {}
ConditionOptions::ConditionOptions(const ValueId& kroValue)
    : m_shpoPreferredAlternateValue(OdqSharedPtr<const AttributeValue>(new OptionValue(kroValue))) {}
ConditionOptions::ConditionOptions(const ValSet& kroValues) {
  // Filled through a non-const pointer because the member points to const; the shared pointer
  // takes ownership once the list is complete.
  auto* poList = new ListOfValues();
  // The loop header has no increment because GetItemThenIncrement moves the iterator on, so it
  // must be called exactly once per pass. An empty set stores an empty list and not null, and so
  // still counts as a specified preference.
  for (ValSetIterator it = kroValues.GetIterator(); !it.IsBeyondEnd();) poList->AddValue(OptionValue(it.GetItemThenIncrement()));
  m_shpoPreferredAlternateValue = OdqSharedPtr<const AttributeValue>(poList);
}
ConditionOptions::ConditionOptions(int iValue)
    : m_shpoPreferredAlternateValue(OdqSharedPtr<const AttributeValue>(new IntegerValue(iValue))) {}
ConditionOptions::ConditionOptions(const Dimension& kroValue)
    : m_shpoPreferredAlternateValue(OdqSharedPtr<const AttributeValue>(new DimensionValue(kroValue))) {}
ConditionOptions::ConditionOptions(const CXString& krcsValue)
    : m_shpoPreferredAlternateValue(OdqSharedPtr<const AttributeValue>(new StringValue(krcsValue))) {}
ConditionOptions::ConditionOptions(bool fValue)
    : m_shpoPreferredAlternateValue(OdqSharedPtr<const AttributeValue>(new BooleanValue(fValue))) {}
// Each treatment has its own enumeration type, and an exact match beats the promotion to int, so
// an enumerator reaches its own member. The same number passed as a plain int would be stored as a
// preferred alternate value.
ConditionOptions::ConditionOptions(TreatmentOfUnspecifiedEnum eTreatment)
    : m_shpeTreatmentOfUnspecified(OdqSharedPtr<TreatmentOfUnspecifiedEnum>::Make(eTreatment)) {}
ConditionOptions::ConditionOptions(TreatmentOfUnspecifiedInSpecialPagesEnum eTreatment)
    : m_shpeTreatmentOfUnspecifiedInSpecialPages(OdqSharedPtr<TreatmentOfUnspecifiedInSpecialPagesEnum>::Make(eTreatment)) {}
ConditionOptions::ConditionOptions(TreatmentOfUnsupportedFeatureEnum eTreatment)
    : m_shpeTreatmentOfUnsupportedFeature(OdqSharedPtr<TreatmentOfUnsupportedFeatureEnum>::Make(eTreatment)) {}
ConditionOptions::ConditionOptions(TreatmentIfOnlyInvolvesUnsupportedValuesEnum eTreatment)
    : m_shpeTreatmentIfOnlyInvolvesUnsupportedValues(
          OdqSharedPtr<TreatmentIfOnlyInvolvesUnsupportedValuesEnum>::Make(eTreatment)) {}
ConditionOptions::ConditionOptions(FeatureRelationBehaviorEnum eBehavior)
    : m_shpeFeatureRelationBehavior(OdqSharedPtr<FeatureRelationBehaviorEnum>::Make(eBehavior)) {}
ConditionOptions::ConditionOptions(TreatmentOfMixedSizeValueEnum eTreatment)
    : m_shpeTreatmentOfMixedSizeValue(OdqSharedPtr<TreatmentOfMixedSizeValueEnum>::Make(eTreatment)) {}
ConditionOptions::ConditionOptions(const ConditionOptions& kroOther) = default;
ConditionOptions::~ConditionOptions() = default;

// Null when no preferred value was given; unlike the treatments, this choice has no default to
// fall back on.
OdqSharedPtr<const AttributeValue> ConditionOptions::GetPreferredAlternateValue() const {
  return m_shpoPreferredAlternateValue;
}

// The new object is a shallow copy: it shares the values with this one until a setter or an
// assignment replaces a pointer in either.
OdqUniquePtr<ConditionOptions> ConditionOptions::Clone() const {
  return OdqUniquePtr<ConditionOptions>(new ConditionOptions(*this));
}

// The result alone does not show whether the choice was made explicitly, since an unset treatment
// and an explicit AND_VALUE_IS_NOT_UNSPECIFIED read alike. The other interpreted getters work in
// the same way with their own defaults.
ConditionOptions::TreatmentOfUnspecifiedEnum ConditionOptions::GetInterpretedTreatmentOfUnspecified() const {
  return Interpreted(m_shpeTreatmentOfUnspecified, AND_VALUE_IS_NOT_UNSPECIFIED);
}
ConditionOptions::TreatmentOfUnspecifiedInSpecialPagesEnum
ConditionOptions::GetInterpretedTreatmentOfUnspecifiedInSpecialPages() const {
  return Interpreted(m_shpeTreatmentOfUnspecifiedInSpecialPages, USE_JOB_LEVEL_VALUE);
}
ConditionOptions::TreatmentOfUnsupportedFeatureEnum ConditionOptions::GetInterpretedTreatmentOfUnsupportedFeature()
    const {
  return Interpreted(m_shpeTreatmentOfUnsupportedFeature, CONDITION_INVALID_IF_FEATURE_UNSUPPORTED);
}
ConditionOptions::TreatmentIfOnlyInvolvesUnsupportedValuesEnum
ConditionOptions::GetInterpretedTreatmentIfOnlyInvolvesUnsupportedValues() const {
  return Interpreted(m_shpeTreatmentIfOnlyInvolvesUnsupportedValues, CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED);
}
ConditionOptions::FeatureRelationBehaviorEnum ConditionOptions::GetInterpretedFeatureRelationBehavior() const {
  return Interpreted(m_shpeFeatureRelationBehavior, FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE);
}
ConditionOptions::TreatmentOfMixedSizeValueEnum ConditionOptions::GetInterpretedTreatmentOfMixedSizeValueEnum() const {
  return Interpreted(m_shpeTreatmentOfMixedSizeValue, ENABLE_ASSERTION_MIXED_SIZE);
}

void ConditionOptions::SetTreatmentOfUnspecifiedEnum(TreatmentOfUnspecifiedEnum eTreatment) {
  // A new allocation keeps the change local; options copied from this object earlier still point
  // at the old value.
  m_shpeTreatmentOfUnspecified = OdqSharedPtr<TreatmentOfUnspecifiedEnum>::Make(eTreatment);
}

ConditionOptions& ConditionOptions::operator=(const ConditionOptions& kroOther) = default;

bool ConditionOptions::operator==(const ConditionOptions& kroOther) const {
  if (this == &kroOther) return true;
  if (m_shpoPreferredAlternateValue && kroOther.m_shpoPreferredAlternateValue &&
      !m_shpoPreferredAlternateValue->IsEqual(*kroOther.m_shpoPreferredAlternateValue))
    return false;
  return SameChoice(m_shpeTreatmentOfUnspecified, kroOther.m_shpeTreatmentOfUnspecified) &&
         SameChoice(m_shpeTreatmentOfUnspecifiedInSpecialPages, kroOther.m_shpeTreatmentOfUnspecifiedInSpecialPages) &&
         SameChoice(m_shpeTreatmentOfUnsupportedFeature, kroOther.m_shpeTreatmentOfUnsupportedFeature);
}

// Builds the result from an empty object and leaves both operands as they were. Joining options
// made from the integer 5 with options made from CONDITION_TRUE_IF_FEATURE_UNSUPPORTED gives one
// object that carries both choices, with no report because no choice is set on both sides.
ConditionOptions ConditionOptions::operator|(const ConditionOptions& kroOther) const {
  ConditionOptions oResult;
  const OdqSharedPtr<const AttributeValue>& kshpoLeft = m_shpoPreferredAlternateValue;
  const OdqSharedPtr<const AttributeValue>& kshpoRight = kroOther.m_shpoPreferredAlternateValue;
  // Compared by content, so equal values allocated separately are not a conflict. When they do
  // differ, the left one is used below, as in Join.
  if (kshpoLeft && kshpoRight && !kshpoLeft->IsEqual(*kshpoRight)) X_ASSERT(false, kszPreferredValueConflict);
  // The value is cloned so that the result does not share it with an operand, and release passes
  // ownership of the clone to the shared pointer. With neither side set the member stays null.
  if (kshpoLeft || kshpoRight)
    oResult.m_shpoPreferredAlternateValue =
        OdqSharedPtr<const AttributeValue>((kshpoLeft ? kshpoLeft : kshpoRight)->Clone().release());
  oResult.m_shpeTreatmentOfUnspecified =
      Join(m_shpeTreatmentOfUnspecified, kroOther.m_shpeTreatmentOfUnspecified, kszUnspecifiedConflict);
  // Joined separately from the general treatment of unspecified values, so a conflict in one does
  // not affect the value chosen for the other.
  oResult.m_shpeTreatmentOfUnspecifiedInSpecialPages =
      Join(m_shpeTreatmentOfUnspecifiedInSpecialPages, kroOther.m_shpeTreatmentOfUnspecifiedInSpecialPages,
           kszUnspecifiedConflict);
  oResult.m_shpeTreatmentOfUnsupportedFeature =
      Join(m_shpeTreatmentOfUnsupportedFeature, kroOther.m_shpeTreatmentOfUnsupportedFeature,
           kszUnsupportedFeatureConflict);
  oResult.m_shpeTreatmentIfOnlyInvolvesUnsupportedValues =
      Join(m_shpeTreatmentIfOnlyInvolvesUnsupportedValues, kroOther.m_shpeTreatmentIfOnlyInvolvesUnsupportedValues,
           kszUnsupportedValuesConflict);
  oResult.m_shpeFeatureRelationBehavior =
      Join(m_shpeFeatureRelationBehavior, kroOther.m_shpeFeatureRelationBehavior, kszFeatureRelationConflict);
  return oResult;
}

CXString ConditionOptions::GetDumpDisplayString(bool) const {
  CXString csText(u"Condition Options: ");
  // Remembers the length of the heading, 19 characters, so that the end of the method can tell
  // whether anything was added.
  const int iPrefixLength = csText.GetLength();
  if (m_shpoPreferredAlternateValue) {
    csText += m_shpoPreferredAlternateValue->GetDumpDisplayString(false);
    csText += u", ";
  }
  // Each call adds nothing for an unset choice, so defaults do not show up. With only
  // AND_VALUE_IS_NOT_UNSPECIFIED set, the text is "Condition Options:
  // AND_VALUE_IS_NOT_UNSPECIFIED, " and keeps its closing separator.
  AppendName(csText, m_shpeTreatmentOfUnspecified, kaszUnspecifiedNames);
  AppendName(csText, m_shpeTreatmentOfUnspecifiedInSpecialPages, kaszSpecialPagesNames);
  AppendName(csText, m_shpeTreatmentOfUnsupportedFeature, kaszUnsupportedFeatureNames);
  AppendName(csText, m_shpeTreatmentIfOnlyInvolvesUnsupportedValues, kaszUnsupportedValuesNames);
  AppendName(csText, m_shpeFeatureRelationBehavior, kaszFeatureRelationNames);
  // A heading with nothing after it is dropped, so a caller can test for an empty string instead
  // of parsing the text.
  return csText.GetLength() > iPrefixLength ? csText : CXString();
}
