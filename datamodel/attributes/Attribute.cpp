/*
 * Ties an identifier to the value it names and makes the pair one node in the tree of transactors.
 * Every constructor leaves the value unlinked; it is linked to the attribute once a parent change
 * takes effect or SetValue puts it in place. Replacing the value or the identifier runs between
 * BeginChange and EndChange, except where ResetValue works on an attribute without a parent.
 */
#include "Attribute.h"

#include "BooleanValue.h"
#include "CoreDllPerThreadStorage.h"
#include "ExceptionClasses.h"
#include "IntegerValue.h"
#include "OrdanAssert.h"

Attribute::Attribute(OdqUniquePtr<AttributeId>&& rrapaidId, OdqUniquePtr<AttributeValue>&& rrapavValue)
    : Transactor(), m_shpaidId(rrapaidId.release()), m_apavValue(std::move(rrapavValue)) {
  UnlinkValue();
}

Attribute::Attribute(const AttributeId& kraidId, OdqUniquePtr<AttributeValue>&& rrapavValue)
    : Transactor(), m_shpaidId(kraidId.Clone().release()), m_apavValue(std::move(rrapavValue)) {
  UnlinkValue();
}

Attribute::Attribute(const AttributeId& kraidId, const AttributeValue& kravValue)
    : Transactor(), m_shpaidId(kraidId.Clone().release()), m_apavValue(kravValue.Clone()) {
  UnlinkValue();
}

// Shares the caller's identifier object, where the overloads taking a reference clone it.
Attribute::Attribute(const OdqSharedPtr<AttributeId>& krshpaidId, OdqUniquePtr<AttributeValue>&& rrapavValue)
    : Transactor(), m_shpaidId(krshpaidId), m_apavValue(std::move(rrapavValue)) {
  UnlinkValue();
}

// Clones both identifier and value, and starts from a fresh Transactor, so the copy does not take
// over the source's parent. A source whose value was released gives a copy without one.
Attribute::Attribute(const Attribute& kroOther)
    : Transactor(),
      m_shpaidId(kroOther.m_shpaidId->Clone().release()),
      m_apavValue(kroOther.m_apavValue ? kroOther.m_apavValue->Clone() : OdqUniquePtr<AttributeValue>()) {
  UnlinkValue();
}

Attribute::~Attribute() {
  // A linked value is told while this attribute still exists, then destroyed ahead of the
  // identifier.
  if (m_apavValue && m_apavValue->GetTransactor() != nullptr) m_apavValue->UnlinkBeforeDestruction();
  m_apavValue.reset();
  m_shpaidId = OdqSharedPtr<AttributeId>();
}

void Attribute::UnlinkValue() {
  if (m_apavValue && m_apavValue->GetTransactor() != nullptr) m_apavValue->ProcessTransactorChange(nullptr);
}

bool Attribute::ProcessParentTransactorChange(Transactor* poParent) {
  const bool fChanged = Transactor::ProcessParentTransactorChange(poParent);
  // Judging again under an unchanged parent leaves the value's link alone.
  if (fChanged && m_apavValue) m_apavValue->ProcessTransactorChange(this);
  return fChanged;
}

// Passes the change on to the value every time, without asking whether the parent differs.
void Attribute::ProcessParentTransactorChangeOnNewTransaction(Transactor* poParent) {
  Transactor::ProcessParentTransactorChangeOnNewTransaction(poParent);
  if (m_apavValue) m_apavValue->ProcessTransactorChange(this);
}

namespace {
// Closes the attribute's change even when the work inside throws.
class TransactorChange {
 public:
  explicit TransactorChange(Transactor& ro) : m_ro(ro) { m_ro.BeginChange(); }
  ~TransactorChange() { m_ro.EndChange(); }

 private:
  Transactor& m_ro;
};
}  // namespace

void Attribute::SetValue(OdqUniquePtr<AttributeValue>&& rrapavValue) {
  // An attribute always holds a value: none given is refused, the old one kept.
  X_VERIFY((0 != rrapavValue.get()), u"This method does not accept an auto_ptr containing a NULL pointer!");
  if (!rrapavValue) return;
  // Opened before the replacement, so that a backup taken at this point still holds the old value.
  TransactorChange oChange(*this);
  if (rrapavValue.get() == m_apavValue.get()) {
    // Both pointers own the same object here; the incoming one lets go, or it would be deleted
    // twice.
    rrapavValue.release();
  } else {
    m_apavValue = std::move(rrapavValue);
  }
  if (m_apavValue) m_apavValue->ProcessTransactorChange(this);
}

void Attribute::ResetValue(OdqUniquePtr<AttributeValue>&& rrapavValue) {
  // Without a parent the value is swapped with no change opened and stays unlinked. The other
  // cases go to SetValue, which refuses null.
  if (GetParentTransactorPtr() != nullptr || !rrapavValue || rrapavValue.get() == m_apavValue.get()) {
    SetValue(std::move(rrapavValue));
    return;
  }
  UnlinkValue();
  m_apavValue = std::move(rrapavValue);
  UnlinkValue();
}

OdqUniquePtr<AttributeValue> Attribute::MakeNumber(AttributeValue::AttributeValueEnum eKind, int32_t iNumber,
                                                   bool fSpecified) {
  AttributeValue* po = nullptr;
  // For a boolean any nonzero number counts as true, so 5 gives true. Other kinds throw before
  // anything is allocated.
  if (eKind == AttributeValue::AVTE_INTEGER)
    po = new IntegerValue(iNumber);
  else if (eKind == AttributeValue::AVTE_BOOLEAN)
    po = new BooleanValue(iNumber != 0);
  else
    X_THROW(ExceptionUnhandledSyntax, u"A number makes no %s value.",
            AttributeValue::GetDebugDisplayString(eKind).GetLpcwstr());
  // A new value is specified already.
  if (!fSpecified) po->SetIsSpecified(false);
  return OdqUniquePtr<AttributeValue>(po);
}

void Attribute::SetNumber(AttributeValue::AttributeValueEnum eKind, int32_t iNumber, bool fSpecified) {
  AttributeValue* po = m_apavValue.get();
  // A value linked here opens this attribute's change itself, as SetValue
  // would, and stays linked as SetValue would leave the new one.
  if (po != nullptr && po->GetTransactor() == this && po->GetAttributeValueType() == eKind) {
    if (eKind == AttributeValue::AVTE_INTEGER) {
      static_cast<IntegerValue*>(po)->SetValue(iNumber, fSpecified);
      return;
    }
    if (eKind == AttributeValue::AVTE_BOOLEAN) {
      static_cast<BooleanValue*>(po)->SetValue(iNumber != 0, fSpecified);
      return;
    }
  }
  SetValue(MakeNumber(eKind, iNumber, fSpecified));
}

void Attribute::SetAttributeId(OdqUniquePtr<AttributeId>&& rrapaidId) {
  TransactorChange oChange(*this);
  m_shpaidId = OdqSharedPtr<AttributeId>(rrapaidId.release());
  // Only a value already linked is linked again; an unlinked one stays so.
  if (m_apavValue && m_apavValue->GetTransactor() != nullptr) m_apavValue->ProcessTransactorChange(this);
}

// Leaves the attribute without a value, which is why other methods test for one. No change is
// opened.
OdqUniquePtr<AttributeValue> Attribute::ReleaseValue() {
  UnlinkValue();
  return std::move(m_apavValue);
}

void Attribute::ShareAttributeIdOf(const Attribute& kroBackup) {
  TransactorChange oChange(*this);
  // Afterwards both attributes hold the same identifier object, not a clone.
  m_shpaidId = kroBackup.m_shpaidId;
  if (m_apavValue) m_apavValue->ProcessTransactorChange(this);
}

void* Attribute::operator new(size_t size) {
  return CoreDllPerThreadStorage::AllocateFromPool(CoreDllPerThreadStorage::POOL_ATTRIBUTE, size);
}

// Must name the same pool as operator new, with the block's size passed along.
void Attribute::operator delete(void* pBlock, size_t size) {
  CoreDllPerThreadStorage::ReturnToPool(CoreDllPerThreadStorage::POOL_ATTRIBUTE, pBlock, size);
}
