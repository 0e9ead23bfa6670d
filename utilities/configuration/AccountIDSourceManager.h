#pragma once
// The account IDs an administrator's file offers for one printer: the file
// (UTF-16 text, a header line, then tab-separated lines of slot, ID,
// enabled flag and sort order) becomes an ordered list of valid, unique IDs.
// The path in use and an encrypted per-user copy of the list are kept in
// low-rights storage; the file is read again only when the path changed,
// the timeout ran out or the user logged on again, and its time or size
// changed.
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class LowRightsStorage;

class TOOLBASE_API AccountIDSourceManager {
 public:
  explicit AccountIDSourceManager(const CXString& krcsPrinterName);
  // Copying takes over the storage of the source.
  AccountIDSourceManager(AccountIDSourceManager& roOther);
  AccountIDSourceManager& operator=(AccountIDSourceManager& roOther);
  virtual ~AccountIDSourceManager();

  // The list for the file; it also becomes the object's list.
  std::vector<CXString> GetAccountIDs(const CXString& krcsPath);
  bool HasAccountID() const;
  // Nothing sets the flag: always false.
  bool HasAccountIDChanged() const;
  CXString GetPrinterName();
  // The timeout used for client connections to shared printers.
  void SetCacheExpirationTimeoutFromRegistry(LONG lMinutes);
  LONG GetConfigurationTimeoutFromRegistry();
  bool GetAccountIDFileName(CXString& rcsPath, bool fStorageOnly);
  void HandleNoCustomAccountIDFile(LowRightsStorage* pStorage, bool fForgetFile);
  void HandleNoCustomAccountIDFile(bool fForgetFile);

 private:
  bool Validate(CXString csId);
  void WriteVectorToCache(LowRightsStorage* pStorage);
  std::vector<CXString> ReadVectorFromCacheOrRegistry();
  bool IsTimeToCheckForNewConfigurationFile(LowRightsStorage* pStorage, LONG& rlTimeout);
  LowRightsStorage* GetLowRightsStoragePtr();
  bool SaveAccountIDFileName(LowRightsStorage* pStorage, const CXString& krcsPath, bool fSkipStorage);

  bool m_fReserved;
  LONG m_lCacheTimeoutMinutes;
  LONGLONG m_llReserved;
  std::vector<CXString> m_vReserved;
  bool m_fAccountIDsChanged;
  CXString m_csPrinterName;
  std::vector<CXString> m_vAccountIDs;
  LowRightsStorage* m_pLowRightsStorage;
};
