#pragma once
// The name of one settings instance of a model (current settings,
// capabilities, defaults, restrictions, temporary sets). SETTINGS_ANY is the
// wildcard and the parent of every other instance. A number outside 23001 to
// 23009 is reported and kept.
#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "OdqUniquePtr.h"

class HUBMODEL_API SettingsInstanceId {
 public:
  // 1 allows the short forms of the names ("cur", "caps", "def", ...).
  enum AbbreviationPolicyEnum : int32_t { E_NO_ABBREVIATIONS = 0, E_ALLOW_ABBREVIATIONS = 1 };

  SettingsInstanceId() = default;
  explicit SettingsInstanceId(DataModelIds::SettingsEnum eSettingsEnum);
  SettingsInstanceId(const SettingsInstanceId&) = default;
  SettingsInstanceId& operator=(const SettingsInstanceId&) = default;
  ~SettingsInstanceId() = default;

  DataModelIds::SettingsEnum GetSettingsEnum() const { return m_eSettingsEnum; }
  unsigned int GetValueForChecksum() const { return static_cast<unsigned int>(m_eSettingsEnum); }
  bool operator==(const SettingsInstanceId& kroOther) const { return m_eSettingsEnum == kroOther.m_eSettingsEnum; }
  bool operator!=(const SettingsInstanceId& kroOther) const { return m_eSettingsEnum != kroOther.m_eSettingsEnum; }
  bool operator<(const SettingsInstanceId& kroOther) const { return m_eSettingsEnum < kroOther.m_eSettingsEnum; }
  bool IsWildcard() const { return m_eSettingsEnum == DataModelIds::SETTINGS_ANY; }
  bool HasParent() const { return m_eSettingsEnum != DataModelIds::SETTINGS_ANY; }
  SettingsInstanceId GetParent() const;
  bool IsEqualWithWildcards(const SettingsInstanceId& kroOther) const {
    return m_eSettingsEnum == kroOther.m_eSettingsEnum || IsWildcard() || kroOther.IsWildcard();
  }
  bool IsEqualWithWildcardsOnlyOnRight(const SettingsInstanceId& kroOther) const {
    return m_eSettingsEnum == kroOther.m_eSettingsEnum || kroOther.IsWildcard();
  }
  // The enumerator's name; "UNKNOWN!" after a report for any other number.
  static CXString GetDebugDisplayString(DataModelIds::SettingsEnum eSettingsEnum);
  CXString GetEnumDebugDisplayString() const { return GetDebugDisplayString(m_eSettingsEnum); }
  // A name compared without regard to case; an empty pointer for any other text.
  static OdqUniquePtr<SettingsInstanceId> TryToConstructSettingsInstanceIdFromString(const CXString& krcsName,
                                                                                     AbbreviationPolicyEnum ePolicy);
  void Dump() const {}

 private:
  DataModelIds::SettingsEnum m_eSettingsEnum = DataModelIds::SETTINGS_ANY;
};
