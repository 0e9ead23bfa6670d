/*
 * Keeps a list of special page items in step with the settings they are stored in. While
 * registered, a change at the list's root makes it discard its items and read them all again. A
 * separate upgrade pass merges stored items that differ only in ignored features: it finds the
 * duplicates, adds their locations to the first item of their kind, then deletes them from the
 * settings. The upgrade leaves the list empty, so ReinitializeFromSettings has to run before the
 * items are used.
 */
#include "SpecialPageItemList.h"

#include <list>

#include "ExceptionClasses.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureServices.h"
#include "ListOfValuesItemId.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "Settings.h"
#include "SettingsInstanceId.h"

namespace DM = DataModelIds;

// The instance id is taken once here, and later notifications are compared with it. The list
// starts unregistered.
SpecialPageItemList::SpecialPageItemList(FeatureServices& roFeatureServices, Settings& roSettings)
    : m_roFeatureServices(roFeatureServices),
      m_roSettings(roSettings),
      m_koSettingsInstanceId(roSettings.GetSettingsContext().GetSettingsInstanceId()),
      m_fRegisteredForChanges(false) {}

// Does not unregister; a registered list needs UnregisterForChangeNotifications called beforehand.
SpecialPageItemList::~SpecialPageItemList() = default;

void SpecialPageItemList::RegisterForChangeNotifications() {
  X_ASSERT((!m_fRegisteredForChanges), u"Already registered, but registering again. Check logic.");
  m_roFeatureServices.RegisterObserver(*this, m_koSettingsInstanceId, GetRootFeatureIdWithContext(),
                                       FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                       DM::OBSERVER_PRIORITY_PRIVILEGED);
  m_fRegisteredForChanges = true;
}

// Passes the same observer, instance, root, change and priority as the registration; change both
// calls together.
void SpecialPageItemList::UnregisterForChangeNotifications() {
  X_ASSERT((m_fRegisteredForChanges), u"Not registered, but trying to unregister. Check logic.");
  m_roFeatureServices.UnregisterObserver(*this, m_koSettingsInstanceId, GetRootFeatureIdWithContext(),
                                         FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED),
                                         DM::OBSERVER_PRIORITY_PRIVILEGED);
  m_fRegisteredForChanges = false;
}

// Anything but a bundle is ignored silently, while an unexpected entry inside a bundle is reported
// and skipped, so the entries behind it are still handled. Each matching entry triggers its own
// full reload.
void SpecialPageItemList::ProcessNotification(const INotification& kroNotification, unsigned int) {
  X_ASSERT((m_fRegisteredForChanges),
           u"Received a notification even though we think we're not registered. Check logic.");
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const FeatureChangeNotification* kpoChange =
        dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kpoChange == nullptr) {
      X_UNREACHABLE(
          u"Received a type of notification that we're not processing here (i.e., not a "
          u"FeaturChangeNotification)");
      continue;
    }
    if (kpoChange->GetSettingsInstanceId() != m_koSettingsInstanceId) {
      X_UNREACHABLE(u"Received a notification for a SettingsInstanceId that we're not processing here: %s",
                    kpoChange->GetSettingsInstanceId().GetEnumDebugDisplayString().GetLpcwstr());
      continue;
    }
    if (kpoChange->GetSettingIdWithContext() == GetRootFeatureIdWithContext()) {
      ReinitializeFromSettings();
    } else {
      X_UNREACHABLE(u"Received a notification for a feature that we're not processing here: %s",
                    kpoChange->GetSettingIdWithContext().GetDumpDisplayString().GetLpcwstr());
    }
  }
}

// With three items, positions 0 to 2 pass and 3 throws; an empty list refuses every position.
void SpecialPageItemList::CheckDestinationPosition(uint32_t uiPosition) const {
  if (uiPosition >= GetSize())
    X_THROW(ExceptionIndexOutOfBounds,
            u"The destination index is invalid in AddLocationFeaturesForItemInSettingsToThisSpecialPageItem()");
}

void SpecialPageItemList::ReinitializeFromSettings() {
  // Cleared before the root is looked at, so a root that is no longer specified leaves an empty
  // list rather than old items.
  RemoveAllListItems();
  const SettingIdentifier& kroRoot = GetRootFeatureIdWithContext();
  if (!m_roSettings.IsSpecified(kroRoot)) return;
  const uint32_t uiItems = m_roSettings.GetNumberOfChildren(kroRoot);
  for (uint32_t i = 0; i < uiItems; ++i) CreateAndAddSpecialPageItemFromSettings(i);
}

// Gives each stored item -1 if it is the first of its kind, else the index of that first item.
// Stored items A, B, A, A give -1, -1, 0, 0. The result is empty when nothing is stored.
void SpecialPageItemList::IdentifyDuplicateItems(std::vector<int32_t>& rviDuplicates) {
  rviDuplicates.clear();
  const SettingIdentifier& kroRoot = GetRootFeatureIdWithContext();
  if (!m_roSettings.IsSpecified(kroRoot)) return;
  const uint32_t uiItems = m_roSettings.GetNumberOfChildren(kroRoot);
  if (uiItems == 0) return;
  rviDuplicates.assign(uiItems, -1);
  if (uiItems == 1) return;
  std::list<uint32_t> lstCandidates;
  for (uint32_t i = 0; i < uiItems; ++i) lstCandidates.push_back(i);
  const std::vector<OdqSharedPtr<SettingId>> kvIgnored = GetFeaturesToIgnoreWhenComparing();
  // Each pass takes the lowest remaining index and removes all its duplicates. A duplicate
  // therefore never becomes a first item itself, and each entry points directly to an item marked
  // -1.
  while (!lstCandidates.empty()) {
    const uint32_t uiFirst = lstCandidates.front();
    lstCandidates.pop_front();
    const SettingIdentifier koFirst = SettingIdentifier(kroRoot).PushListOfValuesItemId(uiFirst);
    for (auto it = lstCandidates.begin(); it != lstCandidates.end();) {
      if (m_roSettings.AreEqualValuesExcept(koFirst, SettingIdentifier(kroRoot).PushListOfValuesItemId(*it),
                                            kvIgnored)) {
        rviDuplicates[*it] = static_cast<int32_t>(uiFirst);
        it = lstCandidates.erase(it);
      } else {
        ++it;
      }
    }
  }
}

// Imported data can hold a duplicate whose locations cannot be read: it is
// kept as it is stored, and the upgrade goes on.
void SpecialPageItemList::ReportUnreadableDuplicate(uint32_t uiIndex) {
  X_VERIFY(false, u"The locations of item %lu cannot be read; it is kept as it is stored.", uiIndex);
}

// Works on the indexes as stored at the start. An exception not caught below leaves before
// anything is deleted from the settings.
void SpecialPageItemList::UpgradeListDataInSettings() {
  const SettingIdentifier koRoot(GetRootFeatureIdWithContext());
  RemoveAllListItems();
  if (!m_roSettings.IsSpecified(koRoot)) return;
  const uint32_t uiItems = m_roSettings.GetNumberOfChildren(koRoot);
  if (uiItems == 0) return;
  std::vector<int32_t> viDuplicates;
  IdentifyDuplicateItems(viDuplicates);
  constexpr uint32_t kuiNone = 0xFFFFFFFFu;
  // Maps a settings index to a place in this list; the two drift apart because duplicates append
  // nothing. For A, B, A, C the places are 0, 1, none, 2.
  std::vector<uint32_t> vuiPositions(uiItems, kuiNone);
  std::vector<ListOfValuesItemId> vToDelete;
  // The second bound matters because IdentifyDuplicateItems reads the settings itself and can
  // return an empty vector.
  for (uint32_t i = 0; i < uiItems && i < viDuplicates.size(); ++i) {
    if (viDuplicates[i] == -1) {
      // An item that cannot be read appends nothing: its duplicates then
      // find no kept item, and their locations are dropped.
      const uint64_t uiBefore = GetSize();
      CreateAndAddSpecialPageItemFromSettings(i);
      if (GetSize() > uiBefore) vuiPositions[i] = static_cast<uint32_t>(GetSize() - 1);
      continue;
    }
    try {
      // The first item's index is always smaller than i, so its place has already been settled by
      // an earlier round. If that item could not be read, the place is still kuiNone.
      AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(i, vuiPositions[viDuplicates[i]]);
    } catch (const ExceptionIndexOutOfBounds&) {
    } catch (const ExceptionFeatureNotFound&) {
      ReportUnreadableDuplicate(i);
      continue;
    } catch (const ExceptionPageNumberTooSmall&) {
      ReportUnreadableDuplicate(i);
      continue;
    } catch (const ExceptionFromGreaterThanToRange&) {
      ReportUnreadableDuplicate(i);
      continue;
    }
    vToDelete.emplace_back(i);
  }
  // Deletion waits until the loop is over because the loop, viDuplicates and vuiPositions all
  // count by the undisturbed settings indexes.
  m_roSettings.DeleteSpecificValues(koRoot, vToDelete);
  // The items were built with indexes from before the deletion, so they are dropped instead of
  // being kept for use.
  RemoveAllListItems();
}
