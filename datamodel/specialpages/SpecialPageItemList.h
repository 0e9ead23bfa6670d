#pragma once
// The in-memory mirror of one list-of-values setting of special pages
// (exceptions, inserts): the derived list holds its items, this base
// observes the root setting, rebuilds the list when its value changes, and
// upgrades stored data by merging items that differ only in their location.
// A list is built unregistered; the derived list's constructor registers it.
// Its owner unregisters it around its own edits, so that a list does not
// rebuild itself in the middle of one. Destroying a registered list is
// allowed: nothing is delivered to it afterwards.
#include <cstdint>
#include <vector>

#include "HubmodelExport.h"
#include "IObserver.h"
#include "OdqSharedPtr.h"
#include "SettingsInstanceId.h"

class Dimension;
class FeatureId;
class FeatureServices;
class SettingId;
class SettingIdentifier;
class Settings;

class HUBMODEL_API SpecialPageItemList : public IObserver {
 public:
  ~SpecialPageItemList() override;

  // A bundle's value changes of the root rebuild the list, one rebuild each.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  virtual uint64_t GetSize() const = 0;
  virtual const SettingIdentifier& GetRootFeatureIdWithContext() const = 0;
  // The features whose values do not count when two items are compared.
  virtual std::vector<OdqSharedPtr<SettingId>> GetFeaturesToIgnoreWhenComparing() = 0;
  virtual void EnsurePaperSizeIsSpecified(const Dimension& kroWidth, const Dimension& kroHeight) = 0;
  virtual const FeatureId& GetRootFeatureId() const = 0;
  virtual const FeatureId* GetLocationFeatureIdPtr() const = 0;
  virtual const SettingIdentifier& GetLocationFeatureRelativeIdWithContext() const = 0;
  virtual void GetFeaturesToObserve(std::vector<SettingIdentifier>& rvFeatures) const = 0;
  // Appends the item stored at that index; an item that cannot be read may
  // be left out (reported).
  virtual void CreateAndAddSpecialPageItemFromSettings(uint32_t uiIndex) = 0;
  // The in-memory item at uiPosition takes over the locations of the stored
  // item uiIndex and writes them; ExceptionIndexOutOfBounds for a position
  // outside the list.
  virtual void AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(uint32_t uiIndex,
                                                                         uint32_t uiPosition) = 0;
  // Empties the in-memory list; the settings are not touched.
  virtual void RemoveAllListItems() = 0;

  void RegisterForChangeNotifications();
  void UnregisterForChangeNotifications();
  bool IsRegisteredForChanges() const { return m_fRegisteredForChanges; }
  // Empties the list and reads every stored item in order.
  void ReinitializeFromSettings();
  // Merges the stored items that are equal but for the ignored features
  // into the first of each group, deletes the others from the settings and
  // leaves the in-memory list empty. A duplicate whose locations cannot be
  // read stays (reported); one whose kept item cannot be read loses them.
  void UpgradeListDataInSettings();

 protected:
  SpecialPageItemList(FeatureServices& roFeatureServices, Settings& roSettings);
  SpecialPageItemList(const SpecialPageItemList&) = delete;
  SpecialPageItemList& operator=(const SpecialPageItemList&) = delete;

  Settings& GetSettings() { return m_roSettings; }
  const Settings& GetSettings() const { return m_roSettings; }
  FeatureServices& GetFeatureServices() { return m_roFeatureServices; }
  // Per stored item: -1 for the first of each group of equal items, else
  // the index of the group's first item.
  void IdentifyDuplicateItems(std::vector<int32_t>& rviDuplicates);
  // ExceptionIndexOutOfBounds for a position outside the in-memory list.
  void CheckDestinationPosition(uint32_t uiPosition) const;

 private:
  static void ReportUnreadableDuplicate(uint32_t uiIndex);

  FeatureServices& m_roFeatureServices;
  Settings& m_roSettings;
  // A copy: the list may be destroyed after its settings.
  const SettingsInstanceId m_koSettingsInstanceId;
  bool m_fRegisteredForChanges;
};
