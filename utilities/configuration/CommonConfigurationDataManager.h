#pragma once
// What the plug-ins get of the pre-configured settings of a printer, as
// ConfigDataStruct records:
// - the common configuration: the administrator's file evaluated for the
//   printer's model and queue (XMLConfigFileManager);
// - the Rvl configuration: defaults persisted in the printer's low-rights
//   storage, overlaid by the settings the administrator's file enforces for
//   "Ordan Roamline Driver".
// Also the per-printer flags that say new configuration data arrived. Made
// for one request; records are appended to the caller's vector.
#include <vector>

#include "CXString.h"
#include "ConfigDataStruct.h"
#include "DefaultsConfigurationManager.h"
#include "ToolbaseExport.h"

class LowRightsStorage;

class TOOLBASE_API CommonConfigurationDataManager {
 public:
  CommonConfigurationDataManager();
  // Copying takes over the source's storage.
  CommonConfigurationDataManager(CommonConfigurationDataManager& roOther);
  CommonConfigurationDataManager& operator=(CommonConfigurationDataManager& roOther);
  virtual ~CommonConfigurationDataManager();

  // --- Rvl configuration.
  // True when the persisted defaults gave records.
  bool GetRvlDefaultsData(std::vector<ConfigDataStruct>& rvRecords, const CXString& krcsQueue);
  // Stores the records as the persisted defaults and raises the Rvl flag.
  void PersistRvlDefaultsData(const std::vector<ConfigDataStruct>& kvRecords, const CXString& krcsQueue);
  DefaultsConfigurationManager::CommonDefaultsSource GetAdminConfigurationDataForRvl(
      std::vector<ConfigDataStruct>& rvRecords, const CXString& krcsQueue);
  // True when some Rvl configuration exists.
  bool GetRvlConfigurationSettings(std::vector<ConfigDataStruct>& rvRecords, const CXString& krcsQueue);
  // As above; every record in the vector is marked as not common.
  bool GetRvlConfigurationSettings1(std::vector<ConfigDataStruct>& rvRecords, const CXString& krcsQueue);
  bool IsNewRvlConfigurationDataAvailable(void* hPrinter, const CXString& krcsQueue);
  void ResetRvlConfigurationDataAvailableFlag(const CXString& krcsQueue);

  // --- Common configuration.
  // False only when data was found but cannot be read back.
  bool GetCommonConfigurationSettings(std::vector<ConfigDataStruct>& rvRecords, const CXString& krcsModel,
                                      const CXString& krcsQueue, bool fForceCheck);
  // As above; every record in the vector is marked as common.
  bool GetCommonConfigurationSettings1(std::vector<ConfigDataStruct>& rvRecords, const CXString& krcsModel,
                                       const CXString& krcsQueue, bool fForceCheck);
  bool IsNewCommonConfigurationDataAvailable(const CXString& krcsQueue);

  // --- Flags of the printer (none for a client connection to a shared printer).
  void SetCustomMediaTypeSourceAvailableFlag(const CXString& krcsQueue, const CXString& krcsSource);
  bool GetCustomMediaTypeSourceAvailableFlag(const CXString& krcsQueue);
  void ResetCustomMediaTypeSourceAvailableFlag(const CXString& krcsQueue);
  void ResetCommonConfigurationDataAvailableFlag(const CXString& krcsQueue);
  void SetCommonConfigurationDataAvailableFlag(const CXString& krcsQueue, bool fAvailable);
  bool GetCommonConfigurationDataAvailableFlag(const CXString& krcsQueue);

  // The storage of the first queue asked for; owned here, may be null.
  LowRightsStorage* GetLowRightsStoragePtr(const CXString& krcsQueue);

 private:
  LowRightsStorage* m_pLowRightsStorage;
};
