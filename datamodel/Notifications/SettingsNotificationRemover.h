#pragma once
// Answers true for a setting that lies in an item of the list (with the
// limit set, in one of the listed items).
#include <utility>
#include <vector>

#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SettingIdWithContextOperator.h"
#include "SettingIdentifier.h"

class HUBMODEL_API SettingsNotificationRemover : public SettingIdWithContextOperator {
 public:
  // The item indexes ascending, each once.
  SettingsNotificationRemover(const SettingIdentifier& kroList, bool fOnlyListedItems,
                              std::vector<unsigned int> vuiSortedItems)
      : m_shpoList(new SettingIdentifier(kroList)),
        m_fOnlyListedItems(fOnlyListedItems),
        m_vuiItems(std::move(vuiSortedItems)) {}
  using SettingIdWithContextOperator::operator();
  void operator()(const SettingIdentifier& kroSetting, bool& rfRemove) const override;

 private:
  OdqSharedPtr<SettingIdentifier> m_shpoList;
  bool m_fOnlyListedItems;
  std::vector<unsigned int> m_vuiItems;
};
