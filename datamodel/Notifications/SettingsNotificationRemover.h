#pragma once
// Answers true for a setting that lies in an item of the list (with the
// limit set, in one of the listed items).
#include <set>

#include "HubmodelExport.h"
#include "ListOfValuesItemId.h"
#include "OdqSharedPtr.h"
#include "SettingIdWithContextOperator.h"
#include "SettingIdentifier.h"
#include "SettingsNotificationManager.h"

class HUBMODEL_API SettingsNotificationRemover : public SettingIdWithContextOperator {
 public:
  SettingsNotificationRemover(const SettingIdentifier& kroList, bool fOnlyListedItems,
                              const std::set<ListOfValuesItemId, SettingsNotificationManager::ItemIndexLess>& krsetItems)
      : m_shpoList(new SettingIdentifier(kroList)), m_fOnlyListedItems(fOnlyListedItems), m_setItems(krsetItems) {}
  using SettingIdWithContextOperator::operator();
  void operator()(const SettingIdentifier& kroSetting, bool& rfRemove) const override;

 private:
  OdqSharedPtr<SettingIdentifier> m_shpoList;
  bool m_fOnlyListedItems;
  std::set<ListOfValuesItemId, SettingsNotificationManager::ItemIndexLess> m_setItems;
};
