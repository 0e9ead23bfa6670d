/*
 * Keeps an ordered vector of shared Attributes in which an item's id index matches its vector
 * position and its value has the list's one syntax. The add methods open a ChangeBracket, wrap
 * their input in an Attribute and go through AppendItem, which checks the syntax, numbers the item
 * and links it to the transactor. Deletions go through DeleteAttributeAtPosition and
 * ReindexAttributes, so the numbering closes up behind a removed item. Iterators carry just a
 * position and are checked against the current size before an item is read through them.
 * Comparison sorts pointers to scalar values, so item order counts for nested lists but not for
 * scalar ones.
 */
#include "ListOfValues.h"

#include <algorithm>
#include <utility>

#include "Attribute.h"
#include "AttributeValueLessComparison.h"
#include "CoreDllPerThreadStorage.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "ListOfValuesItemId.h"
#include "OptionValue.h"
#include "OrdanAssert.h"

namespace {
const char16_t kszValuesInvalidIterator[] =
    u"This method was called with an invalid iterator! The caller should check the iterator with the IsValid() "
    u"method before calling this one.";
const char16_t kszValuesNullAutoPtr[] = u"This method does not accept an auto_ptr containing a NULL pointer!";
}  // namespace

ListOfValues::ListOfValues() : ListValue(AVTE_LISTOFVALUES, true), m_eItemSyntax(AVTE_UNSPECIFIED) {}

// The syntax is taken over before the items are copied, so an empty source whose syntax was
// already fixed passes that on too.
ListOfValues::ListOfValues(const ListOfValues& kroOther) : ListValue(kroOther), m_eItemSyntax(kroOther.m_eItemSyntax) {
  CopyAttributes(kroOther);
}

ListOfValues::~ListOfValues() { m_oAttributeList.clear(); }

OdqUniquePtr<AttributeValue> ListOfValues::Clone() const { return OdqUniquePtr<AttributeValue>(new ListOfValues(*this)); }

// Fills the members directly instead of going through AppendItem, which would renumber the items
// and link them to the clone's transactor. Both lists then hold the same Attribute objects, so a
// change made to an item through one list shows in the other.
OdqUniquePtr<AttributeValue> ListOfValues::ShallowClone() const {
  ListOfValues* po = new ListOfValues();
  po->StoreSpecified(IsSpecified());
  po->m_eItemSyntax = m_eItemSyntax;
  po->m_oAttributeList = m_oAttributeList;
  return OdqUniquePtr<AttributeValue>(po);
}

void ListOfValues::ProcessTransactorChange(Transactor* poTransactor) {
  AttributeValue::ProcessTransactorChange(poTransactor);
  for (OdqSharedPtr<Attribute>& rshpo : m_oAttributeList) rshpo->ProcessParentTransactorChange(poTransactor);
}

// Calls the base class version by name, because the override in this class would visit every item.
// An item with a use count of 1 is held by this list alone and goes away with it; an item that
// someone else also holds outlives the list and must drop its transactor here.
void ListOfValues::UnlinkBeforeDestruction() {
  AttributeValue::ProcessTransactorChange(nullptr);
  for (OdqSharedPtr<Attribute>& rshpo : m_oAttributeList)
    if (rshpo.use_count() > 1) rshpo->ProcessParentTransactorChange(nullptr);
}

bool ListOfValues::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_LISTOFVALUES) return false;
  // Strict equality is the general comparison with an empty list of ignored ids.
  return IsLogicallyEquivalentExceptFor(static_cast<const ListOfValues&>(kroOther), AttributeIdVector(), true);
}

bool ListOfValues::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_LISTOFVALUES) return false;
  // CopyAttributes clears the target before it reads the source, so assigning a list to itself
  // would lose all its items without this exit.
  if (&kroOther == this) return true;
  const ListOfValues& kro = static_cast<const ListOfValues&>(kroOther);
  ChangeBracket oChange(*this);
  ListValue::operator=(kro);
  // Must come before CopyAttributes: AppendItem checks each copied item against m_eItemSyntax, and
  // the syntax this list had before could reject the new items.
  m_eItemSyntax = kro.m_eItemSyntax;
  CopyAttributes(kro);
  for (OdqSharedPtr<Attribute>& rshpo : m_oAttributeList) rshpo->ProcessParentTransactorChange(GetTransactor());
  return true;
}

// Orders values of different types by their type enum. Of two lists neither is less than the
// other, whatever they contain; IsEqual is the method that compares contents.
bool ListOfValues::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() == AVTE_LISTOFVALUES) return false;
  return AVTE_LISTOFVALUES < kroOther.GetAttributeValueType();
}

CXString ListOfValues::GetDumpDisplayString(bool) const {
  return CXString::FormatString(
      u"%s: ListOfValues contains %ld elements of type %s. More info available from Dump() method.",
      GetBaseDumpDisplayString().GetLpcwstr(), static_cast<LONG>(GetSize()),
      GetDebugDisplayString(m_eItemSyntax).GetLpcwstr());
}

// The static_cast checks nothing itself, so CheckIteratorSyntax has to run first.
ListOfValuesIterator& ListOfValues::GetListOfValuesIterator(ListValueIterator& roIterator) const {
  CheckIteratorSyntax(roIterator);
  return static_cast<ListOfValuesIterator&>(roIterator);
}

const ListOfValuesIterator& ListOfValues::GetListOfValuesIterator(const ListValueIterator& kroIterator) const {
  CheckIteratorSyntax(kroIterator);
  return static_cast<const ListOfValuesIterator&>(kroIterator);
}

Attribute& ListOfValues::GetListOfValuesAttribute(const ListOfValuesIterator& kroIterator) const {
  const bool fValid = IsValidListOfValues(kroIterator);
  X_ASSERT_AS(fValid, "(kroIterator.m_iterListIterator != m_oAttributeList.end())", u"%s", kszValuesInvalidIterator);
  // The assert only reports; the throw is what keeps a stale or exhausted position from indexing
  // past the end of the vector.
  if (!fValid) ThrowInvalidIterator();
  return *m_oAttributeList[kroIterator.m_uiPosition];
}

Attribute& ListOfValues::GetAttribute(const ListValueIterator& kroIterator) {
  // std::as_const selects the const overload; without it this method would call itself without
  // end.
  return const_cast<Attribute&>(std::as_const(*this).GetAttribute(kroIterator));
}

const Attribute& ListOfValues::GetAttribute(const ListValueIterator& kroIterator) const {
  const ListOfValuesIterator& kro = GetListOfValuesIterator(kroIterator);
  const bool fValid = IsValidListOfValues(kro);
  X_ASSERT_AS(fValid, "(GetListOfValuesIterator( kroIterator ).m_iterListIterator != m_oAttributeList.end())", u"%s",
              kszValuesInvalidIterator);
  if (!fValid) ThrowInvalidIterator();
  return *m_oAttributeList[kro.m_uiPosition];
}

// Returns a pointer to the list's own item, or null when none matches. The result stays valid only
// while something still holds the item.
Attribute* ListOfValues::FindAttribute(const AttributeId& kraid) {
  // An item's id is its position: look there first. An index at or past the
  // end names no item, so a list built one new item at a time is not
  // searched once per item.
  if (kraid.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM) {
    const uint32_t uiIndex = static_cast<const ListOfValuesItemId&>(kraid).GetItemIndex();
    if (uiIndex >= m_oAttributeList.size()) return nullptr;
    const AttributeId& kraidThere = m_oAttributeList[uiIndex]->GetAttributeId();
    // The shortcut counts only if the item found there really carries that index; otherwise the
    // search below decides.
    if (kraidThere.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM &&
        static_cast<const ListOfValuesItemId&>(kraidThere).GetItemIndex() == uiIndex)
      return m_oAttributeList[uiIndex].get();
  }
  // Also reached with ids of other kinds, which are compared with IsEqual against every item until
  // one matches.
  for (OdqSharedPtr<Attribute>& rshpo : m_oAttributeList)
    if (rshpo->GetAttributeId().IsEqual(kraid)) return rshpo.get();
  return nullptr;
}

const Attribute* ListOfValues::FindAttribute(const AttributeId& kraid) const {
  return const_cast<ListOfValues*>(this)->FindAttribute(kraid);
}

// The lenient lookup: an index past the end gives null, where GetAttributeByIndex throws. With
// three items, 0 to 2 return an item and 3 returns null.
Attribute* ListOfValues::FindAttributeByIndex(unsigned int uiWhichOne) {
  return uiWhichOne < m_oAttributeList.size() ? m_oAttributeList[uiWhichOne].get() : nullptr;
}

const Attribute* ListOfValues::FindAttributeByIndex(unsigned int uiWhichOne) const {
  return const_cast<ListOfValues*>(this)->FindAttributeByIndex(uiWhichOne);
}

void ListOfValues::ThrowOutOfRange(unsigned int uiWhichOne) const {
  X_THROW(ExceptionIndexOutOfBounds,
          u"uiWhichOne (%u, 0-based) is out of range! There are %lu members in this container.", uiWhichOne,
          static_cast<DWORD>(GetSize()));
}

Attribute& ListOfValues::GetAttributeByIndex(unsigned int uiWhichOne) {
  if (uiWhichOne >= m_oAttributeList.size()) ThrowOutOfRange(uiWhichOne);
  return *m_oAttributeList[uiWhichOne];
}

const Attribute& ListOfValues::GetAttributeByIndex(unsigned int uiWhichOne) const {
  return const_cast<ListOfValues*>(this)->GetAttributeByIndex(uiWhichOne);
}

AttributeValue& ListOfValues::GetAttributeValueByIndex(unsigned int uiWhichOne) {
  return GetAttributeByIndex(uiWhichOne).GetAttributeValue();
}

// The first value checked fixes the syntax for the life of the list, and emptying the list does
// not release it. After a first AVTE_OPTION value, for example, an AVTE_LISTOFVALUES value throws,
// even if all options have been deleted in between.
void ListOfValues::CheckItemSyntax(const AttributeValue& kravValue) {
  if (m_eItemSyntax == AVTE_UNSPECIFIED) m_eItemSyntax = kravValue.GetAttributeValueType();
  if (kravValue.GetAttributeValueType() != m_eItemSyntax)
    X_THROW(ExceptionAttributeValueTypeMismatch,
            u"The specified type of AttributeValue (%s) does not match the type managed by this ListOfValues object "
            u"(%s)!",
            kravValue.GetTypeDebugDisplayString().GetLpcwstr(), GetDebugDisplayString(m_eItemSyntax).GetLpcwstr());
}

// The caller must have opened a ChangeBracket and made sure that the pointer is set and the id is
// a ListOfValuesItemId, because the id is cast here without a test.
Attribute& ListOfValues::AppendItem(OdqSharedPtr<Attribute>&& rrshpoItem) {
  // Taken before the pointer is moved into the vector. The reference stays good afterwards, since
  // the vector stores the pointer and not the Attribute, so growth does not relocate the item.
  Attribute& roItem = *rrshpoItem;
  // Runs before the id and the vector are touched, so a value of the wrong type throws while the
  // item still has its old number.
  CheckItemSyntax(roItem.GetAttributeValue());
  // The item's own id object is renumbered in place (its kind is checked).
  const_cast<ListOfValuesItemId&>(static_cast<const ListOfValuesItemId&>(roItem.GetAttributeId())).SetItemIndex(GetSize());
  m_oAttributeList.push_back(std::move(rrshpoItem));
  roItem.ProcessParentTransactorChangeOnNewTransaction(GetTransactor());
  return roItem;
}

Attribute& ListOfValues::AddAttribute(const Attribute& kroAttribute) {
  // AppendItem casts the id without looking at its kind, so other ids have to be turned away here.
  if (kroAttribute.GetAttributeId().GetAttributeIdType() != AttributeId::AIDTE_LISTOFVALUESITEM)
    X_THROW(ExceptionInappropriateAttributeId,
            u"Only Attributes with a ListOfValuesItemId AttributeId are allowed in this list. The specified Attribute "
            u"has '%s'.",
            kroAttribute.GetAttributeId().GetDumpDisplayString(true).GetLpcwstr());
  ChangeBracket oChange(*this);
  return AppendItem(OdqSharedPtr<Attribute>(new Attribute(kroAttribute)));
}

Attribute& ListOfValues::AddAttribute(OdqUniquePtr<Attribute>&& rrapoAttribute) {
  if (!rrapoAttribute) X_THROW(ExceptionInvalidAttributeOperationParamter, u"%s", kszValuesNullAutoPtr);
  // Ownership passes to a temporary shared pointer before the id kind is checked. If the other
  // overload throws, the item is destroyed with that temporary and the caller's pointer is already
  // empty.
  return AddAttribute(OdqSharedPtr<Attribute>(rrapoAttribute.release()));
}

Attribute& ListOfValues::AddAttribute(const OdqSharedPtr<Attribute>& krshpoAttribute) {
  if (!krshpoAttribute) X_THROW(ExceptionInvalidAttributeOperationParamter, u"%s", kszValuesNullAutoPtr);
  if (krshpoAttribute->GetAttributeId().GetAttributeIdType() != AttributeId::AIDTE_LISTOFVALUESITEM)
    X_THROW(ExceptionInappropriateAttributeId,
            u"Only Attributes with a ListOfValuesItemId AttributeId are allowed in this list. The specified Attribute "
            u"has '%s'.",
            krshpoAttribute->GetAttributeId().GetDumpDisplayString(true).GetLpcwstr());
  ChangeBracket oChange(*this);
  // Copies the pointer, not the Attribute: the caller keeps its reference and sees the new index
  // and transactor on the same object.
  return AppendItem(OdqSharedPtr<Attribute>(krshpoAttribute));
}

Attribute& ListOfValues::AddAttributeValue(OdqUniquePtr<AttributeValue>&& rrapavValue) {
  if (!rrapavValue) X_THROW(ExceptionInvalidAttributeOperationParamter, u"%s", kszValuesNullAutoPtr);
  ChangeBracket oChange(*this);
  // The 0 is a placeholder; AppendItem replaces it with the current size, so the fourth item gets
  // index 3.
  return AppendItem(OdqSharedPtr<Attribute>(new Attribute(ListOfValuesItemId(0), std::move(rrapavValue))));
}

Attribute& ListOfValues::AddValue(const AttributeValue& kravValue) {
  ChangeBracket oChange(*this);
  return AppendItem(OdqSharedPtr<Attribute>(new Attribute(ListOfValuesItemId(0), kravValue)));
}

void ListOfValues::RefuseEmptyEntries(const std::vector<OdqUniquePtr<AttributeValue>>& krvapavValues) {
  for (const OdqUniquePtr<AttributeValue>& krap : krvapavValues)
    if (!krap) X_THROW(ExceptionInvalidAttributeOperationParamter, u"%s", kszValuesNullAutoPtr);
}

void ListOfValues::AddUniquePtrAttributeValues(std::vector<OdqUniquePtr<AttributeValue>>& rvapavValues) {
  if (rvapavValues.empty()) return;
  // Checked for the whole vector up front, so a null in the last entry is refused before the first
  // value is moved. The syntax, by contrast, is checked value by value during the appends.
  RefuseEmptyEntries(rvapavValues);
  ChangeBracket oChange(*this);
  for (OdqUniquePtr<AttributeValue>& rap : rvapavValues) {
    AppendItem(OdqSharedPtr<Attribute>(new Attribute(ListOfValuesItemId(0), std::move(rap))));
  }
}

// Up to four values are compared one by one with every item; larger batches are sorted first to
// save comparisons. The small path appends in input order, the large one in LessThan order. Values
// already held stay in the caller's vector on the small path, while the large path empties every
// entry. A merge that adds nothing opens no ChangeBracket.
bool ListOfValues::MergeUniquePtrAttributeValues(std::vector<OdqUniquePtr<AttributeValue>>& rvapavValues) {
  RefuseEmptyEntries(rvapavValues);
  bool fAppended = false;
  if (rvapavValues.size() <= 4) {
    for (OdqUniquePtr<AttributeValue>& rap : rvapavValues) {
      bool fFound = false;
      // Scans the live list, so values appended earlier in this call count as well. Merging 5, 7,
      // 7 into a list of 3, 5 skips the 5, appends the first 7 and finds it again for the second.
      for (const OdqSharedPtr<Attribute>& krshpo : m_oAttributeList)
        if (krshpo->GetAttributeValue().IsEqual(*rap)) {
          fFound = true;
          break;
        }
      if (fFound) continue;
      AddAttributeValue(std::move(rap));
      fAppended = true;
    }
    return fAppended;
  }
  struct Less {
    bool operator()(const OdqUniquePtr<AttributeValue>& a, const OdqUniquePtr<AttributeValue>& b) const {
      return a->LessThan(*b);
    }
  };
  std::vector<OdqUniquePtr<AttributeValue>> vSorted;
  for (OdqUniquePtr<AttributeValue>& rap : rvapavValues) {
    // lower_bound gives the first entry not less than the new value; if the new value is not less
    // than that entry either, the two are equivalent. Inserting at itPos keeps vSorted ordered and
    // free of duplicates, which the searches below depend on. Values 9, 2, 9, 4, 7 become 2, 4, 7,
    // 9.
    auto itPos = std::lower_bound(vSorted.begin(), vSorted.end(), rap, Less());
    if (itPos != vSorted.end() && !rap->LessThan(**itPos)) {
      rap.reset();  // an equivalent value is already there
      continue;
    }
    vSorted.insert(itPos, std::move(rap));
  }
  for (const OdqSharedPtr<Attribute>& krshpo : m_oAttributeList) {
    const AttributeValue& kroItem = krshpo->GetAttributeValue();
    auto itPos = std::lower_bound(vSorted.begin(), vSorted.end(), kroItem,
                                  [](const OdqUniquePtr<AttributeValue>& a, const AttributeValue& b) { return a->LessThan(b); });
    // One erase per item is enough because vSorted holds no duplicates. With 2, 4, 7, 9 and a list
    // holding just 4, the 4 is dropped and the list ends as 4, 2, 7, 9.
    if (itPos != vSorted.end() && !kroItem.LessThan(**itPos)) vSorted.erase(itPos);
  }
  for (OdqUniquePtr<AttributeValue>& rap : vSorted) {
    AddAttributeValue(std::move(rap));
    fAppended = true;
  }
  return fAppended;
}

void ListOfValues::DeleteAttributeByIndex(unsigned int uiWhichOne) {
  // Reports a bad index to the caller, whereas DeleteAttributeAtPosition returns silently.
  if (uiWhichOne >= m_oAttributeList.size()) ThrowOutOfRange(uiWhichOne);
  DeleteAttributeAtPosition(uiWhichOne);
}

void ListOfValues::DeleteAttributeInstance(const Attribute* pattrToDelete) {
  X_VERIFY((0 != pattrToDelete), u"This method does not accept a NULL pointer!");
  if (pattrToDelete == nullptr) return;
  for (size_t i = 0; i < m_oAttributeList.size(); ++i) {
    // Matches by object identity: a different Attribute with an equal id or value is not deleted.
    if (m_oAttributeList[i].get() == pattrToDelete) {
      DeleteAttributeAtPosition(i);
      return;
    }
  }
  X_UNREACHABLE(u"Currently asserting that it's an error to call this method with an AttributeId pointer (0x%p/'%s' in "
                u"this case) that's not part of the list. If confirming existence before calling this complicates your "
                u"algorithm we can relax this assumption.",
                static_cast<const void*>(pattrToDelete), pattrToDelete->GetAttributeId().GetDumpDisplayString(true).GetLpcwstr());
}

// Does nothing when the position is past the end. Deleting position 1 of four items leaves ids 0,
// 2, 3, and the items now at positions 1 and 2 are renumbered to 1 and 2.
void ListOfValues::DeleteAttributeAtPosition(size_t uiPosition) {
  if (uiPosition >= m_oAttributeList.size()) return;
  ChangeBracket oChange(*this);
  // Read before the erase, which may destroy the item. The index freed here becomes the number of
  // the item that moves up. After deleting the last item the range is empty and nothing is
  // renumbered.
  const unsigned int uiFirstIndex = GetIndexValue(*m_oAttributeList[uiPosition]);
  m_oAttributeList.erase(m_oAttributeList.begin() + static_cast<std::ptrdiff_t>(uiPosition));
  ReindexChanges vDiscarded;
  ReindexAttributes(uiFirstIndex, uiPosition, m_oAttributeList.size(), vDiscarded);
}

// A loop that deletes must not call Increment after a deletion, or it skips an item: deleting B at
// position 1 of A, B, C leaves the iterator on C.
void ListOfValues::DeleteAttributeAtIterator(ListValueIterator& roIterator) {
  ListOfValuesIterator& roListOfValuesIterator = GetListOfValuesIterator(roIterator);
  const bool fValid = IsValidListOfValues(roListOfValuesIterator);
  X_ASSERT_AS(fValid, "(roListOfValuesIterator.m_iterListIterator != m_oAttributeList.end())", u"%s",
              kszValuesInvalidIterator);
  if (!fValid) return;
  // Removed and renumbered inside the bracket like any other deletion; the
  // iterator stays at its position, now the following item.
  DeleteAttributeAtPosition(roListOfValuesIterator.m_uiPosition);
}

void ListOfValues::DeleteAllAttributes() {
  ChangeBracket oChange(*this);
  m_oAttributeList.clear();
}

void ListOfValues::TakeAllAttributes(std::vector<OdqSharedPtr<Attribute>>& rvshpoItems) {
  ChangeBracket oChange(*this);
  // Cleared first because swap exchanges both vectors; anything the caller still had in there
  // would otherwise become the content of this list.
  rvshpoItems.clear();
  rvshpoItems.swap(m_oAttributeList);
}

void ListOfValues::SwapItems(unsigned int uiItem1Index, unsigned int uiItem2Index) {
  const unsigned int nSizeOfList = GetSize();
  X_VERIFY(((uiItem1Index < nSizeOfList) && (uiItem2Index < nSizeOfList)),
           u"One or both of the specified item indexes (%ld and %ld) do not exist in this list (%ld items). This method "
           u"will do nothing if you opt to continue.",
           static_cast<LONG>(uiItem1Index), static_cast<LONG>(uiItem2Index), static_cast<LONG>(nSizeOfList));
  // Tests the range again because execution can continue after X_VERIFY. Equal indexes leave
  // before a ChangeBracket is opened.
  if (uiItem1Index >= nSizeOfList || uiItem2Index >= nSizeOfList || uiItem1Index == uiItem2Index) return;
  ChangeBracket oChange(*this);
  // Each item gets the index of the place it is about to move to, so ids and positions agree again
  // after the swap. For indexes 0 and 2, the item at 0 is given id 2 and then moves to position 2.
  m_oAttributeList[uiItem1Index]->SetAttributeId(OdqUniquePtr<AttributeId>(new ListOfValuesItemId(uiItem2Index)));
  m_oAttributeList[uiItem2Index]->SetAttributeId(OdqUniquePtr<AttributeId>(new ListOfValuesItemId(uiItem1Index)));
  std::swap(m_oAttributeList[uiItem1Index], m_oAttributeList[uiItem2Index]);
}

// Appends an (old id, new id) pair to rvChanges for each item whose index changes and never clears
// it, so a caller can gather several calls in one vector. uiEnd may lie past the end of the list;
// the loop stops at the size.
bool ListOfValues::ReindexAttributes(unsigned int uiStart, size_t uiFirst, size_t uiEnd, ReindexChanges& rvChanges) {
  ChangeBracket oChange(*this);
  bool fChanged = false;
  unsigned int n = uiStart;
  for (size_t i = uiFirst; i < uiEnd && i < m_oAttributeList.size(); ++i, ++n) {
    Attribute& roItem = *m_oAttributeList[i];
    const AttributeId& raidListOfValuesItemId = roItem.GetAttributeId();
    X_VERIFY((AttributeId::AIDTE_LISTOFVALUESITEM == raidListOfValuesItemId.GetAttributeIdType()),
             u"The AttributeId of an item in this list is NOT the expected ListOfValuesItemId type (%s)!",
             raidListOfValuesItemId.GetDumpDisplayString(true).GetLpcwstr());
    if (raidListOfValuesItemId.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM) {
      ListOfValuesItemId& roId = const_cast<ListOfValuesItemId&>(static_cast<const ListOfValuesItemId&>(raidListOfValuesItemId));
      if (roId.GetItemIndex() != n) {
        // The old index must be saved before SetItemIndex, since roId is the item's own id object
        // and is overwritten in place.
        rvChanges.emplace_back(ListOfValuesItemId(roId.GetItemIndex()), ListOfValuesItemId(n));
        roId.SetItemIndex(n);
        fChanged = true;
      }
    }
    // Done for every item in the range, including those whose index was already right.
    roItem.ProcessParentTransactorChange(GetTransactor());
  }
  return fChanged;
}

unsigned int ListOfValues::GetIndexValue(const Attribute& kroItem) const {
  const AttributeId& kraidListOfValuesId = kroItem.GetAttributeId();
  X_VERIFY((AttributeId::AIDTE_LISTOFVALUESITEM == kraidListOfValuesId.GetAttributeIdType()),
           u"The AttributeId of an item in this list is NOT the expected ListOfValuesItemId type (%s)!",
           kraidListOfValuesId.GetDumpDisplayString(true).GetLpcwstr());
  // An id of another kind yields 0, which a caller cannot tell from the index of the first item.
  if (kraidListOfValuesId.GetAttributeIdType() != AttributeId::AIDTE_LISTOFVALUESITEM) return 0;
  return static_cast<const ListOfValuesItemId&>(kraidListOfValuesId).GetItemIndex();
}

// Replaces the content with new Attributes in source order, numbered from 0. The source must be a
// different list, because the clear comes before the loop. m_eItemSyntax is not copied here, so it
// has to be unspecified or match the source items already.
void ListOfValues::CopyAttributes(const ListOfValues& kroSource) {
  ChangeBracket oChange(*this);
  m_oAttributeList.clear();
  for (const OdqSharedPtr<Attribute>& krshpo : kroSource.m_oAttributeList)
    AppendItem(OdqSharedPtr<Attribute>(new Attribute(*krshpo)));
  SetIsSpecified(kroSource.IsSpecified());
}

OdqUniquePtr<ListValueIterator> ListOfValues::GetIterator() const {
  // The iterator receives a start position and no link to the list. On an empty list it is invalid
  // from the start.
  return OdqUniquePtr<ListValueIterator>(new ListOfValuesIterator(0));
}

// Moves on without a bounds check; callers test IsValid before each access, and the position one
// past the last item is how a loop ends.
void ListOfValues::Increment(ListValueIterator& roIterator) const { ++GetListOfValuesIterator(roIterator).m_uiPosition; }

bool ListOfValues::IsValid(const ListValueIterator& kroIterator) const {
  return IsValidListOfValues(GetListOfValuesIterator(kroIterator));
}

bool ListOfValues::IsLogicallyEquivalentExceptFor(const ListValue& kroOther, const AttributeIdVector& krvIgnored,
                                                  bool fFlag) const {
  if (kroOther.GetAttributeValueType() != AVTE_LISTOFVALUES) return false;
  const ListOfValues& kro = static_cast<const ListOfValues&>(kroOther);
  if (IsSpecified() != kro.IsSpecified()) return false;
  // Two unspecified lists are equal whatever items they hold.
  if (!IsSpecified()) return true;
  if (GetSize() != kro.GetSize()) return false;
  // An unspecified syntax matches any other, so an empty list that never had an item can equal an
  // empty one whose syntax is fixed.
  if (m_eItemSyntax != AVTE_UNSPECIFIED && kro.m_eItemSyntax != AVTE_UNSPECIFIED && m_eItemSyntax != kro.m_eItemSyntax)
    return false;
  if (m_oAttributeList.empty()) return true;
  // The first item is enough to choose the branch, since all items share one syntax. krvIgnored
  // and fFlag matter only here, where they are handed down to the nested lists.
  if (m_oAttributeList.front()->GetAttributeValue().IsList()) {
    for (size_t i = 0; i < m_oAttributeList.size(); ++i) {
      const AttributeValue& kroThisListChildValue = m_oAttributeList[i]->GetAttributeValue();
      const AttributeValue& kroOtherListChildValue = kro.m_oAttributeList[i]->GetAttributeValue();
      X_ASSERT((kroThisListChildValue.IsList()), u"Expecting a list value here!");
      X_ASSERT((kroOtherListChildValue.IsList()), u"Expecting a list value here!");
      if (!kroThisListChildValue.IsList() || !kroOtherListChildValue.IsList()) return false;
      if (!static_cast<const ListValue&>(kroThisListChildValue)
               .IsLogicallyEquivalentExceptFor(static_cast<const ListValue&>(kroOtherListChildValue), krvIgnored, fFlag))
        return false;
    }
    return true;
  }
  // Scalar items compare as multisets: both sorted by value, then pairwise.
  auto fnSorted = [](const std::vector<OdqSharedPtr<Attribute>>& krv) {
    std::vector<const AttributeValue*> v;
    v.reserve(krv.size());
    for (const OdqSharedPtr<Attribute>& krshpo : krv) v.push_back(&krshpo->GetAttributeValue());
    // Sorts pointers, so neither list is reordered. As multisets 1, 2, 2 equals 2, 1, 2, while 1,
    // 1, 2 differs from it at the second pair.
    std::sort(v.begin(), v.end(), [](const AttributeValue* a, const AttributeValue* b) { return AttributeValueLessComparison()(*a, *b); });
    return v;
  };
  const std::vector<const AttributeValue*> vThis = fnSorted(m_oAttributeList);
  const std::vector<const AttributeValue*> vOther = fnSorted(kro.m_oAttributeList);
  // The sizes were found equal above, so the index is in range for both vectors.
  for (size_t i = 0; i < vThis.size(); ++i)
    if (!vThis[i]->IsEqual(*vOther[i])) return false;
  return true;
}

// Adds to what the set already holds. Features are ordered by number and kept once, so options for
// 7, 3, 7 add 3 and 7. If the first item is not an option of a feature, the list stays as it was.
void ListOfValues::GiveAwayValues(FeatureIdSet& rsetFeatures) {
  if (m_oAttributeList.empty()) return;
  const AttributeValue& kroFirst = m_oAttributeList.front()->GetAttributeValue();
  if (kroFirst.GetAttributeValueType() != AVTE_OPTION ||
      static_cast<const OptionValue&>(kroFirst).GetValue().GetAttributeIdType() != AttributeId::AIDTE_FEATURE) {
    X_UNREACHABLE(u"This method requires that the ListOfValues contains OptionValues of FeatureIds, but the first value "
                  u"is: %s",
                  kroFirst.GetDumpDisplayString(true).GetLpcwstr());
    return;
  }
  ChangeBracket oChange(*this);
  for (OdqSharedPtr<Attribute>& rshpo : m_oAttributeList) {
    // Takes the value out of its item, which leaves the item a mere shell until
    // DeleteAllAttributes removes it. A value that fails the two tests below is destroyed at the
    // end of its pass and does not reach the set.
    OdqUniquePtr<AttributeValue> apav = rshpo->ReleaseValue();
    if (!apav || apav->GetAttributeValueType() != AVTE_OPTION) continue;
    const OptionValue& kroOption = static_cast<const OptionValue&>(*apav);
    if (kroOption.GetValue().GetAttributeIdType() != AttributeId::AIDTE_FEATURE) continue;
    // The option's own identifier object, shared.
    rsetFeatures.insert(kroOption.GetFeatureIdValueAsSharedPtr(SHARED_PTR_STATIC_CAST));
  }
  DeleteAllAttributes();
}

// Two FeatureId objects with the same number count as one entry. Both pointers are dereferenced,
// so a set with this order must not contain null.
bool ListOfValues::FeatureNumberLess::operator()(const OdqSharedPtr<FeatureId>& kra,
                                                 const OdqSharedPtr<FeatureId>& krb) const {
  return kra->GetFeatureEnum() < krb->GetFeatureEnum();
}

// Derived classes inherit this operator, so the size can exceed that of ListOfValues and is passed
// on as given.
void* ListOfValues::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_LISTOFVALUES, size);
}

// The pool must be the one operator new drew from. Since the destructor is virtual, deleting
// through a base pointer still supplies the size of the actual object.
void ListOfValues::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_LISTOFVALUES, pBlock, size);
}
