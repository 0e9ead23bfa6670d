#pragma once
// Keeps, per observer subject, the observers registered for it and delivers
// a notification to every observer whose registration matches its subject,
// before SendNotification returns: first the exact subject's observers, then
// those of each matching wildcard subject, each group by priority and
// observer id. Subjects without wildcards are found by hash, those with
// wildcards through their match keys.
//
// Re-entrant use on the same thread is safe: an unregistration made during a
// delivery only marks the registration, which is skipped and purged when the
// outermost SendNotification ends; a registration takes effect at once.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "CXString.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"

class IObserverSubject;
class Notification;

class HUBMODEL_API ObserverManager : public IObserver {
 public:
  ObserverManager(const CXString& krcsName, bool fHashedLookup);
  ~ObserverManager() override;
  ObserverManager(const ObserverManager&) = delete;
  ObserverManager& operator=(const ObserverManager&) = delete;

  // Re-sends a bundle notification by notification, or a single one.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void Dump(bool) const override {}

  bool HasObservers() const;
  // False only when a subject without wildcards of this hash value can
  // reach no observer: no registration has wildcards and none has the hash.
  bool MayHaveObserversOfExactSubject(size_t uiHashValue) const;
  // For a sender that would rather look a few registered subjects up than
  // test each of many notifications: the subjects without wildcards (the
  // function must not register or unregister), whether any has wildcards,
  // and a number that moves on whenever a subject comes or goes, as a
  // delivery may make it.
  size_t GetExactSubjectCount() const;
  bool HasWildcardSubjects() const;
  template <class Fn>
  void ForEachExactSubject(const Fn& krfn) const {
    VisitExactSubjects([](const void* p, const IObserverSubject& kro) { (*static_cast<const Fn*>(p))(kro); }, &krfn);
  }
  uint64_t GetSubjectsGeneration() const;
  void RegisterObserver(const ObserverRefPtr& kroRef, const IObserverSubject& kroSubject);
  void UnregisterObserver(const ObserverRefPtr& kroRef, const IObserverSubject& kroSubject);
  // Whether the reference's last registration was taken back, and none made
  // since: by another observer while a delivery runs, or while its changes
  // waited. An observer that IsServedAfterItLeaves and leaves outside a send
  // is still served what was staged for it while registered.
  bool HasLeftDuringADelivery(const ObserverRefPtr& kroRef) const;
  // Once nothing staged is left to refuse: the references are let go.
  void ForgetLeftDuringADelivery();
  void SendNotification(const Notification& kroNotification, const IObserverSubject& kroSubject);
  const CXString& GetName() const { return m_csName; }

 protected:
  typedef OdqSharedPtr<Notification, SharedPtrCompare<Notification>> NotificationPtr;
  virtual void DeliverNotification(const ObserverRefPtr& kroRef, const Notification& kroNotification);
  // A registration that brackets work whose notifications are owed to it
  // when the work is done (none by default).
  virtual bool IsServedAfterItLeaves(const ObserverRefPtr&) const { return false; }
  // The shared clone this manager is delivering, when the notification is
  // that clone: stagers keep it instead of cloning again.
  const NotificationPtr* GetSharedCloneBeingDelivered(const Notification& kroNotification) const {
    return m_kpSharedClone != nullptr && m_kpSharedClone->get() == &kroNotification ? m_kpSharedClone : nullptr;
  }

 private:
  struct Registry;
  struct ObserverSet;
  void SendNotificationHelper(ObserverSet& roSet, const Notification& kroNotification, const IObserverSubject& kroKey);
  void SendToWildcardSubjects(const Notification& kroNotification, const IObserverSubject& kroSubject);
  void PurgeRemovedObservers();
  void ForgetLiveRegistration(const ObserverRefPtr& kroRef);
  void VisitExactSubjects(void (*pfnVisit)(const void*, const IObserverSubject&), const void* kpContext) const;

  std::unique_ptr<Registry> m_apoRegistry;
  bool m_fHashedLookup;
  int32_t m_iDeliveryDepth;
  bool m_fRemovalsPending;
  CXString m_csName;
  const NotificationPtr* m_kpSharedClone = nullptr;
};
