#pragma once
// The abstract base of every identifier of the model: feature, capability,
// list item and value identifiers. Identifiers are small values, compared,
// ordered, cloned and shown in debug text through this interface. Across
// kinds they order by kind: features, capabilities, list items, values.
#include <cstdint>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class ListOfValuesItemId;

class HUBMODEL_API AttributeId {
 public:
  enum AttributeIdEnum : int32_t {
    AIDTE_FEATURE = 1,
    AIDTE_CAPABILITY = 2,
    AIDTE_LISTOFVALUESITEM = 3,
    AIDTE_VALUE = 4,
  };

  virtual ~AttributeId();
  virtual bool IsDynamicallyGeneratedAttributeId() const = 0;
  virtual bool IsWildcard() const = 0;
  virtual bool ContainsWildcard() const = 0;
  virtual uint32_t GetValueForChecksum() const = 0;
  virtual CXString GetAsQtsyString() const = 0;
  virtual OdqUniquePtr<AttributeId> Clone() const = 0;
  virtual bool IsEqual(const AttributeId& kroOther) const = 0;
  virtual bool IsEqualWithWildcards(const AttributeId& kroOther) const = 0;
  virtual bool IsEqualWithWildcardsOnlyOnRight(const AttributeId& kroOther) const = 0;
  virtual bool LessThan(const AttributeId& kroOther) const = 0;
  // The debug text of the kind, unless a derived class says more.
  virtual CXString GetDumpDisplayString(bool fDetail) const;
  virtual void Dump(bool fDetail) const;

  AttributeIdEnum GetAttributeIdType() const { return m_eAttributeIdType; }
  // "Feature", "Capability", "ItemId", "ValueId"; any other kind is
  // reported and named "UNKNOWN!".
  static CXString GetDebugDisplayString(AttributeIdEnum eKind);
  CXString GetTypeDebugDisplayString() const { return GetDebugDisplayString(m_eAttributeIdType); }

  // A list item with the held item's index (the holder is emptied) when this
  // is a list item and an item is held; else a clone, the holder untouched.
  OdqUniquePtr<AttributeId> ResolveToSpecificAttributeId(OdqUniquePtr<ListOfValuesItemId>& rapSpecificItem) const;

 protected:
  explicit AttributeId(AttributeIdEnum eKind) : m_eAttributeIdType(eKind) {}
  AttributeId(const AttributeId& kroOther) = default;
  AttributeId(AttributeId&& roOther) = default;
  // Kind comparison of two identifiers of different kinds, for LessThan.
  bool KindLessThan(const AttributeId& kroOther) const { return m_eAttributeIdType < kroOther.m_eAttributeIdType; }

 private:
  AttributeId& operator=(const AttributeId&) = default;
  bool operator==(const AttributeId& kroOther) const { return m_eAttributeIdType == kroOther.m_eAttributeIdType; }
  bool operator<(const AttributeId& kroOther) const { return m_eAttributeIdType < kroOther.m_eAttributeIdType; }

  AttributeIdEnum m_eAttributeIdType;

  friend class ListOfValuesItemId;
  friend class FeatureId;
  friend class ValueId;
  friend class CapabilityId;
};
