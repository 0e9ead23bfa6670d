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
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "AttributeValue.h"
#include "OdqSharedPtr.h"
#include "OdqUniquePtr.h"

class Attribute;
class AttributeId;
class CapabilityId;
class ListOfValuesItemId;
class ListValue;
struct ParentListEntry;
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

  // The list below roList in which the leaf is looked for: roList itself
  // without a parent list (or without an item when not forced), else the
  // parent's list, created when asked (rfCreated only outside unspecified
  // lists). rshpEntry names the parent's attribute. rfInUnspecifiedList is
  // only ever set.
  ListValue* FindOrCreateParentList(ListValue& roList, OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce,
                                    bool fCreate, bool& rfCreated, OdqSharedPtr<ParentListEntry>& rshpEntry,
                                    bool& rfInUnspecifiedList) const;
  ListValue* FindParentList(ListValue& roList, OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce,
                            bool& rfInUnspecifiedList) const;
  // The leaf attribute below roList, created with a value of eLeafSyntax
  // (and its parent list) when missing. The item is used up by an item
  // leaf. Appends the parent's and the new leaf's entries.
  Attribute* CreateLeafAndParentLists(ListValue& roList, OdqUniquePtr<ListOfValuesItemId>& rapItem,
                                      AttributeValue::AttributeValueEnum eLeafSyntax, bool& rfCreated,
                                      std::vector<ParentListEntry>& rvEntries, bool& rfLeafInListOfValues,
                                      bool& rfInUnspecifiedList) const;

 private:
  void DeriveUniqueId();
  ListValue* FindOrCreateParentListHelper(ListValue& roList, OdqUniquePtr<ListOfValuesItemId>& rapItem, bool fForce,
                                          bool fCreate, bool& rfCreated, OdqSharedPtr<ParentListEntry>* pshpEntry,
                                          bool& rfInUnspecifiedList) const;

  OdqUniquePtr<AttributeId> m_apaidLeafId;
  CXString m_sParentKeyword;
  std::unique_ptr<NestedParentList> m_apsParent;
  const AttributeId* m_poUniqueId;
};
