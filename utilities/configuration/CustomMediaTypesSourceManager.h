#pragma once
// The administrator's custom media types for one printer: the source file
// (UTF-16 text, a header line, then one tab-separated line per type) parsed
// into all types and the visible ones, both sorted by sort order and name.
// A per-user encrypted copy of the list is kept in low-rights storage; while
// it is fresh (within the timeout and the same logon) objects are filled
// from it without touching the file.
#include <vector>

#include "CustomMediaType.h"
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class LowRightsStorage;

class TOOLBASE_API CustomMediaTypesSourceManager {
 public:
  // The path is used as given (the caller resolves environment variables);
  // fForce parses the file whatever the cache says.
  CustomMediaTypesSourceManager(const CXString& krcsPrinterName, const CXString& krcsSourcePath, bool fForce);
  // Copying takes over the storage of the source.
  CustomMediaTypesSourceManager(CustomMediaTypesSourceManager& roOther);
  CustomMediaTypesSourceManager& operator=(CustomMediaTypesSourceManager& roOther);
  virtual ~CustomMediaTypesSourceManager();

  // True when this object parsed the file (new, changed or forced).
  bool HasCustomMediaTypesChanged();
  bool HasCustomMediaTypes() const;
  bool HasCustomMediaTypesVisible() const;
  LONG GetNumberOfCustomTypes();
  LONG GetNumberOfCustomTypesVisible();
  std::vector<_CustomMediaType> GetCustomMediaTypes() const;
  std::vector<_CustomMediaType> GetCustomMediaTypesVisible() const;
  // By sort order, then name by code units.
  void Sort();

 private:
  void ParseSource(const CXString& krcsPath, bool fForce);
  void WriteVectorToCache(LowRightsStorage* pStorage);
  void ReadVectorFromCache(LowRightsStorage* pStorage);
  bool IsTimeToCheckForNewConfigurationFile(LowRightsStorage* pStorage);
  LONG GetConfigurationTimeoutFromRegistry();
  void HandleNoCustomMediaFile(LowRightsStorage* pStorage);
  LowRightsStorage* GetLowRightsStoragePtr();

  std::vector<_CustomMediaType> m_vAllTypes;
  std::vector<_CustomMediaType> m_vVisibleTypes;
  bool m_fChanged;
  CXString m_csPrinterName;
  LowRightsStorage* m_pLowRightsStorage;
};
