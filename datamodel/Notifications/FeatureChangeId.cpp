/*
 * Checks, compares and names the number that tells how a setting changed. The constructor reports
 * a number outside the range but stores it, so the naming methods test the range again before they
 * use the name table. The two wildcard comparisons differ in whether the left side may stand for
 * other changes too.
 */
#include "FeatureChangeId.h"

#include "OrdanAssert.h"
#include "OrdanUtilities.h"

namespace DM = DataModelIds;
using DataModelIds::BEGIN_FEAT_CHANGE_ENUMS;

namespace {

// Indexed by the number minus BEGIN_FEAT_CHANGE_ENUMS, so the order must follow the enum without
// gaps: 22003 gives index 2, FEAT_CHANGE_VALUE_CHANGED. A new enum value needs its name at the
// same place.
const char16_t* const kapszNames[] = {
    u"FEAT_CHANGE_ANY",
    u"FEAT_CHANGE_STATE_CHANGED",
    u"FEAT_CHANGE_VALUE_CHANGED",
    u"FEAT_CHANGE_OPTIONS_STATE_CHANGED",
    u"FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED",
    u"FEAT_CHANGE_FEATURE_IMPORTED",
    u"FEAT_CHANGE_SUPPORTED_CHANGED",
    u"FEAT_CHANGE_REQUIRED_CHANGED",
    u"FEAT_CHANGE_USER_DEFINABLE_CHANGED",
    u"FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED",
    u"FEAT_CHANGE_REQUIRED_FEATURES_CHANGED",
    u"FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED",
    u"FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED",
    u"FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED",
    u"FEAT_CHANGE_NO_MORE_FEAT_CHANGES",
};

}  // namespace

FeatureChangeId::FeatureChangeId(DM::FeatureChangeEnum eFeatureChangeEnum) : m_eFeatureChangeEnum(eFeatureChangeEnum) {
  X_ASSERT(((BEGIN_FEAT_CHANGE_ENUMS <= eFeatureChangeEnum) &&
            (eFeatureChangeEnum <= DataModelIds::FEAT_CHANGE_NO_MORE_FEAT_CHANGES)),
           u"Invalid FeatureChangeEnum (%ld)! The FeatureChangeEnum is not in the valid range: "
           u"BEGIN_FEAT_CHANGE_ENUMS (%ld) <-> FEAT_CHANGE_NO_MORE_FEAT_CHANGES (%ld)",
           static_cast<LONG>(eFeatureChangeEnum), static_cast<LONG>(BEGIN_FEAT_CHANGE_ENUMS),
           static_cast<LONG>(DM::FEAT_CHANGE_NO_MORE_FEAT_CHANGES));
}

// The hierarchy has one level: the parent is FEAT_CHANGE_ANY for each change that has one. Ask
// HasParent() first, since the two wildcards have none and are reported here.
FeatureChangeId FeatureChangeId::GetParent() const {
  X_ASSERT(m_eFeatureChangeEnum != DataModelIds::FEAT_CHANGE_ANY);
  X_ASSERT((m_eFeatureChangeEnum != DataModelIds::FEAT_CHANGE_ANY) &&
           (m_eFeatureChangeEnum != DataModelIds::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED));
  return FeatureChangeId(DM::FEAT_CHANGE_ANY);
}

bool FeatureChangeId::IsEqualWithWildcards(const FeatureChangeId& kroOther) const {
  const DM::FeatureChangeEnum a = m_eFeatureChangeEnum, b = kroOther.m_eFeatureChangeEnum;
  // Symmetric but not transitive, so it cannot serve as a sort or hash equality: VALUE_CHANGED
  // matches ANY and ANY matches PARENT_SPECIFIED_OR_CREATED, yet those two differ.
  return a == b || a == DM::FEAT_CHANGE_ANY || b == DM::FEAT_CHANGE_ANY ||
         (a == DM::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED && b != DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED) ||
         (b == DM::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED && a != DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
}

bool FeatureChangeId::IsEqualWithWildcardsOnlyOnRight(const FeatureChangeId& kroOther) const {
  const DM::FeatureChangeEnum a = m_eFeatureChangeEnum, b = kroOther.m_eFeatureChangeEnum;
  // A wildcard on the left does not widen to a concrete change: ANY against VALUE_CHANGED is
  // false, while VALUE_CHANGED against ANY is true.
  return a == b || b == DM::FEAT_CHANGE_ANY ||
         (b == DM::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED && a != DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
}

CXString FeatureChangeId::GetDebugDisplayString(DM::FeatureChangeEnum eFeatureChangeEnum) {
  if (eFeatureChangeEnum >= BEGIN_FEAT_CHANGE_ENUMS && eFeatureChangeEnum <= DM::FEAT_CHANGE_NO_MORE_FEAT_CHANGES)
    return CXString(kapszNames[eFeatureChangeEnum - BEGIN_FEAT_CHANGE_ENUMS]);
  X_UNREACHABLE(u"Unrecognized FeatureChangeEnum of %ld (0x%lx). You may need to update GetDebugDisplayString() with "
                u"a recently added enum value.",
                static_cast<LONG>(eFeatureChangeEnum), static_cast<DWORD>(eFeatureChangeEnum));
  return CXString(u"UNKNOWN!");
}

CXString FeatureChangeId::GetDumpDisplayString(bool fVerbose) const {
  if (fVerbose) return GetDebugDisplayString(m_eFeatureChangeEnum);
  return OrdanUtilities::SafeFormatString(u"FeatureChangeId=%ld", static_cast<LONG>(m_eFeatureChangeEnum));
}
