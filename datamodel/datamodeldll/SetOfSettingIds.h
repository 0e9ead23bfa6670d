#pragma once
// An ordered set of setting identifiers (capability type first, then the
// components), with the walks that rewrite or drop members through a
// SettingIdWithContextOperator.
#include <functional>
#include <set>

#include "HubmodelExport.h"
#include "SettingIdentifier.h"

class SettingIdWithContextOperator;

class HUBMODEL_API SetOfSettingIds {
 public:
  typedef std::set<SettingIdentifier>::const_iterator const_iterator;

  SetOfSettingIds() = default;
  SetOfSettingIds(const SetOfSettingIds&) = default;
  SetOfSettingIds(SetOfSettingIds&& rroOther) noexcept : m_oSetOfSettingIds(std::move(rroOther.m_oSetOfSettingIds)) {
    rroOther.m_oSetOfSettingIds.clear();
  }
  SetOfSettingIds& operator=(const SetOfSettingIds&) = default;
  SetOfSettingIds& operator=(SetOfSettingIds&& rroOther) noexcept;

  bool IsEmpty() const { return m_oSetOfSettingIds.empty(); }
  unsigned int GetSize() const { return static_cast<unsigned int>(m_oSetOfSettingIds.size()); }
  bool Contains(const SettingIdentifier& kroSetting) const { return m_oSetOfSettingIds.count(kroSetting) != 0; }
  bool ContainsWildcards() const;
  void InsertSetting(const SettingIdentifier& kroSetting) { m_oSetOfSettingIds.insert(kroSetting); }
  void InsertSetting(SettingIdentifier&& rroSetting) { m_oSetOfSettingIds.insert(std::move(rroSetting)); }
  void InsertSettings(const SetOfSettingIds& kroOther);
  void InsertSettings(SetOfSettingIds&& rroOther) { InsertSettings(static_cast<const SetOfSettingIds&>(rroOther)); }
  bool RemoveSetting(const SettingIdentifier& kroSetting) { return m_oSetOfSettingIds.erase(kroSetting) != 0; }
  void RemoveSettingsIfInThisSet(const SetOfSettingIds& kroOther);
  // Parent lists without item index get item 0; true when nothing changed.
  bool EnsureParentListOfValuesHaveItemIds();

  void ForEachCallWithConstIdentifier(std::function<void(const SettingIdentifier&)> fn) const;
  void ForEach(const SettingIdWithContextOperator& kroOperator) const;
  // Members the operator replaces leave this set; their replacements go to
  // the other set, which must not be this one.
  void ForEach(const SettingIdWithContextOperator& kroOperator, SetOfSettingIds& roModifiedSettingIds);
  void ForEachConditionallyRemove(const SettingIdWithContextOperator& kroOperator);

  const_iterator begin() const { return m_oSetOfSettingIds.begin(); }
  const_iterator end() const { return m_oSetOfSettingIds.end(); }
  void Dump(bool) const {}

 private:
  std::set<SettingIdentifier> m_oSetOfSettingIds;
};
