#include "SetOfSettingIds.h"

#include <algorithm>
#include <vector>

#include "OdqUniquePtr.h"
#include "OrdanAssert.h"
#include "SettingIdWithContextOperator.h"

SetOfSettingIds& SetOfSettingIds::operator=(SetOfSettingIds&& rroOther) noexcept {
  if (this != &rroOther) {
    m_oSetOfSettingIds = std::move(rroOther.m_oSetOfSettingIds);
    rroOther.m_oSetOfSettingIds.clear();
  }
  return *this;
}

bool SetOfSettingIds::ContainsWildcards() const {
  return std::any_of(m_oSetOfSettingIds.begin(), m_oSetOfSettingIds.end(),
                     [](const SettingIdentifier& ko) { return ko.ContainsWildcards(); });
}

void SetOfSettingIds::InsertSettings(const SetOfSettingIds& kroOther) {
  if (&kroOther == this) return;
  for (const SettingIdentifier& ko : kroOther.m_oSetOfSettingIds) m_oSetOfSettingIds.insert(m_oSetOfSettingIds.end(), ko);
}

void SetOfSettingIds::RemoveSettingsIfInThisSet(const SetOfSettingIds& kroOther) {
  if (&kroOther == this) {
    m_oSetOfSettingIds.clear();
    return;
  }
  for (const SettingIdentifier& ko : kroOther.m_oSetOfSettingIds) m_oSetOfSettingIds.erase(ko);
}

bool SetOfSettingIds::EnsureParentListOfValuesHaveItemIds() {
  std::vector<SettingIdentifier> vChanged;
  for (auto it = m_oSetOfSettingIds.begin(); it != m_oSetOfSettingIds.end();) {
    SettingIdentifier oCopy(*it);
    if (oCopy.EnsureParentListOfValuesHaveItemIds()) {
      ++it;
      continue;
    }
    it = m_oSetOfSettingIds.erase(it);
    vChanged.push_back(std::move(oCopy));
  }
  for (SettingIdentifier& ro : vChanged) m_oSetOfSettingIds.insert(std::move(ro));
  return vChanged.empty();
}

void SetOfSettingIds::ForEachCallWithConstIdentifier(std::function<void(const SettingIdentifier&)> fn) const {
  for (const SettingIdentifier& ko : m_oSetOfSettingIds) fn(ko);
}

void SetOfSettingIds::ForEach(const SettingIdWithContextOperator& kroOperator) const {
  for (const SettingIdentifier& ko : m_oSetOfSettingIds) kroOperator(ko);
}

void SetOfSettingIds::ForEach(const SettingIdWithContextOperator& kroOperator, SetOfSettingIds& roModifiedSettingIds) {
  if (&roModifiedSettingIds == this) {
    X_UNREACHABLE(u"The caller should NOT pass in the SetOfSettingIds on which this method is being called! Method "
                  u"exiting without doing anything.");
    return;
  }
  for (auto it = m_oSetOfSettingIds.begin(); it != m_oSetOfSettingIds.end();) {
    OdqUniquePtr<SettingIdentifier> apoReplacement;
    if (kroOperator(*it, apoReplacement) && apoReplacement) {
      roModifiedSettingIds.InsertSetting(std::move(*apoReplacement));
      it = m_oSetOfSettingIds.erase(it);
    } else {
      ++it;
    }
  }
}

void SetOfSettingIds::ForEachConditionallyRemove(const SettingIdWithContextOperator& kroOperator) {
  for (auto it = m_oSetOfSettingIds.begin(); it != m_oSetOfSettingIds.end();) {
    bool fRemove = false;
    kroOperator(*it, fRemove);
    it = fRemove ? m_oSetOfSettingIds.erase(it) : std::next(it);
  }
}
