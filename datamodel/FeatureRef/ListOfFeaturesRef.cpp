/*
 * Hands out references to the members of one collection setting. A member is named by a single
 * feature or by a whole context; either is pushed onto a copy of the collection's own identifier,
 * and the new reference gets that identifier with the same services. The typed getters test the
 * member's syntax first and throw on a mismatch, while GetFeature and GetFeatureFromContext let
 * the syntax choose the kind. The collection's own default can also be read, or restored as a
 * whole in one change frame.
 */
#include "ListOfFeaturesRef.h"

#include "AttributeValue.h"
#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DateTimeFeatureRef.h"
#include "DefaultSettings.h"
#include "DimensionFeatureRef.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "ListOfAttributes.h"
#include "ListOfFeaturesCapability.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "RangeFeatureRef.h"
#include "RangeOfDimensionFeatureRef.h"
#include "ResolutionFeatureRef.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "StringFeatureRef.h"

ListOfFeaturesRef::ListOfFeaturesRef(const FeatureRefComponents& kroComponents,
                                     const SettingIdentifier& kroFeatureIdWithContext)
    : FeatureRef(kroComponents, kroFeatureIdWithContext, FEATURE_REF_LIST_OF_FEATURES) {}

ListOfFeaturesRef::ListOfFeaturesRef(const ListOfFeaturesRef& kroOther) = default;

// The services stay those of this reference, so member references made after an assignment still
// work on its own settings.
ListOfFeaturesRef& ListOfFeaturesRef::operator=(const ListOfFeaturesRef& kroOther) {
  FeatureRef::operator=(kroOther);
  return *this;
}

ListOfFeaturesRef::~ListOfFeaturesRef() = default;

// Casting const away is allowed because the object was created non-const by the method below; only
// the pointer type added it. The release passes ownership on.
OdqUniquePtr<CapabilitiesNode> ListOfFeaturesRef::GetCapabilities() const {
  return OdqUniquePtr<CapabilitiesNode>(const_cast<ListOfFeaturesCapability*>(GetListOfFeaturesCapabilities().release()));
}

// Each call takes a fresh snapshot and walks the supported members again, so a caller with several
// questions does well to keep the result.
OdqUniquePtr<const ListOfFeaturesCapability> ListOfFeaturesRef::GetListOfFeaturesCapabilities() const {
  return OdqUniquePtr<const ListOfFeaturesCapability>(new ListOfFeaturesCapability(
      GetFeatureIdWithContextRef(), GetFeaturePoliciesRef(), GetCapabilitiesRef(), GetStateInfoManagerPtr()));
}

// The policy argument is unnamed because it has no effect: a collection without a default gives an
// empty list, with no check of whether the setting is supported. The result is therefore never
// null.
OdqUniquePtr<AttributeValue> ListOfFeaturesRef::GetDefaultAttributeValue(DataModelIds::UnsupportedFeatureAssertEnum) const {
  OdqUniquePtr<AttributeValue> apoDefault = GetDefaultValueFromDefaultSettings();
  if (!apoDefault) return OdqUniquePtr<AttributeValue>(new ListOfAttributes());
  // A default of another type throws here, where the integer reference reports it and falls back
  // on a number. The check keeps a value of the wrong type from being stored by
  // RestoreToDefaultValue.
  if (apoDefault->GetAttributeValueType() != AttributeValue::AVTE_LISTOFATTRIBUTES)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Received a %s value for %s, but this class expects AVTE_LISTOFATTRIBUTES!",
            apoDefault->GetDumpDisplayString(true), GetFeatureIdWithContextRef().GetDumpDisplayString());
  return apoDefault;
}

void ListOfFeaturesRef::RestoreToDefaultValue() {
  // Fetched before the frame is opened, so a default of the wrong type throws while no transaction
  // is open and the collection is untouched. Without a default, the empty list is what gets
  // stored.
  OdqUniquePtr<AttributeValue> apoDefault = GetDefaultAttributeValue(DataModelIds::E_ASSERT_IF_UNSUPPORTED);
  ChangeFrame oFrame(*this);
  GetCurrentSettingsRef().SetValue(GetFeatureIdWithContextRef(), std::move(apoDefault));
  // An exception from the write skips this call, and the frame then discards the change.
  oFrame.Commit();
}

// Works on the identifier passed in, not on this collection's own; the feature services do the
// lookup.
OdqUniquePtr<SettingIdentifier> ListOfFeaturesRef::GetAppropriateFeatureForDefaults(
    const SettingIdentifier& kroFeatureIdWithContext) const {
  return GetDataModelFeatureServicesRef().GetAppropriateFeatureForDefaults(kroFeatureIdWithContext);
}

OdqUniquePtr<FeatureRef> ListOfFeaturesRef::Clone() const { return OdqUniquePtr<FeatureRef>(new ListOfFeaturesRef(*this)); }

// Extends a copy, so this reference's own identifier stays as it is. For a collection C and a
// member M the result names M inside C.
SettingIdentifier ListOfFeaturesRef::GetMemberIdentifier(const FeatureId& kroMember) const {
  SettingIdentifier oMember(GetFeatureIdWithContextRef());
  oMember.PushFeature(kroMember);
  return oMember;
}

// Pushes the whole context and not just its leaf, so a member further down keeps the levels above
// it: B inside A, asked of collection C, becomes B inside A inside C.
SettingIdentifier ListOfFeaturesRef::GetMemberIdentifier(const SettingIdentifier& kroContext) const {
  SettingIdentifier oMember(GetFeatureIdWithContextRef());
  oMember.PushFullContext(kroContext);
  return oMember;
}

// The pattern of the typed getters: test the syntax, extend the identifier, build the reference.
// Testing first makes the exception name both the kind requested and the offending member. The
// result holds its own identifier and copies of the service pointers, so it may outlive this
// collection, but not the model.
OptionFeatureRef ListOfFeaturesRef::GetOptionFeature(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_OPTION)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested an OptionFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return OptionFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

// Only the leaf of the context is tested; the levels above it are pushed without a check here.
OptionFeatureRef ListOfFeaturesRef::GetOptionFeatureFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_OPTION)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a OptionFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return OptionFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// Making the reference reads no value. A member absent from the settings is no error: the reader
// finds out later and gives the default.
IntegerFeatureRef ListOfFeaturesRef::GetIntegerFeature(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_INTEGER)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested an IntegerFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return IntegerFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

// The exception names the leaf feature alone, without the context it came in.
IntegerFeatureRef ListOfFeaturesRef::GetIntegerFeatureFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_INTEGER)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a IntegerFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return IntegerFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// The match is exact: a length kept as an AVTE_INTEGER setting is refused here and has to be read
// through the dimension views of GetIntegerFeature's result.
DimensionFeatureRef ListOfFeaturesRef::GetDimensionFeature(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_DIMENSION)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested an DimensionFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return DimensionFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

// As with a single feature, an integer leaf is refused even when it counts thousandths of a
// millimetre.
DimensionFeatureRef ListOfFeaturesRef::GetDimensionFeatureFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_DIMENSION)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a DimensionFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return DimensionFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// No kind is converted into another, so an option or integer member throws here whatever values it
// may take.
BooleanFeatureRef ListOfFeaturesRef::GetBooleanFeature(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_BOOLEAN)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a BooleanFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return BooleanFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

BooleanFeatureRef ListOfFeaturesRef::GetBooleanFeatureFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_BOOLEAN)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a BooleanFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return BooleanFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// A write through the returned reference goes to the same settings this collection works on, since
// the services are passed along unchanged.
StringFeatureRef ListOfFeaturesRef::GetStringFeature(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_STRING)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a StringFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return StringFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

StringFeatureRef ListOfFeaturesRef::GetStringFeatureFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_STRING)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a StringFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return StringFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// A caller that does not know the member's syntax beforehand should use GetFeature, which chooses
// the kind instead of throwing on a mismatch.
ResolutionFeatureRef ListOfFeaturesRef::GetResolutionFeature(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_RESOLUTION)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a ResolutionFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return ResolutionFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

ResolutionFeatureRef ListOfFeaturesRef::GetResolutionFeatureFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_RESOLUTION)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a ResolutionFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return ResolutionFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// Nothing is cached: two calls for one member give two separate references that address the same
// setting.
BytesFeatureRef ListOfFeaturesRef::GetBytesFeature(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_BYTES)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a BytesFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return BytesFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

BytesFeatureRef ListOfFeaturesRef::GetBytesFeatureFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_BYTES)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a BytesFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return BytesFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// Like the other typed getters it is const, though the reference it returns can change the
// settings; const covers only this object's own fields.
DateTimeFeatureRef ListOfFeaturesRef::GetDateTimeFeature(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_DATETIME)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a DateTimeFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return DateTimeFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

DateTimeFeatureRef ListOfFeaturesRef::GetDateTimeFeatureFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_DATETIME)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a DateTimeFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return DateTimeFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// Serves ranges of integers only; a range of dimensions has its own syntax and its own getter
// below.
RangeFeatureRef ListOfFeaturesRef::GetRangeFeature(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_RANGEOFINTEGER)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a RangeFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return RangeFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

RangeFeatureRef ListOfFeaturesRef::GetRangeFeatureFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_RANGEOFINTEGER)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a RangeFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return RangeFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// The counterpart for AVTE_RANGEOFDIMENSION; an integer range throws here.
RangeOfDimensionFeatureRef ListOfFeaturesRef::GetRangeOfDimensionFeature(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_RANGEOFDIMENSION)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a RangeOfDimensionFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return RangeOfDimensionFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

RangeOfDimensionFeatureRef ListOfFeaturesRef::GetRangeOfDimensionFeatureFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_RANGEOFDIMENSION)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a RangeOfDimensionFeatureRef for %s", kroMember.GetDumpDisplayString(true));
  return RangeOfDimensionFeatureRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// Calls can be chained, as each step adds one level: GetListOfFeatures for A and then
// GetIntegerFeature for B address the same setting as GetIntegerFeatureFromContext with B inside
// A.
ListOfFeaturesRef ListOfFeaturesRef::GetListOfFeatures(const FeatureId& kroMember) const {
  if (kroMember.GetSyntax() != AttributeValue::AVTE_LISTOFATTRIBUTES)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a ListOfFeaturesRef for %s", kroMember.GetDumpDisplayString(true));
  return ListOfFeaturesRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

// The leaf has to be a collection itself; a context ending in a scalar throws even when it passes
// through a collection.
ListOfFeaturesRef ListOfFeaturesRef::GetListOfFeaturesFromContext(const SettingIdentifier& kroContext) const {
  const FeatureId& kroMember = kroContext.GetFeatureIdByRef();
  if (kroMember.GetSyntax() != AttributeValue::AVTE_LISTOFATTRIBUTES)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a ListOfFeaturesRef for %s", kroMember.GetDumpDisplayString(true));
  return ListOfFeaturesRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

// Tests GetUniqueSyntax where the other getters test GetSyntax, because here the list as a whole
// is wanted and not the kind of its items.
ListOfValuesRef ListOfFeaturesRef::GetListOfValues(const FeatureId& kroMember) const {
  if (kroMember.GetUniqueSyntax() != AttributeValue::AVTE_LISTOFVALUES)
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a ListOfValuesRef for %s", kroMember.GetDumpDisplayString(true));
  return ListOfValuesRef(GetFeatureRefComponents(), GetMemberIdentifier(kroMember));
}

// Both conditions are needed, since an item's feature is still a list-of-values feature. The
// exception shows the whole context, because the item part may be what was refused.
// GetFeatureFromContext accepts such a context and gives a reference to the item.
ListOfValuesRef ListOfFeaturesRef::GetListOfValuesFromContext(const SettingIdentifier& kroContext) const {
  // A context naming one item addresses that item, not the list.
  if (kroContext.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_LISTOFVALUES ||
      kroContext.IsLeafAListOfValuesItemId())
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a ListOfValuesRef for %s", kroContext.GetDumpDisplayString());
  return ListOfValuesRef(GetFeatureRefComponents(), GetMemberIdentifier(kroContext));
}

OdqUniquePtr<FeatureRef> ListOfFeaturesRef::GetFeature(const FeatureId& kroMember) const {
  SettingIdentifier oMember(GetFeatureIdWithContextRef());
  // A media member goes one level deeper: M asked of collection C becomes M inside FEAT_MEDIA_COL
  // inside C, any other member sits directly in C. The typed getters do not add this level, so for
  // a media member they address another setting than GetFeature does.
  if (SettingIdentifier::IsMediaCollectionMember(kroMember.GetFeatureEnum(), true))
    oMember.PushFeature(DataModelIds::FEAT_MEDIA_COL);
  oMember.PushFeature(kroMember);
  return GetFeatureRefBySyntax(oMember);
}

// No media level is added here: the context has to name every level between the collection and the
// leaf.
OdqUniquePtr<FeatureRef> ListOfFeaturesRef::GetFeatureFromContext(const SettingIdentifier& kroContext) const {
  return GetFeatureRefBySyntax(GetMemberIdentifier(kroContext));
}

OdqUniquePtr<FeatureRef> ListOfFeaturesRef::GetFeatureRefBySyntax(const SettingIdentifier& kroFeatureIdWithContext) const {
  const FeatureRefComponents& kroComponents = GetFeatureRefComponents();
  // Set when the identifier ends in one item of a list. The leaf feature alone cannot tell a list
  // from its item, so both are needed to choose the kind.
  OdqUniquePtr<ListOfValuesItemId> apoItem;
  const FeatureId& kroLeaf = kroFeatureIdWithContext.GetFeatureIdByRef(apoItem);
  // Tested before the syntax is looked at: a wildcard always gets an option reference. It is not
  // expected with a list item, hence the assertion.
  if (kroLeaf.IsWildcard()) {
    X_ASSERT(!apoItem);
    return OdqUniquePtr<FeatureRef>(new OptionFeatureRef(kroComponents, kroFeatureIdWithContext));
  }
  // Has to come before the choice by syntax, which could pick a scalar reference; that would
  // address only the first item and not the list. With an item present this is skipped and the
  // syntax decides.
  if (kroLeaf.IsListOfValuesParentFeature() && !apoItem)
    return OdqUniquePtr<FeatureRef>(new ListOfValuesRef(kroComponents, kroFeatureIdWithContext));
  const AttributeValue::AttributeValueEnum keSyntax = kroLeaf.GetSyntax();
  OdqUniquePtr<FeatureRef> apoRef = CreateFeatureRefForSyntax(kroComponents, kroFeatureIdWithContext, keSyntax);
  // Null comes back only for a syntax without a case in the switch, which is then reported.
  if (apoRef) return apoRef;
  X_UNREACHABLE(u"ListOfFeaturesRef::GetFeature for type %d has not been implemented!", static_cast<int>(keSyntax));
  // The reference's own check refuses the setting.
  return OdqUniquePtr<FeatureRef>(new ListOfFeaturesRef(kroComponents, kroFeatureIdWithContext));
}

// Uses nothing of a collection, only its arguments, and does not compare the syntax with the
// identifier. The constructor called does: AVTE_INTEGER given with an option's identifier throws
// ExceptionFeatureIsOfADifferentType. A caller has to test the result for null.
OdqUniquePtr<FeatureRef> ListOfFeaturesRef::CreateFeatureRefForSyntax(const FeatureRefComponents& kroComponents,
                                                                     const SettingIdentifier& kroFeatureIdWithContext,
                                                                     AttributeValue::AttributeValueEnum eSyntax) {
  const FeatureRefComponents& kroC = kroComponents;
  const SettingIdentifier& kroId = kroFeatureIdWithContext;
  // A new kind of reference needs a case here, or GetFeature will report its syntax as not
  // implemented.
  switch (eSyntax) {
    case AttributeValue::AVTE_OPTION: return OdqUniquePtr<FeatureRef>(new OptionFeatureRef(kroC, kroId));
    case AttributeValue::AVTE_INTEGER: return OdqUniquePtr<FeatureRef>(new IntegerFeatureRef(kroC, kroId));
    case AttributeValue::AVTE_DIMENSION: return OdqUniquePtr<FeatureRef>(new DimensionFeatureRef(kroC, kroId));
    case AttributeValue::AVTE_STRING: return OdqUniquePtr<FeatureRef>(new StringFeatureRef(kroC, kroId));
    case AttributeValue::AVTE_BOOLEAN: return OdqUniquePtr<FeatureRef>(new BooleanFeatureRef(kroC, kroId));
    case AttributeValue::AVTE_RANGEOFINTEGER: return OdqUniquePtr<FeatureRef>(new RangeFeatureRef(kroC, kroId));
    case AttributeValue::AVTE_RANGEOFDIMENSION:
      return OdqUniquePtr<FeatureRef>(new RangeOfDimensionFeatureRef(kroC, kroId));
    case AttributeValue::AVTE_RESOLUTION: return OdqUniquePtr<FeatureRef>(new ResolutionFeatureRef(kroC, kroId));
    case AttributeValue::AVTE_LISTOFVALUES: return OdqUniquePtr<FeatureRef>(new ListOfValuesRef(kroC, kroId));
    // The recursive case: a member that is a collection yields another object of this class, with
    // the longer identifier.
    case AttributeValue::AVTE_LISTOFATTRIBUTES: return OdqUniquePtr<FeatureRef>(new ListOfFeaturesRef(kroC, kroId));
    case AttributeValue::AVTE_BYTES: return OdqUniquePtr<FeatureRef>(new BytesFeatureRef(kroC, kroId));
    case AttributeValue::AVTE_DATETIME: return OdqUniquePtr<FeatureRef>(new DateTimeFeatureRef(kroC, kroId));
    // Null and not an exception, which leaves the reaction to the caller.
    default: return OdqUniquePtr<FeatureRef>();
  }
}
