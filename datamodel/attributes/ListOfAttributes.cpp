/*
 * Keeps attributes under their own id objects in the order they were added, and copies, compares
 * and edits them as one list value. The list's editing methods check their arguments, open a
 * ChangeBracket and leave storage to the map. The map takes slots from its chunks, links entries
 * into the main chain and adds a hash index once there are enough of them. Setting aside moves the
 * whole main chain to a second chain in the same chunks, from which single entries are relinked or
 * destroyed. Deep copies go through AddAttribute and so meet the same id checks as new members,
 * while shallow clones append the shared members directly.
 */
#include "ListOfAttributes.h"

#include <new>
#include <utility>

#include "Attribute.h"
#include "CoreDllPerThreadStorage.h"
#include "ExceptionClasses.h"
#include "ListOfAttributesIterator.h"
#include "OrdanAssert.h"

namespace {
const char16_t kszInvalidIterator[] =
    u"This method was called with an invalid iterator! The caller should check the iterator with the IsValid() "
    u"method before calling this one.";
const char16_t kszNullAutoPtr[] = u"This method does not accept an auto_ptr containing a NULL pointer!";

// A linear search by IsEqual; an empty vector ignores nothing. The vector must hold no null
// pointers, since each element is dereferenced.
bool IsIgnored(const AttributeId& kraid, const ListValue::AttributeIdVector& krvIgnored) {
  for (const OdqSharedPtr<AttributeId>& krshp : krvIgnored)
    if (kraid.IsEqual(*krshp)) return true;
  return false;
}
}  // namespace

// The raw pointer is a shortcut to what m_shpMember holds and is valid only as long as that holder
// keeps the attribute, so the two must be set together.
ListOfAttributesMember::ListOfAttributesMember(const OdqSharedPtr<Attribute>& krshpMember)
    : m_shpMember(krshpMember), m_poMember(krshpMember.get()) {}
ListOfAttributesMember::~ListOfAttributesMember() = default;

// The key shares the attribute's own id object instead of copying it, so the id lives at least as
// long as the entry. The pointer must not be null: it is dereferenced here.
ListOfAttributesEntry::ListOfAttributesEntry(const OdqSharedPtr<Attribute>& krshpMember)
    : first(krshpMember->GetAttributeIdSharedPtr()), second(krshpMember) {}

// Header of one raw allocation: m_uiCapacity slots lie directly behind it. A chunk does not know
// which of its slots hold live entries, so entries must be destroyed through the chains before it
// is released.
struct ListOfAttributesMap::Chunk {
  Chunk* m_poNext;
  uint32_t m_uiCapacity;
  // The slots follow the header.
  void* Slot(uint32_t ui) {
    // The first slot starts at this + 1, so the header's size must be a multiple of the entry's
    // alignment or every slot would be misaligned.
    static_assert(sizeof(Chunk) % alignof(ListOfAttributesEntry) == 0);
    return reinterpret_cast<char*>(this + 1) + ui * sizeof(ListOfAttributesEntry);
  }
};
// Returns raw memory in which the caller must construct an entry or a FreeSlot. Slots of removed
// entries are used first, then the unused end of the newest chunk. A new chunk is made only when
// that one is full, so no unused slots are left behind in older chunks.
void* ListOfAttributesMap::TakeSlot() {
  if (m_poFree != nullptr) {
    FreeSlot* po = m_poFree;
    m_poFree = po->m_poNext;
    po->~FreeSlot();
    return po;
  }
  if (m_poChunks == nullptr || m_uiChunkUsed == m_poChunks->m_uiCapacity) {
    // Each chunk doubles what the map holds, up to 64 slots a chunk.
    const uint32_t uiSlots = m_uiCapacity == 0 ? 4 : (m_uiCapacity < 64 ? m_uiCapacity : 64);
    // The chunks grow as 4, 4, 8, 16, 32 and 64 slots, for totals of 4, 8, 16, 32, 64 and 128;
    // after that each adds 64. The members change only once the allocation has succeeded, so a
    // throw here leaves the map as it was.
    Chunk* po = static_cast<Chunk*>(::operator new(sizeof(Chunk) + uiSlots * sizeof(ListOfAttributesEntry)));
    po->m_poNext = m_poChunks;
    po->m_uiCapacity = uiSlots;
    m_poChunks = po;
    m_uiChunkUsed = 0;
    m_uiCapacity += uiSlots;
  }
  return m_poChunks->Slot(m_uiChunkUsed++);
}

// Overwrites both links of the entry, so an entry coming from the set-aside chain must be
// unchained there first. Nothing here throws for want of memory, because BuildIndex handles that
// itself.
inline void ListOfAttributesMap::Chain(ListOfAttributesEntry* po) {
  po->second.m_poPrevious = m_poLast;
  po->second.m_poNext = nullptr;
  (m_poLast != nullptr ? m_poLast->second.m_poNext : m_poFirst) = po;
  m_poLast = po;
  ++m_uiSize;
  // With an index, it is rebuilt larger before more than half its slots are used: 64 slots serve
  // up to 32 members and the 33rd triggers a rebuild. Without one, the 16th member triggers the
  // first build, and if that fails each later addition tries again. BuildIndex walks the chain,
  // which already contains this entry, so it needs no separate IndexPlace.
  if (m_aoIndex != nullptr ? m_uiSize * 2 > m_uiIndexMask + 1 : m_uiSize >= kIndexFrom)
    BuildIndex();
  else if (m_aoIndex != nullptr)
    IndexPlace(po);
}

ListOfAttributesEntry& ListOfAttributesMap::append(const OdqSharedPtr<Attribute>& krshpMember) {
  void* pvSlot = TakeSlot();
  ListOfAttributesEntry* po;
  try {
    po = new (pvSlot) ListOfAttributesEntry(krshpMember);
  } catch (...) {
    // A failed construction leaves a raw slot that no chain knows; putting it on the free list
    // lets a later addition use it. Size and chains have not been touched yet.
    m_poFree = new (pvSlot) FreeSlot{m_poFree};
    throw;
  }
  // Set here but not in put_back: only a new entry can bring in an id equal to one that is still
  // set aside.
  m_fAppendedSinceSetAside = true;
  Chain(po);
  return *po;
}

// Mends the neighbours, or the chain's ends where there is no neighbour. The entry's own links
// stay as they were, and neither the size nor the index is touched.
void ListOfAttributesMap::Unchain(ListOfAttributesEntry* po) {
  ListOfAttributesMember& ro = po->second;
  (ro.m_poPrevious != nullptr ? ro.m_poPrevious->second.m_poNext : m_poFirst) = ro.m_poNext;
  (ro.m_poNext != nullptr ? ro.m_poNext->second.m_poPrevious : m_poLast) = ro.m_poPrevious;
}

// The set-aside chain keeps no last entry.
void ListOfAttributesMap::UnchainAside(ListOfAttributesEntry* po) {
  ListOfAttributesMember& ro = po->second;
  (ro.m_poPrevious != nullptr ? ro.m_poPrevious->second.m_poNext : m_poAsideFirst) = ro.m_poNext;
  if (ro.m_poNext != nullptr) ro.m_poNext->second.m_poPrevious = ro.m_poPrevious;
}

// The entry must already be off its chain and out of the index. Its slot joins the free list only
// after the destructor has finished, so an addition made during that destruction cannot take the
// slot still being destroyed.
void ListOfAttributesMap::FreeEntry(ListOfAttributesEntry* po) {
  po->~ListOfAttributesEntry();
  m_poFree = new (static_cast<void*>(po)) FreeSlot{m_poFree};
}

void ListOfAttributesMap::BuildIndex() {
  // The table gets at least four slots per member: 16 members give 64 slots, 33 give 256. That
  // leaves room to grow before the half-full limit is reached, and a power of two lets the mask
  // replace a division.
  uint32_t uiCapacity = 32;
  while (uiCapacity < m_uiSize * 4) uiCapacity *= 2;
  // Without an index the look-ups still work: a failure here costs speed only.
  m_aoIndex.reset();
  try {
    m_aoIndex.reset(new IndexSlot[uiCapacity]());
  } catch (const std::bad_alloc&) {
    return;
  }
  m_uiIndexMask = uiCapacity - 1;
  // The shift keeps as many top bits of the 32-bit product in Home as the table needs: 64 slots
  // take six halvings, so the shift ends at 26 and Home yields 0 to 63.
  m_uiIndexShift = 32;
  for (uint32_t ui = uiCapacity; ui > 1; ui /= 2) --m_uiIndexShift;
  for (ListOfAttributesEntry* po = m_poFirst; po != nullptr; po = po->second.m_poNext) IndexPlace(po);
}

// The id must not be in the index yet, as no key is compared here. The probe ends because the
// table is kept at most half full and so has a free slot.
void ListOfAttributesMap::IndexPlace(ListOfAttributesEntry* po) {
  const AttributeId& kraid = *po->first.m_kpoId;
  const uint32_t uiHash = static_cast<uint32_t>(ListOfAttributesKeyHash::Of(kraid));
  uint32_t ui = Home(uiHash);
  while (m_aoIndex[ui].m_poEntry != nullptr) ui = (ui + 1) & m_uiIndexMask;
  m_aoIndex[ui] = IndexSlot{po, uiHash, kraid.GetAttributeIdType() == AttributeId::AIDTE_FEATURE};
}

// The entry must be in the index and its key still alive: the hash is computed from the key again,
// and the first loop stops only at the entry itself.
void ListOfAttributesMap::IndexErase(const ListOfAttributesEntry* kpo) {
  uint32_t ui = Home(static_cast<uint32_t>(ListOfAttributesKeyHash::Of(*kpo->first.m_kpoId)));
  while (m_aoIndex[ui].m_poEntry != kpo) ui = (ui + 1) & m_uiIndexMask;
  // Later slots of the run move back into the hole unless their home lies
  // after it: every key stays reachable from its home without a gap.
  for (uint32_t uiNext = ui;;) {
    uiNext = (uiNext + 1) & m_uiIndexMask;
    if (m_aoIndex[uiNext].m_poEntry == nullptr) break;
    const uint32_t uiHome = Home(m_aoIndex[uiNext].m_uiHash);
    // Both distances are taken modulo the table size, so runs that wrap past the end work too.
    // With the hole at 5 and a key at 7, home 6 gives 1 < 2 and the key stays; home 5 gives 2 < 2,
    // which is false, so it moves into the hole and 7 becomes the new hole.
    if (((uiNext - uiHome) & m_uiIndexMask) < ((uiNext - ui) & m_uiIndexMask)) continue;
    m_aoIndex[ui] = m_aoIndex[uiNext];
    ui = uiNext;
  }
  m_aoIndex[ui].m_poEntry = nullptr;
}

// Takes entries of the main chain only; those set aside have their own drop_aside. The index goes
// before FreeEntry because IndexErase reads the entry's key. By the time the member is destroyed,
// the map no longer shows it.
void ListOfAttributesMap::erase(ListOfAttributesEntry* po) {
  Unchain(po);
  if (m_aoIndex != nullptr) IndexErase(po);
  --m_uiSize;
  FreeEntry(po);
}

// The entries keep their slots and links; only the head pointer changes hands, so the cost does
// not grow with the number of members moved. The index is dropped because its slots still point at
// entries that look-ups must no longer find.
void ListOfAttributesMap::set_aside() {
  drop_aside();
  m_poAsideFirst = m_poFirst;
  m_poFirst = m_poLast = nullptr;
  m_fAppendedSinceSetAside = false;
  m_uiSize = 0;
  m_aoIndex.reset();
}

// The entry keeps its slot and its address, so pointers to it and to its member stay valid.
// Unchaining comes first because Chain overwrites the links that UnchainAside needs.
void ListOfAttributesMap::put_back(ListOfAttributesEntry* po) {
  UnchainAside(po);
  Chain(po);
}

void ListOfAttributesMap::drop_aside(ListOfAttributesEntry* po) {
  UnchainAside(po);
  FreeEntry(po);
}

// The head is read afresh on each pass, since dropping an entry moves it on.
void ListOfAttributesMap::drop_aside() {
  while (m_poAsideFirst != nullptr) drop_aside(m_poAsideFirst);
}

void ListOfAttributesMap::clear() {
  // Without a chunk there has never been an entry since the last clearing, so there is nothing to
  // destroy.
  if (m_poChunks == nullptr) return;
  // A member's destruction may reach this list again: it finds it empty.
  ListOfAttributesEntry* apoChains[] = {m_poFirst, m_poAsideFirst};
  Chunk* poChunks = m_poChunks;
  m_poFirst = m_poLast = nullptr;
  m_poAsideFirst = nullptr;
  m_uiSize = 0;
  m_poChunks = nullptr;
  m_uiChunkUsed = m_uiCapacity = 0;
  m_poFree = nullptr;
  m_aoIndex.reset();
  for (ListOfAttributesEntry* po : apoChains)
    while (po != nullptr) {
      ListOfAttributesEntry* poNext = po->second.m_poNext;
      po->~ListOfAttributesEntry();
      po = poNext;
    }
  // Entries live inside the chunks, so the memory goes only after both chains have been destroyed.
  // The local copies of the heads keep it apart from any chunk allocated meanwhile.
  while (poChunks != nullptr) {
    Chunk* poNext = poChunks->m_poNext;
    ::operator delete(poChunks);
    poChunks = poNext;
  }
}

ListOfAttributes::ListOfAttributes() : ListValue(AVTE_LISTOFATTRIBUTES, true) {}

ListOfAttributes::~ListOfAttributes() = default;

// Members that already report themselves settled under this transactor are skipped.
void ListOfAttributes::ProcessTransactorChange(Transactor* poTransactor) {
  AttributeValue::ProcessTransactorChange(poTransactor);
  for (ListOfAttributesEntry* po = m_oAttributeList.first(); po != nullptr; po = po->second.m_poNext)
    if (!po->second->IsSettledUnder(poTransactor)) po->second->ProcessParentTransactorChange(poTransactor);
}

// A member held only by this list dies with it and needs no notice. One with a further holder,
// such as a shallow clone, outlives the list and is therefore detached from the transactor.
void ListOfAttributes::UnlinkBeforeDestruction() {
  AttributeValue::ProcessTransactorChange(nullptr);
  for (ListOfAttributesEntry* po = m_oAttributeList.first(); po != nullptr; po = po->second.m_poNext)
    if (po->second.m_shpMember.use_count() > 1 && !po->second->IsSettledUnder(nullptr))
      po->second->ProcessParentTransactorChange(nullptr);
}

OdqUniquePtr<AttributeValue> ListOfAttributes::Clone() const {
  ListOfAttributes* po = new ListOfAttributes();
  // Takes ownership before the members are copied, so an exception from CopyAttributes destroys
  // the half-filled clone.
  OdqUniquePtr<AttributeValue> ap(po);
  po->StoreSpecified(IsSpecified());
  po->CopyAttributes(*this);
  return ap;
}

// Members are shared, not copied, so a change to one shows in both lists. They go straight into
// the map without AddAttribute: their ids are already known to be distinct, and their parent
// transactor is left as it is.
OdqUniquePtr<AttributeValue> ListOfAttributes::ShallowClone() const {
  ListOfAttributes* po = new ListOfAttributes();
  po->StoreSpecified(IsSpecified());
  for (const ListOfAttributesEntry* kpo = m_oAttributeList.first(); kpo != nullptr; kpo = kpo->second.m_poNext)
    po->m_oAttributeList.append(kpo->second.m_shpMember);
  return OdqUniquePtr<AttributeValue>(po);
}

bool ListOfAttributes::IsEqual(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() != AVTE_LISTOFATTRIBUTES) return false;
  return IsLogicallyEquivalentExceptFor(static_cast<const ListOfAttributes&>(kroOther), AttributeIdVector(), true);
}

bool ListOfAttributes::Assign(const AttributeValue& kroOther) {
  if (kroOther.GetAttributeValueType() != AVTE_LISTOFATTRIBUTES) return false;
  *this = static_cast<const ListOfAttributes&>(kroOther);
  return true;
}

ListOfAttributes& ListOfAttributes::operator=(const ListOfAttributes& kroOther) {
  // CopyAttributes empties this list before it reads the other, so assigning a list to itself
  // would lose its members.
  if (this == &kroOther) return *this;
  ChangeBracket oChange(*this);
  ListValue::operator=(kroOther);
  CopyAttributes(kroOther);
  for (ListOfAttributesEntry* po = m_oAttributeList.first(); po != nullptr; po = po->second.m_poNext)
    po->second->ProcessParentTransactorChange(GetTransactor());
  return *this;
}

// Orders by value type alone. Two lists of attributes are never less than each other, whatever
// they hold, so this order cannot tell them apart.
bool ListOfAttributes::LessThan(const AttributeValue& kroOther) const {
  if (kroOther.GetAttributeValueType() == AVTE_LISTOFATTRIBUTES) return false;
  return AVTE_LISTOFATTRIBUTES < kroOther.GetAttributeValueType();
}

CXString ListOfAttributes::GetDumpDisplayString(bool) const {
  return CXString::FormatString(u"%s: ListOfAttributes: %ld elements. More info available from Dump() method.",
                                GetBaseDumpDisplayString().GetLpcwstr(), static_cast<LONG>(GetSize()));
}

// The check must come before the cast, because static_cast does not verify the iterator's real
// type.
ListOfAttributesIterator& ListOfAttributes::GetListOfAttributesIterator(ListValueIterator& roIterator) const {
  CheckIteratorSyntax(roIterator);
  return static_cast<ListOfAttributesIterator&>(roIterator);
}

const ListOfAttributesIterator& ListOfAttributes::GetListOfAttributesIterator(const ListValueIterator& kroIterator) const {
  CheckIteratorSyntax(kroIterator);
  return static_cast<const ListOfAttributesIterator&>(kroIterator);
}

Attribute& ListOfAttributes::GetAttribute(const ListValueIterator& kroIterator) {
  const ListOfAttributesIterator& kro = GetListOfAttributesIterator(kroIterator);
  const bool fValid = kro.m_poEntry != nullptr;
  X_ASSERT_AS(fValid, "(GetListOfAttributesIterator( kroIterator ).m_iterListIterator != m_oAttributeList.end())",
              u"%s", kszInvalidIterator);
  // Keeps a null entry from being dereferenced below if the assertion lets execution go on.
  if (!fValid) ThrowInvalidIterator();
  return *kro.m_poEntry->second;
}

const Attribute& ListOfAttributes::GetAttribute(const ListValueIterator& kroIterator) const {
  return const_cast<ListOfAttributes*>(this)->GetAttribute(kroIterator);
}

Attribute* ListOfAttributes::FindAttribute(const AttributeId& kraid) {
  ListOfAttributesEntry* po = m_oAttributeList.find(kraid);
  return po != nullptr ? po->second.get() : nullptr;
}

const Attribute* ListOfAttributes::FindAttribute(const AttributeId& kraid) const {
  return const_cast<ListOfAttributes*>(this)->FindAttribute(kraid);
}

const Attribute* ListOfAttributes::FindAttributeByIndex(unsigned int uiWhichOne) const {
  return const_cast<ListOfAttributes*>(this)->FindAttributeByIndex(uiWhichOne);
}

// Walks the chain from its start, so the cost grows with the index and a loop over indexes is
// quadratic; GetFirstEntry or an iterator suits full walks better. With three members, index 2
// takes two steps and index 3 returns null.
Attribute* ListOfAttributes::FindAttributeByIndex(unsigned int uiWhichOne) {
  if (uiWhichOne >= m_oAttributeList.size()) return nullptr;
  ListOfAttributesEntry* po = m_oAttributeList.first();
  for (; uiWhichOne > 0; --uiWhichOne) po = po->second.m_poNext;
  return po->second.get();
}

void ListOfAttributes::ThrowOutOfRange(unsigned int uiWhichOne) const {
  X_THROW(ExceptionIndexOutOfBounds,
          u"uiWhichOne (%u, 0-based) is out of range! There are %lu members in this container.", uiWhichOne,
          static_cast<DWORD>(GetSize()));
}

const Attribute& ListOfAttributes::GetAttributeByIndex(unsigned int uiWhichOne) const {
  return const_cast<ListOfAttributes*>(this)->GetAttributeByIndex(uiWhichOne);
}

Attribute& ListOfAttributes::GetAttributeByIndex(unsigned int uiWhichOne) {
  Attribute* po = FindAttributeByIndex(uiWhichOne);
  if (po == nullptr) ThrowOutOfRange(uiWhichOne);
  return *po;
}

// Both refusals come before the bracket and the append, so a refused attribute leaves the list
// unchanged. The pointer must not be null. Members get the list's transactor only once they are in
// the map.
Attribute& ListOfAttributes::AddAttribute(const OdqSharedPtr<Attribute>& krshpoAttribute) {
  const AttributeId& kraid = krshpoAttribute->GetAttributeId();
  if (kraid.GetAttributeIdType() == AttributeId::AIDTE_LISTOFVALUESITEM)
    X_THROW(ExceptionInappropriateAttributeId, u"Attributes with a ListOfValuesItemId AttributeId are not allowed in this list!");
  if (m_oAttributeList.find(kraid) != nullptr)
    X_THROW(ExceptionDuplicateAttributeId,
            u"An entry already exists in this index with the key=%s! Insertion failed! Perhaps you should be using a "
            u"Set...() method.\r\n",
            kraid.GetDumpDisplayString(true).GetLpcwstr());
  ChangeBracket oChange(*this);
  m_oAttributeList.append(krshpoAttribute);
  krshpoAttribute->ProcessParentTransactorChange(GetTransactor());
  return *krshpoAttribute;
}

Attribute& ListOfAttributes::AddAttribute(const Attribute& kroAttribute) {
  return AddAttribute(OdqSharedPtr<Attribute>(new Attribute(kroAttribute)));
}

Attribute& ListOfAttributes::AddAttribute(OdqUniquePtr<Attribute>&& rrapoAttribute) {
  if (!rrapoAttribute) X_THROW(ExceptionInvalidAttributeOperationParamter, u"%s", kszNullAutoPtr);
  // Ownership passes to a temporary shared pointer before the id checks run, so after a refusal
  // the caller's pointer is already empty.
  return AddAttribute(OdqSharedPtr<Attribute>(rrapoAttribute.release()));
}

// An existing member keeps its place in the order and only its value is replaced; otherwise a new
// one goes last. A new member must pass AddAttribute's checks, so a list-item id that is not found
// throws. The value is moved from in both cases.
bool ListOfAttributes::SetAttribute(const AttributeId& kraid, OdqUniquePtr<AttributeValue>&& apavNewValue) {
  X_VERIFY((0 != apavNewValue.get()), u"%s", kszNullAutoPtr);
  if (!apavNewValue) return false;
  ChangeBracket oChange(*this);
  Attribute* poFound = FindAttribute(kraid);
  if (poFound == nullptr) {
    AddAttribute(OdqUniquePtr<Attribute>(new Attribute(kraid, std::move(apavNewValue))));
    return false;
  }
  poFound->SetValue(std::move(apavNewValue));
  return true;
}

// Finds by id but removes only the very instance given: an equal id on another object is reported
// and the list stays as it is. The absent case must return before the instance check, which reads
// the found entry. If the list was the last holder, the caller's pointer dangles afterwards.
void ListOfAttributes::DeleteAttributeInstance(const Attribute* pattrToDelete) {
  X_VERIFY((0 != pattrToDelete), u"This method does not accept a NULL pointer!");
  if (pattrToDelete == nullptr) return;
  ListOfAttributesEntry* posFoundAttributeEntry = m_oAttributeList.find(pattrToDelete->GetAttributeId());
  X_VERIFY_AS(
      (nullptr != posFoundAttributeEntry), "(m_oAttributeList.end() != posFoundAttributeEntry)",
      u"Currently asserting that it's an error to call this method with an AttributeId (%s in this case) "
      u"that's "
      u"not part of the list. If confirming existence before calling this complicates your algorithm we can "
      u"relax this assumption.",
      pattrToDelete->GetAttributeId().GetDumpDisplayString(true).GetLpcwstr());
  if (posFoundAttributeEntry == nullptr) return;
  X_VERIFY((pattrToDelete == posFoundAttributeEntry->second.get()),
           u"Found an Attribute with a matching AttributeId (%s), but it's a different instance (0x%p) than was "
           u"specified (0x%p)!",
           pattrToDelete->GetAttributeId().GetDumpDisplayString(true).GetLpcwstr(),
           static_cast<const void*>(posFoundAttributeEntry->second.get()), static_cast<const void*>(pattrToDelete));
  if (pattrToDelete != posFoundAttributeEntry->second.get()) return;
  ChangeBracket oChange(*this);
  m_oAttributeList.erase(posFoundAttributeEntry);
}

void ListOfAttributes::DeleteAllAttributes() {
  ChangeBracket oChange(*this);
  m_oAttributeList.clear();
}

void ListOfAttributes::SetAsideAllAttributes(bool (*pfnKeep)(const OdqSharedPtr<Attribute>&)) {
  ChangeBracket oChange(*this);
  m_oAttributeList.set_aside();
  for (ListOfAttributesEntry* po = m_oAttributeList.first_aside(); po != nullptr;) {
    // Read before the entry may be dropped, because its slot is then reused for the free list.
    ListOfAttributesEntry* poNext = po->second.m_poNext;
    if (!pfnKeep(po->second.m_shpMember)) {
      // Detached before it is dropped, since another holder may keep the attribute alive after the
      // list lets it go.
      po->second->ProcessParentTransactorChange(nullptr);
      m_oAttributeList.drop_aside(po);
    }
    po = poNext;
  }
}

Attribute* ListOfAttributes::FindSetAside(const AttributeId& kraid) const {
  ListOfAttributesEntry* po = m_oAttributeList.find_aside(kraid);
  return po != nullptr ? po->second.get() : nullptr;
}

Attribute& ListOfAttributes::PutBackAttribute(Attribute& roSetAside) {
  const AttributeId& kraid = roSetAside.GetAttributeId();
  ListOfAttributesEntry* po = m_oAttributeList.find_aside(kraid);
  // An equal id is not enough: the attribute must be the same object that was set aside, so a copy
  // is refused.
  if (po == nullptr || po->second.get() != &roSetAside)
    X_THROW(ExceptionInvalidAttributeOperationParamter, u"The attribute (%s) is not set aside in this list.",
            kraid.GetDumpDisplayString(true).GetLpcwstr());
  // The flag saves a look-up in the common case. If A and B are set aside and B and then A put
  // back, their ids already differed in the list; only if something was appended meanwhile could A
  // be present again.
  if (m_oAttributeList.appended_since_set_aside() && m_oAttributeList.find(kraid) != nullptr)
    X_THROW(ExceptionDuplicateAttributeId,
            u"An entry already exists in this index with the key=%s! Insertion failed! Perhaps you should be using a "
            u"Set...() method.\r\n",
            kraid.GetDumpDisplayString(true).GetLpcwstr());
  PutBack(po);
  return roSetAside;
}

// Unlike PutBackAttribute, which throws, this answers null when nothing is set aside under the id
// or the id is taken, so a caller can try it first and add a new attribute if it fails.
Attribute* ListOfAttributes::PutBackSetAside(const AttributeId& kraid) {
  ListOfAttributesEntry* po = m_oAttributeList.find_aside(kraid);
  // Those put back held other ids than each other: only an addition since
  // the setting aside can hold the id.
  if (po == nullptr || (m_oAttributeList.appended_since_set_aside() && m_oAttributeList.find(kraid) != nullptr))
    return nullptr;
  PutBack(po);
  return po->second.get();
}

void ListOfAttributes::PutBack(ListOfAttributesEntry* po) {
  ChangeBracket oChange(*this);
  m_oAttributeList.put_back(po);
  Attribute& ro = *po->second;
  // ProcessTransactorChange walks only the main chain, so a member may have missed a change while
  // it was set aside. One still settled under the present transactor needs no further call.
  if (!ro.IsSettledUnder(GetTransactor())) ro.ProcessParentTransactorChange(GetTransactor());
}


OdqUniquePtr<ListValueIterator> ListOfAttributes::GetIterator() const {
  return OdqUniquePtr<ListValueIterator>(new ListOfAttributesIterator(m_oAttributeList.first()));
}

// At the end it does nothing, so repeated calls there are harmless.
void ListOfAttributes::Increment(ListValueIterator& roIterator) const {
  ListOfAttributesIterator& ro = GetListOfAttributesIterator(roIterator);
  if (ro.m_poEntry != nullptr) ro.m_poEntry = ro.m_poEntry->second.m_poNext;
}

bool ListOfAttributes::IsValid(const ListValueIterator& kroIterator) const {
  return GetListOfAttributesIterator(kroIterator).m_poEntry != nullptr;
}

void ListOfAttributes::DeleteAttributeAtIterator(ListValueIterator& roIterator) {
  ListOfAttributesIterator& roListOfAttributesIterator = GetListOfAttributesIterator(roIterator);
  ListOfAttributesEntry* const poEntry = roListOfAttributesIterator.m_poEntry;
  X_ASSERT_AS(poEntry != nullptr, "(roListOfAttributesIterator.m_iterListIterator != m_oAttributeList.end())", u"%s",
              kszInvalidIterator);
  if (poEntry == nullptr) return;
  // Inside one change like every other removal.
  ChangeBracket oChange(*this);
  // Moved on before the erase, which destroys the entry and its links. With A, B and C and the
  // iterator at B, it ends at C, so a loop that deletes must not also call Increment for that
  // step. Other iterators at B no longer point to an entry.
  roListOfAttributesIterator.m_poEntry = poEntry->second.m_poNext;
  m_oAttributeList.erase(poEntry);
}

// The other list must not be this one, as clearing comes first; it also destroys whatever was set
// aside here. Members are copied as new Attribute objects, in the source's order.
void ListOfAttributes::CopyAttributes(const ListOfAttributes& kroOther) {
  ChangeBracket oChange(*this);
  m_oAttributeList.clear();
  for (const ListOfAttributesEntry* kpo = kroOther.m_oAttributeList.first(); kpo != nullptr; kpo = kpo->second.m_poNext)
    AddAttribute(*kpo->second);
  SetIsSpecified(kroOther.IsSpecified());
}

// Checks one direction only: members found just in the other list go unnoticed, which is why the
// caller runs it both ways. The ids looked at are added to rvCompared so that the second pass can
// skip them.
bool ListOfAttributes::MembersMatch(const ListOfAttributes& kroOther, const AttributeIdVector& krvWorkingIgnored,
                                    const AttributeIdVector& krvGivenIgnored, bool fFlag,
                                    AttributeIdVector& rvCompared) const {
  for (const ListOfAttributesEntry* kpo = m_oAttributeList.first(); kpo != nullptr; kpo = kpo->second.m_poNext) {
    const ListOfAttributesEntry& krEntry = *kpo;
    const AttributeId& kraid = *krEntry.first;
    if (IsIgnored(kraid, krvWorkingIgnored)) continue;
    rvCompared.push_back(krEntry.first.m_shpId);
    const AttributeValue* kpoThis = krEntry.second->GetAttributeValuePtr();
    const Attribute* kpoOtherMember = kroOther.FindAttribute(kraid);
    const AttributeValue* kpoOther = kpoOtherMember != nullptr ? kpoOtherMember->GetAttributeValuePtr() : nullptr;
    const bool fThisSpecified = kpoThis != nullptr && kpoThis->IsSpecified();
    const bool fOtherSpecified = kpoOther != nullptr && kpoOther->IsSpecified();
    // An absent member, one without a value and one with an unspecified value all count alike. An
    // unspecified member 1 here therefore matches a list without 1, while a specified one does
    // not.
    if (!fThisSpecified || !fOtherSpecified) {
      if (fThisSpecified != fOtherSpecified) return false;
      continue;
    }
    // Must precede the casts below: only kpoThis is asked whether it is a list, and equal types
    // carry that over to kpoOther.
    if (kpoThis->GetAttributeValueType() != kpoOther->GetAttributeValueType()) return false;
    if (kpoThis->IsList()) {
      const ListValue& kroThisList = static_cast<const ListValue&>(*kpoThis);
      const ListValue& kroOtherList = static_cast<const ListValue&>(*kpoOther);
      // Nested lists get the ignored ids the caller gave, not the working list, which also holds
      // ids already compared at this level and would wrongly hide the same ids further down. With
      // fFlag set, nothing is ignored inside nested lists.
      const bool fEquivalent = fFlag ? kroThisList.IsLogicallyEquivalentExceptFor(kroOtherList, AttributeIdVector(), true)
                                     : kroThisList.IsLogicallyEquivalentExceptFor(kroOtherList, krvGivenIgnored, false);
      if (!fEquivalent) return false;
    } else if (!kpoThis->IsEqual(*kpoOther)) {
      return false;
    }
  }
  return true;
}

bool ListOfAttributes::IsLogicallyEquivalentExceptFor(const ListValue& kroOther, const AttributeIdVector& krvIgnored,
                                                      bool fFlag) const {
  if (kroOther.GetAttributeValueType() != AVTE_LISTOFATTRIBUTES) return false;
  const ListOfAttributes& kro = static_cast<const ListOfAttributes&>(kroOther);
  if (IsSpecified() != kro.IsSpecified()) return false;
  // Two unspecified lists are equivalent whatever members they hold.
  if (!IsSpecified()) return true;
  AttributeIdVector vWorkingIgnored(krvIgnored);
  AttributeIdVector vCompared;
  if (!MembersMatch(kro, vWorkingIgnored, krvIgnored, fFlag, vCompared)) return false;
  // The second pass looks only at what the first did not. With {1, 2} here and {1, 2, 3} there,
  // the first pass compares 1 and 2, and the second finds 3, which makes the lists differ if it is
  // specified.
  vWorkingIgnored.insert(vWorkingIgnored.end(), vCompared.begin(), vCompared.end());
  AttributeIdVector vComparedOther;
  return kro.MembersMatch(*this, vWorkingIgnored, krvIgnored, fFlag, vComparedOther);
}

void* ListOfAttributes::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_LISTOFATTRIBUTES, size);
}

// The destructor is virtual, so the size passed in is that of the object really destroyed and
// matches the size given to operator new.
void ListOfAttributes::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_LISTOFATTRIBUTES, pBlock, size);
}
