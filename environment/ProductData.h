#pragma once
// The description of the printer model that a component works for: the
// model's entry of the product map data, the product family and folder, and
// the associated printer. The map data of every printer is decoded once per
// process into static caches; every operation runs under one process-wide
// re-entrant lock.
#include <atomic>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "CXString.h"
#include "MappingData.h"
#include "PlatformTypes.h"
#include "Printer.h"
#include "TextResourceLoader.h"
#include "ToolbaseExport.h"

class ByteBuffer;
class CriticalResource;
class InstalledPrinterKeyList;
class OrdanPortMonitor;
class RegistryKey;
namespace DataModelIds {
enum tagValueEnum : int32_t;
}

class TOOLBASE_API ProductData {
 public:
  // How the model string given to Initialize is read.
  enum _ModelType {
    MT_PRODUCT_FAMILY = 0,
    MT_MODEL_NAME = 1,
    MT_SYS_OBJECT_ID = 2,
    MT_NONE = 3,
    MT_INI_MODEL_ID = 4,
    MT_INI_PRODUCT_ID = 5,
    MT_MODEL_NAME_ONLY = 6,
    MT_SYS_OBJECT_ID_ONLY = 7,
    MT_USB_PRODUCT_ID = 8,
  };

  // The key under which a value or a file is read from the model's map data.
  enum InfoType {
    PD_AUTO = 0,
    PD_CONTROLLER_FAMILY = 1,
    PD_CONTROLLER_FAMILY_ALT = 2,
    PD_HLK = 3,
    PD_MODEL_NAME = 4,
    PD_PDL = 5,
    PD_PMM = 6,
    PD_FAMILY_PATH = 7,
    PD_PRODUCT_UNIQUE_ID = 8,
    PD_QLOOK = 9,
    PD_DVCF = 10,
    PD_COMPANY_NAME = 11,
    PD_SEF_PRODUCT = 12,
    PD_PLATFORM_VERSION = 13,
    PD_COLOR_CAPABLE = 14,
    PD_RATED_SPEED = 15,
    PD_MARGINS = 16,
    PD_PRINTER_LANG = 17,
    PD_TONER_TYPE = 18,
    PD_PRODUCT_NAME = 19,
    PD_PCL6_LANG_LEVEL_LOW = 20,
    PD_PCL6_LANG_LEVEL_HIGH = 21,
    PD_ALLOW_COLOR_CHANGE_ON_DOC = 22,
    PD_HALFTONES = 24,
    PD_ALLOW_MEDIA_TYPE_IN_TRAYS = 25,
    PD_XML_CONSTRAINT = 26,
    PD_USES_SAMSUNG_API = 27,
    PD_VTKQ_SUPPORT = 28,
    PD_FINISHER_DATABASE = 29,
    PD_CUSTOM_HALFTONING = 30,
    PD_ACCOUNTING_PROMPTS = 31,
    PD_DEVICE_FONTS = 32,
    PD_SMART_USB = 33,
    PD_LAN_FAX = 34,
    PD_PCL_4MM_MARGINS = 35,
    PD_CLOUD_PRINTING = 36,
    PD_DEVICE_ADDRESS_BOOK = 37,
    PD_VTKQ_PARTIAL_SUPPORT = 38,
    PD_SUPPORTS_PRODUCTION_FINISHER = 39,
    PD_SUPPORTS_TRACKWELL_TROUBLESHOOTING = 40,
    PD_MODEL_REQ_DRV_COLLATE = 41,
    PD_PCL5_VTKQ_CMD_REORDER = 42,
    PD_HIDE_ACCOUNT_TYPE = 43,
    PD_LEF_ONLY_TWO_STAPLE = 44,
    PD_SHOW_WARNING_DIALOG = 45,
    PD_HIDE_GROUP_ACCOUNT = 46,
    PD_RECOMMENDED = 47,
    PD_SET_HIGH_SPEED300 = 48,
    PD_SET_HIGH_QUALITY300 = 49,
    PD_SET_HIGH_RESOLUTION1200 = 50,
    PD_DRIVER_COLLATION = 51,
  };

  // The language of an instruction of the PDL command file; PCL and PJL
  // share 0, and 4 is never produced.
  enum PdlType {
    PDL_TYPE_PCL = 0,
    PDL_TYPE_PCL5 = 1,
    PDL_TYPE_PCL6 = 2,
    PDL_TYPE_PS = 3,
    PDL_TYPE_UNKNOWN = 5,
  };

  // What an ampersand command writes. AMP_NONE marks a command whose byte
  // is not known: it writes nothing and is reported like an unknown one.
  enum AmpValueType {
    AMP_NONE = -1,
    AMP_NUMBER = 0,
    AMP_BYTE = 1,
    AMP_WORD = 2,
    AMP_DWORD = 3,
    AMP_ORIGIN_XY = 4,
    AMP_PHYSICAL_AREA_XY = 5,
  };

  // One ampersand command: its whole text ("&esc;"), its value, whether a
  // "#" and decimal digits may follow it, and its AmpValueType.
  struct AMPCMD {
    WCHAR szName[32];
    int32_t nValue;
    bool bNumberFollows;
    int32_t nType;
  };

  // The caller's page origin and physical page area, handed through the
  // look-up of an instruction untouched.
  struct PdlCommandContext {
    int32_t nOriginX;
    int32_t nOriginY;
    int32_t nPhysicalAreaX;
    int32_t nPhysicalAreaY;
  };

  // The kinds of special-pages ticket support of a model.
  enum PrintVtkqAttributesEnum {
    VTKQ_ATTRIBUTES_FULL_SUPPORT = 1,
    VTKQ_ATTRIBUTES_INSERTS_EXCEPTIONS = 2,
    VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS = 3,
    VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS_JOBORDERCOUNT = 4,
    VTKQ_ATTRIBUTES_INSERTS_EXCEPTIONS_JOBORDERCOUNT = 5,
    VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS_CAC = 6,
    VTKQ_ATTRIBUTES_NONE = 7,
  };

  // The answer of SupportsSmartUsbPrinting, by the value's first letter.
  enum _SMART_USB_TYPE {
    SMART_USB_TYPE_DEFAULT = 0,
    SMART_USB_TYPE_NO = 1,
    SMART_USB_TYPE_TRUE = 2,
    SMART_USB_TYPE_ZERO = 3,
  };

  // One instruction of the model's PDL command file.
  struct PdlInstruction {
    CXString csFeature;
    CXString csItem;
    PdlType eType;
    CXString csQualifier;
    // Without double quotes, with CR LF when the loading request asked.
    CXString csInstruction;
  };

  // The printer events that the unpacking tells apart.
  static constexpr int kiPrinterEventInitialize = 3;
  static constexpr int kiUpgradePrinterCallback = 10500;
  static constexpr int kiTermServUserPrinterInstallCallback = 10504;

  typedef std::map<CXString, CXString, CXStringCodeUnitLess> ModelMappings;
  typedef std::map<CXString, ModelMappings, CXStringCodeUnitLess> ProductMappingsMap;
  typedef std::map<CXString, std::vector<MappingData>, CXStringCodeUnitLess> MappingDataCacheMap;

  // Every member empty, no printer handle, not initialised.
  ProductData();
  // Borrows the handle and initialises (IsValidated tells the result).
  ProductData(HANDLE hPrinter, const CXString& krcsModel, _ModelType eModelType, const CXString& krcsFallback);
  ProductData(const ProductData&) = delete;
  virtual ~ProductData();
  // Borrows the other object's handle (CopyFromAnother without flags).
  ProductData& operator=(const ProductData& kroOther);

  bool Initialize(HANDLE hPrinter, const CXString& krcsModel, _ModelType eModelType, const CXString& krcsFallback);
  bool IsInitialized() const;
  bool IsValidated() const;
  void CopyFromAnother(const ProductData& kroOther, bool fOpenOwnHandle, bool fGreatestAccess);
  HANDLE GetAssociatedPrinterHandle();
  // Asks the printer now whether it is not a remote connection.
  bool IsPrinterLocalPrinter();
  // Adds the cached models whose languages include the one PDL bit (a
  // combination of bits adds nothing), then drops every name of the set
  // that holds a hidden model's marker.
  void EnumerateInstalledDriverModels(std::set<CXString, CXStringCodeUnitLess>& rsetModels, ULONGLONG ullPdl);
  bool GetIsPrinterLocal() const { return m_bIsPrinterLocal; }

  // --- map data ---
  // Fills this printer's cache from the stored "XProductData" when it is
  // empty, or always with fForce.
  void UpdateCachedMapData(bool fForce);
  // Scans a folder tree for map files (".map" in the name) and DCP folders;
  // the top level also stores the printer's merged table as "XProductData".
  void UpdateRegistryMappings(const CXString& krcsFolder, bool fTopLevel);
  // The text of the folder's "DCPVersion.txt", trimmed; empty without one.
  static CXString GetDCPContentVersionFromPath(const CXString& krcsFolder);
  // Whether content at the source path (a file of a cabinet, a folder of a
  // print server) may be copied into the destination folder: any folder
  // outside "Product Data" takes anything; into product data, a source
  // below "V5.0" must name a family folder of 3 or 4 characters there, and
  // one outside it goes only to the two older products that kept their
  // data unversioned.
  static bool IsValidProductDataSourcePath(const CXString& krcsSource, const CXString& krcsDestination);
  // "xColor" and the PCL 6 language levels when the model has them, the
  // model name and product unique id always.
  void UpdateRegistryWithProductDataValues();
  std::map<CXString, CXString, CXStringCodeUnitLess> GetDCPMap() const;

  // --- public DCP folders ---
  // The product-data folder with the model folder name replaced by
  // "Public\DCPs", then the folder name and, with the flag, "V5.0".
  CXString GetPublicDCPFolderPath(bool fWithVersion);
  CXString GetPrinterModelProductDataFolder();
  CXString GetRecommendedPDL();
  // The versioned public DCP folder on the server's "print$" share, in the
  // first architecture folder that exists there; empty when none does.
  CXString GetDCPServerRootPath(const CXString& krcsServer);
  bool CopyDCPContentFromServerPath(const CXString& krcsSource, const CXString& krcsDestination);
  // Copies the model's family folder from the server; a family that is not
  // a single folder name copies nothing.
  bool CopyDCPContentFromPrintServer(const CXString& krcsServer);
  // Copies a DCP folder to every architecture share of the server; true
  // when every copy succeeded. A name that is not a single folder name
  // copies nothing.
  bool PushDCPContentToPrintServer(const CXString& krcsServer, const CXString& krcsDcpName);
  // Empty for a name that is not a single folder name.
  CXString GetDCPContentVersion(const CXString& krcsDcpName);

  // The stored form of one printer's table: a count and (model text, map
  // data text) pairs with 16-bit byte lengths, uncompressed. Decoding a
  // block that is cut short or holds an odd length throws
  // ExceptionNotEnoughBytesForDesiredDataType; encoding a text of more than
  // 32767 characters throws ExceptionInvalidArgument.
  static ByteBuffer SerializeProductMappings(const ModelMappings& kroMappings);
  static void DeserializeProductMappings(const ByteBuffer& krbufRecord, std::vector<MappingData>& rvecEntries);

  // --- model identity ---
  bool ValidateModelInfo(const CXString& krcsModel, bool fIsModelName);
  bool ValidateUsbProductId(const CXString& krcsUsbProductId);
  CXString GetModelName();
  CXString GetPrinterProductUniqueId();
  CXString GetUserFriendlyProductName();
  DataModelIds::tagValueEnum GetControllerFamily(bool fReport);
  static DataModelIds::tagValueEnum GetControllerFamilyValue(const CXString& krcsCode);
  DataModelIds::tagValueEnum GetCompanyName();
  double GetPlatformVersion();
  // The PDL bits of the model's "PRINTERLANG"; a non-zero answer is kept.
  ULONGLONG GetSupportedPDLS();
  // The leading integer of "RATEDSPEED"; 0 without one.
  int GetRatedSpeed();

  // --- look-ups over every model of the package ---
  bool GetSysObjectIdsFromModel(const CXString& krcsModel, std::vector<CXString>& rvecIds);
  CXString GetModelFromSysObjectId(const CXString& krcsSysObjectId);
  DataModelIds::tagValueEnum GetPrinterControllerFromSysObjectId(const CXString& krcsSysObjectId);
  DataModelIds::tagValueEnum GetPrinterControllerFromModel(const CXString& krcsModel);
  DataModelIds::tagValueEnum GetPrinterColorModeSupportedFromSysObjectId(const CXString& krcsSysObjectId);
  DataModelIds::tagValueEnum GetPrinterColorModeSupportedFromModel(const CXString& krcsModel);
  ULONGLONG GetPrinterPDLsSupportedFromSysObjectId(const CXString& krcsSysObjectId);
  ULONGLONG GetPrinterPDLsSupportedFromModel(const CXString& krcsModel);
  // False at once for VAL_UNSPECIFIED; a record without a family counts as
  // the newest family.
  bool GetSupportedModelsFromController(DataModelIds::tagValueEnum eController, std::vector<CXString>& rvecModels);

  // --- values and files by InfoType ---
  bool GetPath(InfoType eType, CXString& rcsPath);
  bool GetPath(const CXString& krcsKey, CXString& rcsPath);
  bool GetInfo(InfoType eType, CXString& rcsValue);
  CXString GetInfo(const CXString& krcsKey);
  CXString GetProductDataFolderWithoutVersion(bool fInDriverFolder);
  // The user's roaming application data, then "\Ordan\" and the product
  // folder name: the product-data folder of a remote printer.
  CXString GetOrdanAppDataFolderPath();
  // Whether the versioned public DCP folder exists.
  bool HasProductCabBeenExtracted();
  static bool HasProductCabBeenExtracted(HANDLE hPrinter);

  // --- product files ---
  // The bytes of the model's file of a path InfoType. A file named in the
  // map data but missing makes one unpacking of the product CAB. A file is
  // opened without following a link, and read only when the opened file is
  // a plain file below the product-data folder whose path passes no link;
  // otherwise it is reported and not read. Inside the spooler the file is
  // read as the spooler.
  bool LoadFile(InfoType eType, ByteBuffer& rbufContent);

  // --- product CAB unpacking ---
  // Unpacks a CAB (empty: the driver's product CAB) into a folder (empty:
  // the public DCP folder without version), then nested cabinets, moves a
  // PostScript driver's colour profiles and publishes the mappings. One
  // unpacker per account, folder and CAB at a time; a caller that finds
  // another at work waits and extracts nothing. The CAB is unpacked with its
  // nested cabinets in a folder of its own and merged over the folder only
  // when whole, so a failed extraction leaves the folder as it was. A given
  // CAB must lie in the caller's temporary folder; it is unpacked as the
  // caller, under one set of caps for all its cabinets, and a nested cabinet
  // that does not unpack fails it. True when the CAB was extracted (now or
  // by the earlier holder) and the versioned folder exists; false for a
  // printer handle that fails the spooler test.
  bool UnpackProductCabFile(int iEvent, CXString csCabFilePath, CXString csDestination, bool fReportFailures);
  // Without a printer: the CAB lands in the destination, which becomes the
  // transient product-data folder. True when it was extracted.
  bool UnpackProductCabFile(CXString csCabFilePath, CXString csDestination);
  bool UnpackDtdCabFile(int iEvent);
  bool UnpackJarCabFile(int iEvent);
  // The associated printer's names; empty when they cannot be read.
  CXString GetPrinterName();
  CXString GetServerName();

  // --- PDL commands ---
  // Loads the PDL command file on first use (the line-end flag acts on that
  // call only), then answers FindPDLInstruction.
  bool GetPDLCommand(const CXString& krcsFeature, const CXString& krcsItem, PdlType eType, ByteBuffer& rbufOut,
                     void* pDevmode, const CXString& krcsQualifier, bool fAddLineEnd);
  // The first loaded record of the feature, item and type whose qualifier
  // is empty or the asked one, converted into the cleared buffer; without
  // one the buffer stays as it was.
  bool FindPDLInstruction(const CXString& krcsFeature, const CXString& krcsItem, PdlType eType,
                          const CXString& krcsQualifier, ByteBuffer& rbufOut, void* pDevmode);

  // --- clean-up of product-data folders and adaptive-learning files ---
  // One product folder name per installed driver of the family (level 3,
  // current environment), in the spooler's order. A family driver whose
  // data file gives no name is reported and sets rfUnknownDriver.
  static bool EnumerateProductDataFoldersUsedByInstalledDrivers(std::vector<CXString>& rvecFolders);
  static bool EnumerateProductDataFoldersUsedByInstalledDrivers(std::vector<CXString>& rvecFolders,
                                                                bool& rfUnknownDriver);
  // Deletes the product folders that no installed driver uses; with no
  // driver of the family left (in any environment), the driver data folder.
  // The folder of the event's driver (given by driver name) always stays.
  static bool DeleteOrphanedProductDataFolders();
  static bool DeleteOrphanedProductDataFolders(const CXString& krcsEventDriverName);
  // The maker's queues (local, connections, network), but the excluded one.
  static bool EnumerateInstalledQueueNames(std::vector<CXString>& rvecQueues, const CXString& krcsExcludedQueue);
  // Deletes the user's adaptive-learning files of products that no other
  // queue of the maker uses; a queue without a product id keeps them all.
  static bool DeleteOrphanedAdaptiveLearningDataFiles(const CXString& krcsExcludedQueue);

  // --- clean-up of per-printer keys, caches and private configuration ---
  // The roots below which the per-printer driver keys are looked for.
  enum CleanupTarget : int32_t {
    CLEANUP_HKU_DEFAULT = 0,
    CLEANUP_HKCU = 1,
    CLEANUP_HKLM = 2,
    CLEANUP_HKLM_TS_INSTALL = 3,
  };
  static void AddEnumeratedPrinter(InstalledPrinterKeyList& rlstPrinters, CXString& rcsPrinterName);
  // The local printers and the connections, as the caller sees them.
  static bool EnumeratePerPrinterRegKeysForInstalledPrinters(InstalledPrinterKeyList& rlstPrinters);
  // Deletes the driver keys of printers that are gone below the target's
  // root; keys of other components ("//CSR|") and keys without a marker
  // subkey stay.
  static bool DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(CleanupTarget eTarget);
  // Deletes cache folders of printers that are gone below the PtPcCache
  // folder of the caller's temporary folder; a cache root that is a link is
  // left alone.
  static bool DeleteOrphanedPerPrinterPtPcCacheFilesFromTempFolder(CleanupTarget eTarget);
  static bool DeleteOldPrivateConfigurationData(InstalledPrinterKeyList& rlstPrinters, bool fCurrentArea);
  static bool DeletePrinterPrivateConfigurationRegKeys();

  // --- clean-up of the shared low-integrity and low-rights storage ---
  static bool GarbageCollectSharedLowIntegrityKeyRegKeysAndFilesForOnePrinter(const CXString& krcsKeyName);
  static bool GarbageCollectSharedLowIntegrityKeyRegKeysAndFilesForOnePrinterUpgrade(const CXString& krcsPrinterName,
                                                                                    const CXString& krcsKeyName);
  static bool GarbageCollectSharedLowRightsStorageRegForOnePrinter(const CXString& krcsKeyName);
  // Only for the driver events 1 and 2, and only when no installed driver
  // of the maker depends on the port monitor (a failed enumeration deletes
  // nothing).
  static bool GarbageCollectSharedLowRightsStorageRegAndDeletePortMonitor(int iDriverEvent,
                                                                          OrdanPortMonitor& roPortMonitor);

  // --- garbage collection on printer and driver events ---
  static bool GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles(const CXString& krcsKeyName, int iPrinterEvent);
  static bool GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles(const CXString& krcsPrinterName,
                                                                  const CXString& krcsKeyName);
  static bool CleanUPLowRightsData(const CXString& krcsPrinterName, const CXString& krcsKeyName);
  static bool GarbageCollectOrphanedPerPrinterRegKeysAndFilesForCitrix();

  // --- capability flags ---
  // Exactly "YES".
  bool IsSEFOnlyProduct();
  bool IsModelRequireDriverCollation();
  bool GetFinisherType();
  bool IsTrackwellTroubleshootingSupported();
  bool IsDriverCollationSupported();
  bool AllowColorChangeOnDoc();
  bool DoesDriverSupportPCL5CustomHalftoning();
  // A model with special-pages support, or "ALLOWMEDIATYPEINTRAYS" starting
  // with "y"; any other text but one starting with "n" lists languages and
  // must name the printer driver's first one (PostScript, PCL 5, PCL 6, XPS,
  // PDF), a driver with none of them taking any list. The driver query
  // throws ExceptionPrintDriverFailure for an object without a printer.
  bool IsMediaTypeInTraysAllowed();
  // Sets the finishing classes of the values; never clears a flag.
  void DetermineFinishingCapabilities(const std::vector<DataModelIds::tagValueEnum>& krvecValues, bool& rfFlag1,
                                      bool& rfFlag2, bool& rfFlag3, bool& rfFlag4, bool& rfFlag5, bool& rfFlag6);
  static PrintVtkqAttributesEnum GetPrintVtkqAttributesType(const CXString& krcsKeyword);

  // Any non-empty value counts.
  bool IsVTKQSupported();
  bool IsAcceptableMinimumVTKQLevel(double dLevel);
  bool UsesSamsungAPI();
  bool DoesPCLSupport4MMMargins();
  // True when the key is absent.
  bool SupportsDeviceFonts();
  _SMART_USB_TYPE SupportsSmartUsbPrinting();
  bool IsFaxCapable();
  bool IsPcl5VtkqCmdReorderRequired();
  bool IsHideAccountType();
  bool IsMediaLefOnly();
  bool IsShowEnvelopeWarning();
  bool IsHideGroupAccount();
  bool SupportsCloudPrinting();
  bool SupportsDeviceAddressBook();
  // The whole value is "color" in any case.
  bool IsColorCapable();
  bool IsFaxAccountingPromptAllowed();
  bool IsColorAccountingPromptAllowed();
  bool IsJDVCode9Allowed();
  bool IsJFWCode9Allowed();
  bool IsCode9Allowed();
  bool IsQlnkPromptingAllowed();
  bool IsAnyCode9Allowed();
  bool IsSetHighSpeed300();
  bool IsSetHighQuality300();
  bool IsSetHighResolution1200();

  // Statics shared by every object of the process.
  static CriticalResource m_CriticalStaticResource;
  // Printer name (or "Transient") -> model text -> map data text.
  static ProductMappingsMap m_productMappings;
  // Printer name (or "Transient") -> the decoded entries, in parse order.
  static MappingDataCacheMap m_oProductMappings;
  // The product-data folder of objects without a printer.
  static CXString m_sTransientPath;
  static bool bDefaultValueFalse;
  // The per-printer configuration areas that the clean-ups look for.
  static const CXString m_kcsPrivateConfigurationName;
  static const CXString m_kcsXmlConfigurationName;

 protected:
  static bool DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey(InstalledPrinterKeyList& rlstPrinters,
                                                                     bool fDropLowRightsPrinters);
  static bool DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey(const CXString& krcsKeyName, int iPrinterEvent,
                                                                        InstalledPrinterKeyList& rlstPrinters);
  static bool DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKeyInUpgrade(CXString csPrinterName,
                                                                                 const CXString& krcsKeyName,
                                                                                 InstalledPrinterKeyList& rlstPrinters,
                                                                                 bool fLowRights);

 private:
  friend class ProductDataTestAccess;

  // The spooler's printer list of the flags at the level; false when it
  // cannot be read.
  static bool EnumeratePrinters(DWORD dwFlags, DWORD dwLevel, std::vector<BYTE>& rvecBuffer, DWORD& rcPrinters);
  // The spooler's driver list of the environment (null: the current one).
  static bool EnumeratePrintDrivers(DWORD dwLevel, LPCWSTR pszEnvironment, std::vector<BYTE>& rvecBuffer,
                                    DWORD& rcDrivers);

  // Each part of the two collections runs once at a time in the process; a
  // call that finds its part running returns at once.
  static std::atomic<bool> m_bOrphanCollectionPart1Active;
  static std::atomic<bool> m_bOrphanCollectionPart2Active;
  static std::atomic<bool> m_bUpgradeCollectionPart1Active;
  static std::atomic<bool> m_bUpgradeCollectionPart2Active;

  // --- PDL command texts ---
  // Appends the bytes of an instruction text to the buffer; always true.
  static bool ConvertAmpCommands(const CXString& krcsCommand, ByteBuffer& rbufOut, void* pContext);
  static void OutputPDLCommand(ByteBuffer& rbufOut, const CXString& krcsText);
  static void OutputAMPValue(ByteBuffer& rbufOut, const AMPCMD* pAmpCmd, void* pData);
  // The command table, sorted by name; the entry of an exact name or null.
  static const AMPCMD* GetAmpCommands(size_t& rnCount);
  static const AMPCMD* FindAmpCommand(const WCHAR* pszName, size_t nLength);
  // Cuts the first feature block (without its closing tag) off the text.
  static bool GetPDLXMLFeature(CXString& rcsText, CXString& rcsFeature);
  // Cuts the first line off the text; false for an empty line.
  static bool GetPDLLine(CXString& rcsText, CXString& rcsLine);
  static PdlType GetPDLType(const CXString& krcsName);

  static ULONGLONG GetSupportedPDLS(const CXString& krcsLowerCaseLanguages);
  static DataModelIds::tagValueEnum GetControllerFromMappingData(const MappingData& kroData);
  static DataModelIds::tagValueEnum GetColorModeFromMappingData(const MappingData& kroData);
  // The first record of the printer's cache that matches, copied; false
  // when none does or the text is blank.
  bool FindMappingForModel(const CXString& krcsModel, MappingData& roFound);
  bool GetTypeOfAccountingPromptsAllowed(CXString csWord);
  CXString GetInfoCopy(InfoType eType);
  bool GetInfoCopy(InfoType eType, CXString& rcsValue);
  bool IsInfoExactlyYes(InfoType eType);

  CXString GetCacheName();
  // The cache's name, its map data filled first as by UpdateCachedMapData
  // (the printer's name is read once for both).
  CXString UpdatedCacheName();
  void UpdateCachedMapData(const CXString& csName, bool fForce);
  // Unpacks every cabinet (".cab" in any case) below the folder into its
  // own folder; with the flag a cabinet goes once it was unpacked. Links
  // are not followed.
  bool UnpackCabFilesInAllDirectoriesRecursively(CXString csFolder, bool fDeleteAfterExtraction);
  // Moves the ".icc"/".icm" files below the folder into the colour folder;
  // a profile there with other bytes is left alone.
  bool MoveIccAndIcmProfilesToColorFolderRecursively(CXString csFolder);
  bool UnpackDriverCab(DWORD dwFileType, bool fSkipWhenMutexExisted);
  // Parses the text of a PDL command file into m_lstPdlInstructions.
  void ParsePdlInstructions(const CXString& krcsText, bool fAddLineEnd);
  void ParseMapFile(const CXString& krcsPath);
  // The one writer of "XProductData": refuses an empty set (reported),
  // writes through a greatest-access handle as the spooler's self and, with
  // the flag, deletes the old "PDMap-" values. True when it was written.
  bool StoreProductMappings(bool fDeleteOldMappingValues);
  static void DeleteOldMappingValues(HANDLE hPrinter);
  CXString GetMappingFromRegistry(LPCWSTR pszKey);
  bool GetMapFilePathFromRegistry(LPCWSTR pszKey, CXString& rcsPath);
  // The y-rule of the yes/no flags: the lower-cased value begins with "y".
  bool IsInfoYes(InfoType eType);

  std::list<PdlInstruction> m_lstPdlInstructions;
  Printer m_oPrinter;
  CXString m_ProductFamily;
  CXString m_sProductFolderName;
  _ModelType m_eModelType;
  bool m_bIsPrinterLocal;
  bool m_bInitialized;
  bool m_bModelNameValidated;
  MappingData m_oMappingData;
  CXString m_sInfoKey;
  std::map<CXString, CXString, CXStringCodeUnitLess> m_mapDCP;
  ULONGLONG m_ullSupportedPDLs;
  bool m_bTransient;
};
