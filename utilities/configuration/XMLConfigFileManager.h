#pragma once
// Turns the administrator's configuration file into the cache document of
// one printer and keeps it from being computed again while nothing changed:
// - the common configuration (the printer's model and queue), cached per
//   user in a DataCache and fingerprinted by a hash in the user's registry;
// - the Rvl configuration (the fixed name "Ordan Roamline Driver" as model
//   and queue), cached in the printer's low-rights storage.
// Which bytes are current is DefaultsConfigurationManager's decision. Parse
// errors are shown only where the administrator switched that on
// ("ShowParseErrors"). Built for one request; one thread at a time.
#include "CXString.h"
#include "DefaultsConfigurationManager.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;
class DataCache;
class LowRightsStorage;
class Printer;

class TOOLBASE_API XMLConfigFileManager {
 public:
  // Opens the printer by name (failures propagate); a cache that cannot be
  // built turns caching off.
  explicit XMLConfigFileManager(const CXString& krcsQueueName);
  // Adopts the open handle without owning it; the queue name comes from it.
  explicit XMLConfigFileManager(void* hPrinter);
  // Copying takes over the source's printer object and cache.
  XMLConfigFileManager(XMLConfigFileManager& roOther);
  XMLConfigFileManager& operator=(XMLConfigFileManager& roOther);
  virtual ~XMLConfigFileManager();

  // The user's fingerprint of the common data in force; 0 when none.
  static DWORD GetHashValueFromRegistery();
  // False only after a registry failure.
  bool SetHashValueToRegistery(DWORD dwHash);
  bool DeleteHashValueFromRegistery();

  // Appends the common cache document of the model and queue; true when
  // there is one. Callers pass an empty buffer.
  bool GetCommonConfigurationData(ByteBuffer& rbufOut, const CXString& krcsModel, const CXString& krcsQueue,
                                  bool fForceCheck);
  // The Rvl cache document and where it came from.
  DefaultsConfigurationManager::CommonDefaultsSource GetRvlConfigData(ByteBuffer& rbufOut,
                                                                      const CXString& krcsQueue);
  // Forgets the cached common data and the hash (nothing without a cache).
  void ClearCache();

  void* GetPrinterHandle() const { return m_hPrinter; }
  const CXString& GetQueueName() const { return m_queueName; }
  bool HasDataCache() const { return m_pDataCache != nullptr; }

 protected:
  // Evaluates the file's bytes for the model and queue into rbufOut; false
  // (after an optional message box) when they cannot be parsed.
  bool ParseConfigurationFile(const ByteBuffer& krbufFile, ByteBuffer& rbufOut, const CXString& krcsModel,
                              const CXString& krcsQueue);
  bool ShouldPopMessageBoxOnException();

 private:
  void MakeDataCache();
  void DeleteRvlStorage(LowRightsStorage& roStorage);

  void* m_hPrinter;
  CXString m_queueName;
  Printer* m_pPrinter;
  DataCache* m_pDataCache;
};
