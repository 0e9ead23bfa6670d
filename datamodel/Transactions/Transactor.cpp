/*
 * Decides whether a node of the attribute tree can be recorded, and has the manager save its state
 * when a change begins. A parent change resets the verdict and takes manager and policies from the
 * parent; CanBeTransacted then extends a copy of the parent's setting identifier by this node's
 * own step and, for a feature, asks the policies. A YES or NO is kept until a parent change, an id
 * change or an assignment resets it. The manager holds raw pointers to transactors, so the
 * destructor withdraws this one from it.
 */
#include "Transactor.h"

#include "AttributeId.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "ListOfValuesItemId.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "TransactionManager.h"

// The constructor adds 1 to what fetch_add returns, so the first id is 1, and GetDumpDisplayString
// can print 0 for no parent. Relaxed order is enough, as ids need only differ.
std::atomic<uint32_t> Transactor::s_uiLastTransactorId{0};

namespace {
// A holder of nothing takes a count block of its own: one already holding
// nothing is left as it is, so that a transactor judged again (each parent
// change) or destroyed does no pool work for it.
template <class T>
void ReleaseIfHeld(OdqSharedPtr<T>& rshpo) {
  if (rshpo) rshpo = OdqSharedPtr<T>();
}
}  // namespace

Transactor::Transactor(TransactionManager* poTransactionManager, const FeaturePolicies* kpoFeaturePolicies,
                       const SettingIdentifier* kpoSettingIdWithContext)
    : m_poTransactionManager(poTransactionManager),
      m_poFeaturePolicies(kpoFeaturePolicies),
      m_eTransactable(TRANSACTABLE_UNDETERMINED),
      m_shpoBackupCopy(),
      m_shpoSettingIdWithContext(kpoSettingIdWithContext != nullptr ? new SettingIdentifier(*kpoSettingIdWithContext)
                                                                    : nullptr),
      m_iChangeNesting(0),
      m_poParentTransactor(nullptr),
      m_uiTransactorId(s_uiLastTransactorId.fetch_add(1, std::memory_order_relaxed) + 1) {}

Transactor::Transactor() : Transactor(nullptr, nullptr, nullptr) {}

Transactor::Transactor(const Transactor&) : Transactor(nullptr, nullptr, nullptr) {}

// The target keeps its own parent, manager, policies, id and nesting, so it stays where it is in
// the tree; its next change judges it again.
Transactor& Transactor::operator=(const Transactor& kroOther) {
  if (this != &kroOther) {
    m_eTransactable = TRANSACTABLE_UNDETERMINED;
    m_shpoBackupCopy = kroOther.m_shpoBackupCopy;
  }
  return *this;
}

Transactor::~Transactor() {
  // Inside a destructor this runs the version of this class, not an override. It settles an
  // attached node as NO, so the detach records nothing.
  ProcessParentTransactorChange(nullptr);
  if (m_poTransactionManager != nullptr) {
    m_poParentTransactor = nullptr;
    // The next ProcessPendingParentChanges would otherwise call through a pointer to a destroyed
    // transactor.
    m_poTransactionManager->RemovePendingParentChange(*this);
    // Every open transaction forgets it, not only the newest: an older one
    // that is undone later must not reach a destroyed transactor.
    m_poTransactionManager->ForgetTransactor(*this);
  }
  ReleaseIfHeld(m_shpoSettingIdWithContext);
  ReleaseIfHeld(m_shpoBackupCopy);
}

long Transactor::GetNumberOfPreviousVersionsRecorded() const {
  long lCount = 0;
  for (Transactor* po = m_shpoBackupCopy.get(); po != nullptr; po = po->m_shpoBackupCopy.get()) ++lCount;
  return lCount;
}

bool Transactor::CanBeTransacted() {
  if (m_eTransactable == TRANSACTABLE_YES) return true;
  if (m_eTransactable == TRANSACTABLE_NO) {
    ReleaseIfHeld(m_shpoSettingIdWithContext);
    return false;
  }
  // NO stands unless a later step raises it, so the early returns before the switch leave a
  // settled answer.
  m_eTransactable = TRANSACTABLE_NO;
  if (m_poTransactionManager == nullptr || m_poParentTransactor == nullptr || m_poFeaturePolicies == nullptr) {
    ReleaseIfHeld(m_shpoSettingIdWithContext);
    return false;
  }
  const SettingIdentifier* kpoParentSid = m_poParentTransactor->GetSettingIdWithContext();
  m_shpoSettingIdWithContext =
      OdqSharedPtr<SettingIdentifier>(kpoParentSid != nullptr ? new SettingIdentifier(*kpoParentSid) : nullptr);
  X_ASSERT(m_shpoSettingIdWithContext.get(),
           u"Transactor expected to retrieve a valid SettingIdWithContext from its parent Transactor, but it was NULL. "
           u"Please notify Dorrin of this problem.");
  const AttributeId* kpoAttrId = GetAttributeIdPtr();
  X_ASSERT(kpoAttrId,
           u"Transactor expected to retrieve an AttributeId from the derived Attribute and it did not. Please notify "
           u"Dorrin of this problem.");
  // Neither a missing identifier nor a missing id can be built on.
  if (!m_shpoSettingIdWithContext || kpoAttrId == nullptr) {
    ReleaseIfHeld(m_shpoSettingIdWithContext);
    return false;
  }
  SettingIdentifier& roSid = *m_shpoSettingIdWithContext;
  switch (kpoAttrId->GetAttributeIdType()) {
    case AttributeId::AIDTE_FEATURE: {
      const DataModelIds::tagFeatureEnum eFeature = static_cast<const FeatureId*>(kpoAttrId)->GetFeatureEnum();
      // The job adds no step: its identifier equals its parent's.
      if (eFeature != DataModelIds::FEAT_JOB) roSid.PushFeature(eFeature);
      if (!m_poFeaturePolicies->IsTransactable(roSid)) {
        ReleaseIfHeld(m_shpoSettingIdWithContext);
        return false;
      }
      m_eTransactable = TRANSACTABLE_YES;
      return true;
    }
    case AttributeId::AIDTE_LISTOFVALUESITEM:
      roSid.PushListOfValuesItemId(static_cast<const ListOfValuesItemId*>(kpoAttrId)->GetItemIndex());
      // An item follows its parent without asking the policies. A parent still UNDETERMINED leaves
      // the item so too: this call answers false and the next one judges again.
      m_eTransactable = m_poParentTransactor->m_eTransactable;
      if (m_eTransactable == TRANSACTABLE_YES) return true;
      ReleaseIfHeld(m_shpoSettingIdWithContext);
      return false;
    default:
      X_UNREACHABLE(u"The AttributeId (%s) wasn't a SettingId or ListOfValuesItemId. Don't know what to do with it. "
                    u"Part of %s",
                    kpoAttrId->GetDumpDisplayString(true).GetLpcwstr(), roSid.GetDumpDisplayString().GetLpcwstr());
      ReleaseIfHeld(m_shpoSettingIdWithContext);
      return false;
  }
}

void Transactor::BeginChange() {
  // Judged not transactable, with no identifier to let go: nothing to record.
  const bool fSettledNo = m_eTransactable == TRANSACTABLE_NO && !m_shpoSettingIdWithContext;
  // Of two nested calls, the first records and goes to 1, the second only goes to 2. A YES implies
  // a manager: it is given only with one set, and the pointer is never reset to null.
  if (!fSettledNo && CanBeTransacted() && m_iChangeNesting == 0) m_poTransactionManager->RecordTransactorState(*this);
  ++m_iChangeNesting;
}

void Transactor::EndChange() {
  // An unmatched end must not reach -1, as the next BeginChange would then see a nesting other
  // than 0 and record nothing.
  if (m_iChangeNesting > 0) --m_iChangeNesting;
}

// m_poParentTransactor must already be the new parent, as the check reads the manager through it;
// both callers set it first. A parent without a manager leaves the present one in place.
void Transactor::AdoptManagerOf(const Transactor& kroParent, LPCWSTR pszMethod) {
  if (kroParent.m_poTransactionManager == nullptr) return;
  X_ASSERT(!(m_poTransactionManager != 0 && m_poTransactionManager != m_poParentTransactor->m_poTransactionManager),
           u"Transactors are currently only designed to be associated with a single TransactionManager. If you're "
           u"seeing this, please inform Dorrin.");
  (void)pszMethod;
  m_poTransactionManager = kroParent.m_poTransactionManager;
}

bool Transactor::ProcessParentTransactorChange(Transactor* poParent) {
  if (m_poParentTransactor == nullptr && poParent == nullptr) return false;
  if (IsSettledUnder(poParent)) return false;
  const TransactableEnum eOldState = m_eTransactable;
  bool fChanged = false;
  if (poParent != m_poParentTransactor) {
    m_poParentTransactor = poParent;
    fChanged = true;
  }
  if (poParent == nullptr) {
    // A detached node keeps its manager and policies; the NO makes CanBeTransacted below drop the
    // identifier.
    m_eTransactable = TRANSACTABLE_NO;
  } else {
    AdoptManagerOf(*poParent, u"Transactor::ProcessParentTransactorChange");
    m_poFeaturePolicies = poParent->m_poFeaturePolicies;
    // A parent's NO passes down at once. Otherwise the old verdict is cleared, since a kept YES
    // would also keep the identifier built under the former parent.
    m_eTransactable = poParent->m_eTransactable == TRANSACTABLE_NO ? TRANSACTABLE_NO : TRANSACTABLE_UNDETERMINED;
  }
  if (CanBeTransacted()) m_poTransactionManager->TransactorParentChange(*this, poParent);
  return fChanged || m_eTransactable != eOldState;
}

void Transactor::ProcessParentTransactorChangeOnNewTransaction(Transactor* poParent) {
  // NO keeps changes unrecorded until ProcessPendingParentChanges processes the same parent again.
  // This node has a manager by then, so IsSettledUnder does not skip it.
  m_eTransactable = TRANSACTABLE_NO;
  m_poParentTransactor = poParent;
  if (poParent != nullptr && poParent->m_poTransactionManager != nullptr) {
    AdoptManagerOf(*poParent, u"Transactor::ProcessParentTransactorChangeOnNewTransaction");
    if (m_poTransactionManager->IsRecording()) m_poTransactionManager->AddPendingParentChange(*this);
  }
}

// The identifier is built from the attribute id, so the unchanged parent is processed again to
// rebuild it.
void Transactor::AttributeIdChanged() { ProcessParentTransactorChange(m_poParentTransactor); }

CXString Transactor::GetDumpDisplayString() const {
  const AttributeId* kpoId = GetAttributeIdPtr();
  const AttributeId* kpoParentId = m_poParentTransactor != nullptr ? m_poParentTransactor->GetAttributeIdPtr() : nullptr;
  const SettingIdentifier* kpoParentSid =
      m_poParentTransactor != nullptr ? m_poParentTransactor->GetSettingIdWithContext() : nullptr;
  // Strings returned by value live until the end of this statement; taking their character
  // pointers in an earlier one would leave them dangling.
  return CXString::FormatString(
      u"Transactor(0x%lx) (%s) - Parent Transactor: 0x%lx (%s), Transactable enum: %ld, # of previous versions "
      u"stored: %ld, SettingIdWithContext: %s, Parent's SettingIdWithContext: %s ",
      static_cast<DWORD>(m_uiTransactorId),
      kpoId != nullptr ? kpoId->GetDumpDisplayString(true).GetLpcwstr() : u"NULL",
      static_cast<DWORD>(m_poParentTransactor != nullptr ? m_poParentTransactor->m_uiTransactorId : 0),
      kpoParentId != nullptr ? kpoParentId->GetDumpDisplayString(true).GetLpcwstr() : u"NULL",
      static_cast<LONG>(m_eTransactable), static_cast<LONG>(GetNumberOfPreviousVersionsRecorded()),
      m_shpoSettingIdWithContext ? m_shpoSettingIdWithContext->GetDumpDisplayString().GetLpcwstr() : u"NULL",
      kpoParentSid != nullptr ? kpoParentSid->GetDumpDisplayString().GetLpcwstr() : u"NULL");
}
