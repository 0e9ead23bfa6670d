/*
 * Stands between callers that speak of instances, settings and changes and the base manager, which
 * handles notifications and subjects. Registering and unregistering share one walk that works out
 * the concrete subjects and hands each to an operator. Sending first asks, by hash, whether an
 * observer could be reached, and only then builds a notification and passes it to
 * SendNotification. For a whole set, the registered subjects may instead choose which members are
 * sent. Revoking and replacing wrap the caller's functions so that they see the three parts of a
 * staged feature change.
 */
#include "FeatureChangeObserverManager.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "BaseFeatureChangeRegistrationOperator.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverSubject.h"
#include "IObserverSubject.h"
#include "ObserverRef.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"

namespace DM = DataModelIds;
using DataModelIds::BEGIN_OBSERVER_PRIORITY_ENUMS;

namespace {

// Indexed by the priority minus BEGIN_OBSERVER_PRIORITY_ENUMS, so it must keep the enum's order
// without gaps. The last three names, the event priorities, can be named here but are outside the
// range that RegistrationOperation accepts.
const char16_t* const kapszPriorityNames[] = {
    u"OBSERVER_PRIORITY_LISTOFVALUES_FILTERING",
    u"OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC",
    u"OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC",
    u"OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT",
    u"OBSERVER_PRIORITY_MKII_FEATUREINFO_CACHE_DIRTY",
    u"OBSERVER_PRIORITY_FEATURE_SYNC_HIGH",
    u"OBSERVER_PRIORITY_FEATURE_SYNC",
    u"OBSERVER_PRIORITY_FEATURE_SYNC_LOW",
    u"OBSERVER_PRIORITY_CONSTRAINTS_USER_INTENDED_CHANGES_COMPLETE",
    u"OBSERVER_PRIORITY_CONSTRAINTS_INTERATTRIBUTE_PREFERENCES",
    u"OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED",
    u"OBSERVER_PRIORITY_CONSTRAINTS",
    u"OBSERVER_PRIORITY_CONSTRAINTS_LOW",
    u"OBSERVER_PRIORITY_CONSTRAINTS_DELAY_COLLECTIONS_ON_IMPORT",
    u"OBSERVER_PRIORITY_CONSTRAINTS_DEFAULT_RESTRICTION",
    u"OBSERVER_PRIORITY_IMPORT_SETTINGS_NOTIFY_SECOND_PASS",
    u"OBSERVER_PRIORITY_PRIVILEGED",
    u"OBSERVER_PRIORITY_FEATURE_DEFAULT",
    u"OBSERVER_PRIORITY_DELAYED",
    u"OBSERVER_PRIORITY_SEND_DEFERRED_NOTIFICATIONS",
    u"OBSERVER_PRIORITY_FEATURE_READ_ONLY",
    u"OBSERVER_PRIORITY_EVENT_PRIVILEGED",
    u"OBSERVER_PRIORITY_EVENT_DEFAULT",
    u"OBSERVER_PRIORITY_EVENT_DELAYED",
};

const FeatureChangeNotification* AsFeatureChange(const Notification& kroNotificationToConsider) {
  return dynamic_cast<const FeatureChangeNotification*>(&kroNotificationToConsider);
}

}  // namespace

FeatureChangeObserverManager::FeatureChangeObserverManager(const CXString& krcsName, bool fHashedLookup)
    : ObserverManagerWithNotificationBundling(krcsName, fHashedLookup) {}

FeatureChangeObserverManager::~FeatureChangeObserverManager() = default;

bool FeatureChangeObserverManager::IsServedAfterItLeaves(const ObserverRefPtr& kroRef) const {
  return kroRef->GetObserverPriority() == DM::OBSERVER_PRIORITY_IMPORT_SETTINGS_NOTIFY_SECOND_PASS;
}

CXString FeatureChangeObserverManager::GetDebugDisplayStringForPriority(unsigned int uiPriority) {
  // This priority has no entry in the table, so it is answered before the range test. An unknown
  // number gets its text without a report.
  if (uiPriority == DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION)
    return CXString(u"OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION");
  if (uiPriority >= BEGIN_OBSERVER_PRIORITY_ENUMS && uiPriority <= DM::OBSERVER_PRIORITY_EVENT_DELAYED)
    return CXString(kapszPriorityNames[uiPriority - BEGIN_OBSERVER_PRIORITY_ENUMS]);
  return CXString(u"UNKNOWN!");
}

// Works out which subjects a registration covers; what happens to each is up to the operator.
// Adding and removing must run through this same walk, or an observer would stay registered for
// subjects that unregistering does not visit.
void FeatureChangeObserverManager::RegistrationOperation(BaseFeatureChangeRegistrationOperator& roOperator,
                                                         IObserver& roObserver, const SettingsInstanceId& kroInstance,
                                                         SettingIdentifier&& rroSetting, const FeatureChangeId& kroChange,
                                                         unsigned int uiPriority) {
  // Zero is accepted besides the range. The range ends at OBSERVER_PRIORITY_FEATURE_READ_ONLY,
  // which also catches arguments passed in the wrong order, such as an enum number from another
  // range.
  X_ASSERT(((uiPriority == 0) || ((BEGIN_OBSERVER_PRIORITY_ENUMS <= uiPriority) &&
                                  (uiPriority <= DataModelIds::OBSERVER_PRIORITY_FEATURE_READ_ONLY))),
           u"Invalid priority (%ld)! This is probably a parameter ordering issue. The priority is not in the valid "
           u"range: zero OR BEGIN_OBSERVER_PRIORITY_ENUMS (%ld) <-> OBSERVER_PRIORITY_FEATURE_READ_ONLY (%ld)",
           static_cast<LONG>(uiPriority), static_cast<LONG>(BEGIN_OBSERVER_PRIORITY_ENUMS),
           static_cast<LONG>(DM::OBSERVER_PRIORITY_FEATURE_READ_ONLY));
  // A capability is reported because the subject would turn it into its feature, and the observer
  // would be registered for another setting than the one named. The test must come before the
  // setting is moved from below.
  X_ASSERT((rroSetting.IsFeatureIdentifier()),
           u"Callers are required to register (and unregister) for notifications with a FeatureIdWithContext, not a "
           u"CapabilityIdWithContext. However, this call is passing in %s!",
           rroSetting.GetDumpDisplayString().GetLpcwstr());
  const ObserverRefPtr oRef = roObserver.GetObserverRef(uiPriority);
  const FeatureChangeObserverSubject oSubject(kroInstance, std::move(rroSetting), kroChange);
  // Applied once, as it stands, in two cases: nothing is a wildcard, or the setting holds one. In
  // the second case wildcards in the instance or the change stay in the subject as well, since
  // fanning those out would not make it concrete.
  if (!oSubject.HasWildcards() || oSubject.GetSettingIdWithContext().ContainsWildcards()) {
    roOperator.Apply(oRef, oSubject);
    return;
  }
  // A wildcard instance becomes the range from SETTINGS_CURRENT to SETTINGS_TEMP, both included; a
  // concrete one makes first and last equal, so the loop runs once. An instance enum value outside
  // these bounds is not covered by a wildcard registration.
  const DM::SettingsEnum eFirstInstance = oSubject.GetSettingsInstanceId().IsWildcard() ? DM::SETTINGS_CURRENT
                                                                                        : oSubject.GetSettingsInstanceId().GetSettingsEnum();
  const DM::SettingsEnum eLastInstance = oSubject.GetSettingsInstanceId().IsWildcard() ? DM::SETTINGS_TEMP : eFirstInstance;
  const DM::FeatureChangeEnum eChange = oSubject.GetFeatureChangeId().GetFeatureChangeEnum();
  for (int32_t iInstance = eFirstInstance; iInstance <= eLastInstance; ++iInstance) {
    const SettingsInstanceId oInstance(static_cast<DM::SettingsEnum>(iInstance));
    if (!oSubject.GetFeatureChangeId().IsWildcard()) {
      roOperator.Apply(oRef, oSubject.WithInstanceAndChange(oInstance, oSubject.GetFeatureChangeId()));
      continue;
    }
    // Steps over the concrete changes by number, which relies on the enum having no gaps. By the
    // name table these are 22002 to 22014: FEAT_CHANGE_ANY yields 12 subjects for each instance,
    // and FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED yields 11.
    for (int32_t iChange = DM::FEAT_CHANGE_STATE_CHANGED; iChange <= DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED; ++iChange) {
      // This wildcard lies between the concrete changes in the enum; applying it would put a
      // wildcard subject back among the concrete ones.
      if (iChange == DM::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED) continue;
      if (iChange == DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED && eChange == DM::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED)
        continue;
      roOperator.Apply(oRef, oSubject.WithInstanceAndChange(oInstance, FeatureChangeId(static_cast<DM::FeatureChangeEnum>(iChange))));
    }
  }
}

// Takes a notification that is already made, so the test for observers that the other overloads do
// first is not done here.
void FeatureChangeObserverManager::AddNotification(const Notification& kroNotification, const IObserverSubject& kroSubject) {
  const FeatureChangeNotification* krpFeatureChangeNotification = AsFeatureChange(kroNotification);
  const FeatureChangeObserverSubject* krpFeatureChangeObserverSubject =
      dynamic_cast<const FeatureChangeObserverSubject*>(&kroSubject);
  X_VERIFY(krpFeatureChangeNotification && krpFeatureChangeObserverSubject,
           u"Expected a FeatureChangeNotification and a FeatureChangeObserverSubject, but received something else.");
  // Something of another kind is dropped after the report. The check must stay ahead of the next
  // assertion, which reads the notification's setting.
  if (krpFeatureChangeNotification == nullptr || krpFeatureChangeObserverSubject == nullptr) return;
  X_ASSERT(!krpFeatureChangeNotification->GetSettingIdWithContext().ContainsWildcards(),
           u"Wildcards are not allowed in Feature Change Notifications. Offending Setting: %s",
           krpFeatureChangeNotification->GetSettingIdWithContext().GetDumpDisplayString().GetLpcwstr());
  SendNotification(kroNotification, kroSubject);
}

void FeatureChangeObserverManager::AddNotification(const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
                                                   const FeatureChangeId& kroChange) {
  AddNotification(kroInstance, kroSetting, kroSetting.ContainsWildcards(), kroChange);
}

void FeatureChangeObserverManager::AddNotification(const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
                                                   bool fWildcards, const FeatureChangeId& kroChange) {
  // A wildcard is reported but does not stop the sending. The flag comes from the caller, which
  // spares asking the setting again; a wrong false would let the hash test below drop a
  // notification meant for a wildcard.
  X_ASSERT_AS(!fWildcards, "!kroSetting.ContainsWildcards()",
              u"Wildcards are not allowed in Feature Change Notifications. Offending Setting:\r\n\r\n%s",
              kroSetting.GetDumpDisplayString().GetLpcwstr());
  if (ReachesNoObserver(kroInstance, kroSetting, fWildcards, kroChange)) return;
  const FeatureChangeNotification oNotification(kroInstance, kroSetting, kroChange);
  // The subject must come from the notification and not from the arguments: for a capability it
  // holds the feature and possibly another change.
  SendNotification(oNotification, oNotification.GetObserverSubject());
}

void FeatureChangeObserverManager::AddNotification(const SettingsInstanceId& kroInstance, SettingIdentifier&& rroSetting,
                                                   const FeatureChangeId& kroChange) {
  // The flag, the report and the observer test all read the setting, so they must come before the
  // move. When no observer can be reached, the caller's setting has not been moved from.
  const bool fWildcards = rroSetting.ContainsWildcards();
  X_ASSERT_AS(!fWildcards, "!rroSetting.ContainsWildcards()",
              u"Wildcards are not allowed in Feature Change Notifications. Offending Setting:\r\n\r\n%s",
              rroSetting.GetDumpDisplayString().GetLpcwstr());
  if (ReachesNoObserver(kroInstance, rroSetting, fWildcards, kroChange)) return;
  const FeatureChangeNotification oNotification(kroInstance, std::move(rroSetting), kroChange);
  SendNotification(oNotification, oNotification.GetObserverSubject());
}

bool FeatureChangeObserverManager::ReachesNoObserver(const SettingsInstanceId& kroInstance,
                                                     const SettingIdentifier& kroSetting, bool fSettingHasWildcards,
                                                     const FeatureChangeId& kroChange) const {
  // The subject's hash, known without making the notification; a capability
  // setting's subject is another setting, and wildcards are matched apart.
  if (!HasObservers()) return true;
  // False means that an observer may exist, so each case that the hash cannot settle answers
  // false. The cost is a notification made for nobody; a wrong true would lose one.
  if (fSettingHasWildcards || kroSetting.IsCapabilityIdentifier() || kroInstance.IsWildcard() || kroChange.IsWildcard())
    return false;
  // Must use the same function and the same three parts as the subject's own hash, or registered
  // observers would be missed. Another subject with an equal hash merely causes a needless
  // notification.
  return !MayHaveObserversOfExactSubject(FeatureChangeObserverSubject::CalculateHashValue(
      kroSetting.GetSettingIdWithContextChecksum(), kroChange, kroInstance));
}

void FeatureChangeObserverManager::AddNotification(const SettingsInstanceId& kroInstance, const SetOfSettingIds& kroSettings,
                                                   const FeatureChangeId& kroChange) {
  AddNotification(kroInstance, kroSettings, kroChange, kroSettings.ContainsWildcards());
}

namespace {

using Member = SetOfSettingIds::const_iterator;

// For a set without wildcards anywhere, only a capability (whose subject is
// another setting) or a member equal to a registered subject's setting can
// reach an observer, and a few subjects are cheaper to look up than many
// members to test one by one. Those members in the set's order; false when
// the look-up is not worth it or cannot tell.
bool FindMembersOfRegisteredSubjects(const FeatureChangeObserverManager& kroManager, const SettingsInstanceId& kroInstance,
                                     const SetOfSettingIds& kroSettings, const FeatureChangeId& kroChange,
                                     std::vector<Member>& rvit) {
  const size_t cMembers = kroSettings.GetSize();
  // The look-up pays from 8 members on, with at most two subjects for each member: a set of 10 is
  // looked up for up to 20 subjects and tested one by one for 21. Wildcards on either side rule it
  // out, since finding a setting in the set is an exact match.
  if (cMembers < 8 || kroManager.GetExactSubjectCount() > 2 * cMembers || kroManager.HasWildcardSubjects() ||
      kroInstance.IsWildcard() || kroChange.IsWildcard())
    return false;
  const Member itEnd = kroSettings.end();
  bool fOtherKinds = false;
  kroManager.ForEachExactSubject([&](const IObserverSubject& kroSubject) {
    // The cast below depends on this test. The walk cannot be ended from inside, so a flag
    // remembers the other kind.
    if (kroSubject.GetIObserverSubjectType() != IObserverSubject::IOSET_FEATURECHANGE) {
      fOtherKinds = true;
      return;
    }
    const auto& kro = static_cast<const FeatureChangeObserverSubject&>(kroSubject);
    // The set stands for one instance and one change, so a subject that differs in either cannot
    // be reached by a member that is not a capability.
    if (kro.GetSettingsInstanceId() != kroInstance || kro.GetFeatureChangeId() != kroChange) return;
    const Member it = kroSettings.Find(kro.GetSettingIdWithContext());
    if (it != itEnd) rvit.push_back(it);
  });
  // Some members may already have been collected; on false the caller must ignore the vector and
  // start from the first member.
  if (fOtherKinds) return false;
  // Capabilities sort apart from the settings, before or after them all.
  Member itSettings = kroSettings.begin();
  for (; itSettings != itEnd && itSettings->IsCapabilityIdentifier(); ++itSettings) rvit.push_back(itSettings);
  // Stops where the first loop stopped, so no capability is taken twice: in a set of nothing but
  // capabilities the first loop takes them all and this one does not run.
  for (Member it = itEnd; it != itSettings && std::prev(it)->IsCapabilityIdentifier();) rvit.push_back(--it);
  // The members were found in the manager's order, with the capabilities after them. Sorting
  // brings back the order in which testing one by one would have sent them.
  std::sort(rvit.begin(), rvit.end(), [](const Member& a, const Member& b) { return *a < *b; });
  return true;
}

}  // namespace

void FeatureChangeObserverManager::AddNotification(const SettingsInstanceId& kroInstance, const SetOfSettingIds& kroSettings,
                                                   const FeatureChangeId& kroChange, bool fSetHasWildcards) {
  const Member itEnd = kroSettings.end();
  Member itNext = kroSettings.begin();
  std::vector<Member> vitReaching;
  if (!fSetHasWildcards) {
    if (!HasObservers()) return;
    // When this succeeds, the members it leaves out could reach nobody at this moment, which holds
    // only while the registered subjects stay the same.
    if (FindMembersOfRegisteredSubjects(*this, kroInstance, kroSettings, kroChange, vitReaching)) {
      // A delivery that adds or drops a subject leaves the members after it
      // to be tested one by one.
      const uint64_t uiSubjects = GetSubjectsGeneration();
      // Leaves nothing for the loop at the end, unless a delivery changes the subjects.
      itNext = itEnd;
      for (const Member& krit : vitReaching) {
        AddNotification(kroInstance, *krit, false, kroChange);
        if (GetSubjectsGeneration() == uiSubjects) continue;
        // Goes on behind the member just sent, so none is sent twice. With the 3rd, 7th and 9th of
        // 10 members chosen and a subject added while the 3rd is delivered, the 4th to the 10th
        // are each tested against the new subjects.
        itNext = std::next(krit);
        break;
      }
    }
  }
  // Reached with the whole set, with the rest of it after a change of subjects, or with nothing. A
  // member is asked about wildcards only if the set has some.
  for (; itNext != itEnd; ++itNext)
    AddNotification(kroInstance, *itNext, fSetHasWildcards && itNext->ContainsWildcards(), kroChange);
}

void FeatureChangeObserverManager::RevokeNotification(const SettingsInstanceId& kroInstance, const SettingIdentifier& kroSetting,
                                                      const FeatureChangeId& kroChange) {
  X_ASSERT((!kroSetting.ContainsWildcards()),
           u"For performance purposes, we never expect to encounter a SettingIdWithContext containing wildcards in a "
           u"notification. However, this setting has one: %s",
           kroSetting.GetDumpDisplayString().GetLpcwstr());
  // Serves as a pattern and is not sent. Its constructor turns a capability into its feature just
  // as sending did, so the same arguments describe the same subject.
  const FeatureChangeNotification oNotification(kroInstance, kroSetting, kroChange);
  // Calls the base class's overload, which the using declaration in the header keeps visible;
  // without it the overload above would hide it.
  RevokeNotification(oNotification);
}

void FeatureChangeObserverManager::RevokeMatchingNotifications(const SettingsPredicate& kfnPredicate) {
  ObserverManagerWithNotificationBundling::RevokeMatchingNotifications([&](const Notification& kroNotificationToConsider) {
    const FeatureChangeNotification* kp = AsFeatureChange(kroNotificationToConsider);
    X_ASSERT(0 != dynamic_cast<const FeatureChangeNotification*>(&kroNotificationToConsider));
    // Another kind of notification does not match and so stays staged.
    return kp != nullptr && kfnPredicate(kp->GetSettingsInstanceId(), kp->GetSettingIdWithContext(), kp->GetFeatureChangeId());
  });
}

void FeatureChangeObserverManager::ReplaceMatchingNotifications(const SettingsPredicate& kfnPredicate,
                                                                const InstanceProducer& kfnInstance,
                                                                const SettingProducer& kfnSetting,
                                                                const ChangeProducer& kfnChange) {
  ObserverManagerWithNotificationBundling::ReplaceMatchingNotifications(
      [&](const Notification& kroNotificationToConsider) {
        const FeatureChangeNotification* kp = AsFeatureChange(kroNotificationToConsider);
        X_ASSERT(0 != dynamic_cast<const FeatureChangeNotification*>(&kroNotificationToConsider));
        return kp != nullptr && kfnPredicate(kp->GetSettingsInstanceId(), kp->GetSettingIdWithContext(), kp->GetFeatureChangeId());
      },
      [&](const Notification& kroNotificationToReplace) -> std::unique_ptr<Notification> {
        const FeatureChangeNotification* kp = AsFeatureChange(kroNotificationToReplace);
        X_ASSERT(0 != dynamic_cast<const FeatureChangeNotification*>(&kroNotificationToReplace));
        // The predicate above already turns down other kinds, so this guards the dereferences
        // below.
        if (kp == nullptr) return nullptr;
        const SettingsInstanceId& kroI = kp->GetSettingsInstanceId();
        const SettingIdentifier& kroS = kp->GetSettingIdWithContext();
        const FeatureChangeId& kroC = kp->GetFeatureChangeId();
        // Each producer gets the three old values, so the order in which the arguments are
        // evaluated does not matter unless the producers share state. The new notification
        // normalises its subject again, so a capability from kfnSetting ends up as its feature.
        return std::unique_ptr<Notification>(
            new FeatureChangeNotification(kfnInstance(kroI, kroS, kroC), kfnSetting(kroI, kroS, kroC), kfnChange(kroI, kroS, kroC)));
      });
}
