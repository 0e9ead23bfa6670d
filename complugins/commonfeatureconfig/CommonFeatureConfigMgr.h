#pragma once
// The administrator's configuration items of one printer (the common
// configuration, and for workflow type 2 also the Rvl configuration data) as
// a list of configured settings: the model feature each recognised keyword
// concerns, its value and how strongly it is imposed. Unknown keywords and
// values add nothing (a value the keyword does not list gives its fallback);
// configuration text never throws here. The list is computed once per
// manager. Passcode entries carry the configured text in memory only: whoever
// stores them protects them. Used by one thread.
#include <memory>
#include <vector>

#include "CXString.h"
#include "ConfigDataStruct.h"
#include "DataModelIds.h"
#include "PlatformTypes.h"
#include "SettingIdentifier.h"

class CommonConfigurationDataManager;
class LDAPPhonebook;

struct ConfigSettingEntry {
  BYTE m_bySource = 1;      // 0 Rvl configuration data, 1 common configuration
  int32_t m_iScope = 1;     // 1 job setting, 2 printer configuration setting
  DataModelIds::tagFeatureEnum m_eFeature = DataModelIds::FEAT_ANY;  // wildcard when addressed by path
  int32_t m_iValueKind = 0;  // AttributeValue type: 2 option, 3 integer, 5 string, 6 Boolean, 11 list
  DataModelIds::tagValueEnum m_eValue = DataModelIds::VAL_UNSPECIFIED;
  BYTE m_fBooleanValue = 0;
  int32_t m_iIntegerValue = 0;
  CXString m_csStringValue;
  CXString m_csPath;         // empty, or feature keywords joined with "/"
  int32_t m_iEnforcement = 0;  // 1 "EnforcedDefault", 2 "EnforcedSetting"
  SettingIdentifier m_oSettingIdentifier;
  BYTE m_fNested = 0;  // addressed by the setting identifier
};

class CommonFeatureConfigMgr {
 public:
  CommonFeatureConfigMgr();
  virtual ~CommonFeatureConfigMgr();
  CommonFeatureConfigMgr(const CommonFeatureConfigMgr&) = delete;
  CommonFeatureConfigMgr& operator=(const CommonFeatureConfigMgr&) = delete;

  // Replaces an earlier data manager and phone book.
  void Initialize(HANDLE hPrinter, const CXString& krcsModelName, const CXString& krcsPrinterName, int iWorkflowType);
  // False, the output untouched, when there are no configuration items.
  bool GetConfiguredSettings(std::vector<ConfigSettingEntry>& rvEntries);
  // The first entry of the feature in what GetConfiguredSettings produced.
  bool FindConfiguredSetting(DataModelIds::tagFeatureEnum eFeature, ConfigSettingEntry& roEntry) const;

 private:
  struct Seen;
  void MapItem(const ConfigDataStruct& kroItem, Seen& roSeen);
  void AddConfigSettingEntry(const ConfigSettingEntry& kroEntry);
  void AddConfigSettingOptionEntry(const ConfigSettingEntry& kroEntry);
  void AddLdapDefaults(const Seen& kroSeen);
  void AddCloudDefaults(const Seen& kroSeen);
  // The printer's phone book, made on first ask; none before Initialize.
  LDAPPhonebook* Phonebook();

  CXString m_csModelName;
  CXString m_csPrinterName;
  int32_t m_iWorkflowType;
  std::unique_ptr<CommonConfigurationDataManager> m_poConfigDataManager;
  std::vector<ConfigDataStruct> m_vSecondItems;
  std::vector<ConfigDataStruct> m_vItems;
  std::vector<ConfigSettingEntry> m_vResult;
  CXString m_csProductIdentifier;  // never set here: the pull-print keywords wait for a setter
  HANDLE m_hPrinter;
  std::unique_ptr<LDAPPhonebook> m_poPhonebook;
};
