// The read operations of the settings store.
#include "Attribute.h"
#include "BooleanValue.h"
#include "BytesValue.h"
#include "DateTimeValue.h"
#include "DimensionValue.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfFeaturesSettingsReference.h"
#include "ListOfValues.h"
#include "ListOfValuesSettingsReference.h"
#include "ListOfValuesItemId.h"
#include "ListValueIterator.h"
#include "NestedAttributeId.h"
#include "OptionValue.h"
#include "OrdanAssert.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfInteger.h"
#include "RangeOfIntegerValue.h"
#include "Resolution.h"
#include "ResolutionValue.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "StringValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// Reads settings out of a tree of nested lists. A setting's id is walked from the root down to the
// list that holds its leaf, and the leaf is then looked up in that list. Single values go through
// GetTypedValue, which checks the stored syntax before a getter casts and copies; list settings go
// through GetListOfValuesParentPtr, which hands back the containing list. The walk also notes
// whether an unspecified list lies on the path, and this helper folds that note and the value's
// own flag into one state. A missing setting yields SSET_NONEXISTENT and leaves the getters'
// output arguments as they were.
Settings::SettingsStateEnum StateOf(bool fInUnspecifiedList, const AttributeValue& kravValue) {
  // One cause is enough: a value marked specified still reads as SSET_UNSPECIFIED when a list
  // above it is unspecified. SSET_SPECIFIED needs a clear flag and a specified value together.
  return (fInUnspecifiedList || !kravValue.IsSpecified()) ? Settings::SSET_UNSPECIFIED : Settings::SSET_SPECIFIED;
}

}  // namespace

// Returns a pointer into the stored tree, not a copy, or null when the walk fails or the leaf is
// absent from the list it reached. rfInUnspecifiedList speaks only of what lies above the value;
// the value's own flag is not folded in, so callers must test both, as IsSpecified and StateOf do.
AttributeValue* Settings::GetAttributeValuePtr(ListValue* poStart, const SettingIdentifier& krsid,
                                               bool& rfInUnspecifiedList) const {
  rfInUnspecifiedList = false;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  // The walk is called through a non-const reference and the pointer that comes back is writable.
  // Callers that only read, such as GetValue, hold it as const; GetOrCreateAttributeValue hands it
  // on for writing.
  Settings& roThis = const_cast<Settings&>(*this);
  const NestedAttributeId* kpoLeaf = nullptr;
  ListValue* poList =
      roThis.WalkToLeafList(poStart, krsid, apItem, true, false, nullptr, &rfInUnspecifiedList, &kpoLeaf);
  if (poList == nullptr) return nullptr;
  const AttributeId& kraidLeaf = kpoLeaf->GetLeafAttributeId();
  AttributeValue* poResult = nullptr;
  if (kraidLeaf.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM) {
    if (!apItem) {
      // No item was named, so the setting means the whole list and the list itself is the value.
      poResult = poList;
    } else if (Attribute* poFound = poList->FindAttribute(*apItem)) {
      // An item was named: the walk left its id in apItem, and that id is looked up here instead
      // of the leaf's own. An item that is not found leaves the result null.
      poResult = &poFound->GetAttributeValue();
    }
  } else if (Attribute* poFound = poList->FindAttribute(kraidLeaf)) {
    poResult = &poFound->GetAttributeValue();
  } else if (kraidLeaf.IsEqual(FeatureId::GetConstantFeatureId(DM::FEAT_JOB))) {
    // FEAT_JOB without a member of its own stands for the list in which the walk ended. Any other
    // absent leaf stays null.
    poResult = poList;
  }
  // The list's own flag counts only for a member of it. Take an unspecified list with a specified
  // member: reading the member sets the flag to true, while reading the list leaves it as the walk
  // set it, and StateOf still answers SSET_UNSPECIFIED from the list's own IsSpecified().
  if (poResult != nullptr && poResult != poList && !rfInUnspecifiedList) rfInUnspecifiedList = !poList->IsSpecified();
  return poResult;
}

// Works like GetAttributeValuePtr but returns the Attribute, the id together with its value. It
// therefore has no branch that answers with the list itself, neither for a list named without an
// item nor for FEAT_JOB.
Attribute* Settings::GetAttributePtr(ListValue* poStart, const SettingIdentifier& krsid,
                                     bool& rfInUnspecifiedList) const {
  rfInUnspecifiedList = false;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  Settings& roThis = const_cast<Settings&>(*this);
  const NestedAttributeId* kpoLeaf = nullptr;
  ListValue* poList =
      roThis.WalkToLeafList(poStart, krsid, apItem, true, false, nullptr, &rfInUnspecifiedList, &kpoLeaf);
  if (poList == nullptr) return nullptr;
  const AttributeId& kraidLeaf = kpoLeaf->GetLeafAttributeId();
  // The item id delivered by the walk is used when there is one; otherwise the leaf's own id is
  // looked up, even if it is of the item type.
  const bool fItem = kraidLeaf.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM && apItem;
  Attribute* poFound = poList->FindAttribute(fItem ? static_cast<const AttributeId&>(*apItem) : kraidLeaf);
  if (poFound != nullptr && !rfInUnspecifiedList) rfInUnspecifiedList = !poList->IsSpecified();
  return poFound;
}

// Returns the list that holds a list setting's items, once it has proved to be a ListOfValues with
// a fitting item syntax. Callers cast the result to ListOfValues on the strength of that check.
// The flag carries only what the walk found above; the list's own state is left for StateOf to
// add.
ListValue* Settings::GetListOfValuesParentPtr(ListValue* poStart, const SettingIdentifier& krsid,
                                              OdqUniquePtr<ListOfValuesItemId>& rapItem,
                                              AttributeValue::AttributeValueEnum eExpectedSyntax,
                                              bool* pfInUnspecifiedList) const {
  bool fLocalFlag = false;
  // The walk needs somewhere to write its flag, so a caller that passes null gets a local one.
  bool& rfN = pfInUnspecifiedList != nullptr ? *pfInUnspecifiedList : fLocalFlag;
  rfN = false;
  Settings& roThis = const_cast<Settings&>(*this);
  ListValue* poList = roThis.WalkToLeafList(poStart, krsid, rapItem, true, false, nullptr, &rfN);
  if (poList == nullptr) return nullptr;
  // This test has to come before the cast to ListOfValues below, since the walk can end in another
  // kind of list.
  if (poList->GetAttributeValueType() != AttributeValue::AVTE_LISTOFVALUES) {
    X_UNREACHABLE(u"The ParentList for this SettingId (%s) is NOT a ListOfValues. It's %s.",
                  krsid.GetSetting().GetDumpDisplayString(true).GetLpcwstr(),
                  poList->GetTypeDebugDisplayString().GetLpcwstr());
    return nullptr;
  }
  const AttributeValue::AttributeValueEnum eMembers = static_cast<ListOfValues*>(poList)->GetItemSyntax();
  // AVTE_UNSPECIFIED on either side matches anything: the list names no item syntax, or the caller
  // accepts every one. Otherwise the two must be equal, so a list of AVTE_RANGEOFINTEGER asked for
  // as AVTE_STRING is reported and gives null, which VisitListOfValues turns into
  // SSET_NONEXISTENT.
  if (eMembers == AttributeValue::AVTE_UNSPECIFIED || eMembers == eExpectedSyntax ||
      eExpectedSyntax == AttributeValue::AVTE_UNSPECIFIED)
    return poList;
  X_UNREACHABLE(u"The ListOfValues parent list for this SettingId (%s) does NOT contain the desired type of "
                u"AttributeValues (%s). It contains AttributeValues of type '%s', instead.",
                krsid.GetSetting().GetDumpDisplayString(true).GetLpcwstr(),
                AttributeValue::GetDebugDisplayString(eExpectedSyntax).GetLpcwstr(),
                AttributeValue::GetDebugDisplayString(eMembers).GetLpcwstr());
  return nullptr;
}

// True only when the setting exists, is itself specified and has no unspecified list above it. A
// missing setting gives false, not an error.
bool Settings::IsSpecified(const SettingIdentifier& krsid) const {
  CheckInactive();
  bool fInUnspecifiedList = false;
  const AttributeValue* kpoValue = GetAttributeValuePtr(&RootForReading(), krsid, fInUnspecifiedList);
  return kpoValue != nullptr && !fInUnspecifiedList && kpoValue->IsSpecified();
}

// Counts direct members only. Zero can mean a missing setting, a value that is not a list, or an
// empty list; GetValue tells these apart.
unsigned int Settings::GetNumberOfChildren(const SettingIdentifier& krsid) const {
  CheckInactive();
  bool fInUnspecifiedList = false;
  const AttributeValue* kpoValue = GetAttributeValuePtr(&RootForReading(), krsid, fInUnspecifiedList);
  if (kpoValue == nullptr || !kpoValue->IsList()) return 0;
  return kpoValue->GetListValue().GetSize();
}

// Gives one id per direct member, in the list's iteration order, by extending krsid with the
// member's attribute id. It does not descend into nested lists; calling it again with a returned
// id goes one level deeper.
std::vector<SettingIdentifier> Settings::GetSettingIdWithContextChildren(const SettingIdentifier& krsid) const {
  CheckInactive();
  std::vector<SettingIdentifier> vChildren;
  bool fInUnspecifiedList = false;
  const AttributeValue* kpoValue = GetAttributeValuePtr(&RootForReading(), krsid, fInUnspecifiedList);
  if (kpoValue == nullptr || !kpoValue->IsList()) return vChildren;
  const ListValue& kroList = kpoValue->GetListValue();
  for (OdqUniquePtr<ListValueIterator> apIt = kroList.GetIterator(); kroList.IsValid(*apIt); kroList.Increment(*apIt))
    vChildren.push_back(GetUpdatedContextForAttribute(krsid, kroList.GetAttribute(*apIt).GetAttributeId(), false));
  return vChildren;
}

// The result is a clone owned by the caller, so later changes to the store do not reach it. The
// pointer is empty when reState is SSET_NONEXISTENT; an unspecified value is still returned, with
// its state beside it.
OdqUniquePtr<AttributeValue> Settings::GetValue(const SettingIdentifier& krsid, SettingsStateEnum& reState) const {
  CheckInactive();
  bool fInUnspecifiedList = false;
  const AttributeValue* kpoValue = GetAttributeValuePtr(&RootForReading(), krsid, fInUnspecifiedList);
  if (kpoValue == nullptr) {
    reState = SSET_NONEXISTENT;
    return OdqUniquePtr<AttributeValue>();
  }
  reState = StateOf(fInUnspecifiedList, *kpoValue);
  return kpoValue->Clone();
}

// The common path of the single-value getters. The pointer leads into the stored tree, so the
// getters copy from it at once and do not keep it. Null and SSET_NONEXISTENT go together, whether
// the setting is missing or holds another syntax.
const AttributeValue* Settings::GetTypedValue(const SettingIdentifier& krsid, AttributeValue::AttributeValueEnum eExpected,
                                              SettingsStateEnum& reState) const {
  CheckInactive();
  bool fInUnspecifiedList = false;
  const Attribute* kpoAttribute = GetAttributePtr(&RootForReading(), krsid, fInUnspecifiedList);
  // Set before either early return, because most getters declare their state without a value and
  // return whatever this method left in it.
  reState = SSET_NONEXISTENT;
  if (kpoAttribute == nullptr) return nullptr;
  const AttributeValue& kroValue = kpoAttribute->GetAttributeValue();
  // The type tag must match exactly, as each caller casts the result statically to the class that
  // belongs to eExpected.
  if (kroValue.GetAttributeValueType() != eExpected) {
    const SettingId& kroLeaf = krsid.GetSetting();
    X_UNREACHABLE(u"The syntax expected by this method (%s) does not match the syntax (%s) of the leaf AttributeId (%s) "
                  u"for the specified SettingId (%s)! Expect the leaf Attribute to support '%s'.",
                  AttributeValue::GetDebugDisplayString(eExpected).GetLpcwstr(),
                  kroValue.GetTypeDebugDisplayString().GetLpcwstr(),
                  kpoAttribute->GetAttributeId().GetDumpDisplayString(true).GetLpcwstr(),
                  kroLeaf.GetDumpDisplayString(true).GetLpcwstr(),
                  AttributeValue::GetDebugDisplayString(kroLeaf.GetSyntax()).GetLpcwstr());
    return nullptr;
  }
  reState = StateOf(fInUnspecifiedList, kroValue);
  return &kroValue;
}

// Returns the id inside the option as a clone, whatever its kind: an option can hold a ValueId or,
// in lists of features, a FeatureId.
OdqUniquePtr<AttributeId> Settings::GetOptionValueAttributeId(const SettingIdentifier& krsid,
                                                              SettingsStateEnum& reState) const {
  const AttributeValue* kpoValue = GetTypedValue(krsid, AttributeValue::AVTE_OPTION, reState);
  if (kpoValue == nullptr) return OdqUniquePtr<AttributeId>();
  return static_cast<const OptionValue*>(kpoValue)->GetValue().Clone();
}

Settings::SettingsStateEnum Settings::GetOptionValue(const SettingIdentifier& krsid, ValueId& rvalidValue) const {
  CheckInactive();
  SettingsStateEnum eState = SSET_NONEXISTENT;
  const OdqUniquePtr<AttributeId> apaidHeld = GetOptionValueAttributeId(krsid, eState);
  // This test must come before the dereference below, since the id pointer is empty in exactly
  // this state.
  if (eState == SSET_NONEXISTENT) return eState;
  if (apaidHeld->GetAttributeIdType() == AttributeId::AIDTE_VALUE) {
    rvalidValue = static_cast<const ValueId&>(*apaidHeld);
    return eState;
  }
  X_UNREACHABLE(u"This method expected the OptionValue to contain a ValueId. However, the leaf Attribute for the "
                u"specified Setting (%s) contains '%s'!",
                krsid.GetSetting().GetDumpDisplayString(true).GetLpcwstr(),
                AttributeId::GetDebugDisplayString(apaidHeld->GetAttributeIdType()).GetLpcwstr());
  // The setting exists but holds no ValueId. SSET_NONEXISTENT tells the caller that rvalidValue
  // was not written.
  return SSET_NONEXISTENT;
}

// The pattern of the simple getters: the output is written for specified and unspecified values
// alike and left untouched for SSET_NONEXISTENT, so a default that the caller put there beforehand
// survives.
Settings::SettingsStateEnum Settings::GetIntegerValue(const SettingIdentifier& krsid, int32_t& riValue) const {
  SettingsStateEnum eState;
  if (const AttributeValue* kpoValue = GetTypedValue(krsid, AttributeValue::AVTE_INTEGER, eState))
    riValue = static_cast<const IntegerValue*>(kpoValue)->GetValue();
  return eState;
}

Settings::SettingsStateEnum Settings::GetDimensionValue(const SettingIdentifier& krsid, Dimension& roValue) const {
  SettingsStateEnum eState;
  if (const AttributeValue* kpoValue = GetTypedValue(krsid, AttributeValue::AVTE_DIMENSION, eState))
    roValue = static_cast<const DimensionValue*>(kpoValue)->GetValue();
  return eState;
}

Settings::SettingsStateEnum Settings::GetStringValue(const SettingIdentifier& krsid, CXString& rcsValue) const {
  SettingsStateEnum eState;
  if (const AttributeValue* kpoValue = GetTypedValue(krsid, AttributeValue::AVTE_STRING, eState))
    rcsValue = static_cast<const StringValue*>(kpoValue)->GetValue();
  return eState;
}

Settings::SettingsStateEnum Settings::GetBooleanValue(const SettingIdentifier& krsid, bool& rfValue) const {
  SettingsStateEnum eState;
  if (const AttributeValue* kpoValue = GetTypedValue(krsid, AttributeValue::AVTE_BOOLEAN, eState))
    rfValue = static_cast<const BooleanValue*>(kpoValue)->GetValue();
  return eState;
}

// Both bounds are written or neither is, so a caller never sees a new lower bound beside an old
// upper one.
Settings::SettingsStateEnum Settings::GetRangeValues(const SettingIdentifier& krsid, int32_t& riLower,
                                                     int32_t& riUpper) const {
  SettingsStateEnum eState;
  if (const AttributeValue* kpoValue = GetTypedValue(krsid, AttributeValue::AVTE_RANGEOFINTEGER, eState)) {
    riLower = static_cast<const RangeOfIntegerValue*>(kpoValue)->GetLowerBound();
    riUpper = static_cast<const RangeOfIntegerValue*>(kpoValue)->GetUpperBound();
  }
  return eState;
}

Settings::SettingsStateEnum Settings::GetDimensionRangeValues(const SettingIdentifier& krsid, Dimension& roLower,
                                                              Dimension& roUpper) const {
  SettingsStateEnum eState;
  if (const AttributeValue* kpoValue = GetTypedValue(krsid, AttributeValue::AVTE_RANGEOFDIMENSION, eState)) {
    roLower = static_cast<const RangeOfDimensionValue*>(kpoValue)->GetLowerBound();
    roUpper = static_cast<const RangeOfDimensionValue*>(kpoValue)->GetUpperBound();
  }
  return eState;
}

Settings::SettingsStateEnum Settings::GetResolutionValues(const SettingIdentifier& krsid, int32_t& riCrossFeed,
                                                          int32_t& riFeed, int32_t& riUnits) const {
  SettingsStateEnum eState;
  if (const AttributeValue* kpoValue = GetTypedValue(krsid, AttributeValue::AVTE_RESOLUTION, eState)) {
    const ResolutionValue* kpoResolution = static_cast<const ResolutionValue*>(kpoValue);
    riCrossFeed = kpoResolution->GetCrossFeedValue();
    riFeed = kpoResolution->GetFeedValue();
    riUnits = kpoResolution->GetUnits();
  }
  return eState;
}

Settings::SettingsStateEnum Settings::GetBytesValue(const SettingIdentifier& krsid, ByteBuffer& rbufValue) const {
  SettingsStateEnum eState;
  if (const AttributeValue* kpoValue = GetTypedValue(krsid, AttributeValue::AVTE_BYTES, eState))
    rbufValue = static_cast<const BytesValue*>(kpoValue)->GetValue();
  return eState;
}

Settings::SettingsStateEnum Settings::GetDateTimeValue(const SettingIdentifier& krsid, UtcTime& roValue) const {
  SettingsStateEnum eState;
  if (const AttributeValue* kpoValue = GetTypedValue(krsid, AttributeValue::AVTE_DATETIME, eState))
    roValue = static_cast<const DateTimeValue*>(kpoValue)->GetValue();
  return eState;
}

// Runs fnVisit over a list's items in index order. The first call passes null to mark the start,
// even for an empty list; one call per item follows.
template <class Visit>
Settings::SettingsStateEnum Settings::VisitListOfValues(const SettingIdentifier& krsid,
                                                        AttributeValue::AttributeValueEnum eExpected,
                                                        Visit fnVisit) const {
  CheckInactive();
  bool fInUnspecifiedList = false;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  const ListValue* kpoList = GetListOfValuesParentPtr(&RootForReading(), krsid, apItem, eExpected, &fInUnspecifiedList);
  // Leaving before the first call keeps the caller's vector as it was when the list does not
  // exist. A list that exists but is empty does clear it.
  if (kpoList == nullptr) return SSET_NONEXISTENT;
  fnVisit(nullptr);
  for (unsigned int i = 0; i < kpoList->GetSize(); ++i) fnVisit(&kpoList->GetAttributeByIndex(i).GetAttributeValue());
  // The state describes the list and what lies above it. Unspecified items are visited like the
  // others and do not change it.
  return StateOf(fInUnspecifiedList, *kpoList);
}

// A member of another syntax is reported and left out: it must never be read
// as the expected one.
Settings::SettingsStateEnum Settings::GetListOfResolutionValues(const SettingIdentifier& krsid,
                                                                std::vector<Resolution>& rvValues) const {
  return VisitListOfValues(krsid, AttributeValue::AVTE_RESOLUTION, [&](const AttributeValue* kpoValue) {
    // The opening null call empties the vector, so the result replaces earlier contents instead of
    // growing them.
    if (kpoValue == nullptr) return rvValues.clear();
    const AttributeValue& kroValue = *kpoValue;
    X_ASSERT((AttributeValue::AVTE_RESOLUTION == kroValue.GetAttributeValueType()),
             u"Somehow a member of this list is the wrong type (%s)! We were expecting AVTE_RESOLUTION.",
             kroValue.GetTypeDebugDisplayString().GetLpcwstr());
    // A mismatch can get this far: a list whose item syntax is AVTE_UNSPECIFIED passes the check
    // in GetListOfValuesParentPtr whatever its items hold.
    if (AttributeValue::AVTE_RESOLUTION != kroValue.GetAttributeValueType()) return;
    const ResolutionValue& kroResolution = static_cast<const ResolutionValue&>(kroValue);
    rvValues.emplace_back(kroResolution.GetCrossFeedValue(), kroResolution.GetFeedValue(), kroResolution.GetUnits());
  });
}

Settings::SettingsStateEnum Settings::GetListOfStringValues(const SettingIdentifier& krsid,
                                                            std::vector<CXString>& rvValues) const {
  return VisitListOfValues(krsid, AttributeValue::AVTE_STRING, [&](const AttributeValue* kpoValue) {
    if (kpoValue == nullptr) return rvValues.clear();
    const AttributeValue& kroValue = *kpoValue;
    X_ASSERT((AttributeValue::AVTE_STRING == kroValue.GetAttributeValueType()),
             u"Somehow a member of this list is the wrong type (%s)! We were expecting AVTE_STRING.",
             kroValue.GetTypeDebugDisplayString().GetLpcwstr());
    if (AttributeValue::AVTE_STRING != kroValue.GetAttributeValueType()) return;
    rvValues.push_back(static_cast<const StringValue&>(kroValue).GetValue());
  });
}

Settings::SettingsStateEnum Settings::GetListOfRangeValues(const SettingIdentifier& krsid,
                                                           std::vector<RangeOfInteger>& rvValues) const {
  return VisitListOfValues(krsid, AttributeValue::AVTE_RANGEOFINTEGER, [&](const AttributeValue* kpoValue) {
    if (kpoValue == nullptr) return rvValues.clear();
    const AttributeValue& kroValue = *kpoValue;
    X_ASSERT((AttributeValue::AVTE_RANGEOFINTEGER == kroValue.GetAttributeValueType()),
             u"Somehow a member of this list is the wrong type (%s)! We were expecting AVTE_RANGEOFINTEGER.",
             kroValue.GetTypeDebugDisplayString().GetLpcwstr());
    if (AttributeValue::AVTE_RANGEOFINTEGER != kroValue.GetAttributeValueType()) return;
    const RangeOfIntegerValue& kroRange = static_cast<const RangeOfIntegerValue&>(kroValue);
    rvValues.emplace_back(kroRange.GetLowerBound(), kroRange.GetUpperBound());
  });
}

// Returns a reference object built on the stored list instead of copying the features out. When
// reState is SSET_NONEXISTENT the object was built with a null list, so look at the state first.
ListOfFeaturesSettingsReference Settings::GetListOfFeatureValues(const SettingIdentifier& krsid,
                                                                 SettingsStateEnum& reState) const {
  CheckInactive();
  bool fInUnspecifiedList = false;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  ListValue* poList =
      GetListOfValuesParentPtr(&RootForReading(), krsid, apItem, AttributeValue::AVTE_OPTION, &fInUnspecifiedList);
  reState = poList == nullptr ? SSET_NONEXISTENT : StateOf(fInUnspecifiedList, *poList);
  return ListOfFeaturesSettingsReference(*this, krsid, static_cast<ListOfValues*>(poList), fInUnspecifiedList);
}

// Like GetListOfFeatureValues, but the returned object receives only the list and the flag, not
// this store or the setting's id. The item id from the walk is not needed and is dropped.
ListOfValuesSettingsReference Settings::GetListOfOptions(const SettingIdentifier& krsid, SettingsStateEnum& reState) const {
  CheckInactive();
  bool fInUnspecifiedList = false;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  ListValue* poList =
      GetListOfValuesParentPtr(&RootForReading(), krsid, apItem, AttributeValue::AVTE_OPTION, &fInUnspecifiedList);
  reState = poList == nullptr ? SSET_NONEXISTENT : StateOf(fInUnspecifiedList, *poList);
  return ListOfValuesSettingsReference(static_cast<ListOfValues*>(poList), fInUnspecifiedList);
}
