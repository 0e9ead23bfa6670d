#pragma once
// The reference of a collection setting (a list of attributes). It hands out
// references to members at any depth, each a new object on the same
// components whose identifier extends the collection's: by one member
// feature, or by a whole context relative to the collection. The typed
// getters refuse a member of another syntax with
// ExceptionFeatureIsOfADifferentType; GetFeature picks the class the member
// calls for and places the media members under the collection's "media-col".
#include "FeatureRef.h"
#include "HubmodelExport.h"

class BooleanFeatureRef;
class BytesFeatureRef;
class DateTimeFeatureRef;
class DimensionFeatureRef;
class FeatureId;
class IntegerFeatureRef;
class ListOfFeaturesCapability;
class ListOfValuesRef;
class OptionFeatureRef;
class RangeFeatureRef;
class RangeOfDimensionFeatureRef;
class ResolutionFeatureRef;
class StringFeatureRef;

class HUBMODEL_API ListOfFeaturesRef : public FeatureRef {
 public:
  ListOfFeaturesRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  ListOfFeaturesRef(const ListOfFeaturesRef& kroOther);
  ListOfFeaturesRef& operator=(const ListOfFeaturesRef& kroOther);
  ~ListOfFeaturesRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_LIST_OF_FEATURES; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  // The collection's default list of attributes, or a new empty one; a
  // default of another syntax throws ExceptionFeatureIsOfADifferentType.
  // The policy is not read.
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  OdqUniquePtr<const ListOfFeaturesCapability> GetListOfFeaturesCapabilities() const;
  // Stores the default (an empty collection without one) in the change frame;
  // a refused default stores nothing.
  void RestoreToDefaultValue();
  // The identifier the setting's default is stored under.
  OdqUniquePtr<SettingIdentifier> GetAppropriateFeatureForDefaults(const SettingIdentifier& kroFeatureIdWithContext) const;

  // Members by feature, and by a context relative to the collection.
  OptionFeatureRef GetOptionFeature(const FeatureId& kroMember) const;
  OptionFeatureRef GetOptionFeatureFromContext(const SettingIdentifier& kroContext) const;
  IntegerFeatureRef GetIntegerFeature(const FeatureId& kroMember) const;
  IntegerFeatureRef GetIntegerFeatureFromContext(const SettingIdentifier& kroContext) const;
  DimensionFeatureRef GetDimensionFeature(const FeatureId& kroMember) const;
  DimensionFeatureRef GetDimensionFeatureFromContext(const SettingIdentifier& kroContext) const;
  BooleanFeatureRef GetBooleanFeature(const FeatureId& kroMember) const;
  BooleanFeatureRef GetBooleanFeatureFromContext(const SettingIdentifier& kroContext) const;
  StringFeatureRef GetStringFeature(const FeatureId& kroMember) const;
  StringFeatureRef GetStringFeatureFromContext(const SettingIdentifier& kroContext) const;
  ResolutionFeatureRef GetResolutionFeature(const FeatureId& kroMember) const;
  ResolutionFeatureRef GetResolutionFeatureFromContext(const SettingIdentifier& kroContext) const;
  BytesFeatureRef GetBytesFeature(const FeatureId& kroMember) const;
  BytesFeatureRef GetBytesFeatureFromContext(const SettingIdentifier& kroContext) const;
  DateTimeFeatureRef GetDateTimeFeature(const FeatureId& kroMember) const;
  DateTimeFeatureRef GetDateTimeFeatureFromContext(const SettingIdentifier& kroContext) const;
  RangeFeatureRef GetRangeFeature(const FeatureId& kroMember) const;
  RangeFeatureRef GetRangeFeatureFromContext(const SettingIdentifier& kroContext) const;
  RangeOfDimensionFeatureRef GetRangeOfDimensionFeature(const FeatureId& kroMember) const;
  RangeOfDimensionFeatureRef GetRangeOfDimensionFeatureFromContext(const SettingIdentifier& kroContext) const;
  ListOfFeaturesRef GetListOfFeatures(const FeatureId& kroMember) const;
  ListOfFeaturesRef GetListOfFeaturesFromContext(const SettingIdentifier& kroContext) const;
  // Any list-of-values member; the context form also refuses a context that
  // names one item of the list.
  ListOfValuesRef GetListOfValues(const FeatureId& kroMember) const;
  ListOfValuesRef GetListOfValuesFromContext(const SettingIdentifier& kroContext) const;
  // The reference of the class the member calls for.
  OdqUniquePtr<FeatureRef> GetFeature(const FeatureId& kroMember) const;
  OdqUniquePtr<FeatureRef> GetFeatureFromContext(const SettingIdentifier& kroContext) const;

  // A new reference of the class a value syntax calls for, on those
  // components; null for a syntax no class takes (page sizes, unspecified).
  static OdqUniquePtr<FeatureRef> CreateFeatureRefForSyntax(const FeatureRefComponents& kroComponents,
                                                            const SettingIdentifier& kroFeatureIdWithContext,
                                                            AttributeValue::AttributeValueEnum eSyntax);

 private:
  SettingIdentifier GetMemberIdentifier(const FeatureId& kroMember) const;
  SettingIdentifier GetMemberIdentifier(const SettingIdentifier& kroContext) const;
  OdqUniquePtr<FeatureRef> GetFeatureRefBySyntax(const SettingIdentifier& kroFeatureIdWithContext) const;
};
