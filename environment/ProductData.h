#pragma once
// The description of the printer model that a component works for: the
// model's entry of the product map data, the product family and folder, and
// the associated printer. The map data of every printer is decoded once per
// process into static caches; every operation runs under one process-wide
// re-entrant lock.
#include <map>
#include <vector>

#include "CXString.h"
#include "MappingData.h"
#include "PlatformTypes.h"
#include "Printer.h"
#include "TextResourceLoader.h"
#include "ToolbaseExport.h"

class ByteBuffer;
class CriticalResource;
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
  bool IsInitialized() const { return m_bInitialized; }
  bool IsValidated() const { return m_bModelNameValidated; }
  void CopyFromAnother(const ProductData& kroOther, bool fOpenOwnHandle, bool fGreatestAccess);
  HANDLE GetAssociatedPrinterHandle();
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
  std::map<CXString, CXString, CXStringCodeUnitLess> GetDCPMap() const;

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

  // --- values and files by InfoType ---
  bool GetPath(InfoType eType, CXString& rcsPath);
  bool GetPath(const CXString& krcsKey, CXString& rcsPath);
  bool GetInfo(InfoType eType, CXString& rcsValue);
  CXString GetInfo(const CXString& krcsKey);
  CXString GetProductDataFolderWithoutVersion(bool fInDriverFolder);
  // The public DCP folder of the product ("Public\DCPs" in place of the
  // product folder name), with the folder name and "V5.0" when versioned.
  CXString GetPublicDCPFolderPath(bool fWithVersion);
  // Whether the versioned public DCP folder exists.
  bool HasProductCabBeenExtracted();
  static bool HasProductCabBeenExtracted(HANDLE hPrinter);

  // --- capability flags ---
  bool IsVTKQSupported();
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

 private:
  CXString GetCacheName();
  void ParseMapFile(const CXString& krcsPath);
  void StoreProductMappings();
  CXString GetMappingFromRegistry(LPCWSTR pszKey);
  bool GetMapFilePathFromRegistry(LPCWSTR pszKey, CXString& rcsPath);
  // The y-rule of the yes/no flags: the lower-cased value begins with "y".
  bool IsInfoYes(InfoType eType);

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
