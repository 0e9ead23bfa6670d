#pragma once
// The base of the identifiers that name a setting: FeatureId and
// CapabilityId. They answer their names and syntaxes from the calling
// thread's dictionaries.
#include "AttributeId.h"
#include "AttributeValue.h"
#include "DataModelIds.h"

class NestedAttributeId;
class QtsySyntax;

class HUBMODEL_API SettingId : public AttributeId {
 public:
  virtual DataModelIds::tagFeatureEnum GetFeatureEnum() const = 0;
  virtual const AttributeId& GetAttributeId() const = 0;
  virtual AttributeValue::AttributeValueEnum GetSyntax() const = 0;
  virtual const NestedAttributeId& GetNestedAttributeId() const = 0;
  virtual const CXString& GetUniqueName() const = 0;
  virtual AttributeValue::AttributeValueEnum GetUniqueSyntax() const = 0;
  virtual DataModelIds::QtsyDefinedFlagEnum GetQtsyDefinedFlagEnum() const = 0;
  virtual const QtsySyntax& GetQtsySyntax() const = 0;
  virtual OdqUniquePtr<SettingId> CloneSettingId() const = 0;

  bool IsValidSyntax(AttributeValue::AttributeValueEnum eSyntax) const { return eSyntax == GetSyntax(); }
  // A list whose items are collections.
  bool IsListOfValuesOfListOfAttributes() const;

 protected:
  explicit SettingId(AttributeIdEnum eKind) : AttributeId(eKind) {}
  SettingId(const SettingId&) = default;
  SettingId(SettingId&&) = default;
};
