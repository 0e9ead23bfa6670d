/*
 * Pairs its own copy of the list with a caller's index map, and returns true with a replacement
 * for a setting that moves.
 */
#pragma once
// Renumbers a setting that lies in a list item the index map moves.
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"
#include "SettingIdWithContextOperator.h"
#include "SettingIdentifier.h"
#include "SettingsNotificationManager.h"

class HUBMODEL_API SettingsNotificationReorderer : public SettingIdWithContextOperator {
 public:
  SettingsNotificationReorderer(const SettingIdentifier& kroList, const SettingsNotificationManager::IndexMap& kromapIndexes)
      : m_shpoList(new SettingIdentifier(kroList)), m_pmapIndexes(&kromapIndexes) {}
  using SettingIdWithContextOperator::operator();
  bool operator()(const SettingIdentifier& kroSetting, OdqUniquePtr<SettingIdentifier>& rapoReplacement) const override;

 private:
  OdqSharedPtr<SettingIdentifier> m_shpoList;
  // Not owned: the map passed in must outlive this object, so passing a temporary leaves a
  // dangling pointer.
  const SettingsNotificationManager::IndexMap* m_pmapIndexes;
};
