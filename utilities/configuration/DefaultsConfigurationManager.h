#pragma once
// Decides for the calling user where the administrator's configuration
// bytes come from: the configuration folder set machine-wide in the
// registry ("RepositoryUNCPath", %NAME% references resolved from the
// process's own environment), or the user's encrypted copy in low-rights
// storage, and whether they changed. The bytes are handed over unparsed.
// Also the per-printer flags that tell the user interface that new data is
// available, and the full-feature-set defaults files of a queue, model or
// family. Built on the stack for one question; one thread at a time.
#include "ByteBuffer.h"
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class LowRightsStorage;

class TOOLBASE_API DefaultsConfigurationManager {
 public:
  enum CommonDefaultsSource {
    NoCommonDefaults = 0,
    NewCommonDefaults = 1,
    CachedCommonDefaults = 2,
    CommonDefaultsRemoved = 3
  };

  DefaultsConfigurationManager();
  // Copying takes over both storages of the source.
  DefaultsConfigurationManager(DefaultsConfigurationManager& roOther);
  DefaultsConfigurationManager& operator=(DefaultsConfigurationManager& roOther);
  ~DefaultsConfigurationManager();

  // The queue's, else the model's, else the family's defaults file of the
  // configuration folder. Names that would leave the folder (separators,
  // "." or "..", a drive or stream colon) name no file.
  bool GetFullFeatureSetDefaults(const CXString& krcsFamily, const CXString& krcsModel, const CXString& krcsQueue,
                                 ByteBuffer& rbufDefaults);
  CommonDefaultsSource GetCommonFeatureDefaults(const CXString& krcsPrinterName, ByteBuffer& rbufData,
                                                bool fCheckForNewFile);
  bool IsNewCommonConfigurationDataAvailable(const CXString& krcsPrinterName, bool& rfDiscard);
  bool DoesXMLConfigurationFileExist(void* hPrinter);
  void SetCustomMediaTypeSourceAvailableFlag(const CXString& krcsPrinterName, const CXString& krcsSource);
  bool CheckForNewCustomMediaTypeSource(const CXString& krcsPrinterName, const CXString& krcsSource);
  bool GetCustomMediaTypeSourceAvailableFlag(const CXString& krcsPrinterName);
  void ResetCustomMediaTypeSourceAvailableFlag(const CXString& krcsPrinterName);
  bool GetCommonConfigurationDataAvailableFlag(const CXString& krcsPrinterName);
  void SetCommonConfigurationDataAvailableFlag(const CXString& krcsPrinterName, bool fAvailable);
  void ResetCommonConfigurationDataAvailableFlag(const CXString& krcsPrinterName);
  bool GetConfigFileModifiedTime(FILETIME& rftModified);
  bool GetConfigFileSize(LARGE_INTEGER& rliSize);
  CXString GetConfigurationFilePathFromRegistry();
  static LONGLONG GetCurrentTimeInSeconds();
  LowRightsStorage* GetCommonLowRightsStoragePtr(const CXString& krcsPrinterName);
  LowRightsStorage* GetPerPrinterLowRightsStoragePtr(const CXString& krcsPrinterName);
  bool DidPreConfigPathChange(LowRightsStorage* pStorage, const CXString& krcsFolder);

 protected:
  LONG GetConfigurationTimeoutFromRegistry();
  bool IsTimeToCheckForNewConfigurationFile(LowRightsStorage* pStorage);
  bool HandleNoXMLConfigurationFile(LowRightsStorage* pStorage);
  void HandleNoCustomMediaTypesFile(LowRightsStorage* pStorage);
  bool VerifyXMLDataHasChanged(LowRightsStorage* pStorage, FILETIME& rftTime, LARGE_INTEGER& rliSize);
  bool VerifyCustomMediaTypeSourceDataHasChanged(LowRightsStorage* pStorage, DWORD& rdwFingerprint);

 private:
  // The folder's configuration file; empty without a folder.
  CXString GetConfigurationFilePath();
  ByteBuffer ReadCachedCopy(LowRightsStorage* pStorage);
  // Whether the named queue is a client connection to a shared printer.
  static bool IsRemoteQueue(const CXString& krcsPrinterName);

  LowRightsStorage* m_pCommonStorage;
  LowRightsStorage* m_pPerPrinterStorage;
};
