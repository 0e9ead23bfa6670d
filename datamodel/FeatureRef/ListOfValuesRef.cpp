/*
 * Gives access to a list-valued setting: it hands out references to single items, by index, and
 * removes or swaps items in the current settings. Reading takes one path: the item syntax is
 * checked, the index is checked and appended to a copy of the list's identifier, and a new
 * reference is built on the same components. The creating methods without an index reuse that path
 * with the item count as index, so they address the slot after the last item. The deleting and
 * swapping methods make their edit between opening a ChangeFrame and committing it.
 */
#include "ListOfValuesRef.h"

#include "AttributeValue.h"
#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "DateTimeFeatureRef.h"
#include "DefaultSettings.h"
#include "DimensionFeatureRef.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValues.h"
#include "ListOfValuesItemId.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "RangeCapability.h"
#include "RangeFeatureRef.h"
#include "RangeOfDimensionFeatureRef.h"
#include "ResolutionFeatureRef.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "StringFeatureRef.h"

namespace {

using AVE = AttributeValue::AttributeValueEnum;

// Taken from SettingIdentifier, so the check below and the identifiers it guards share one limit.
constexpr unsigned int kuiLargestItemIndex = SettingIdentifier::kLargestItemIndex;

// Throws ExceptionIndexOutOfBounds for an index above the limit; the limit itself passes. It knows
// nothing of how many items a list holds, which is why the slot after the last item can be
// addressed.
void CheckItemIndex(unsigned int uiIndex) {
  if (uiIndex > kuiLargestItemIndex)
    X_THROW(ExceptionIndexOutOfBounds, u"The item index %lu is larger than the largest item index of a list (%lu).",
            static_cast<DWORD>(uiIndex), static_cast<DWORD>(kuiLargestItemIndex));
}

}  // namespace

ListOfValuesRef::ListOfValuesRef(const FeatureRefComponents& kroComponents,
                                 const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_LIST_OF_VALUES) {}

ListOfValuesRef::ListOfValuesRef(const ListOfValuesRef& kroOther) = default;

// Copies the base part only, so a field added to this class would have to be assigned here as
// well, while the defaulted copy constructor would pick it up by itself.
ListOfValuesRef& ListOfValuesRef::operator=(const ListOfValuesRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

ListOfValuesRef::~ListOfValuesRef() = default;

// The override must return a non-const node, while the typed getter returns a const one. release()
// passes ownership on to the new pointer, and dropping const is well defined because the object
// was created as non-const.
OdqUniquePtr<CapabilitiesNode> ListOfValuesRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(const_cast<RangeCapability*>(GetRangeCapabilities().release()));
}

// Each call builds a new object from this reference's identifier, policies, capabilities and state
// manager; the caller owns it.
OdqUniquePtr<const RangeCapability> ListOfValuesRef::GetRangeCapabilities() const {
  return OdqUniquePtr<const RangeCapability>(new RangeCapability(GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(),
                                                                 GetCapabilitiesRef(), GetStateInfoManagerPtr()));
}

// Yields the stored default if it is a list of values, and a new empty list if there is none, so a
// caller need not handle null. A default of another syntax is reported; should that report return,
// the empty list is the result. The policy argument is unnamed because it is not read.
OdqUniquePtr<AttributeValue> ListOfValuesRef::GetDefaultAttributeValue(DataModelIds::UnsupportedFeatureAssertEnum) const {
  OdqUniquePtr<AttributeValue> apoDefault = GetDefaultValueFromDefaultSettings();
  if (apoDefault && apoDefault->GetAttributeValueType() == AttributeValue::AVTE_LISTOFVALUES) return apoDefault;
  if (apoDefault)
    X_UNREACHABLE(u"Received a %s value for %s, but this class expects AVTE_LISTOFVALUES!",
                  apoDefault->GetDumpDisplayString(true), CXString());
  return OdqUniquePtr<AttributeValue>(new ListOfValues());
}

OdqUniquePtr<FeatureRef> ListOfValuesRef::Clone() const { return OdqUniquePtr<FeatureRef>(new ListOfValuesRef(*this)); }

// The feature's own syntax describes one item, not the list: for a list of integers this is
// AVTE_INTEGER. The typed getters and GetFeature rely on that.
AttributeValue::AttributeValueEnum ListOfValuesRef::GetItemSyntax() const {
  return GetFeatureIdWithContextRef().GetFeatureIdByRef().GetSyntax();
}

// A kind of 0 means that no reference class matches the item syntax; it is turned into an
// exception, so callers never receive 0.
FeatureRefEnum ListOfValuesRef::GetContainedFeatureRefType() const {
  const FeatureRefEnum keKind = GetFeatureRefTypeForSyntax(GetItemSyntax());
  if (keKind == 0)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"No FeatureRef type can be matched with this feature %s.",
            GetFeatureIdWithContextRef().GetDumpDisplayString());
  return keKind;
}

// Asks the current settings on every call and caches nothing, so the count follows items as they
// are stored or deleted.
unsigned int ListOfValuesRef::GetNumItems() const {
  return GetCurrentSettingsRef().GetNumberOfChildren(GetFeatureIdWithContextRef());
}

// The index is checked before it is pushed, so an index beyond the limit never gets into an
// identifier. The push goes to a copy: for index 2 the result is the list's identifier followed by
// item 2, and this reference still names the whole list.
SettingIdentifier ListOfValuesRef::GetItemIdentifier(unsigned int uiIndex) const {
  CheckItemIndex(uiIndex);
  SettingIdentifier oItem(GetFeatureIdWithContextRef());
  oItem.PushListOfValuesItemId(uiIndex);
  return oItem;
}

// The message must hold exactly one %s, which receives the text form of the list's identifier.
void ListOfValuesRef::CheckItemSyntax(AttributeValue::AttributeValueEnum eRequired, LPCWSTR pszMessage) const {
  if (GetItemSyntax() != eRequired)
    X_THROW(ExceptionFeatureIsOfADifferentType, pszMessage, GetFeatureIdWithContextRef().GetDumpDisplayString());
}

// Pattern of the typed getters: the syntax is checked first, so a wrong type is reported even if
// the index is too large as well. The index is not compared with the item count, and the creating
// methods depend on this to get a reference to an item that does not exist yet.
ListOfFeaturesRef ListOfValuesRef::GetListOfFeatures(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_LISTOFATTRIBUTES, u"Requested a ListOfFeaturesRef for %s");
  return ListOfFeaturesRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

OptionFeatureRef ListOfValuesRef::GetOptionFeature(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_OPTION, u"Requested an OptionFeatureRef for %s");
  return OptionFeatureRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

IntegerFeatureRef ListOfValuesRef::GetIntegerFeature(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_INTEGER, u"Requested an IntegerFeatureRef for %s");
  return IntegerFeatureRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

DimensionFeatureRef ListOfValuesRef::GetDimensionFeature(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_DIMENSION, u"Requested an DimensionFeatureRef for %s");
  return DimensionFeatureRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

StringFeatureRef ListOfValuesRef::GetStringFeature(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_STRING, u"Requested a StringFeatureRef for %s");
  return StringFeatureRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

BooleanFeatureRef ListOfValuesRef::GetBooleanFeature(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_BOOLEAN, u"Requested a BooleanFeatureRef for %s");
  return BooleanFeatureRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

RangeFeatureRef ListOfValuesRef::GetRangeFeature(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_RANGEOFINTEGER, u"Requested a RangeFeatureRef for %s");
  return RangeFeatureRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

RangeOfDimensionFeatureRef ListOfValuesRef::GetRangeOfDimensionFeature(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_RANGEOFDIMENSION, u"Requested a RangeOfDimensionFeatureRef for %s");
  return RangeOfDimensionFeatureRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

ResolutionFeatureRef ListOfValuesRef::GetResolutionFeature(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_RESOLUTION, u"Requested a ResolutionFeatureRef for %s");
  return ResolutionFeatureRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

BytesFeatureRef ListOfValuesRef::GetBytesFeature(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_BYTES, u"Requested a BytesFeatureRef for %s");
  return BytesFeatureRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

DateTimeFeatureRef ListOfValuesRef::GetDateTimeFeature(unsigned int uiIndex) const {
  CheckItemSyntax(AttributeValue::AVTE_DATETIME, u"Requested a DateTimeFeatureRef for %s");
  return DateTimeFeatureRef(GetFeatureRefComponents(), GetItemIdentifier(uiIndex));
}

// Chooses the reference class at run time, for callers that do not know the item type. The
// identifier is built first, so an index beyond the limit throws before any class is chosen.
OdqUniquePtr<FeatureRef> ListOfValuesRef::GetFeature(unsigned int uiIndex) const {
  const SettingIdentifier koItem = GetItemIdentifier(uiIndex);
  const FeatureRefComponents& kroComponents = GetFeatureRefComponents();
  // Wildcard features are settled before the syntax is looked at: their items are always handled
  // as options.
  if (GetFeatureIdWithContextRef().GetFeatureIdByRef().IsWildcard())
    return OdqUniquePtr<FeatureRef>(new OptionFeatureRef(kroComponents, koItem));
  const AttributeValue::AttributeValueEnum keSyntax = GetItemSyntax();
  // Nested lists are singled out before the shared factory is asked, so they get a message of
  // their own.
  if (keSyntax == AttributeValue::AVTE_LISTOFVALUES) {
    X_UNREACHABLE(u"ListOfValuesRef::GetFeature has no reference for items that are lists of values, %s.",
                  GetFeatureIdWithContextRef().GetDumpDisplayString());
  } else if (OdqUniquePtr<FeatureRef> apoRef =
                 ListOfFeaturesRef::CreateFeatureRefForSyntax(kroComponents, koItem, keSyntax)) {
    // The factory returns null for a syntax that no class takes, so this branch is entered only
    // with a usable reference.
    return apoRef;
  } else {
    X_UNREACHABLE(u"ListOfValuesRef::GetFeature for type %d has not been implemented!", static_cast<int>(keSyntax));
  }
  // Reached only if one of the reports above returns; the caller then still gets a non-null
  // reference, of the list class.
  return OdqUniquePtr<FeatureRef>(new ListOfValuesRef(kroComponents, koItem));
}

// Items are numbered from 0, so the count is the first free index: with three items, 0 to 2, the
// new reference names item 3. Nothing is stored here, so a second call before a value is stored
// names the same item.
ListOfFeaturesRef ListOfValuesRef::CreateListOfFeatures() const { return GetListOfFeatures(GetNumItems()); }

// Accepts an existing item or the next new one: with three items, 0 to 3 satisfy the assertion and
// 4 does not.
ListOfFeaturesRef ListOfValuesRef::CreateListOfFeatures(unsigned int uiIndex) const {
  X_ASSERT((uiIndex <= GetNumItems()),
           u"Invalid index supplied (%ld). Indexes must refer to an existing item OR the next/new item (i.e., 0 to %ld",
           static_cast<LONG>(uiIndex), static_cast<LONG>(GetNumItems()));
  return GetListOfFeatures(uiIndex);
}

OptionFeatureRef ListOfValuesRef::CreateOptionFeature() const { return GetOptionFeature(GetNumItems()); }

OptionFeatureRef ListOfValuesRef::CreateOptionFeature(unsigned int uiIndex) const {
  X_UNREACHABLE(u"Not Implemented, yet");
  return GetOptionFeature(uiIndex);
}

IntegerFeatureRef ListOfValuesRef::CreateIntegerFeature() const { return GetIntegerFeature(GetNumItems()); }

IntegerFeatureRef ListOfValuesRef::CreateIntegerFeature(unsigned int uiIndex) const {
  X_UNREACHABLE(u"Not Implemented, yet");
  return GetIntegerFeature(uiIndex);
}

DimensionFeatureRef ListOfValuesRef::CreateDimensionFeature() const { return GetDimensionFeature(GetNumItems()); }

DimensionFeatureRef ListOfValuesRef::CreateDimensionFeature(unsigned int uiIndex) const {
  X_UNREACHABLE(u"Not Implemented, yet");
  return GetDimensionFeature(uiIndex);
}

StringFeatureRef ListOfValuesRef::CreateStringFeature() const { return GetStringFeature(GetNumItems()); }

StringFeatureRef ListOfValuesRef::CreateStringFeature(unsigned int uiIndex) const {
  X_UNREACHABLE(u"Not Implemented, yet");
  return GetStringFeature(uiIndex);
}

BooleanFeatureRef ListOfValuesRef::CreateBooleanFeature() const { return GetBooleanFeature(GetNumItems()); }

BooleanFeatureRef ListOfValuesRef::CreateBooleanFeature(unsigned int uiIndex) const {
  X_UNREACHABLE(u"Not Implemented, yet");
  return GetBooleanFeature(uiIndex);
}

RangeFeatureRef ListOfValuesRef::CreateRangeFeature() const { return GetRangeFeature(GetNumItems()); }

RangeFeatureRef ListOfValuesRef::CreateRangeFeature(unsigned int uiIndex) const {
  X_UNREACHABLE(u"Not Implemented, yet");
  return GetRangeFeature(uiIndex);
}

RangeOfDimensionFeatureRef ListOfValuesRef::CreateRangeOfDimensionFeature() const { return GetRangeOfDimensionFeature(GetNumItems()); }

RangeOfDimensionFeatureRef ListOfValuesRef::CreateRangeOfDimensionFeature(unsigned int uiIndex) const {
  X_UNREACHABLE(u"Not Implemented, yet");
  return GetRangeOfDimensionFeature(uiIndex);
}

ResolutionFeatureRef ListOfValuesRef::CreateResolutionFeature() const { return GetResolutionFeature(GetNumItems()); }

ResolutionFeatureRef ListOfValuesRef::CreateResolutionFeature(unsigned int uiIndex) const {
  X_UNREACHABLE(u"Not Implemented, yet");
  return GetResolutionFeature(uiIndex);
}

BytesFeatureRef ListOfValuesRef::CreateBytesFeature() const { return GetBytesFeature(GetNumItems()); }

// Same result as the getter: the syntax and the largest index are checked, and the item count is
// not consulted.
BytesFeatureRef ListOfValuesRef::CreateBytesFeature(unsigned int uiIndex) const {
  return GetBytesFeature(uiIndex);
}

DateTimeFeatureRef ListOfValuesRef::CreateDateTimeFeature() const { return GetDateTimeFeature(GetNumItems()); }

DateTimeFeatureRef ListOfValuesRef::CreateDateTimeFeature(unsigned int uiIndex) const {
  return GetDateTimeFeature(uiIndex);
}

// Picks the class from the item syntax as GetFeature does, so an empty list of integers yields an
// integer reference to item 0.
OdqUniquePtr<FeatureRef> ListOfValuesRef::CreateFeature() const { return GetFeature(GetNumItems()); }

OdqUniquePtr<FeatureRef> ListOfValuesRef::CreateFeature(unsigned int uiIndex) const {
  X_UNREACHABLE(u"Not Implemented, yet");
  return GetFeature(uiIndex);
}

// The value to delete is named by the identifier the passed reference carries, not by one derived
// from this list. Commit is reached only if the deletion returns normally; an exception leaves the
// frame uncommitted.
void ListOfValuesRef::DeleteItem(const FeatureRef& kroItem) {
  const SettingIdentifier& krsidItem = kroItem.GetFeatureIdWithContextRef();
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().DeleteValue(krsidItem);
  oFrame.Commit();
}

void ListOfValuesRef::DeleteItem(unsigned int uiIndex) {
  // Built before the frame is opened, so an index beyond the limit throws with no change begun.
  const SettingIdentifier oItem = GetItemIdentifier(uiIndex);
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().DeleteValue(oItem);
  oFrame.Commit();
}

// Every index is checked and converted before the frame opens, so a single one beyond the limit
// means that nothing is deleted. Order and duplicates are passed on as given, and an empty vector
// still opens and commits a frame.
void ListOfValuesRef::DeleteSpecificItems(const std::vector<unsigned int>& krvIndexes) {
  std::vector<ListOfValuesItemId> vItems;
  vItems.reserve(krvIndexes.size());
  for (unsigned int uiIndex : krvIndexes) {
    CheckItemIndex(uiIndex);
    vItems.emplace_back(uiIndex);
  }
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().DeleteSpecificValues(GetFeatureIdWithContextRef(), vItems);
  oFrame.Commit();
}

// Passes the identifier of the list itself, with no item appended.
void ListOfValuesRef::DeleteAllItems() {
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().DeleteAllValues(GetFeatureIdWithContextRef());
  oFrame.Commit();
}

// Both indexes are checked against the limit before the frame opens. They are not compared with
// each other or with the item count here.
void ListOfValuesRef::SwapItems(const ListOfValuesItemId& kroFirst, const ListOfValuesItemId& kroSecond) {
  CheckItemIndex(kroFirst.GetItemIndex());
  CheckItemIndex(kroSecond.GetItemIndex());
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SwapListOfValuesItems(GetFeatureIdWithContextRef(), kroFirst, kroSecond);
  oFrame.Commit();
}
