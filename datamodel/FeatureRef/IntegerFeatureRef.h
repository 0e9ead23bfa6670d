#pragma once
// The reference to a setting of syntax AVTE_INTEGER. Reads hand out the
// stored value (also when unspecified); an absent setting reads as its
// default. The default is the default settings' integer, or the first item
// of their one-item list of integers (a longer list is reported and its first
// item taken); without a usable default it is 0 when the capabilities'
// ranges hold 0, else their smallest lower bound (0 for an unsupported
// setting), never specified. The dimension views count the integer in
// thousandths of a millimetre.
#include "FeatureRef.h"

class Dimension;
class RangeCapability;

class HUBMODEL_API IntegerFeatureRef : public FeatureRef {
 public:
  IntegerFeatureRef(const FeatureRefComponents& kroComponents, const SettingIdentifier& kroFeatureIdWithContext);
  IntegerFeatureRef(const IntegerFeatureRef& kroOther);
  IntegerFeatureRef& operator=(const IntegerFeatureRef& kroOther);
  ~IntegerFeatureRef() override;

  FeatureRefEnum GetFeatureRefType() const override { return FEATURE_REF_INTEGER_FEATURE; }
  OdqUniquePtr<CapabilitiesNode> GetCapabilities() const override;
  OdqUniquePtr<AttributeValue> GetDefaultAttributeValue(
      DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const override;
  OdqUniquePtr<FeatureRef> Clone() const override;
  void Dump() const override {}

  // True when the setting holds a specified value; riValue is always written.
  bool GetValue(int& riValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultValue(int& riValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  // Stores the value as specified, in one change frame.
  void SetValue(int iValue);
  // Stores a value from outside the model (a DEVMODE's field) when the
  // capabilities' ranges admit it and it is at least iLeast; any other is
  // replaced as the settings validator replaces it (the default when
  // admitted, else 0 when admitted, else the smallest admitted bound) and
  // the replacement is reported. An admitted *kpiInstead, when given, is
  // the replacement before all those. Answers the value stored.
  int SetValueWithinCapabilities(int iValue, int iLeast, const int* kpiInstead = nullptr);
  OdqUniquePtr<RangeCapability> GetRangeCapabilities() const;

  // The integer as a Dimension in thousandths of a millimetre.
  bool GetDimensionValue(Dimension& roValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  bool GetDefaultDimensionValue(Dimension& roValue, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) const;
  // Stores the length rounded to thousandths of a millimetre. A length whose
  // count does not fit 32 bits is reported and changes nothing.
  void SetDimensionValue(const Dimension& kroValue);
};
