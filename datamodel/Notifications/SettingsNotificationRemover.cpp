#include "SettingsNotificationRemover.h"

void SettingsNotificationRemover::operator()(const SettingIdentifier& kroSetting, bool& rfRemove) const {
  unsigned int uiIndex = 0;
  rfRemove = kroSetting.GetIndexIfOneExistsAfterThis(*m_shpoList, uiIndex) &&
             (!m_fOnlyListedItems || m_setItems.count(ListOfValuesItemId(uiIndex)) != 0);
}
