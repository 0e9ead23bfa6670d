#include "ProductData.h"

#include <exception>

#include "../datamodel/DataModelIds.h"
#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "CriticalResource.h"
#include "ExceptionClasses.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OwnedCriticalResource.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PrintDriver.h"
#include "Registry.h"
#include "SimpleFile.h"
#include "Spooler.h"
#include "UtilitiesStaticOrder.h"

using DataModelIds::tagValueEnum;

// The names of the per-printer configuration areas that the clean-ups look
// for, then the lock and caches of all objects.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA)
const CXString ProductData::m_kcsPrivateConfigurationName(u"PrivateConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA)
const CXString ProductData::m_kcsXmlConfigurationName(u"XMLConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA) CriticalResource ProductData::m_CriticalStaticResource;
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA) ProductData::ProductMappingsMap ProductData::m_productMappings;
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA) ProductData::MappingDataCacheMap ProductData::m_oProductMappings;
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA) CXString ProductData::m_sTransientPath;
bool ProductData::bDefaultValueFalse = false;

namespace {

const WCHAR kszTransient[] = u"Transient";
const WCHAR kszStoredMappingsValue[] = u"XProductData";
const WCHAR kszPrinterDriverData[] = u"PrinterDriverData";
const WCHAR kszAllModels[] = u"ALL_MODELS";
const WCHAR kszDefaultDcpVersion[] = u"5.979.3.1";

// The map-data key of each InfoType; null where the type has none. Path
// types name product files.
struct InfoKey {
  LPCWSTR pszKey;
  bool fPath;
  bool fInfo;
};
const InfoKey kaInfoKeys[] = {
    {u"AUTO", true, false},                              // 0
    {u"CONTROLLERFAMILY", false, true},                  // 1
    {u"CONTROLLERFAMILY_ALT", false, true},              // 2
    {u"HLK", true, false},                               // 3
    {nullptr, false, true},                              // 4 model name
    {u"PDL", true, false},                               // 5
    {u"PMM", true, false},                               // 6
    {u"FAMPATH", true, true},                            // 7
    {nullptr, false, true},                              // 8 product unique id
    {u"QLOOK", true, false},                             // 9
    {u"Dvcf", true, false},                              // 10
    {u"COMPANYNAME", false, true},                       // 11
    {u"SEFPRODUCT", false, true},                        // 12
    {u"PLATFORMVERSION", false, true},                   // 13
    {u"COLORCAPABLE", false, true},                      // 14
    {u"RATEDSPEED", false, true},                        // 15
    {u"MARG", true, false},                              // 16
    {u"PRINTERLANG", false, true},                       // 17
    {u"TONERTYPE", false, true},                         // 18
    {u"PRODUCTNAME", false, true},                       // 19
    {u"PCL6LANGLEVELLOW", false, true},                  // 20
    {u"PCL6LANGLEVELHIGH", false, true},                 // 21
    {u"ALLOWCOLORCHANGEONDOC", false, true},             // 22
    {nullptr, false, false},                             // 23
    {u"HALFTONES", true, false},                         // 24
    {u"ALLOWMEDIATYPEINTRAYS", false, true},             // 25
    {u"XMLCONSTRAINT", true, false},                     // 26
    {u"USESSAMSUNGAPI", false, true},                    // 27
    {u"VTKQ_SUPPORT", false, true},                      // 28
    {u"FDB", true, false},                               // 29
    {u"CUSTOMHALFTONING", false, true},                  // 30
    {u"ACCOUNTINGPROMPTS", false, true},                 // 31
    {u"DEVICEFONTS", false, true},                       // 32
    {u"SMARTUSB", false, true},                          // 33
    {u"ZEVOZE", false, true},                            // 34
    {u"PCL4MMMARGINS", false, true},                     // 35
    {u"CLOUDPRINTING", false, true},                     // 36
    {u"DEVICEADDRESSBOOK", false, true},                 // 37
    {u"VTKQPARTIALSUPPORT", false, true},                // 38
    {u"SUPPORTSPRODUCTIONFINISHER", false, true},        // 39
    {u"SUPPORTSTRACKWELLTROUBLESHOOTING", false, true},  // 40
    {u"MODELREQDRVCOLLATE", false, true},                // 41
    {u"PCL5VTKQCMDREORDER", false, true},                // 42
    {u"HIDEACCOUNTTYPE", false, true},                   // 43
    {u"LEFONLYTWOSTAPLE", false, true},                  // 44
    {u"SHOWWARNINGDIALOG", false, true},                 // 45
    {u"HIDEGROUPACCOUNT", false, true},                  // 46
    {u"RECOMMENDED", false, true},                       // 47
    {u"SETHIGHSPEED300", false, true},                   // 48
    {u"SETHIGHQUALITY300", false, true},                 // 49
    {u"SETHIGHRESOLUTION1200", false, true},             // 50
    {u"DRIVERCOLLATION", false, true},                   // 51
};
constexpr int kiInfoKeyCount = static_cast<int>(sizeof(kaInfoKeys) / sizeof(kaInfoKeys[0]));

const InfoKey* FindInfoKey(int eType) {
  return eType >= 0 && eType < kiInfoKeyCount ? &kaInfoKeys[eType] : nullptr;
}

// The one-letter controller-family codes and two-letter company codes of
// the product data.
struct CodeValue {
  LPCWSTR pszCode;
  tagValueEnum eValue;
};
const CodeValue kaControllerFamilies[] = {
    {u"T", DataModelIds::VAL_KVND_TARVOS},  {u"P", DataModelIds::VAL_KVND_PELLOR},
    {u"Q", DataModelIds::VAL_KVND_QUILLON}, {u"F", DataModelIds::VAL_KVND_FENNICK},
    {u"H", DataModelIds::VAL_KVND_SORVANE}, {u"W", DataModelIds::VAL_KVND_TIDEWICK},
    {u"A", DataModelIds::VAL_KVND_A1},      {u"D", DataModelIds::VAL_KVND_DAREVI},
};
const CodeValue kaCompanies[] = {
    {u"OR", DataModelIds::VAL_KVND_PRINTER_COMPANY_NAME_ORDAN},
    {u"VM", DataModelIds::VAL_KVND_PRINTER_COMPANY_NAME_VELMONT},
    {u"CV", DataModelIds::VAL_KVND_PRINTER_COMPANY_NAME_CORVANE},
    {u"VT", DataModelIds::VAL_KVND_PRINTER_COMPANY_NAME_VANTREL},
};

bool IsInvalidPrinterHandle(HANDLE h) { return h == nullptr || h == INVALID_HANDLE_VALUE; }

// One line of a map file, consumed from the text at rPos; false at the end
// of the text or at a line that is not "key: value".
bool ReadMapLine(const CXString& krcsText, int& riPos, CXString& rcsKey, CXString& rcsValue) {
  rcsKey.Empty();
  rcsValue.Empty();
  const int iLength = krcsText.GetLength();
  CXString csLine;
  auto takeLine = [&]() {
    const int iEnd = krcsText.Find(u'\n', riPos);
    csLine = iEnd < 0 ? krcsText.Mid(riPos) : krcsText.Mid(riPos, iEnd - riPos);
    riPos = iEnd < 0 ? iLength : iEnd + 1;
    csLine.TrimRight();
  };
  takeLine();
  while (csLine.IsEmpty() || csLine.Left(8).Compare(u"comment;") == 0) {
    if (riPos >= iLength) return false;
    takeLine();
  }
  const int iColon = csLine.Find(u':');
  if (iColon < 0) return false;
  rcsKey = csLine.Left(iColon);
  rcsValue = csLine.Mid(iColon + 1);
  rcsKey.TrimLeft();
  rcsKey.TrimRight();
  rcsValue.TrimLeft();
  rcsValue.TrimRight();
  return !rcsKey.IsEmpty() && !rcsValue.IsEmpty();
}

// The models of one map file in the order they were first named, with their
// gathered data.
struct LocalMappings {
  std::vector<CXString> vecOrder;
  ProductData::ModelMappings mapData;

  void AddRecord(const std::vector<CXString>& krvecNames, const CXString& krcsData) {
    if (krvecNames.empty()) return;
    const bool fLastIsAll = krvecNames.back().Compare(kszAllModels) == 0;
    for (const CXString& krcsName : krvecNames) {
      if (krcsName.Compare(kszAllModels) == 0) {
        for (auto& entry : mapData) entry.second += krcsData;
        continue;
      }
      auto it = mapData.find(krcsName);
      if (it == mapData.end()) {
        mapData.emplace(krcsName, fLastIsAll ? CXString() : krcsData);
        vecOrder.push_back(krcsName);
      } else if (!fLastIsAll) {
        it->second += krcsData;
      }
    }
  }
};

CXString ReadUtf16Field(const BYTE*& rpCursor, DWORD& rdwRemaining) {
  const WORD wBytes = ByteBuffer::WalkBufferToGetWord(rpCursor, rdwRemaining);
  if ((wBytes & 1) != 0) {
    X_THROW(ExceptionNotEnoughBytesForDesiredDataType,
            u"A stored product mapping text has an odd byte length (%u); UTF-16 text needs two bytes a character.",
            static_cast<unsigned>(wBytes));
  }
  if (rdwRemaining < wBytes) {
    X_THROW(ExceptionNotEnoughBytesForDesiredDataType,
            u"Cannot convert to the desired data type because the size of the source buffer is too small (%ld "
            u"bytes)! It needs to be at least %ld bytes.",
            static_cast<LONG>(rdwRemaining), static_cast<LONG>(wBytes));
  }
  CXString csText;
  const int iChars = wBytes / 2;
  if (iChars > 0) {
    LPWSTR psz = csText.GetBuffer(iChars);
    for (int i = 0; i < iChars; ++i) {
      psz[i] = static_cast<WCHAR>(rpCursor[2 * i] | (rpCursor[2 * i + 1] << 8));
    }
    csText.ReleaseBuffer(iChars);
  }
  rpCursor += wBytes;
  rdwRemaining -= wBytes;
  return csText;
}

void AppendUtf16Field(ByteBuffer& rbuf, const CXString& krcsText) {
  if (krcsText.GetLength() > ByteBuffer::kMaxCountedStringLength) {
    // The 16-bit length would wrap and the record would read back as other texts.
    X_THROW(ExceptionInvalidArgument,
            u"A product mapping text of %ld characters cannot be stored; the stored form holds at most %ld.",
            static_cast<LONG>(krcsText.GetLength()), static_cast<LONG>(ByteBuffer::kMaxCountedStringLength));
  }
  const WORD wBytes = static_cast<WORD>(krcsText.GetLength() * 2);
  rbuf.appendByte(static_cast<BYTE>(wBytes & 0xFF)).appendByte(static_cast<BYTE>(wBytes >> 8));
  rbuf.append(krcsText);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and copying

ProductData::ProductData()
    : m_oPrinter(),
      m_eModelType(MT_NONE),
      m_bIsPrinterLocal(false),
      m_bInitialized(false),
      m_bModelNameValidated(false),
      m_ullSupportedPDLs(0),
      m_bTransient(false) {}

ProductData::ProductData(HANDLE hPrinter, const CXString& krcsModel, _ModelType eModelType,
                         const CXString& krcsFallback)
    : ProductData() {
  m_oPrinter.SetPrinterHandle(hPrinter, false);
  Initialize(hPrinter, krcsModel, eModelType, krcsFallback);
}

ProductData::~ProductData() = default;

ProductData& ProductData::operator=(const ProductData& kroOther) {
  CopyFromAnother(kroOther, false, false);
  return *this;
}

void ProductData::CopyFromAnother(const ProductData& kroOther, bool fOpenOwnHandle, bool fGreatestAccess) {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  Printer& roOtherPrinter = const_cast<Printer&>(kroOther.m_oPrinter);
  if (&kroOther != this && roOtherPrinter.IsValidHandle()) {
    const HANDLE hOther = roOtherPrinter.GetPrinterHandle(false);
    if (fOpenOwnHandle) {
      CXString csName;
      roOtherPrinter.GetPrinterName(hOther, csName);
      if (fGreatestAccess) {
        m_oPrinter.CreateGreatestAccessHandleAllowed(csName);
      } else {
        m_oPrinter.CreateHandle(csName);
      }
    } else {
      m_oPrinter.SetPrinterHandle(hOther, false);
    }
  }
  if (&kroOther == this) return;
  m_oMappingData = kroOther.m_oMappingData;
  m_ProductFamily = kroOther.m_ProductFamily;
  m_sProductFolderName = kroOther.m_sProductFolderName;
  m_eModelType = kroOther.m_eModelType;
  m_bInitialized = kroOther.m_bInitialized;
  m_bModelNameValidated = kroOther.m_bModelNameValidated;
  m_bTransient = kroOther.m_bTransient;
  m_bIsPrinterLocal = kroOther.m_bIsPrinterLocal;
  m_mapDCP = kroOther.m_mapDCP;
}

HANDLE ProductData::GetAssociatedPrinterHandle() { return m_oPrinter.GetPrinterHandle(false); }

// ---------------------------------------------------------------------------
// Initialisation

bool ProductData::Initialize(HANDLE hPrinter, const CXString& krcsModel, _ModelType eModelType,
                             const CXString& krcsFallback) {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  m_bInitialized = true;
  m_oMappingData.Clear();
  m_ProductFamily.Empty();
  m_bModelNameValidated = false;
  m_oPrinter.SetPrinterHandle(hPrinter, false);
  m_eModelType = eModelType;
  m_bTransient = IsInvalidPrinterHandle(hPrinter);
  m_bIsPrinterLocal = m_bTransient || !m_oPrinter.IsRemotePrinterConnection(hPrinter);

  // A transient object has no printer to name its product.
  const CXString csUniqueId = m_bTransient ? CXString() : m_oPrinter.GetPrinterProductUniqueIdFromIniFile();
  if (csUniqueId.IsEmpty() && !m_bTransient) return false;
  m_sProductFolderName = CXString::FormatString(u"%s%s%s", u"jqx", csUniqueId.GetLpcwstr(), u"06Z");

  auto takeFamilyPath = [this]() { m_ProductFamily = m_oMappingData.GetData(u"FAMPATH", m_bModelNameValidated); };
  switch (eModelType) {
    case MT_PRODUCT_FAMILY:
      m_ProductFamily = krcsModel;
      m_bModelNameValidated = true;
      break;
    case MT_MODEL_NAME:
    case MT_SYS_OBJECT_ID:
      if (ValidateModelInfo(krcsModel, eModelType == MT_MODEL_NAME)) {
        takeFamilyPath();
      } else if (!m_bTransient) {
        ValidateModelInfo(m_oPrinter.GetPrinterModelIdFromIniFile(), true);
        m_ProductFamily = csUniqueId;
      } else {
        ValidateModelInfo(krcsFallback, true);
        takeFamilyPath();
      }
      break;
    case MT_INI_MODEL_ID: {
      const CXString csModelId = m_bTransient ? krcsFallback : m_oPrinter.GetPrinterModelIdFromIniFile();
      bool fHasText = false;
      for (LPCWSTR p = csModelId.GetLpcwstr(); *p != 0 && !fHasText; ++p) fHasText = *p != u' ';
      if (fHasText) {
        ValidateModelInfo(csModelId, true);
        m_ProductFamily = csUniqueId;
      }
      break;
    }
    case MT_INI_PRODUCT_ID:
      m_ProductFamily = csUniqueId;
      break;
    case MT_MODEL_NAME_ONLY:
      if (krcsModel.IsEmpty()) return false;
      if (ValidateModelInfo(krcsModel, true)) takeFamilyPath();
      break;
    case MT_SYS_OBJECT_ID_ONLY:
      if (ValidateModelInfo(krcsModel, false)) takeFamilyPath();
      break;
    case MT_USB_PRODUCT_ID:
      if (ValidateUsbProductId(krcsModel)) takeFamilyPath();
      break;
    case MT_NONE:
    default:
      break;
  }
  return m_bModelNameValidated;
}

CXString ProductData::GetCacheName() {
  if (m_bTransient) return CXString(kszTransient);
  return m_oPrinter.GetPrinterName();
}

// ---------------------------------------------------------------------------
// Map data: the stored table, map files and the caches

ByteBuffer ProductData::SerializeProductMappings(const ModelMappings& kroMappings) {
  ByteBuffer buf = ByteBuffer::createFromLongValue(static_cast<LONG>(kroMappings.size()));
  for (const auto& krEntry : kroMappings) {
    AppendUtf16Field(buf, krEntry.first);
    AppendUtf16Field(buf, krEntry.second);
  }
  return buf;
}

void ProductData::DeserializeProductMappings(const ByteBuffer& krbufRecord, std::vector<MappingData>& rvecEntries) {
  const BYTE* pCursor = krbufRecord.data();
  DWORD dwRemaining = static_cast<DWORD>(krbufRecord.size());
  const DWORD dwCount = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(pCursor, dwRemaining));
  std::vector<MappingData> vecEntries;
  // Every entry takes at least four bytes, so a damaged count runs out of
  // bytes (and throws) long before it runs out of memory.
  for (DWORD i = 0; i < dwCount; ++i) {
    const CXString csModel = ReadUtf16Field(pCursor, dwRemaining);
    CXString csMapData = ReadUtf16Field(pCursor, dwRemaining);
    const int iLength = csMapData.GetLength();
    if (iLength > 0 && csMapData[iLength - 1] == 0) csMapData = csMapData.Left(iLength - 1);
    vecEntries.emplace_back(csModel, csMapData);
  }
  rvecEntries.swap(vecEntries);
}

void ProductData::UpdateCachedMapData(bool fForce) {
  const CXString csName = GetCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  std::vector<MappingData>& rvecEntries = m_oProductMappings[csName];
  if (!rvecEntries.empty() && !fForce) return;
  if (m_bTransient) return;

  ByteBuffer bufStored;
  Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
      m_oPrinter.GetPrinterHandle(false), kszStoredMappingsValue, bufStored);
  if (bufStored.empty()) return;

  rvecEntries.clear();
  try {
    ByteBuffer bufRecord;
    CabCompressedBuffer::UncompressBuffer(bufStored, bufRecord);
    DeserializeProductMappings(bufRecord, rvecEntries);
  } catch (const std::exception& e) {
    // A damaged value leaves the printer without map data rather than with
    // part of it; the next unpacking writes it anew.
    X_ASSERT(false, u"The stored product mappings \"%s\" of printer %s cannot be read: %S", kszStoredMappingsValue,
             csName, e.what());
  }
}

void ProductData::ParseMapFile(const CXString& krcsPath) {
  SimpleFile oFile(krcsPath, SimpleFile::CEM_AS_STORED);
  if (!oFile.FileExists()) return;
  ByteBuffer bufFile;
  oFile.ReadTheFile(bufFile, 0);
  const CXString csText = bufFile.getAsStringValueFromAnsiBuffer();

  LocalMappings oLocal;
  std::vector<CXString> productNames;
  CXString csData;
  bool fInData = false;
  int iPos = 0;
  CXString csKey, csValue;
  while (ReadMapLine(csText, iPos, csKey, csValue)) {
    if (csKey.Compare(u"Model") == 0) {
      if (fInData) {
        oLocal.AddRecord(productNames, csData);
        productNames.clear();
        csData.Empty();
        fInData = false;
      }
      productNames.push_back(csValue);
    } else {
      X_ASSERT(productNames.size(), u"Data line \"%s\" in map file %s comes before any Model line.", csKey,
               krcsPath);
      csData += csKey;
      csData += u"=";
      csData += csValue;
      csData += u";";
      fInData = true;
    }
  }
  oLocal.AddRecord(productNames, csData);

  const CXString csName = GetCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  ModelMappings& rmapPrinter = m_productMappings[csName];
  std::vector<MappingData>& rvecEntries = m_oProductMappings[csName];
  for (const CXString& krcsModel : oLocal.vecOrder) {
    const CXString& krcsData = oLocal.mapData[krcsModel];
    rmapPrinter.emplace(krcsModel, krcsData);  // an earlier file's entry stays
    rvecEntries.emplace_back(krcsModel, krcsData);
  }
}

CXString ProductData::GetDCPContentVersionFromPath(const CXString& krcsFolder) {
  SimpleFile oFile(krcsFolder + u"\\DCPVersion.txt", SimpleFile::CEM_AS_STORED);
  if (!oFile.FileExists()) return CXString();
  ByteBuffer bufFile;
  oFile.ReadTheFile(bufFile, 0);
  CXString csVersion = bufFile.getAsStringValueFromAnsiBuffer();
  csVersion.TrimLeft();
  csVersion.TrimRight();
  return csVersion;
}

std::map<CXString, CXString, CXStringCodeUnitLess> ProductData::GetDCPMap() const { return m_mapDCP; }

void ProductData::UpdateRegistryMappings(const CXString& krcsFolder, bool fTopLevel) {
  CXString csFolder = krcsFolder;
  if (csFolder.IsBlank()) {
    csFolder = GetProductDataFolderWithoutVersion(true);
    if (m_bTransient) {
      csFolder += u"\\V5.0";
    } else {
      if (!m_sProductFolderName.IsEmpty()) csFolder.Replace(m_sProductFolderName, u"Public\\DCPs");
      csFolder = CXString::FormatString(u"%s\\%s\\V5.0", csFolder.GetLpcwstr(), m_sProductFolderName.GetLpcwstr());
    }
  }

  WIN32_FIND_DATAW oFind;
  const HANDLE hFind = FindFirstFileW(csFolder + u"\\*.*", &oFind);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    const CXString csName(oFind.cFileName);
    if (csName.Compare(u".") == 0 || csName.Compare(u"..") == 0) continue;
    const CXString csPath = csFolder + u"\\" + csName;
    if ((oFind.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      const CXString csVersion = GetDCPContentVersionFromPath(csPath);
      m_mapDCP[csName] = csVersion.IsBlank() ? CXString(kszDefaultDcpVersion) : csVersion;
      UpdateRegistryMappings(csPath, false);
    } else if (csName.Find(u".map") >= 0) {
      ParseMapFile(csPath);
    }
  } while (FindNextFileW(hFind, &oFind));
  FindClose(hFind);

  if (fTopLevel) {
    OwnedCriticalResource oLock(m_CriticalStaticResource);
    StoreProductMappings();
  }
}

void ProductData::StoreProductMappings() {
  const CXString csName = GetCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  try {
    const ByteBuffer bufRecord = SerializeProductMappings(m_productMappings[csName]);
    ByteBuffer bufCompressed;
    CabCompressedBuffer::CompressBuffer(bufRecord.data(), static_cast<DWORD>(bufRecord.size()), bufCompressed, -1);
    Printer oPrinter;
    PRINTER_DEFAULTSW oDefaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    const HANDLE hPrinter = oPrinter.TryToCreateHandle(csName, &oDefaults);
    if (IsInvalidPrinterHandle(hPrinter)) return;
    Printer::SetPrinterDataExMandatoryWrapper(hPrinter, kszPrinterDriverData, kszStoredMappingsValue, REG_BINARY,
                                              bufCompressed.data(), static_cast<DWORD>(bufCompressed.size()));
  } catch (const std::exception& e) {
    X_ASSERT(false, u"The product mappings of printer %s could not be stored: %S", csName, e.what());
  }
}

// ---------------------------------------------------------------------------
// Model identity

bool ProductData::ValidateModelInfo(const CXString& krcsModel, bool fIsModelName) {
  if (!m_bTransient) UpdateCachedMapData(false);
  const CXString csName = GetCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  for (const MappingData& kroEntry : m_oProductMappings[csName]) {
    const bool fMatch = fIsModelName ? kroEntry.MatchesModel(krcsModel) : kroEntry.MatchesSysObjectId(krcsModel);
    if (fMatch) {
      m_oMappingData = kroEntry;
      m_bModelNameValidated = true;
    }
    if (m_bModelNameValidated) break;
  }
  return m_bModelNameValidated;
}

bool ProductData::ValidateUsbProductId(const CXString& krcsUsbProductId) {
  if (!m_bTransient) UpdateCachedMapData(false);
  const CXString csName = GetCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  for (const MappingData& kroEntry : m_oProductMappings[csName]) {
    if (CXString::CXStringEqualsCXString(kroEntry.GetData(u"USB_PRODUCT_ID", false), krcsUsbProductId)) {
      m_oMappingData = kroEntry;
      m_bModelNameValidated = true;
      break;
    }
  }
  return m_bModelNameValidated;
}

CXString ProductData::GetModelName() {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  X_ASSERT(m_bModelNameValidated, u"ProductData::GetModelName(): Failed - Must have model name validated");
  return m_oMappingData.GetModel();
}

CXString ProductData::GetPrinterProductUniqueId() {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  return CXString(m_ProductFamily.GetLpcwstr());
}

CXString ProductData::GetUserFriendlyProductName() {
  CXString csName;
  GetInfo(PD_PRODUCT_NAME, csName);
  return csName;
}

tagValueEnum ProductData::GetControllerFamilyValue(const CXString& krcsCode) {
  for (const CodeValue& krFamily : kaControllerFamilies) {
    if (krcsCode.Compare(krFamily.pszCode) == 0) return krFamily.eValue;
  }
  return DataModelIds::VAL_UNSPECIFIED;
}

tagValueEnum ProductData::GetControllerFamily(bool fReport) {
  tagValueEnum eController = DataModelIds::VAL_UNSPECIFIED;
  CXString csCode;
  if (GetInfo(PD_CONTROLLER_FAMILY, csCode)) {
    eController = GetControllerFamilyValue(csCode);
    if (eController == DataModelIds::VAL_UNSPECIFIED) {
      CXString csAlternative;
      if (GetInfo(PD_CONTROLLER_FAMILY_ALT, csAlternative)) eController = GetControllerFamilyValue(csAlternative);
      if (eController == DataModelIds::VAL_UNSPECIFIED) eController = DataModelIds::VAL_KVND_SORVANE;
    }
  }
  if (fReport) {
    X_ASSERT(eController != DataModelIds::VAL_UNSPECIFIED, u"Invalid controller family in call to GetControllerFamily");
  }
  return eController;
}

tagValueEnum ProductData::GetCompanyName() {
  tagValueEnum eCompanyNameValue = DataModelIds::VAL_UNSPECIFIED;
  CXString csCode;
  if (GetInfo(PD_COMPANY_NAME, csCode)) {
    eCompanyNameValue = DataModelIds::VAL_KVND_PRINTER_COMPANY_NAME_ORDAN;
    for (const CodeValue& krCompany : kaCompanies) {
      if (csCode.Compare(krCompany.pszCode) == 0) eCompanyNameValue = krCompany.eValue;
    }
  } else {
    X_ASSERT(eCompanyNameValue != DataModelIds::VAL_UNSPECIFIED, u"Invalid Company Name in call to GetCompanyName");
  }
  return eCompanyNameValue;
}

double ProductData::GetPlatformVersion() {
  CXString csValue;
  if (!GetInfo(PD_PLATFORM_VERSION, csValue)) return 0.0;
  // The value passes through a 20-byte ANSI buffer; a longer text does not
  // fit it and counts as no version.
  char szAnsi[20] = {};
  if (csValue.GetLength() >= static_cast<int>(sizeof(szAnsi))) return 0.0;
  csValue.GetAsMultiByte(szAnsi, sizeof(szAnsi));
  szAnsi[sizeof(szAnsi) - 1] = 0;
  Number oNumber;
  oNumber.SetStringValue(CXString(szAnsi), false);
  return oNumber.GetDoubleValue();
}

// ---------------------------------------------------------------------------
// Values and files by InfoType

bool ProductData::GetPath(InfoType eType, CXString& rcsPath) {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  if (m_sProductFolderName.GetLength() < 1) return false;
  const InfoKey* pKey = FindInfoKey(eType);
  if (pKey == nullptr || !pKey->fPath) {
    X_ASSERT(false, u"Invalid pameter eType (%d) in call to ProductData::GetPath()", static_cast<int>(eType));
    return false;
  }
  m_sInfoKey = pKey->pszKey;
  return GetMapFilePathFromRegistry(pKey->pszKey, rcsPath);
}

bool ProductData::GetPath(const CXString& krcsKey, CXString& rcsPath) {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  if (m_sProductFolderName.GetLength() < 1) return false;
  m_sInfoKey = krcsKey;
  return GetMapFilePathFromRegistry(krcsKey, rcsPath);
}

bool ProductData::GetMapFilePathFromRegistry(LPCWSTR pszKey, CXString& rcsPath) {
  const CXString csValue = m_oMappingData.GetData(pszKey, m_bModelNameValidated);
  if (csValue.IsEmpty()) return false;
  rcsPath = GetPublicDCPFolderPath(true) + u"\\" + csValue;
  return true;
}

CXString ProductData::GetPublicDCPFolderPath(bool fWithVersion) {
  CXString csFolder = GetProductDataFolderWithoutVersion(true);
  if (!m_bTransient && csFolder.Find(m_sProductFolderName.GetLpcwstr()) != 0) {
    if (!m_sProductFolderName.IsEmpty()) csFolder.Replace(m_sProductFolderName, u"Public\\DCPs");
    if (fWithVersion)
      return CXString::FormatString(u"%s\\%s\\%s", csFolder.GetLpcwstr(), m_sProductFolderName.GetLpcwstr(), u"V5.0");
    return CXString::FormatString(u"%s\\%s", csFolder.GetLpcwstr(), m_sProductFolderName.GetLpcwstr());
  }
  return fWithVersion ? csFolder + u"\\V5.0" : csFolder;
}

bool ProductData::HasProductCabBeenExtracted() {
  WIN32_FIND_DATAW oFind;
  const HANDLE hFind = FindFirstFileW(GetPublicDCPFolderPath(true), &oFind);
  if (hFind == INVALID_HANDLE_VALUE) return false;
  FindClose(hFind);
  return true;
}

bool ProductData::HasProductCabBeenExtracted(HANDLE hPrinter) {
  ProductData oProduct(hPrinter, CXString(), MT_INI_PRODUCT_ID, CXString());
  return oProduct.HasProductCabBeenExtracted();
}

bool ProductData::GetInfo(InfoType eType, CXString& rcsValue) {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  if (eType == PD_MODEL_NAME) {
    X_ASSERT(m_bModelNameValidated, u"ProductData::GetInfo(): Failed - Must have model name validated");
    rcsValue = m_oMappingData.GetModel();
    return true;
  }
  if (eType == PD_PRODUCT_UNIQUE_ID) {
    X_ASSERT(m_bInitialized,
             u"Must initialize the Product Data object prior to calling GetInfo() with PD_PRODUCT_UNIQUE_ID");
    rcsValue = m_ProductFamily;
    return true;
  }
  const InfoKey* pKey = FindInfoKey(eType);
  if (pKey == nullptr || !pKey->fInfo || pKey->pszKey == nullptr) {
    X_ASSERT(false, u"Invalid pameter eType (%d) in call to ProductData::GetInfo()", static_cast<int>(eType));
    return false;
  }
  m_sInfoKey = pKey->pszKey;
  rcsValue = m_oMappingData.GetData(pKey->pszKey, m_bModelNameValidated);
  return !rcsValue.IsEmpty();
}

CXString ProductData::GetInfo(const CXString& krcsKey) { return GetMappingFromRegistry(krcsKey); }

CXString ProductData::GetMappingFromRegistry(LPCWSTR pszKey) {
  return m_oMappingData.GetData(pszKey, m_bModelNameValidated);
}

CXString ProductData::GetProductDataFolderWithoutVersion(bool fInDriverFolder) {
  if (m_bTransient) {
    OwnedCriticalResource oLock(m_CriticalStaticResource);
    const CXString sPath = m_sTransientPath;
    X_ASSERT(sPath.GetLength(), u"m_sTransientPath is Empty in call to GetProductDataFolderWithoutVersion, MUST be specified!");
    return sPath;
  }
  if (!m_bIsPrinterLocal && !fInDriverFolder) {
    CXString csAppData;
    PWSTR pszFolder = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &pszFolder) == S_OK && pszFolder != nullptr) {
      csAppData = pszFolder;
    }
    CoTaskMemFree(pszFolder);
    return CXString::FormatString(u"%s\\Ordan\\%s", csAppData.GetLpcwstr(), m_sProductFolderName.GetLpcwstr());
  }
  return CXString::FormatString(u"%s\\%s\\%s", PrintDriver::GetOrdanDriverDataFilePath(CXString()).GetLpcwstr(),
                                u"Product Data", m_sProductFolderName.GetLpcwstr());
}

// ---------------------------------------------------------------------------
// Capability flags

bool ProductData::IsInfoYes(InfoType eType) {
  CXString csValue;
  {
    OwnedCriticalResource oLock(m_CriticalStaticResource);
    GetInfo(eType, csValue);
  }
  csValue.MakeLower();
  return csValue.GetLength() > 0 && csValue[0] == u'y';
}

bool ProductData::IsVTKQSupported() {
  CXString csValue;
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  return GetInfo(PD_VTKQ_SUPPORT, csValue);
}

bool ProductData::IsSetHighSpeed300() { return IsInfoYes(PD_SET_HIGH_SPEED300); }
bool ProductData::IsSetHighQuality300() { return IsInfoYes(PD_SET_HIGH_QUALITY300); }
bool ProductData::IsSetHighResolution1200() { return IsInfoYes(PD_SET_HIGH_RESOLUTION1200); }
