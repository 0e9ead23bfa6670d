/*
 * Holds, merges, compares and prints the settings that steer one constraint, keeping for each
 * setting whether it was specified at all. A caller usually builds single-option objects through
 * the converting constructors and chains them with operator|, which yields a new object and leaves
 * both operands alone. The getters then resolve absent options to defaults, and the type feeds the
 * defaults of disable behavior and priority. Comparison and dumping work on the stored options
 * instead, so a default and the same value given explicitly stay distinguishable there.
 */
#include "ConstraintMkIIOptions.h"

#include "CoreDllPerThreadStorage.h"
#include "FeatureChangeObserverManager.h"
#include "IConstraintMsgRequest.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

using namespace DataModelIds;

namespace {

// Names by number within each enumeration's tens.
const char16_t* const kapszTypeNames[] = {u"CT_INTERATTRIBUTE_RESTRICTION", u"CT_INTERATTRIBUTE_PREFERENCE",
                                          u"CT_INTERATTRIBUTE_DEFAULT_RESTRICTION", u"CT_INTERATTRIBUTE_SYNCHRONIZATION"};
// Position is meaning in these tables: the dump functions subtract a base from the enumeration
// value and use the rest as index. With base 20, a value of 24 selects the fifth entry, so a name
// inserted in the middle shifts the text of all later ones.
const char16_t* const kapszDisableNames[] = {u"DBE_DISABLE_VALUES_ONLY", u"DBE_DISABLE_CONTROLS",
                                             u"DBE_DISABLE_CONTROLS_AND_HIDE", u"DBE_DISABLE_CONTROLS_AND_CLEAR",
                                             u"DBE_DISABLE_NOTHING"};
const char16_t* const kapszRemovalNames[] = {u"CRE_ALLOW_CAPABILITY_REMOVAL", u"CRE_PREVENT_CAPABILITY_REMOVAL"};
const char16_t* const kapszPriorityRuleNames[] = {u"DFP_DISABLE_IF_LOWER_FEATURE_PRIORITY",
                                                  u"DFP_DISABLE_REGARDLESS_OF_FEATURE_PRIORITY"};
const char16_t* const kapszRollbackNames[] = {u"RB_ALLOW_ROLLBACK", u"RB_PREVENT_ROLLBACK"};
const char16_t* const kapszCbrNames[] = {u"CBR_FALSE", u"CBR_TRUE"};
const char16_t* const kapszDebugNames[] = {u"CDBG_CONSTRAINT_DEBUG_NONE", u"CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE",
                                           u"CDBG_CONSTRAINT_DEBUG_TEST"};

// Turns an option into its name by computing value minus iBase as the index. For example, value 23
// with base 20 gives index 3, the fourth name. N is deduced from the array, so adding a name
// widens the accepted range by itself.
template <class E, size_t N>
CXString OptionDump(const std::optional<E>& kro, int32_t iBase, const char16_t* const (&kapszNames)[N], bool fShowDefaults) {
  // The star tells a default from a specified option that has the same name. Entry 0 serves as the
  // default text.
  if (!kro) return fShowDefaults ? CXString(u"*") + CXString(kapszNames[0]) : CXString();
  const int32_t iIndex = static_cast<int32_t>(*kro) - iBase;
  // An enumeration variable can hold a number without a name, so both ends are checked before the
  // array is read. Such a value dumps as empty text once past X_UNREACHABLE.
  if (iIndex < 0 || iIndex >= static_cast<int32_t>(N)) {
    X_UNREACHABLE();
    return CXString();
  }
  return CXString(kapszNames[iIndex]);
}

// Compares one option for operator<. An absent left side passes against anything, even another
// absent one; a specified left side needs a specified and greater right side. So absent against 5
// is true, 5 against 7 is true, while 5 against 5 and 5 against absent are false.
template <class T>
bool OptionLess(const std::optional<T>& kroLeft, const std::optional<T>& kroRight) {
  if (!kroLeft) return true;
  return kroRight && *kroLeft < *kroRight;
}

}  // namespace

// The optionals start empty by themselves, so nothing is specified here. The single-option
// constructors that delegate to this one rely on that and then set only their own option.
ConstraintMkIIOptions::ConstraintMkIIOptions() : m_shpoConstraintMsgRequest(nullptr) {}

// The two extra options for synchronization count as explicitly specified, not as defaults. A
// later join with a different rollback option is therefore reported as a conflict, where a
// preference, which sets only its type, would accept it silently.
ConstraintMkIIOptions::ConstraintMkIIOptions(ConstraintType eType) : ConstraintMkIIOptions() {
  m_apeConstraintType = eType;
  if (eType == CT_INTERATTRIBUTE_SYNCHRONIZATION) {
    m_apeDisableBehavior = DBE_DISABLE_NOTHING;
    m_apeAllowOrPreventRollback = RB_PREVENT_ROLLBACK;
  }
}

ConstraintMkIIOptions::ConstraintMkIIOptions(DisableBehaviorEnum e) : ConstraintMkIIOptions() { m_apeDisableBehavior = e; }
ConstraintMkIIOptions::ConstraintMkIIOptions(AllowOrPreventCapabilityRemovalEnum e) : ConstraintMkIIOptions() {
  m_apeAllowOrPreventCapabilityRemoval = e;
}
ConstraintMkIIOptions::ConstraintMkIIOptions(DisableBasedOnFeaturePriorityEnum e) : ConstraintMkIIOptions() {
  m_apeDisableBasedOnFeaturePriority = e;
}
ConstraintMkIIOptions::ConstraintMkIIOptions(AllowOrPreventRollbackEnum e) : ConstraintMkIIOptions() {
  m_apeAllowOrPreventRollback = e;
}
ConstraintMkIIOptions::ConstraintMkIIOptions(IsCBRConstraintEnum e) : ConstraintMkIIOptions() { m_apeIsCbrConstraint = e; }
ConstraintMkIIOptions::ConstraintMkIIOptions(ConstraintDebugEnum e) : ConstraintMkIIOptions() { m_apeConstraintDebug = e; }
// An id of 0 given here still counts as specified: it takes part in joins and comparisons,
// although GetInfoBtnMsgId answers 0 for an absent id too.
ConstraintMkIIOptions::ConstraintMkIIOptions(unsigned int uiInfoBtnMsgResId) : ConstraintMkIIOptions() {
  m_apuiConstrInfoBtnMsgResId = uiInfoBtnMsgResId;
}
// The request has no optional around it; a null pointer plays the role of absent. Passing null
// thus gives an object with nothing specified.
ConstraintMkIIOptions::ConstraintMkIIOptions(const MsgRequestPtr& kroRequest) : m_shpoConstraintMsgRequest(kroRequest) {}
ConstraintMkIIOptions::ConstraintMkIIOptions(ObserverPriorityEnum ePriority) : ConstraintMkIIOptions() {
  m_apePriority = ePriority;
}
ConstraintMkIIOptions::ConstraintMkIIOptions(const ConstraintMkIIOptions&) = default;
ConstraintMkIIOptions::~ConstraintMkIIOptions() = default;

// Replaces, does not merge: an option absent in the source becomes absent here as well. Members
// are listed by hand, so a new option has to be added here, and also in operator|, both
// comparisons and the dump.
ConstraintMkIIOptions& ConstraintMkIIOptions::operator=(const ConstraintMkIIOptions& kroOther) {
  if (this == &kroOther) return *this;
  m_apeConstraintType = kroOther.m_apeConstraintType;
  m_apeDisableBehavior = kroOther.m_apeDisableBehavior;
  m_apeAllowOrPreventCapabilityRemoval = kroOther.m_apeAllowOrPreventCapabilityRemoval;
  m_apeDisableBasedOnFeaturePriority = kroOther.m_apeDisableBasedOnFeaturePriority;
  m_apeAllowOrPreventRollback = kroOther.m_apeAllowOrPreventRollback;
  m_apeIsCbrConstraint = kroOther.m_apeIsCbrConstraint;
  m_apeConstraintDebug = kroOther.m_apeConstraintDebug;
  m_apuiConstrInfoBtnMsgResId = kroOther.m_apuiConstrInfoBtnMsgResId;
  m_shpoConstraintMsgRequest = kroOther.m_shpoConstraintMsgRequest;
  m_apePriority = kroOther.m_apePriority;
  return *this;
}

// The copy keeps absent options absent, and later setter calls on it do not change this object's
// options. The new expression uses this class's operator new, so the clone comes from the pool.
OdqSharedPtr<ConstraintMkIIOptions> ConstraintMkIIOptions::Clone() const {
  return OdqSharedPtr<ConstraintMkIIOptions>(new ConstraintMkIIOptions(*this));
}

// An absent type acts as a restriction. The disable behavior and priority getters call this
// method, so they inherit that choice.
ConstraintType ConstraintMkIIOptions::GetConstraintType() const {
  return m_apeConstraintType.value_or(CT_INTERATTRIBUTE_RESTRICTION);
}

// A specified value wins whatever the type is. Otherwise the type decides at the time of the call:
// a preference answers DBE_DISABLE_NOTHING, while a default restriction or an absent type answers
// DBE_DISABLE_VALUES_ONLY.
DisableBehaviorEnum ConstraintMkIIOptions::GetDisableBehaviorEnum() const {
  if (m_apeDisableBehavior) return *m_apeDisableBehavior;
  const ConstraintType eType = GetConstraintType();
  return (eType == CT_INTERATTRIBUTE_PREFERENCE || eType == CT_INTERATTRIBUTE_SYNCHRONIZATION) ? DBE_DISABLE_NOTHING
                                                                                                : DBE_DISABLE_VALUES_ONLY;
}

AllowOrPreventCapabilityRemovalEnum ConstraintMkIIOptions::GetAllowOrPreventCapabilityRemovalEnum() const {
  return m_apeAllowOrPreventCapabilityRemoval.value_or(CRE_ALLOW_CAPABILITY_REMOVAL);
}

DisableBasedOnFeaturePriorityEnum ConstraintMkIIOptions::GetDisableBasedOnFeaturePriorityEnum() const {
  return m_apeDisableBasedOnFeaturePriority.value_or(DFP_DISABLE_IF_LOWER_FEATURE_PRIORITY);
}

AllowOrPreventRollbackEnum ConstraintMkIIOptions::GetAllowOrPreventRollbackEnum() const {
  return m_apeAllowOrPreventRollback.value_or(RB_ALLOW_ROLLBACK);
}

ConstraintDebugEnum ConstraintMkIIOptions::GetConstraintDebugEnum() const {
  return m_apeConstraintDebug.value_or(CDBG_CONSTRAINT_DEBUG_NONE);
}

unsigned int ConstraintMkIIOptions::GetInfoBtnMsgId() const { return m_apuiConstrInfoBtnMsgResId.value_or(0u); }

// Without an explicit priority the answer follows the current type, so SetConstraintType can
// change it later. Plain restrictions, including those with an absent type, reach the default
// branch.
ObserverPriorityEnum ConstraintMkIIOptions::GetPriority() const {
  if (m_apePriority) return *m_apePriority;
  switch (GetConstraintType()) {
    case CT_INTERATTRIBUTE_PREFERENCE:
      return OBSERVER_PRIORITY_CONSTRAINTS_INTERATTRIBUTE_PREFERENCES;
    case CT_INTERATTRIBUTE_SYNCHRONIZATION:
      return OBSERVER_PRIORITY_FEATURE_SYNC;
    case CT_INTERATTRIBUTE_DEFAULT_RESTRICTION:
      return OBSERVER_PRIORITY_CONSTRAINTS_DEFAULT_RESTRICTION;
    default:
      return OBSERVER_PRIORITY_CONSTRAINTS;
  }
}

// Both specified and different: report, and the right side wins.
#define ORDAN_JOIN_OPTION(member, message)                                    \
  do {                                                                        \
    if (member && kroRightHandSide.member) {                                  \
      X_ASSERT(*member == *kroRightHandSide.member, u"Programming error: Encountered an attempt to join two mutually " \
               u"exclusive " message u" (using the '|' operator) that have been explicitly specified.");             \
      oNewOptions.member = kroRightHandSide.member;                            \
    } else {                                                                  \
      oNewOptions.member = member ? member : kroRightHandSide.member;         \
    }                                                                         \
  } while (0)

// Joins option by option: a value given on one side is taken over, and one given on neither stays
// absent. A preference type joined with RB_PREVENT_ROLLBACK yields exactly those two options. For
// the message request the macro compares the objects pointed to, not the pointers, and
// dereferences them only when both are set.
ConstraintMkIIOptions ConstraintMkIIOptions::operator|(const ConstraintMkIIOptions& kroRightHandSide) const {
  ConstraintMkIIOptions oNewOptions;
  ORDAN_JOIN_OPTION(m_apeConstraintType, u"ConstraintTypes");
  ORDAN_JOIN_OPTION(m_apeDisableBehavior, u"DisableBehaviorEnums");
  // This check needs the joined type and the joined disable behavior, so it must follow both
  // joins; the two may come from different operands. CT_INTERATTRIBUTE_PREFERENCE joined with
  // DBE_DISABLE_CONTROLS is reported and stored as DBE_DISABLE_NOTHING. If the type is still
  // absent, the behavior is kept, and a later join that brings the type runs the check again. The
  // setters do not perform it.
  if (oNewOptions.m_apeDisableBehavior && oNewOptions.m_apeConstraintType &&
      *oNewOptions.m_apeConstraintType != CT_INTERATTRIBUTE_RESTRICTION) {
    X_VERIFY((*oNewOptions.m_apeDisableBehavior == DBE_DISABLE_NOTHING),
             u"Programming Error: Incompatible constraint options detected. Interattribute preference constraints are "
             u"not allowed to disable.");
    oNewOptions.m_apeDisableBehavior = DBE_DISABLE_NOTHING;
  }
  ORDAN_JOIN_OPTION(m_apeAllowOrPreventCapabilityRemoval, u"AllowOrPreventCapabilityRemovalEnums");
  ORDAN_JOIN_OPTION(m_apeDisableBasedOnFeaturePriority, u"DisableBasedOnFeaturePriorityEnums");
  ORDAN_JOIN_OPTION(m_apeAllowOrPreventRollback, u"AllowOrPreventRollbackEnum");
  ORDAN_JOIN_OPTION(m_apeIsCbrConstraint, u"IsCbrEnums");
  ORDAN_JOIN_OPTION(m_apeConstraintDebug, u"ConstraintDebugEnums");
  ORDAN_JOIN_OPTION(m_apuiConstrInfoBtnMsgResId, u"ConstrInfoBtnMsgResIdEnums");
  ORDAN_JOIN_OPTION(m_shpoConstraintMsgRequest, u"ConstraintMsgRequest");
  ORDAN_JOIN_OPTION(m_apePriority, u"constraint priorities");
  return oNewOptions;
}

#undef ORDAN_JOIN_OPTION

bool ConstraintMkIIOptions::operator==(const ConstraintMkIIOptions& kroOther) const {
  if (this == &kroOther) return true;
  // Requests match when both are missing or when both exist and IsEqual agrees. The order of the
  // tests keeps a null pointer from being dereferenced.
  const bool fRequestsMatch =
      (!m_shpoConstraintMsgRequest && !kroOther.m_shpoConstraintMsgRequest) ||
      (m_shpoConstraintMsgRequest && kroOther.m_shpoConstraintMsgRequest &&
       m_shpoConstraintMsgRequest->IsEqual(*kroOther.m_shpoConstraintMsgRequest));
  // Two absent options are equal, but an absent one differs from a specified default: an object
  // without a type is not equal to one with CT_INTERATTRIBUTE_RESTRICTION, though
  // GetConstraintType answers the same for both.
  return m_apeConstraintType == kroOther.m_apeConstraintType && m_apeDisableBehavior == kroOther.m_apeDisableBehavior &&
         m_apeAllowOrPreventCapabilityRemoval == kroOther.m_apeAllowOrPreventCapabilityRemoval &&
         m_apeDisableBasedOnFeaturePriority == kroOther.m_apeDisableBasedOnFeaturePriority &&
         m_apeAllowOrPreventRollback == kroOther.m_apeAllowOrPreventRollback &&
         m_apeIsCbrConstraint == kroOther.m_apeIsCbrConstraint && m_apeConstraintDebug == kroOther.m_apeConstraintDebug &&
         m_apuiConstrInfoBtnMsgResId == kroOther.m_apuiConstrInfoBtnMsgResId && fRequestsMatch &&
         m_apePriority == kroOther.m_apePriority;
}

bool ConstraintMkIIOptions::operator<(const ConstraintMkIIOptions& kroOther) const {
  // Needed because absent options pass every test below: without this line an object with nothing
  // specified would be less than itself.
  if (this == &kroOther) return false;
  // A left request imposes its order only when both sides hold one.
  const bool fRequestLess = !m_shpoConstraintMsgRequest ||
                            (kroOther.m_shpoConstraintMsgRequest &&
                             m_shpoConstraintMsgRequest->LessThan(*kroOther.m_shpoConstraintMsgRequest));
  // All ten tests must hold together; this is not a lexicographic order. Type 10 against type 11
  // is true if the left side specifies nothing else, but false once the left side also has a
  // disable behavior that the right side lacks. Sorting algorithms and ordered containers need a
  // strict weak order, so do not base them on this operator.
  return OptionLess(m_apeConstraintType, kroOther.m_apeConstraintType) &&
         OptionLess(m_apeDisableBehavior, kroOther.m_apeDisableBehavior) &&
         OptionLess(m_apeAllowOrPreventCapabilityRemoval, kroOther.m_apeAllowOrPreventCapabilityRemoval) &&
         OptionLess(m_apeDisableBasedOnFeaturePriority, kroOther.m_apeDisableBasedOnFeaturePriority) &&
         OptionLess(m_apeAllowOrPreventRollback, kroOther.m_apeAllowOrPreventRollback) &&
         OptionLess(m_apeIsCbrConstraint, kroOther.m_apeIsCbrConstraint) &&
         OptionLess(m_apeConstraintDebug, kroOther.m_apeConstraintDebug) &&
         OptionLess(m_apuiConstrInfoBtnMsgResId, kroOther.m_apuiConstrInfoBtnMsgResId) && fRequestLess &&
         OptionLess(m_apePriority, kroOther.m_apePriority);
}

// The base passed here and in the functions below, 10 to 70 in steps of ten, must be the number of
// the enumerator named first in the matching table.
CXString ConstraintMkIIOptions::GetConstraintTypeDumpDisplayString(bool f) const {
  return OptionDump(m_apeConstraintType, 10, kapszTypeNames, f);
}
CXString ConstraintMkIIOptions::GetDisableBehaviorDumpDisplayString(bool f) const {
  return OptionDump(m_apeDisableBehavior, 20, kapszDisableNames, f);
}
CXString ConstraintMkIIOptions::GetAllowOrPreventCapabilityRemovalDumpDisplayString(bool f) const {
  return OptionDump(m_apeAllowOrPreventCapabilityRemoval, 30, kapszRemovalNames, f);
}
CXString ConstraintMkIIOptions::GetDisableBasedOnFeaturePriorityDumpDisplayString(bool f) const {
  return OptionDump(m_apeDisableBasedOnFeaturePriority, 40, kapszPriorityRuleNames, f);
}
CXString ConstraintMkIIOptions::GetAllowOrPreventRollbackDumpDisplayString(bool f) const {
  return OptionDump(m_apeAllowOrPreventRollback, 50, kapszRollbackNames, f);
}
CXString ConstraintMkIIOptions::GetIsCbrConstraintDumpDisplayString(bool f) const {
  return OptionDump(m_apeIsCbrConstraint, 60, kapszCbrNames, f);
}
CXString ConstraintMkIIOptions::GetConstraintDebugDumpDisplayString(bool f) const {
  return OptionDump(m_apeConstraintDebug, 70, kapszDebugNames, f);
}

// The value is a number rather than a named enumerator, so it is formatted directly. A specified 0
// and a requested default give the same text, without a star.
CXString ConstraintMkIIOptions::GetConstrInfoBtnMsgResIdDumpDisplayString(bool fShowDefaults) const {
  if (m_apuiConstrInfoBtnMsgResId)
    return OrdanUtilities::SafeFormatString(u"InfoBtnMsgResId: %u", *m_apuiConstrInfoBtnMsgResId);
  return fShowDefaults ? CXString(u"InfoBtnMsgResId: 0") : CXString();
}

CXString ConstraintMkIIOptions::GetPriorityDumpDisplayString(bool fShowDefaults) const {
  if (m_apePriority) return FeatureChangeObserverManager::GetDebugDisplayStringForPriority(*m_apePriority);
  return fShowDefaults ? CXString(u"*OBSERVER_PRIORITY_CONSTRAINTS") : CXString();
}

// Lists only what was specified, so an object without options gives an empty string. A preference
// type with rollback prevented gives "CT_INTERATTRIBUTE_PREFERENCE, RB_PREVENT_ROLLBACK, ",
// including the trailing separator. The message request does not appear in the text.
CXString ConstraintMkIIOptions::GetDumpDisplayString(bool) const {
  CXString cs;
  // The text argument is built before the flag is tested, so each display function also runs for
  // absent options and has to cope with them.
  auto append = [&cs](bool fSpecified, const CXString& kcsText) {
    if (!fSpecified) return;
    cs += kcsText;
    cs += u", ";
  };
  append(m_apeConstraintType.has_value(), GetConstraintTypeDumpDisplayString(false));
  append(m_apeDisableBehavior.has_value(), GetDisableBehaviorDumpDisplayString(false));
  append(m_apeAllowOrPreventCapabilityRemoval.has_value(), GetAllowOrPreventCapabilityRemovalDumpDisplayString(false));
  append(m_apeDisableBasedOnFeaturePriority.has_value(), GetDisableBasedOnFeaturePriorityDumpDisplayString(false));
  append(m_apeAllowOrPreventRollback.has_value(), GetAllowOrPreventRollbackDumpDisplayString(false));
  append(m_apeIsCbrConstraint.has_value(), GetIsCbrConstraintDumpDisplayString(false));
  append(m_apeConstraintDebug.has_value(), GetConstraintDebugDumpDisplayString(false));
  append(m_apuiConstrInfoBtnMsgResId.has_value(), GetConstrInfoBtnMsgResIdDumpDisplayString(false));
  append(m_apePriority.has_value(), GetPriorityDumpDisplayString(false));
  return cs;
}

// Serves new expressions for single objects, such as the one in Clone. Objects on the stack or
// held as members, like the result of operator|, do not pass through here.
void* ConstraintMkIIOptions::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_CONSTRAINTMKIIOPTIONS, size);
}

// Must name the same pool as operator new. The language supplies the object's size to this form of
// delete, so the block goes back with the size it was requested with.
void ConstraintMkIIOptions::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_CONSTRAINTMKIIOPTIONS, pBlock, size);
}
