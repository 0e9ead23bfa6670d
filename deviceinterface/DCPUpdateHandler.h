#pragma once
// Device compatibility packs (DCPs) of a printer: whether the printer's packs
// are current, finding newer packs in a repository folder (searched
// recursively, links not entered) or on the maker's download site (a
// manifest over https from the configured host only), fetching, installing
// them into the public DCP folder that low-privilege processes may use, and
// the printer's record of each product's pack version ("XDCPVersionData", a
// compressed map that only grows). A printer connected to a print server
// copies the server's content instead. Runs on the caller's thread; with a
// window it shows an activity and message boxes. Every transfer ends
// within 120 s.
#include <map>
#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "HubmodelExport.h"
#include "PlatformTypes.h"
#include "TextResourceLoader.h"

class Printer;
class ProductData;
class RegistryKey;

class HUBMODEL_API DCPUpdateHandler {
 public:
  typedef std::map<CXString, CXString, CXStringCodeUnitLess> VersionMap;
  // The only format version of the version map that is understood.
  static constexpr LONG klVersionMapFormat = 100;
  static constexpr DWORD kdwTransferTimeoutMs = 120000;
  // The largest pack taken unless the key's "MaximumPackSize" (bytes) says
  // otherwise. A manifest's Content may declare its pack's "size": a pack
  // declared larger than the maximum is not offered, and a download past
  // its declared size (or the maximum) is ended and removed.
  static constexpr ULONGLONG kcbDefaultMaximumPackSize = 256ull << 20;

  // The product data is not owned; the repository path may be null.
  DCPUpdateHandler(const CXString& krcsSysObjectId, ProductData& roProductData, LPCWSTR pszRepositoryPath);
  // Copies every member; the registry key moves to the copy, the copy has
  // its own duplicate of the activity event.
  DCPUpdateHandler(DCPUpdateHandler& roOther);
  ~DCPUpdateHandler();
  DCPUpdateHandler& operator=(const DCPUpdateHandler&) = delete;

  // True when new content was installed or copied and the product data
  // should be reloaded.
  bool CheckForAndInstallDCPUpdates(bool fForce, HWND hWnd);

  bool DownloadDCPManifest();
  bool ParseDCPManifest(bool& rfFound, const CXString& krcsSysObjectId);
  bool DownloadDCP();
  bool RecursiveDCPSearch(bool& rfFound, const CXString& krcsFolder, bool fAllProducts);
  bool RecursiveDCPSearch(bool& rfFound, bool fAllProducts);
  bool IsDCPContentCurrent();
  bool HasDCPsToInstall() const { return !m_vDcpFiles.empty(); }
  static CXString GenerateRegKeyPath(const CXString& krcsLeaf);

  bool InstallDCPs(bool fShowUserInterface, HWND hWnd);
  // Makes the public DCP folder (with version) unless it exists and grants
  // the Users group list, read, add and delete rights on it, outside the
  // spooler's client impersonation. False, reported, when the folder is
  // not there afterwards.
  bool CreateLowPermissionsDCPFolder();
  // Merges the product data's pack versions into the printer's
  // "XDCPVersionData" (a stored map of another format version is written
  // back alone); false when the stop event is signalled or the write fails.
  static bool UpdateVersionMapping(Printer& roPrinter, ProductData& roProductData, HANDLE hStopEvent);
  // True when the product has no installed content, no recorded version, or
  // the offered version is newer than the recorded one. The product id is
  // made lower case.
  bool IsDCPNew(CXString& rcsProductId, const CXString& krcsVersion);
  // The four numbers compared from the most significant one; a missing part
  // counts as 0; an empty text is never newer nor older.
  static bool IsVersionNewer(const CXString& krcsInstalled, const CXString& krcsOffered);
  bool CopyMissingOrNewDCPContent(const CXString& krcsServer, const CXString& krcsLocalFolder);

  // The stored map's bytes (compressed) read into the map; the format
  // version read, or 0 when the bytes are no map. Entries end at a cut.
  static LONG ReadVersionMapBytes(const ByteBuffer& krbufStored, VersionMap& rmapVersions);
  // A pack file name: product_platform_version.cab (".cab" in any case),
  // three non-empty tokens, no separator, no "..".
  static bool IsValidPackName(const CXString& krcsName);
  // The product id of the first Product whose SystemObjectId the device's
  // id contains, from a mapping file's bytes; empty when none.
  static CXString GetProdIdFromMapBytes(const ByteBuffer& krbufMapFile, const CXString& krcsSysObjectId);

  // The driver platform of pack file names ("5.3"), the device's system
  // object identifier, the packs found and the manifest's URL.
  const CXString& GetPlatform() const { return m_sPlatform; }
  const CXString& GetSysObjectId() const { return m_sSysObjectId; }
  const std::vector<CXString>& GetDcpFiles() const { return m_vDcpFiles; }
  ULONGLONG GetMaximumPackSize() const { return m_cbMaximumPack; }
  const CXString& GetManifestUrl() const { return m_sManifestUrl; }
  const CXString& GetRepository() const { return m_sCFSDirectory; }
  // Signalled when the user stops the activity.
  HANDLE GetActivityStoppedEvent() const { return m_hActivityStoppedEvent; }

 private:
  friend class DCPUpdateHandlerTestAccess;
  bool HasActivityWindowStopped() const;
  bool GetCFSDirectory(LPCWSTR pszPath);
  void SetPlatform();
  void SetManifestPath();
  void SetManifestPath(const CXString& krcsUrl);
  CXString GetProdIdFromMapFile();
  static CXString GetProdIdFromFileName(const CXString& krcsName);
  static CXString GetPlatformFromFileName(const CXString& krcsName);
  static CXString GetDCPVersionFromFileName(const CXString& krcsName);
  static CXString GetProductMappingKey(const CXString& krcsProductId);
  static void RemoveWhiteSpaces(CXString& rcs);
  // A pack URL from the manifest: https on the download host, a valid
  // pack name as its last token.
  bool IsAllowedPackUrl(const CXString& krcsUrl) const;
  bool SearchFolder(bool& rfFound, const CXString& krcsFolder, const CXString& krcsRelative, bool fAllProducts,
                    CXString& rcsProductId, bool& rfProductRead);
  void ShowWarning(HWND hWnd, const CXString& krcsTitle, const CXString& krcsText) const;

  ByteBuffer m_oManifest;
  bool m_bHasCFSDirectory;
  CXString m_sCFSDirectory;
  CXString m_sManifestUrl;
  CXString m_sPlatform;
  CXString m_sSysObjectId;
  ProductData* m_pProductData;
  std::vector<CXString> m_vDcpFiles;
  // What the manifest declared of the offered packs, by URL.
  std::map<std::u16string, ULONGLONG> m_mapDeclaredPackSizes;
  ULONGLONG m_cbMaximumPack = kcbDefaultMaximumPackSize;
  HANDLE m_hActivityStoppedEvent;
  std::unique_ptr<RegistryKey> m_pRegistryKey;
  bool m_bRegistryKeyOpened;
  // The download site's host from the machine's DCP key; empty: none.
  CXString m_sDownloadHost;
  bool m_bRightToLeft;
};
