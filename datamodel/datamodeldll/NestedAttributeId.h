#pragma once
// Where the attribute of one feature or capability is stored: the leaf
// identifier under which it sits in its list and, for a setting that lives in
// the items of a list of values, the one parent list that holds it. Every
// feature and capability dictionary entry is one. The unique identifier is
// the parent's when there is a parent, else the leaf when the leaf names a
// setting, else this thread's constant wildcard feature.
//
// Copies are deep. A second parent list is reported and changes nothing.
#include <memory>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class AttributeId;
class CapabilityId;
class SettingId;
struct NestedParentList;

class HUBMODEL_API NestedAttributeId {
 public:
  explicit NestedAttributeId(const AttributeId& kroLeaf);
  explicit NestedAttributeId(const CapabilityId& kroLeaf);
  explicit NestedAttributeId(DataModelIds::tagFeatureEnum eFeature);
  NestedAttributeId(const NestedAttributeId& kroOther);
  NestedAttributeId& operator=(const NestedAttributeId& kroOther);
  virtual ~NestedAttributeId();
  virtual void Dump() const {}

  bool operator==(const NestedAttributeId& kroOther) const;

  // Makes the identifier and keyword this entry's parent list, once.
  void ListOfValuesParentList(OdqUniquePtr<SettingId> apParentId, const CXString& krcsKeyword);

  const AttributeId& GetLeafAttributeId() const { return *m_apaidLeafId; }
  const AttributeId& GetUniqueAttributeId() const { return *m_poUniqueId; }
  // Empty until a parent list is set, then the parent's keyword.
  const CXString& GetNestedName() const { return m_sParentKeyword; }
  bool HasListOfValuesParent() const { return m_apsParent != nullptr; }
  const SettingId* GetListOfValuesParentId() const;

 private:
  void DeriveUniqueId();

  OdqUniquePtr<AttributeId> m_apaidLeafId;
  CXString m_sParentKeyword;
  std::unique_ptr<NestedParentList> m_apsParent;
  const AttributeId* m_poUniqueId;
};
