/*
 * Finds the item a setting lies in, then looks its index up by binary search when limited.
 */
#include "SettingsNotificationRemover.h"

#include <algorithm>

void SettingsNotificationRemover::operator()(const SettingIdentifier& kroSetting, bool& rfRemove) const {
  unsigned int uiIndex = 0;
  rfRemove = kroSetting.GetIndexIfOneExistsAfterThis(*m_shpoList, uiIndex) &&
             (!m_fOnlyListedItems || std::binary_search(m_vuiItems.begin(), m_vuiItems.end(), uiIndex));
}
