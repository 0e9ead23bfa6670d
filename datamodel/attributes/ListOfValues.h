#pragma once
// The value of a list-of-values setting: an ordered list of items, each an
// Attribute whose id is a ListOfValuesItemId equal to the item's position and
// whose value has the one syntax the list manages (set by the first append
// and never reset). Items are parented to the list's transactor, so a change
// to an item is recorded through the list's owner.
#include <set>
#include <utility>
#include <vector>

#include "ListOfValuesIterator.h"
#include "ListValue.h"
#include "OdqSharedPtr.h"

class FeatureId;
class ListOfValuesItemId;

class HUBMODEL_API ListOfValues : public ListValue {
 public:
  typedef std::vector<std::pair<ListOfValuesItemId, ListOfValuesItemId>> ReindexChanges;
  // Ordered by feature number.
  struct FeatureNumberLess {
    bool operator()(const OdqSharedPtr<FeatureId>& kra, const OdqSharedPtr<FeatureId>& krb) const;
  };
  typedef std::set<OdqSharedPtr<FeatureId>, FeatureNumberLess> FeatureIdSet;

  // Specified and empty, item syntax AVTE_UNSPECIFIED.
  ListOfValues();
  // Deep copies of the items; unlinked.
  ListOfValues(const ListOfValues& kroOther);
  ~ListOfValues() override;

  OdqUniquePtr<AttributeValue> Clone() const override;
  // Shares the items; no change is opened.
  OdqUniquePtr<AttributeValue> ShallowClone() const override;
  void ProcessTransactorChange(Transactor* poTransactor) override;
  void UnlinkBeforeDestruction() override;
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
  Attribute& AddAttribute(const Attribute& kroAttribute) override;
  Attribute& AddAttribute(OdqUniquePtr<Attribute>&& rrapoAttribute) override;
  // Holds the item itself, as the other forms do; its id is renumbered.
  Attribute& AddAttribute(const OdqSharedPtr<Attribute>& krshpoAttribute);
  void DeleteAttributeInstance(const Attribute* kpoAttribute) override;
  // The item syntax and the specified flag stay.
  void DeleteAllAttributes() override;
  // The same change as DeleteAllAttributes, the items handed to the caller
  // in order instead of released; they stay linked to the list's owner.
  void TakeAllAttributes(std::vector<OdqSharedPtr<Attribute>>& rvshpoItems);
  OdqUniquePtr<ListValueIterator> GetIterator() const override;
  void Increment(ListValueIterator& roIterator) const override;
  bool IsValid(const ListValueIterator& kroIterator) const override;
  void DeleteAttributeAtIterator(ListValueIterator& roIterator) override;
  // Nested lists position by position; scalar lists as multisets.
  bool IsLogicallyEquivalentExceptFor(const ListValue& kroOther, const AttributeIdVector& krvIgnored,
                                      bool fFlag) const override;

  AttributeValue& GetAttributeValueByIndex(unsigned int uiWhichOne);
  Attribute& AddAttributeValue(OdqUniquePtr<AttributeValue>&& rrapavValue);
  Attribute& AddValue(const AttributeValue& kravValue);
  // Values are taken and the entries left empty. Empty entries are refused
  // with ExceptionInvalidAttributeOperationParamter before anything changes.
  void AddUniquePtrAttributeValues(std::vector<OdqUniquePtr<AttributeValue>>& rvapavValues);
  // Appends the values the list does not hold yet; true when one was.
  // Empty entries are refused as above.
  bool MergeUniquePtrAttributeValues(std::vector<OdqUniquePtr<AttributeValue>>& rvapavValues);
  void DeleteAttributeByIndex(unsigned int uiWhichOne);
  void SwapItems(unsigned int uiItem1Index, unsigned int uiItem2Index);
  // Moves the FeatureIds out of a list of options of features; the list is left empty.
  void GiveAwayValues(FeatureIdSet& rsetFeatures);
  // Renumbers the items of [first, end) from uiStart; true when an index changed.
  bool ReindexAttributes(unsigned int uiStart, size_t uiFirst, size_t uiEnd, ReindexChanges& rvChanges);
  unsigned int GetIndexValue(const Attribute& kroItem) const;
  ListOfValuesIterator& GetListOfValuesIterator(ListValueIterator& roIterator) const;
  const ListOfValuesIterator& GetListOfValuesIterator(const ListValueIterator& kroIterator) const;
  bool IsValidListOfValues(const ListOfValuesIterator& kroIterator) const {
    return kroIterator.m_uiPosition < m_oAttributeList.size();
  }
  Attribute& GetListOfValuesAttribute(const ListOfValuesIterator& kroIterator) const;
  void CopyAttributes(const ListOfValues& kroSource);
  void DeleteAttributeAtPosition(size_t uiPosition);
  AttributeValueEnum GetItemSyntax() const { return m_eItemSyntax; }

  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  ListOfValues& operator=(const ListOfValues&) = delete;
  // Steps 2-5 of every append, inside the caller's bracket.
  Attribute& AppendItem(OdqSharedPtr<Attribute>&& rrshpoItem);
  void CheckItemSyntax(const AttributeValue& kravValue);
  static void RefuseEmptyEntries(const std::vector<OdqUniquePtr<AttributeValue>>& krvapavValues);
  [[noreturn]] void ThrowOutOfRange(unsigned int uiWhichOne) const;

  AttributeValueEnum m_eItemSyntax;
  std::vector<OdqSharedPtr<Attribute>> m_oAttributeList;
};

