/*
 * Reads a setting's item index below the list, looks up its new index in the map and hands back a
 * renumbered copy; the original stays unchanged.
 */
#include "SettingsNotificationReorderer.h"

#include "OrdanAssert.h"

bool SettingsNotificationReorderer::operator()(const SettingIdentifier& kroSetting,
                                               OdqUniquePtr<SettingIdentifier>& rapoReplacement) const {
  unsigned int uiIndex = 0;
  if (!kroSetting.GetIndexIfOneExistsAfterThis(*m_shpoList, uiIndex)) return false;
  auto it = m_pmapIndexes->find(ListOfValuesItemId(uiIndex));
  // With item 3 mapped to 2 and no entry for item 1, a setting in item 1 ends here and keeps its
  // identifier.
  if (it == m_pmapIndexes->end()) return false;
  bool fFoundAndChangedIndex = false;
  SettingIdentifier oNew =
      kroSetting.CreateCopyWithNewIndexIfOneExistsAfterThis(*m_shpoList, it->second.GetItemIndex(), fFoundAndChangedIndex);
  X_VERIFY((fFoundAndChangedIndex),
           u"Didn't find %s at the start of %s or there's no index to change after that. However, an earlier call to "
           u"GetIndexIfOneExistsAfterThis() succeeded, so this doesn't make sense!",
           kroSetting.GetDumpDisplayString().GetLpcwstr(), m_shpoList->GetDumpDisplayString().GetLpcwstr());
  if (!fFoundAndChangedIndex) return false;
  rapoReplacement.reset(new SettingIdentifier(std::move(oNew)));
  return true;
}
