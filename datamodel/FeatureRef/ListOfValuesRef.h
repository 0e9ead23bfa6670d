#pragma once
// The reference of a list-of-values setting as a whole (its identifier ends
// in no item index). It counts the items, hands out references to one item
// (the list's identifier with the item's index written into its last
// component), and deletes and swaps items in the change frame. An item
// reference may name a place past the end: writing through it appends.
// Item indexes travel as signed 16 bits, so an index above 32767 is refused
// with ExceptionIndexOutOfBounds by every operation that takes one.
#include <vector>

#include "FeatureRef.h"
#include "HubmodelExport.h"

class BooleanFeatureRef;
class BytesFeatureRef;
class DateTimeFeatureRef;
class DimensionFeatureRef;
class IntegerFeatureRef;
class ListOfFeaturesRef;
class ListOfValuesItemId;
class OptionFeatureRef;
class RangeCapability;
class RangeFeatureRef;
class RangeOfDimensionFeatureRef;
class ResolutionFeatureRef;
class StringFeatureRef;

class HUBMODEL_API ListOfValuesRef : public FeatureRef {
 public:
  ListOfValuesRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  ListOfValuesRef(const ListOfValuesRef& kroOther);
  ListOfValuesRef& operator=(const ListOfValuesRef& kroOther);
  ~ListOfValuesRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_LIST_OF_VALUES; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  // The list's default list of values, or a new empty one (the policy is not read).
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  OdqUniquePtr<const RangeCapability> GetRangeCapabilities() const;
  // The kind of reference the items take; ExceptionFeatureIsOfADifferentType
  // for items of no kind.
  FeatureRefEnum GetContainedFeatureRefType() const;
  unsigned int GetNumItems() const;

  // One item; ExceptionFeatureIsOfADifferentType when the items are of
  // another syntax. The index is not compared with GetNumItems.
  ListOfFeaturesRef GetListOfFeatures(unsigned int uiIndex) const;
  OptionFeatureRef GetOptionFeature(unsigned int uiIndex) const;
  IntegerFeatureRef GetIntegerFeature(unsigned int uiIndex) const;
  DimensionFeatureRef GetDimensionFeature(unsigned int uiIndex) const;
  BooleanFeatureRef GetBooleanFeature(unsigned int uiIndex) const;
  StringFeatureRef GetStringFeature(unsigned int uiIndex) const;
  ResolutionFeatureRef GetResolutionFeature(unsigned int uiIndex) const;
  BytesFeatureRef GetBytesFeature(unsigned int uiIndex) const;
  DateTimeFeatureRef GetDateTimeFeature(unsigned int uiIndex) const;
  RangeFeatureRef GetRangeFeature(unsigned int uiIndex) const;
  RangeOfDimensionFeatureRef GetRangeOfDimensionFeature(unsigned int uiIndex) const;
  // The reference of the class the items call for.
  OdqUniquePtr<FeatureRef> GetFeature(unsigned int uiIndex) const;

  // The place right after the last item; nothing is added until a value is
  // written there. The index forms report what they do not check and then
  // give the item at that index.
  ListOfFeaturesRef CreateListOfFeatures() const;
  ListOfFeaturesRef CreateListOfFeatures(unsigned int uiIndex) const;
  OptionFeatureRef CreateOptionFeature() const;
  OptionFeatureRef CreateOptionFeature(unsigned int uiIndex) const;
  IntegerFeatureRef CreateIntegerFeature() const;
  IntegerFeatureRef CreateIntegerFeature(unsigned int uiIndex) const;
  DimensionFeatureRef CreateDimensionFeature() const;
  DimensionFeatureRef CreateDimensionFeature(unsigned int uiIndex) const;
  BooleanFeatureRef CreateBooleanFeature() const;
  BooleanFeatureRef CreateBooleanFeature(unsigned int uiIndex) const;
  StringFeatureRef CreateStringFeature() const;
  StringFeatureRef CreateStringFeature(unsigned int uiIndex) const;
  ResolutionFeatureRef CreateResolutionFeature() const;
  ResolutionFeatureRef CreateResolutionFeature(unsigned int uiIndex) const;
  BytesFeatureRef CreateBytesFeature() const;
  BytesFeatureRef CreateBytesFeature(unsigned int uiIndex) const;
  DateTimeFeatureRef CreateDateTimeFeature() const;
  DateTimeFeatureRef CreateDateTimeFeature(unsigned int uiIndex) const;
  RangeFeatureRef CreateRangeFeature() const;
  RangeFeatureRef CreateRangeFeature(unsigned int uiIndex) const;
  RangeOfDimensionFeatureRef CreateRangeOfDimensionFeature() const;
  RangeOfDimensionFeatureRef CreateRangeOfDimensionFeature(unsigned int uiIndex) const;
  OdqUniquePtr<FeatureRef> CreateFeature() const;
  OdqUniquePtr<FeatureRef> CreateFeature(unsigned int uiIndex) const;

  // Each in the change frame; later items move down into the freed places.
  void DeleteItem(const FeatureRef& kroItem);
  void DeleteItem(unsigned int uiIndex);
  // Each index once, whatever the order and repeats.
  void DeleteSpecificItems(const std::vector<unsigned int>& krvIndexes);
  void DeleteAllItems();
  void SwapItems(const ListOfValuesItemId& kroFirst, const ListOfValuesItemId& kroSecond);

 private:
  // The list's identifier with the item index in its last component, after
  // the index check.
  SettingIdentifier GetItemIdentifier(unsigned int uiIndex) const;
  AttributeValue::AttributeValueEnum GetItemSyntax() const;
  // ExceptionFeatureIsOfADifferentType with the message (the identifier's
  // dump text) when the items are not of that syntax.
  void CheckItemSyntax(AttributeValue::AttributeValueEnum eRequired, LPCWSTR pszMessage) const;
};
