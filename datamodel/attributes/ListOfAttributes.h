#pragma once
// The value of a collection setting (and the root of a settings instance):
// attributes found by their identifier. No two members have equal ids and no
// member has a list-item id. Members are shared with shallow clones; each
// member added through the list is parented to the list's transactor.
// Members are walked in the order they were added; copies keep it.
#include "ListOfAttributesMap.h"
#include "ListValue.h"

class ListOfAttributesIterator;

class HUBMODEL_API ListOfAttributes : public ListValue {
 public:
  // Specified and empty.
  ListOfAttributes();
  ~ListOfAttributes() override;

  void ProcessTransactorChange(Transactor* poTransactor) override;
  void UnlinkBeforeDestruction() override;
  OdqUniquePtr<AttributeValue> Clone() const override;
  OdqUniquePtr<AttributeValue> ShallowClone() const override;
  bool IsEqual(const AttributeValue& kroOther) const override;
  bool Assign(const AttributeValue& kroOther) override;
  bool LessThan(const AttributeValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;

  bool IsEmpty() const override { return m_oAttributeList.empty(); }
  unsigned int GetSize() const override { return static_cast<unsigned int>(m_oAttributeList.size()); }
  Attribute& GetAttribute(const ListValueIterator& kroIterator) override;
  const Attribute& GetAttribute(const ListValueIterator& kroIterator) const override;
  Attribute* FindAttribute(const AttributeId& kraid) override;
  const Attribute* FindAttribute(const AttributeId& kraid) const override;
  Attribute* FindAttributeByIndex(unsigned int uiWhichOne) override;
  const Attribute* FindAttributeByIndex(unsigned int uiWhichOne) const override;
  Attribute& GetAttributeByIndex(unsigned int uiWhichOne) override;
  const Attribute& GetAttributeByIndex(unsigned int uiWhichOne) const override;
  // ExceptionInappropriateAttributeId for a list-item id,
  // ExceptionDuplicateAttributeId for an id already present; a failed
  // addition destroys the attribute and leaves the list as it was.
  Attribute& AddAttribute(const Attribute& kroAttribute) override;
  Attribute& AddAttribute(OdqUniquePtr<Attribute>&& rrapoAttribute) override;
  Attribute& AddAttribute(const OdqSharedPtr<Attribute>& krshpoAttribute);
  void DeleteAttributeInstance(const Attribute* kpoAttribute) override;
  void DeleteAllAttributes() override;
  // The same change as DeleteAllAttributes for every reader, but the members
  // stay set aside in the list's storage, in order and linked to the list's
  // owner, until PutBackAttribute adds one again or DropSetAside (or any
  // emptying of the list) lets them go. A member pfnKeep refuses is detached
  // and let go at once; what was set aside before goes first.
  void SetAsideAllAttributes(bool (*pfnKeep)(const OdqSharedPtr<Attribute>&));
  bool HasSetAside() const { return m_oAttributeList.has_aside(); }
  // The member set aside with an equal id, or null.
  Attribute* FindSetAside(const AttributeId& kraid) const;
  // Adds a member set aside again, last, as AddAttribute adds a member:
  // ExceptionDuplicateAttributeId when its id is present again. Anything
  // not set aside here is refused with ExceptionInvalidAttributeOperationParamter.
  Attribute& PutBackAttribute(Attribute& roSetAside);
  // The member set aside with an equal id, put back as PutBackAttribute puts
  // it; null, and nothing changed, when none is or a member with the id is
  // present.
  Attribute* PutBackSetAside(const AttributeId& kraid);
  void DropSetAside() {
    if (m_oAttributeList.has_aside()) m_oAttributeList.drop_aside();
  }
  OdqUniquePtr<ListValueIterator> GetIterator() const override;
  // The chain the members are walked in (second.m_poNext), for a walk
  // without an iterator object; null when the list is empty.
  const ListOfAttributesEntry* GetFirstEntry() const { return m_oAttributeList.first(); }
  void Increment(ListValueIterator& roIterator) const override;
  bool IsValid(const ListValueIterator& kroIterator) const override;
  void DeleteAttributeAtIterator(ListValueIterator& roIterator) override;
  bool IsLogicallyEquivalentExceptFor(const ListValue& kroOther, const AttributeIdVector& krvIgnored,
                                      bool fFlag) const override;

  // True when a member with the id now holds the value, false when a member
  // was added (or the value was empty, which is reported).
  bool SetAttribute(const AttributeId& kraid, OdqUniquePtr<AttributeValue>&& rrapavNewValue);
  ListOfAttributesIterator& GetListOfAttributesIterator(ListValueIterator& roIterator) const;
  const ListOfAttributesIterator& GetListOfAttributesIterator(const ListValueIterator& kroIterator) const;
  ListOfAttributes& operator=(const ListOfAttributes& kroOther);

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  ListOfAttributes(const ListOfAttributes&) = delete;
  void CopyAttributes(const ListOfAttributes& kroOther);
  // One pass of the comparison: the members of this list against the other.
  bool MembersMatch(const ListOfAttributes& kroOther, const AttributeIdVector& krvWorkingIgnored,
                    const AttributeIdVector& krvGivenIgnored, bool fFlag, AttributeIdVector& rvCompared) const;
  [[noreturn]] void ThrowOutOfRange(unsigned int uiWhichOne) const;
  // Chains the set-aside entry last and settles its member under the owner.
  void PutBack(ListOfAttributesEntry* poEntry);

  ListOfAttributesMap m_oAttributeList;
};
