#pragma once
// The value of a setting that is one choice out of a list: a value
// identifier, or a feature identifier for settings whose choices are
// features. An option holding the wildcard value 5001 is never specified.
#include "AttributeValue.h"
#include "OdqSharedPtr.h"

class AttributeId;
class FeatureId;
class ValueId;

class HUBMODEL_API OptionValue : public AttributeValue {
 public:
  // Holds the wildcard value 5001, unspecified.
  OptionValue();
  // Takes the identifier over; it must not be empty.
  explicit OptionValue(OdqUniquePtr<AttributeId>&& rrapaidValue);
  // Shares the identifier.
  explicit OptionValue(const OdqSharedPtr<AttributeId>& krshpaidValue);
  // Holds a clone.
  explicit OptionValue(const AttributeId& kraidValue);
  // Holds a clone of the other's identifier; unlinked.
  OptionValue(const OptionValue& kroOther);
  ~OptionValue() override;

  const AttributeId& GetValue() const { return *m_shpaidTheValue; }
  OdqSharedPtr<AttributeId> GetValueAsSharedPtr() const { return m_shpaidTheValue; }
  // Throw ExceptionAttributeValueTypeMismatch for an identifier of the other kind.
  const ValueId& GetValueIdValue() const;
  const FeatureId& GetFeatureIdValue() const;
  // Without the kind check (callers know it).
  const ValueId& GetValueIdValueStaticCast() const;
  const FeatureId& GetFeatureIdValueStaticCast() const;
  // Shares of the held identifier as a value or a feature: checked (the
  // exception above), or unchecked with SHARED_PTR_STATIC_CAST.
  OdqSharedPtr<ValueId> GetValueIdValueAsSharedPtr() const;
  OdqSharedPtr<FeatureId> GetFeatureIdValueAsSharedPtr() const;
  OdqSharedPtr<ValueId> GetValueIdValueAsSharedPtr(SharedPtrStaticCastEnum) const;
  OdqSharedPtr<FeatureId> GetFeatureIdValueAsSharedPtr(SharedPtrStaticCastEnum) const;
  // The value when specified, 5001 when not.
  ValueId GetValueIdValueIncludeUnspecified() const;

  // Inside one change: owns the identifier alone; specified unless it is 5001.
  void SetValue(OdqUniquePtr<AttributeId>&& rrapaidValue);
  // Inside one change: the other's flag and a clone of its identifier.
  OptionValue& operator=(const OptionValue& kroOther);
  bool operator==(const OptionValue& kroOther) const;
  bool operator<(const OptionValue& kroOther) const;

  CXString GetAsQtsyString() const override;
  OdqUniquePtr<AttributeValue> Clone() const override;
  OdqUniquePtr<AttributeValue> ShallowClone() const override { return Clone(); }
  bool IsEqual(const AttributeValue& kroOther) const override;
  bool Assign(const AttributeValue& kroOther) override;
  bool LessThan(const AttributeValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 protected:
  bool OkToSetToSpecified() const override;

 private:
  static bool IsValUnspecified(const AttributeId& kraid);
  void ThrowKindMismatch() const;

  OdqSharedPtr<AttributeId> m_shpaidTheValue;
};
