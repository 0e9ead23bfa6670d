/*
 * Finds the data of a printer model in map files and answers questions about it: flags, paths,
 * languages, controller family and PDL command bytes. Map files are parsed into two static caches
 * keyed by printer name; one is stored compressed with the printer and read back later to fill the
 * other. Initialize comes first: it settles the printer and product folder, and the validating
 * methods copy the matching cache entry into the object, from which GetInfo and GetPath read. One
 * static lock guards the caches and that state. The last part copies product folders from and to
 * print servers.
 */
#include "ProductData.h"

#include <climits>
#include <exception>
#include <iterator>

#include "../datamodel/DataModelIds.h"
#include "ByteBuffer.h"
#include "CabCompressedBuffer.h"
#include "CodePages.h"
#include "CriticalResource.h"
#include "ExceptionClasses.h"
#include "Number.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OwnedCriticalResource.h"
#include "PlainFileAttributes.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "OperatingSystem.h"
#include "PlatformShell.h"
#include "PrintDriver.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Registry.h"
#include "SimpleFile.h"
#include "Spooler.h"
#include "User.h"
#include "UtilitiesStaticOrder.h"

using DataModelIds::tagValueEnum;

// The names of the per-printer configuration areas that the clean-ups look
// for, then the lock and caches of all objects.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA)
const CXString ProductData::m_kcsPrivateConfigurationName(u"PrivateConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA)
const CXString ProductData::m_kcsXmlConfigurationName(u"XMLConfiguration");
// One lock serves the caches below and the fields of the objects. Methods that hold it call others
// that take it again, as IsVTKQSupported does with GetInfo, so the same thread must be able to
// enter it twice.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA) CriticalResource ProductData::m_CriticalStaticResource;
// Keyed by GetCacheName, then by model. ParseMapFile gathers the texts here, and
// StoreProductMappings writes this table, not the one below, to the printer.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA) ProductData::ProductMappingsMap ProductData::m_productMappings;
// Same outer key, but the models form a list in reading order, which the look-ups scan from the
// front. UpdateCachedMapData fills it from the stored value and ParseMapFile from map files.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA) ProductData::MappingDataCacheMap ProductData::m_oProductMappings;
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRODUCT_DATA) CXString ProductData::m_sTransientPath;
bool ProductData::bDefaultValueFalse = false;

namespace {

// Cache name of an object without a printer. Such objects share this one entry in both caches, so
// map files read by one are seen by the next.
const WCHAR kszTransient[] = u"Transient";
const WCHAR kszStoredMappingsValue[] = u"XProductData";
const WCHAR kszPrinterDriverData[] = u"PrinterDriverData";
const WCHAR kszAllModels[] = u"ALL_MODELS";
// Recorded for a product folder whose DCPVersion.txt is missing or blank, so that the DCP map
// holds no empty versions.
const WCHAR kszDefaultDcpVersion[] = u"5.979.3.1";
// The two older products whose product data lies outside a "V5.0" folder:
// a model number and a product code, found anywhere in the destination.
const WCHAR kszUnversionedModelNumber[] = u"4520";
const WCHAR kszUnversionedProductCode[] = u"OD4M";

// The map-data key of each InfoType; null where the type has none. Path
// types name product files.
struct InfoKey {
  // Null for model name and product unique id, which GetInfo answers from the object's fields
  // before it looks at the table.
  LPCWSTR pszKey;
  bool fPath;
  bool fInfo;
};
// The numeric InfoType is the index, so the rows must follow the order of the enum. Row 23 holds
// its place with both marks false: GetPath and GetInfo refuse it, and the later rows do not shift
// down by one.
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
// Searched for an exact match, so a lower-case letter finds nothing. An unknown code gives
// VAL_UNSPECIFIED in GetControllerFamilyValue, and its callers decide on the default.
const CodeValue kaControllerFamilies[] = {
    {u"T", DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS},  {u"P", DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR},
    {u"Q", DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON}, {u"F", DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK},
    {u"H", DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE}, {u"W", DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK},
    {u"A", DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_A1},      {u"D", DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI},
};
const CodeValue kaCompanies[] = {
    {u"OR", DataModelIds::VAL_PRINTER_COMPANY_NAME_ORDAN},
    {u"VM", DataModelIds::VAL_PRINTER_COMPANY_NAME_VELMONT},
    {u"CV", DataModelIds::VAL_PRINTER_COMPANY_NAME_CORVANE},
    {u"VT", DataModelIds::VAL_PRINTER_COMPANY_NAME_VANTREL},
};

// A relative path that stays below the folder it is joined to: no drive,
// no UNC or leading separator, no ".." component.
bool IsRelativePathInsideFolder(const CXString& krcsPath) {
  const int iLength = krcsPath.GetLength();
  if (iLength == 0 || krcsPath[0] == u'\\' || krcsPath[0] == u'/') return false;
  if (krcsPath.Find(u':') >= 0) return false;
  int iStart = 0;
  // Runs one step past the last character so that the final component is tested as well. In "a\.."
  // it sees "a" and then "..", which trims to nothing at length 2 and is refused. A single "." has
  // length 1 and passes, as does the empty component of a doubled separator.
  for (int i = 0; i <= iLength; ++i) {
    if (i == iLength || krcsPath[i] == u'\\' || krcsPath[i] == u'/') {
      const CXString csPart = krcsPath.Mid(iStart, i - iStart);
      CXString csTrimmed = csPart;
      csTrimmed.TrimRight();
      csTrimmed.TrimRight(u'.');
      // ".." and the forms Windows reads as it (".. ", "...").
      if (csPart.GetLength() >= 2 && csTrimmed.IsEmpty()) return false;
      iStart = i + 1;
    }
  }
  return true;
}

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
  // Blank lines and comment lines are passed over and do not end the reading. The position is
  // tested before the next line is taken, so trailing blank lines end in false and not in an
  // endless loop.
  while (csLine.IsEmpty() || csLine.Left(8).Compare(u"comment;") == 0) {
    if (riPos >= iLength) return false;
    takeLine();
  }
  // Split at the first colon, so a value may contain more of them: "A: b:c" gives the key "A" and
  // the value "b:c".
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
    // When the list ends in ALL_MODELS, new models are first registered with empty data, and the
    // ALL_MODELS pass then adds the text to them and to the models known before. With the list A,
    // ALL_MODELS, model A so gets the data once, not twice.
    const bool fLastIsAll = krvecNames.back().Compare(kszAllModels) == 0;
    for (const CXString& krcsName : krvecNames) {
      if (krcsName.Compare(kszAllModels) == 0) {
        // Reaches the models this file has named so far; a model named further down does not get
        // this text.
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
  // A field is a 16-bit length in bytes followed by UTF-16 text without a terminator. The length
  // must be even and fit into what is left; both are tested before the text is touched.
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
  // The length counts bytes, not characters, as ReadUtf16Field expects: three characters are
  // stored as 06 00 followed by six bytes. The test above keeps the product within 16 bits.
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

// The default constructor runs first, so the plain members have values before Initialize works on
// them. The result of Initialize is dropped here; IsValidated gives it afterwards.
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

// Copies the printer first and the product fields after it, under the lock. With fOpenOwnHandle
// the printer is opened again by name; otherwise the other object's handle value is set. When the
// other object has no valid handle, this object's printer stays as it was while the fields are
// still copied. Copying an object onto itself changes nothing.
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
  // The mapping data, family and validated mark of an earlier call are cleared first, so a failed
  // look-up does not leave them behind. The return value tells whether a model or family was
  // accepted, not whether the object can be used: MT_INI_PRODUCT_ID gives false although the
  // family and the folder name are set.
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  m_bInitialized = true;
  m_oMappingData.Clear();
  m_ProductFamily.Empty();
  m_bModelNameValidated = false;
  m_oPrinter.SetPrinterHandle(hPrinter, false);
  m_eModelType = eModelType;
  // Has to be settled before a model is looked up, because GetCacheName and UpdateCachedMapData
  // depend on it. A transient object counts as local, which also avoids asking about a connection
  // without a handle.
  m_bTransient = IsInvalidPrinterHandle(hPrinter);
  m_bIsPrinterLocal = m_bTransient || !m_oPrinter.IsRemotePrinterConnection(hPrinter);

  // A transient object has no printer to name its product.
  const CXString csUniqueId = m_bTransient ? CXString() : m_oPrinter.GetPrinterProductUniqueIdFromIniFile();
  if (csUniqueId.IsEmpty() && !m_bTransient) return false;
  // The unique id stands between a fixed prefix and suffix: ABC gives jqxABC06Z, and a transient
  // object gets jqx06Z.
  m_sProductFolderName = CXString::FormatString(u"%s%s%s", u"jqx", csUniqueId.GetLpcwstr(), u"06Z");

  // Reads the family from the entry that the validation has just copied, so it belongs after a
  // validating step.
  auto takeFamilyPath = [this]() { m_ProductFamily = m_oMappingData.GetData(u"FAMPATH", m_bModelNameValidated); };
  switch (eModelType) {
    // The given family is accepted as it is, without a look-up. The mapping data stays cleared, so
    // no model comes with it.
    case MT_PRODUCT_FAMILY:
      m_ProductFamily = krcsModel;
      m_bModelNameValidated = true;
      break;
    case MT_MODEL_NAME:
    case MT_SYS_OBJECT_ID:
      // The caller's model or object id comes first. If it is unknown, a real printer falls back
      // to the model id of its INI file and takes the unique id as family, even if that model is
      // unknown too. A transient object tries krcsFallback and takes the family from the map data.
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
      // Sets the family without searching map data, which is enough for a mere question about the
      // folder, as HasProductCabBeenExtracted asks it.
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
  // The record is a count followed by model and data texts in turn. One model A with the data
  // "X=1;" takes 18 bytes: 4 for the count, 2 and 2 for the model, 2 and 8 for the data.
  // DeserializeProductMappings expects this same layout.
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
    // A stored text may carry a terminator as its last character; it is cut off so that it does
    // not become part of the data.
    if (iLength > 0 && csMapData[iLength - 1] == 0) csMapData = csMapData.Left(iLength - 1);
    vecEntries.emplace_back(csModel, csMapData);
  }
  // The result is handed over in one step at the end. If reading throws before that, the caller's
  // list is as it was.
  rvecEntries.swap(vecEntries);
}

// Returns the key for the look-ups and, for a real printer, first has an empty list loaded. A
// transient object loads nothing, so it sees just what ParseMapFile has put there.
CXString ProductData::UpdatedCacheName() {
  const CXString csName = GetCacheName();
  if (!m_bTransient) UpdateCachedMapData(csName, false);
  return csName;
}

void ProductData::UpdateCachedMapData(bool fForce) { UpdateCachedMapData(GetCacheName(), fForce); }

// Fills the look-up list from the value stored with the printer. If the product folder is missing
// or the value is empty, a printer that is not a remote connection has its package unpacked, and
// the value is read a second time. If it is still empty, the list stays as it is, and an empty
// list is tried again at the next call.
void ProductData::UpdateCachedMapData(const CXString& csName, bool fForce) {
  {
    OwnedCriticalResource oLock(m_CriticalStaticResource);
    if ((!m_oProductMappings[csName].empty() && !fForce) || m_bTransient) return;
  }
  const HANDLE hPrinter = m_oPrinter.GetPrinterHandle(false);
  ByteBuffer bufStored;
  // The stored value alone is not enough: with the product folder gone, the files it names would
  // be missing, so the buffer is left empty to lead into the unpacking below.
  if (HasProductCabBeenExtracted()) {
    Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
        hPrinter, kszStoredMappingsValue, bufStored);
  }
  if (bufStored.empty() && !m_oPrinter.IsRemotePrinterConnection(hPrinter)) {
    // Unpacked without the process lock: the unpacking waits for other
    // processes first and takes the lock itself.
    UnpackProductCabFile(0, CXString(), CXString(), true);
    Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
        hPrinter, kszStoredMappingsValue, bufStored);
  }
  if (bufStored.empty()) return;

  OwnedCriticalResource oLock(m_CriticalStaticResource);
  std::vector<MappingData>& rvecEntries = m_oProductMappings[csName];

  // Emptied before the load because parsing map files appends to this same list; without it,
  // models could appear twice. A value that cannot be unpacked therefore leaves an empty list.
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

// A file consists of groups: one or more Model lines, then data lines that hold for those models.
// "Model: A", "Model: B" and "COLORCAPABLE: color" give both A and B the text
// "COLORCAPABLE=color;". The groups are gathered locally, and the shared caches are changed under
// the lock at the end.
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
  // The last group has no Model line behind it to close it.
  oLocal.AddRecord(productNames, csData);

  const CXString csName = GetCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  ModelMappings& rmapPrinter = m_productMappings[csName];
  std::vector<MappingData>& rvecEntries = m_oProductMappings[csName];
  for (const CXString& krcsModel : oLocal.vecOrder) {
    const CXString& krcsData = oLocal.mapData[krcsModel];
    rmapPrinter.emplace(krcsModel, krcsData);  // an earlier file's entry stays
    // Appended even when the map above kept an earlier entry. The look-ups stop at the first
    // match, so the earlier file wins here as well.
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

// Destinations outside "Product Data" are not restricted. Inside it, a source with "V5.0" needs a
// family folder of three or four characters below it: "s\V5.0\ABC\x" passes with 3, "s\V5.0\ABCDE"
// fails with 5. A source that ends in "V5.0" passes, as those four characters are then what is
// measured.
bool ProductData::IsValidProductDataSourcePath(const CXString& krcsSource, const CXString& krcsDestination) {
  if (krcsDestination.Find(u"Product Data") < 0) return true;
  const int iVersion = krcsSource.Find(u"V5.0");
  if (iVersion < 0)
    return krcsDestination.Find(kszUnversionedModelNumber) >= 0 || krcsDestination.Find(kszUnversionedProductCode) >= 0;
  // The component after the first "V5.0\"; "V5.0" itself when no separator follows.
  const int iSlash = krcsSource.Find(u'\\', iVersion);
  const int iStart = iSlash < 0 ? iVersion : iSlash + 1;
  const int iEnd = iSlash < 0 ? -1 : krcsSource.Find(u'\\', iStart);
  const int cchFamily = (iEnd < 0 ? krcsSource.GetLength() : iEnd) - iStart;
  return cchFamily == 3 || cchFamily == 4;
}

std::map<CXString, CXString, CXStringCodeUnitLess> ProductData::GetDCPMap() const {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  return m_mapDCP;
}

bool ProductData::IsInitialized() const {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  return m_bInitialized;
}

bool ProductData::IsValidated() const {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  return m_bModelNameValidated;
}

// Walks the folder and its subfolders, parsing map files and noting folder versions on the way.
// Inner calls pass fTopLevel as false, so the gathered table is stored once, after the last file.
// A folder that cannot be listed ends its own part of the walk; at the top this means that nothing
// is stored.
void ProductData::UpdateRegistryMappings(const CXString& krcsFolder, bool fTopLevel) {
  CXString csFolder = krcsFolder;
  if (csFolder.IsBlank()) {
    csFolder = GetPublicDCPFolderPath(true);
  }

  WIN32_FIND_DATAW oFind;
  const HANDLE hFind = FindFirstFileW(csFolder + u"\\*.*", &oFind);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    const CXString csName(oFind.cFileName);
    if (csName.Compare(u".") == 0 || csName.Compare(u"..") == 0) continue;
    const CXString csPath = csFolder + u"\\" + csName;
    // A link is no part of the product data: it could lead the scan out of it.
    if (IsPlainFolder(oFind.dwFileAttributes)) {
      const CXString csVersion = GetDCPContentVersionFromPath(csPath);
      {
        OwnedCriticalResource oLock(m_CriticalStaticResource);
        // Keyed by the folder's bare name, without its path, so of two folders with the same name
        // the one visited later counts.
        m_mapDCP[csName] = csVersion.IsBlank() ? CXString(kszDefaultDcpVersion) : csVersion;
      }
      UpdateRegistryMappings(csPath, false);
    } else if (IsPlainFile(oFind.dwFileAttributes) && csName.Find(u".map") >= 0) {
      ParseMapFile(csPath);
    }
  } while (FindNextFileW(hFind, &oFind));
  FindClose(hFind);

  if (fTopLevel) {
    OwnedCriticalResource oLock(m_CriticalStaticResource);
    StoreProductMappings(false);
  }
}

bool ProductData::StoreProductMappings(bool fDeleteOldMappingValues) {
  const CXString csName = GetCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  ModelMappings& rproductMappings = m_productMappings[csName];
  X_ASSERT(rproductMappings.size() != 0,
           u"Must never write out an empty set of product data mappings!  Most likely, this indicates some other "
           u"severe failure, and we should investigate immediately.  One known issue was in Citrix, when we did not "
           u"have adequate permission to read the MAP files.");
  if (rproductMappings.empty() || m_bTransient) return false;  // a transient object has no printer data
  try {
    const ByteBuffer bufRecord = SerializeProductMappings(rproductMappings);
    ByteBuffer bufCompressed;
    CabCompressedBuffer::CompressBuffer(bufRecord.data(), static_cast<DWORD>(bufRecord.size()), bufCompressed, -1);
    // The printer data belongs to the spooler, not to the impersonated client.
    RevertToPrinterSelfWrapper oSelf;
    oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
    Printer oPrinter;
    // Opened by name after oSelf has dealt with the impersonation, because the access of a handle
    // is settled when it is opened; one opened earlier could carry the client's rights.
    const HANDLE hPrinter = oPrinter.CreateGreatestAccessHandleAllowed(csName);
    if (IsInvalidPrinterHandle(hPrinter)) return false;
    const DWORD dwError =
        Printer::SetPrinterDataExMandatoryWrapper(hPrinter, kszPrinterDriverData, kszStoredMappingsValue, REG_BINARY,
                                                  bufCompressed.data(), static_cast<DWORD>(bufCompressed.size()));
    if (dwError != ERROR_SUCCESS) return false;
    // The old values go after the new one has been written, so a failed write leaves them in
    // place.
    if (fDeleteOldMappingValues) DeleteOldMappingValues(hPrinter);
    return true;
  } catch (const std::exception& e) {
    X_ASSERT(false, u"The product mappings of printer %s could not be stored: %S", csName, e.what());
  }
  return false;
}

void ProductData::DeleteOldMappingValues(HANDLE hPrinter) {
  DWORD cbNeeded = 0;
  DWORD nValues = 0;
  Printer::EnumPrinterDataExMandatoryWrapper(hPrinter, kszPrinterDriverData, nullptr, 0, &cbNeeded, &nValues);
  if (cbNeeded == 0) return;
  std::vector<BYTE> vecValues(cbNeeded);
  if (Printer::EnumPrinterDataExMandatoryWrapper(hPrinter, kszPrinterDriverData, vecValues.data(), cbNeeded,
                                                 &cbNeeded, &nValues) != ERROR_SUCCESS) {
    return;
  }
  // The names are copied out first and the values deleted in a second loop. Names that start with
  // the six characters "PDMap-" are taken; other driver data is left alone.
  std::vector<CXString> vecNames;
  const PRINTER_ENUM_VALUESW* paValues = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(vecValues.data());
  for (DWORD i = 0; i < nValues; ++i) {
    const CXString csValueName(paValues[i].pValueName);
    if (csValueName.Left(6).Compare(u"PDMap-") == 0) vecNames.push_back(csValueName);
  }
  for (const CXString& krcsValueName : vecNames) {
    Printer::DeletePrinterDataExMandatoryWrapper(hPrinter, kszPrinterDriverData, krcsValueName);
  }
}

void ProductData::UpdateRegistryWithProductDataValues() {
  const HANDLE hPrinter = m_oPrinter.GetPrinterHandle(false);
  const struct {
    LPCWSTR pszValueName;
    InfoType eType;
  } kaValues[] = {{u"xColor", PD_COLOR_CAPABLE},
                  {u"XPCL6LangLevelLow", PD_PCL6_LANG_LEVEL_LOW},
                  {u"XPCL6LangLevelHigh", PD_PCL6_LANG_LEVEL_HIGH}};
  for (const auto& krValue : kaValues) {
    CXString csValue;
    if (GetInfoCopy(krValue.eType, csValue)) m_oPrinter.SetPrinterDataString(hPrinter, krValue.pszValueName, csValue);
  }
  CXString csModel;
  CXString csFamily;
  {
    // The two texts are copied under this lock and written to the printer after its scope has
    // ended, so that this method does not hold it during those calls.
    OwnedCriticalResource oLock(m_CriticalStaticResource);
    X_ASSERT(m_bModelNameValidated, u"ProductData::GetInfo(): Failed - Must have model name validated");
    csModel = m_oMappingData.GetModel();
    csFamily = m_ProductFamily;
  }
  m_oPrinter.SetPrinterDataString(hPrinter, u"xHylCurrentModel", csModel);
  m_oPrinter.SetPrinterDataString(hPrinter, u"xCurrentProdUID", csFamily);
}

// ---------------------------------------------------------------------------
// Model identity

bool ProductData::ValidateModelInfo(const CXString& krcsModel, bool fIsModelName) {
  // The list is brought up to date before it is searched. On a match the whole entry is copied
  // into the object, so later questions do not depend on the cache. The loop ends as soon as the
  // validated mark is set, so the mark has to be cleared before a new search, as Initialize does.
  const CXString csName = UpdatedCacheName();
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
  const CXString csName = UpdatedCacheName();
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

// A code that is present but unknown is followed by the alternative key, and ends as the Sorvane
// family if that fails too. Without a code the result stays VAL_UNSPECIFIED and the alternative is
// not asked. fReport adds an assertion for that case.
tagValueEnum ProductData::GetControllerFamily(bool fReport) {
  tagValueEnum eController = DataModelIds::VAL_UNSPECIFIED;
  CXString csCode;
  if (GetInfo(PD_CONTROLLER_FAMILY, csCode)) {
    eController = GetControllerFamilyValue(csCode);
    if (eController == DataModelIds::VAL_UNSPECIFIED) {
      CXString csAlternative;
      if (GetInfo(PD_CONTROLLER_FAMILY_ALT, csAlternative)) eController = GetControllerFamilyValue(csAlternative);
      if (eController == DataModelIds::VAL_UNSPECIFIED) eController = DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE;
    }
  }
  if (fReport) {
    X_ASSERT_AS(eController != DataModelIds::VAL_UNSPECIFIED, "eController != VAL_UNSPECIFIED",
                u"Invalid controller family in call to GetControllerFamily");
  }
  return eController;
}

// A missing code and an unknown one differ: the first gives VAL_UNSPECIFIED with an assertion, the
// second counts as Ordan, which is set before the table is searched.
tagValueEnum ProductData::GetCompanyName() {
  tagValueEnum eCompanyNameValue = DataModelIds::VAL_UNSPECIFIED;
  CXString csCode;
  if (GetInfo(PD_COMPANY_NAME, csCode)) {
    eCompanyNameValue = DataModelIds::VAL_PRINTER_COMPANY_NAME_ORDAN;
    for (const CodeValue& krCompany : kaCompanies) {
      if (csCode.Compare(krCompany.pszCode) == 0) eCompanyNameValue = krCompany.eValue;
    }
  } else {
    X_ASSERT_AS(eCompanyNameValue != DataModelIds::VAL_UNSPECIFIED, "eCompanyNameValue != VAL_UNSPECIFIED",
                u"Invalid Company Name in call to GetCompanyName");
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

// Takes a key as it is, without the table, so no fPath mark is tested. The value still has to pass
// the path check in GetMapFilePathFromRegistry.
bool ProductData::GetPath(const CXString& krcsKey, CXString& rcsPath) {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  if (m_sProductFolderName.GetLength() < 1) return false;
  m_sInfoKey = krcsKey;
  return GetMapFilePathFromRegistry(krcsKey, rcsPath);
}

// Joins the value to the versioned public folder without looking whether the file exists:
// "ABC\x.pmm" ends up as "...\V5.0\ABC\x.pmm". When false is returned, rcsPath is left untouched.
bool ProductData::GetMapFilePathFromRegistry(LPCWSTR pszKey, CXString& rcsPath) {
  const CXString csValue = m_oMappingData.GetData(pszKey, m_bModelNameValidated);
  if (csValue.IsEmpty()) return false;
  if (!IsRelativePathInsideFolder(csValue)) {
    // Map data comes from DCPs: a value must not lead out of the model's folder.
    X_ASSERT(false, u"The product file \"%s\" of key %s leaves the product data folder; it is refused.", csValue,
             pszKey);
    return false;
  }
  rcsPath = GetPublicDCPFolderPath(true) + u"\\" + csValue;
  return true;
}

bool ProductData::HasProductCabBeenExtracted() {
  WIN32_FIND_DATAW oFind;
  // Asks for the folder itself, without a wildcard, so an existing but empty folder counts as
  // extracted too.
  const HANDLE hFind = FindFirstFileW(GetPublicDCPFolderPath(true), &oFind);
  if (hFind == INVALID_HANDLE_VALUE) return false;
  FindClose(hFind);
  return true;
}

// Builds a short-lived object for the handle. MT_INI_PRODUCT_ID is enough, since the test needs
// the folder name and no model.
bool ProductData::HasProductCabBeenExtracted(HANDLE hPrinter) {
  ProductData oProduct(hPrinter, CXString(), MT_INI_PRODUCT_ID, CXString());
  return oProduct.HasProductCabBeenExtracted();
}

// Model name and unique id come from the object's fields and give true even when they are empty.
// The other types go through the key table, where an empty value gives false, so a missing and an
// empty entry look alike to the caller.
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
  // Another thread may be validating the object again meanwhile.
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  return m_oMappingData.GetData(pszKey, m_bModelNameValidated);
}

CXString ProductData::GetOrdanAppDataFolderPath() {
  // "PrinterDriver", in the hive of the calling context; 0x1A is the
  // roaming application data.
  User oUser;
  CXString csPath = oUser.GetPersonalFolderPath(0x1A);
  csPath += u"\\Ordan\\";
  csPath += m_sProductFolderName;
  return csPath;
}

// Three places, tested in this order: the preset folder for a transient object, the user's
// application data for a remote printer, and the driver's data folder for a local one.
// fInDriverFolder skips the second, which is how GetPublicDCPFolderPath gets the driver folder for
// a remote printer as well.
CXString ProductData::GetProductDataFolderWithoutVersion(bool fInDriverFolder) {
  if (m_bTransient) {
    OwnedCriticalResource oLock(m_CriticalStaticResource);
    const CXString sPath = m_sTransientPath;
    X_ASSERT(sPath.GetLength(), u"m_sTransientPath is Empty in call to GetProductDataFolderWithoutVersion, MUST be specified!");
    return sPath;
  }
  if (!m_bIsPrinterLocal && !fInDriverFolder) {
    return GetOrdanAppDataFolderPath();
  }
  return CXString::FormatString(u"%s\\%s\\%s", PrintDriver::GetOrdanDriverDataFilePath(CXString()).GetLpcwstr(),
                                u"Product Data", m_sProductFolderName.GetLpcwstr());
}

// ---------------------------------------------------------------------------
// Capability flags

bool ProductData::IsInfoYes(InfoType eType) {
  // A text that begins with y or Y counts as yes, so "y" and "Yes" both do; a missing value is no.
  // IsInfoExactlyYes is the strict form.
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

bool ProductData::IsMediaTypeInTraysAllowed() {
  // VTKQ support settles the question before the value is read. After that a missing value or one
  // starting with n means no, and one starting with y means yes; other texts are taken as a list
  // of languages.
  if (IsVTKQSupported()) return true;
  CXString csAllowed = GetInfoCopy(PD_ALLOW_MEDIA_TYPE_IN_TRAYS);
  if (csAllowed.IsEmpty()) return false;
  csAllowed.MakeLower();
  if (csAllowed[0] == u'y') return true;
  if (csAllowed[0] == u'n') return false;
  // A list of languages: the driver's first language in this order must be
  // named in it (as a substring, so "xps" also names "ps").
  static const struct {
    ULONGLONG ullBit;
    LPCWSTR pszName;
  } kaDriverLanguages[] = {{DRVCAP_PDL_POSTSCRIPT, u"ps"},
                           {DRVCAP_PDL_HPGL2, u"pcl5"},
                           {DRVCAP_PDL_PCLXL, u"pcl6"},
                           {DRVCAP_PDL_XPS, u"xps"},
                           {DRVCAP_PDL_PDF, u"pdf"}};
  PrintDriver oDriver;
  const ULONGLONG ullPdls = oDriver.GetDriverCapability(GetAssociatedPrinterHandle(), DRVCAP_PDL_MASK);
  for (const auto& krLanguage : kaDriverLanguages) {
    // The first language the driver has decides, even if the list lacks it: a driver with
    // PostScript and PCL5 and the value "pcl5" gets false, because "ps" is looked for and PCL5 is
    // not reached. A driver with none of the five gets true.
    if ((ullPdls & krLanguage.ullBit) != 0) return csAllowed.Find(krLanguage.pszName) >= 0;
  }
  return true;
}

bool ProductData::IsSetHighSpeed300() { return IsInfoYes(PD_SET_HIGH_SPEED300); }
bool ProductData::IsSetHighQuality300() { return IsInfoYes(PD_SET_HIGH_QUALITY300); }
bool ProductData::IsSetHighResolution1200() { return IsInfoYes(PD_SET_HIGH_RESOLUTION1200); }

// ---------------------------------------------------------------------------
// PDL command texts

namespace {

// FindAmpCommand searches this array by halving, so the included rows must stand in ascending
// order of code units; a misplaced row may not be found, and the compiler does not notice. The
// names are compared with their leading & and closing semicolon.
const ProductData::AMPCMD kaAmpCommands[] = {
#define ORDAN_AMP_COMMAND(name, value, type, numberFollows) \
  {name, value, numberFollows != 0, ProductData::type},
#include "AmpCommands.inc"
#undef ORDAN_AMP_COMMAND
};
constexpr size_t knAmpCommandCount = sizeof(kaAmpCommands) / sizeof(kaAmpCommands[0]);

// Code unit order of a table name against a span of the text; the name is
// NUL-terminated, the span is not.
int CompareAmpName(const WCHAR* pszName, const WCHAR* pchText, size_t nLength) {
  // A name that ends inside the span sorts before it, and one that goes on after it sorts behind:
  // for the span "&AB;" the name "&A" gives -1 and "&AB;C" gives 1. The test for the terminator
  // keeps the loop from reading past the name.
  for (size_t i = 0; i < nLength; ++i) {
    const WCHAR chName = pszName[i];
    if (chName == 0) return -1;  // the name is the shorter
    if (chName != pchText[i]) return chName < pchText[i] ? -1 : 1;
  }
  return pszName[nLength] == 0 ? 0 : 1;
}

// Appends a run of text in the ANSI code page, without a terminator.
void AppendAnsiRun(ByteBuffer& rbufOut, const WCHAR* pch, int nLength) {
  if (nLength <= 0) return;
  // Every ANSI code page keeps ASCII as it is: the common run needs no
  // conversion call.
  int i = 0;
  while (i < nLength && pch[i] < 0x80) ++i;
  if (i == nLength) {
    const size_t nOld = rbufOut.size();
    rbufOut.resize(nOld + static_cast<size_t>(nLength));
    for (int j = 0; j < nLength; ++j) rbufOut[nOld + static_cast<size_t>(j)] = static_cast<BYTE>(pch[j]);
    return;
  }
  // The size is asked for first, because a character can take more than one byte in some ANSI code
  // pages. The buffer grows by that size and is then cut to what was written, so a failed
  // conversion adds nothing.
  const int nNeeded = ::WideCharToMultiByte(CP_ACP, 0, pch, nLength, nullptr, 0, nullptr, nullptr);
  if (nNeeded <= 0) return;
  const size_t nOld = rbufOut.size();
  rbufOut.resize(nOld + static_cast<size_t>(nNeeded));
  const int nWritten = ::WideCharToMultiByte(CP_ACP, 0, pch, nLength, reinterpret_cast<char*>(rbufOut.data() + nOld),
                                             nNeeded, nullptr, nullptr);
  rbufOut.resize(nOld + static_cast<size_t>(nWritten > 0 ? nWritten : 0));
}

// Low byte first, with the higher bits dropped: 300 gives the bytes 44 and 1, and -1 gives 255 and
// 255.
void AppendLow16(ByteBuffer& rbufOut, int32_t nValue) {
  rbufOut.appendByte(static_cast<BYTE>(nValue & 0xFF)).appendByte(static_cast<BYTE>((nValue >> 8) & 0xFF));
}

}  // namespace

const ProductData::AMPCMD* ProductData::GetAmpCommands(size_t& rnCount) {
  rnCount = knAmpCommandCount;
  return kaAmpCommands;
}

const ProductData::AMPCMD* ProductData::FindAmpCommand(const WCHAR* pszName, size_t nLength) {
  // The range is half open: nHigh is one past the last candidate, so it becomes nMid and not nMid
  // - 1, and the loop ends when the two meet.
  size_t nLow = 0;
  size_t nHigh = knAmpCommandCount;
  while (nLow < nHigh) {
    const size_t nMid = nLow + (nHigh - nLow) / 2;
    const int iOrder = CompareAmpName(kaAmpCommands[nMid].szName, pszName, nLength);
    if (iOrder == 0) return &kaAmpCommands[nMid];
    if (iOrder < 0) {
      nLow = nMid + 1;
    } else {
      nHigh = nMid;
    }
  }
  return nullptr;
}

void ProductData::OutputPDLCommand(ByteBuffer& rbufOut, const CXString& krcsText) {
  AppendAnsiRun(rbufOut, krcsText.GetLpcwstr(), krcsText.GetLength());
}

void ProductData::OutputAMPValue(ByteBuffer& rbufOut, const AMPCMD* pAmpCmd, void* pData) {
  X_ASSERT(pAmpCmd);
  if (pAmpCmd == nullptr) return;
  // What pData points to depends on the type: a 32-bit number for AMP_NUMBER and the page context
  // for the two XY types. The fixed values do not read it.
  switch (pAmpCmd->nType) {
    case AMP_NUMBER: {
      uint32_t* pnNumber = static_cast<uint32_t*>(pData);
      if (pnNumber == nullptr) return;
      bool fMore = true;
      // Writes the number low byte first in as few bytes as it needs, but at least one: 300 gives
      // 44 and then 1, and 0 gives a single zero byte. The caller's variable is shifted down on
      // the way and is zero afterwards.
      while (fMore) {
        fMore = *pnNumber >= 256;
        rbufOut.appendByte(static_cast<BYTE>(*pnNumber & 0xFF));
        *pnNumber >>= 8;
      }
      break;
    }
    case AMP_BYTE:
      rbufOut.appendByte(static_cast<BYTE>(pAmpCmd->nValue & 0xFF));
      break;
    case AMP_WORD:
      AppendLow16(rbufOut, pAmpCmd->nValue);
      break;
    case AMP_DWORD:
      AppendLow16(rbufOut, pAmpCmd->nValue);
      AppendLow16(rbufOut, pAmpCmd->nValue >> 16);
      break;
    case AMP_ORIGIN_XY:
    case AMP_PHYSICAL_AREA_XY: {
      const PdlCommandContext* pContext = static_cast<const PdlCommandContext*>(pData);
      if (pContext == nullptr) {
        // Without the caller's page there is nothing true to write.
        X_ASSERT(false, u"%s needs the page context, but none was given; nothing is written.", pAmpCmd->szName);
        return;
      }
      const bool fOrigin = pAmpCmd->nType == AMP_ORIGIN_XY;
      AppendLow16(rbufOut, fOrigin ? pContext->nOriginX : pContext->nPhysicalAreaX);
      AppendLow16(rbufOut, fOrigin ? pContext->nOriginY : pContext->nPhysicalAreaY);
      break;
    }
    default:
      break;
  }
}

// Copies plain text through and replaces commands between & and ; by their bytes. If &N; were a
// command that takes a number, "A&N;#300B" would give A, the bytes 44 and 1, and B. Unknown
// commands are dropped with an assertion and the text after them is still converted. The result is
// true even then, so it tells nothing about dropped commands.
bool ProductData::ConvertAmpCommands(const CXString& krcsCommand, ByteBuffer& rbufOut, void* pContext) {
  const WCHAR* const pch = krcsCommand.GetLpcwstr();
  const int nLength = krcsCommand.GetLength();
  int iPos = 0;
  while (iPos < nLength) {
    int iAmp = iPos;
    while (iAmp < nLength && pch[iAmp] != u'&') ++iAmp;
    AppendAnsiRun(rbufOut, pch + iPos, iAmp - iPos);
    if (iAmp >= nLength - 1) break;  // no command, or a lone "&" at the end
    int iSemicolon = iAmp + 1;
    while (iSemicolon < nLength && pch[iSemicolon] != u';') ++iSemicolon;
    if (iSemicolon >= nLength) break;  // unterminated: the rest is dropped
    // Moved past the semicolon before the look-up, so that the continue for an unknown name goes
    // on behind it and cannot meet the same & again.
    iPos = iSemicolon + 1;
    const AMPCMD* pAmpCmd = FindAmpCommand(pch + iAmp, static_cast<size_t>(iPos - iAmp));
    if (pAmpCmd == nullptr || pAmpCmd->nType == AMP_NONE) {
      const CXString csName(pch + iAmp, iPos - iAmp);
      X_ASSERT(false, u"%s", csName);
      continue;
    }
    // The number stands in place of the command's own value. Without a # right after the semicolon
    // the command gets its normal output below; a # with no digits behind it writes one zero byte.
    if (pAmpCmd->bNumberFollows && iPos < nLength && pch[iPos] == u'#') {
      ++iPos;
      uint32_t nNumber = 0;  // wraps: only the low 32 bits count
      while (iPos < nLength && pch[iPos] >= u'0' && pch[iPos] <= u'9') {
        nNumber = nNumber * 10u + static_cast<uint32_t>(pch[iPos] - u'0');
        ++iPos;
      }
      const AMPCMD oNumber = {{0}, 0, false, AMP_NUMBER};
      OutputAMPValue(rbufOut, &oNumber, &nNumber);
      continue;
    }
    OutputAMPValue(rbufOut, pAmpCmd, pContext);
  }
  return true;
}

// Cuts the first feature set out of the text, so repeated calls walk through the sets. The piece
// keeps its opening tag and ends before the closing one, and the rest starts behind the closing
// tag. If either tag is missing, both texts are left as they were.
bool ProductData::GetPDLXMLFeature(CXString& rcsText, CXString& rcsFeature) {
  static const WCHAR kszOpen[] = u"<FeatureSet>";
  static const WCHAR kszClose[] = u"</FeatureSet>";
  const int iOpen = rcsText.Find(kszOpen);
  const int iClose = rcsText.Find(kszClose);
  if (iOpen < 0 || iClose < 0) return false;
  rcsFeature = rcsText.Mid(iOpen, iClose - iOpen);
  rcsText = rcsText.Mid(iClose + static_cast<int>(sizeof(kszClose) / sizeof(WCHAR)) - 1);
  return !rcsFeature.IsEmpty();
}

// Takes the first line off the text. False can also mean a blank line with more text behind it,
// because the line is trimmed before it is tested; what remains in rcsText tells whether the end
// was reached.
bool ProductData::GetPDLLine(CXString& rcsText, CXString& rcsLine) {
  const int iEnd = rcsText.Find(u'\n');
  if (iEnd < 0) {
    rcsLine = rcsText;
    rcsText.Empty();
  } else {
    rcsLine = rcsText.Left(iEnd);
    rcsText = rcsText.Mid(iEnd + 1);
  }
  rcsLine.TrimRight();
  return !rcsLine.IsEmpty();
}

ProductData::PdlType ProductData::GetPDLType(const CXString& krcsName) {
  static const struct {
    LPCWSTR pszName;
    PdlType eType;
  } kaTypes[] = {{u"PCL", PDL_TYPE_PCL}, {u"PCL5", PDL_TYPE_PCL5}, {u"PCL6", PDL_TYPE_PCL6},
                 {u"PS", PDL_TYPE_PS},   {u"PJL", PDL_TYPE_PCL}};
  for (const auto& krType : kaTypes) {
    if (krcsName.CompareNoCase(krType.pszName) == 0) return krType.eType;
  }
  return PDL_TYPE_UNKNOWN;
}

// ---------------------------------------------------------------------------
// Languages and speed

namespace {

// The product unique id of the maker's universal driver.
const WCHAR kszUniversalDriverProductId[] = u"UPD0";

bool IsBlankText(const CXString& krcsText) { return krcsText.IsBlank() != 0; }

}  // namespace

// Looks for the names as substrings, so separators do not matter: "pcl6,xps" gives the PCLXL and
// XPS bits. The text has to be in lower case already, or the names are not found.
ULONGLONG ProductData::GetSupportedPDLS(const CXString& krcsLowerCaseLanguages) {
  static const struct {
    LPCWSTR pszName;
    ULONGLONG ullBit;
  } kaLanguages[] = {{u"pcl6", DRVCAP_PDL_PCLXL},     {u"pcl5", DRVCAP_PDL_HPGL2},
                     {u"xraster", DRVCAP_PDL_RASTER}, {u"pscript", DRVCAP_PDL_POSTSCRIPT},
                     {u"xps", DRVCAP_PDL_XPS},        {u"pdf", DRVCAP_PDL_PDF}};
  ULONGLONG ullBits = 0;
  if (krcsLowerCaseLanguages.IsEmpty()) return ullBits;
  for (const auto& krLanguage : kaLanguages) {
    if (krcsLowerCaseLanguages.Find(krLanguage.pszName) >= 0) ullBits |= krLanguage.ullBit;
  }
  return ullBits;
}

ULONGLONG ProductData::GetSupportedPDLS() {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  // Zero means not worked out yet, so the languages are read once and kept. A model that names
  // none of them leaves zero and is looked up again at the next call.
  if (m_ullSupportedPDLs == 0) {
    CXString csLanguages;
    if (GetInfo(PD_PRINTER_LANG, csLanguages)) {
      csLanguages.MakeLower();
      m_ullSupportedPDLs = GetSupportedPDLS(csLanguages);
    }
  }
  return m_ullSupportedPDLs;
}

// Reads a leading number the way atoi does and ignores what follows: " 55 ppm" gives 55, a missing
// value 0. The cap is applied after each digit, so the 64-bit sum cannot overflow however long the
// text is.
int ProductData::GetRatedSpeed() {
  const CXString csValue = GetInfoCopy(PD_RATED_SPEED);
  const WCHAR* pch = csValue.GetLpcwstr();
  while (*pch == u' ' || (*pch >= u'\t' && *pch <= u'\r')) ++pch;
  bool fNegative = false;
  if (*pch == u'+' || *pch == u'-') fNegative = *pch++ == u'-';
  long long llSpeed = 0;
  for (; *pch >= u'0' && *pch <= u'9'; ++pch) {
    llSpeed = llSpeed * 10 + (*pch - u'0');
    if (llSpeed > INT_MAX) llSpeed = INT_MAX;  // an absurd speed stays the largest
  }
  return static_cast<int>(fNegative ? -llSpeed : llSpeed);
}

// ---------------------------------------------------------------------------
// Yes/no questions of the model

CXString ProductData::GetInfoCopy(InfoType eType) {
  CXString csValue;
  GetInfoCopy(eType, csValue);
  return csValue;
}

bool ProductData::GetInfoCopy(InfoType eType, CXString& rcsValue) {
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  return GetInfo(eType, rcsValue);
}

// Strict and case-sensitive: "Yes" or "Y" is no here, unlike in IsInfoYes.
bool ProductData::IsInfoExactlyYes(InfoType eType) { return GetInfoCopy(eType).Compare(u"YES") == 0; }

bool ProductData::IsSEFOnlyProduct() { return IsInfoExactlyYes(PD_SEF_PRODUCT); }
bool ProductData::IsModelRequireDriverCollation() { return IsInfoExactlyYes(PD_MODEL_REQ_DRV_COLLATE); }
bool ProductData::GetFinisherType() { return IsInfoExactlyYes(PD_SUPPORTS_PRODUCTION_FINISHER); }
bool ProductData::IsTrackwellTroubleshootingSupported() {
  return IsInfoExactlyYes(PD_SUPPORTS_TRACKWELL_TROUBLESHOOTING);
}

bool ProductData::IsDriverCollationSupported() {
  CXString csValue = GetInfoCopy(PD_DRIVER_COLLATION);
  csValue.MakeLower();
  return csValue.Compare(u"yes") == 0;
}

// A monochrome model refuses at once; then the model's own setting decides if there is one.
// Without it, Fennick controllers and the universal driver refuse and the rest allow, including
// models without a color value.
bool ProductData::AllowColorChangeOnDoc() {
  CXString csColor = GetInfoCopy(PD_COLOR_CAPABLE);
  csColor.MakeLower();
  if (csColor.Compare(u"monochrome") == 0) return false;
  CXString csAllow = GetInfoCopy(PD_ALLOW_COLOR_CHANGE_ON_DOC);
  if (!csAllow.IsEmpty()) {
    csAllow.MakeLower();
    return csAllow[0] == u'y';
  }
  if (GetControllerFamily(true) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) return false;
  return GetPrinterProductUniqueId().Compare(kszUniversalDriverProductId) != 0;
}

// PCL5 must be among the languages and the setting must be present. A setting that starts with
// neither y nor n names a kind of device: "color" holds for color models and "monochrome" for the
// others, including those without a color value.
bool ProductData::DoesDriverSupportPCL5CustomHalftoning() {
  if ((GetSupportedPDLS() & DRVCAP_PDL_HPGL2) == 0) return false;
  CXString csHalftoning = GetInfoCopy(PD_CUSTOM_HALFTONING);
  if (csHalftoning.IsEmpty()) return false;
  csHalftoning.MakeLower();
  if (csHalftoning[0] == u'y') return true;
  if (csHalftoning[0] == u'n') return false;
  CXString csColor = GetInfoCopy(PD_COLOR_CAPABLE);
  csColor.MakeLower();
  return csHalftoning.Compare(csColor.Compare(u"color") == 0 ? u"color" : u"monochrome") == 0;
}

// Sums up a list of finishing values in six flags. The flags are set to true here and never
// cleared, so the caller has to give them their starting values, and the order of the list does
// not matter. One value may set two flags.
void ProductData::DetermineFinishingCapabilities(const std::vector<tagValueEnum>& krvecValues, bool& rfFlag1,
                                                 bool& rfFlag2, bool& rfFlag3, bool& rfFlag4, bool& rfFlag5,
                                                 bool& rfFlag6) {
  using namespace DataModelIds;
  // Folds (and the staples that share their condition) count as booklet
  // finishing unless a Fennick controller has no production finisher.
  auto foldCounts = [this]() { return GetControllerFamily(true) != VAL_PRINTER_CONTROLLER_FAMILY_FENNICK || GetFinisherType(); };
  for (const tagValueEnum eValue : krvecValues) {
    switch (eValue) {
      case VAL_FIN_BOOKLET_MAKER:
        rfFlag1 = true;
        break;
      case VAL_FIN_1_STAPLE_TL:
      case VAL_FIN_2_STAPLE_L:
      case VAL_FIN_4_STAPLE:
      case VAL_FINISHINGS_UNNAMED_6286:
      case VAL_FIN_MULTIPLE_STAPLE:
        rfFlag3 = true;
        rfFlag2 = true;
        break;
      case VAL_FIN_1_STAPLE_BL:
      case VAL_FIN_1_STAPLE_TR:
      case VAL_FIN_1_STAPLE_BR:
      case VAL_FIN_2_STAPLE_T:
      case VAL_FIN_2_STAPLE_R:
      case VAL_FIN_2_STAPLE_B:
      case VAL_FIN_CENTER_STAPLE_L:
      case VAL_FIN_CENTER_STAPLE_T:
      case VAL_FIN_CENTER_STAPLE_R:
      case VAL_FIN_CENTER_STAPLE_B:
      case VAL_FIN_4_STAPLE_L:
      case VAL_FIN_4_STAPLE_T:
      case VAL_FIN_4_STAPLE_R:
      case VAL_FIN_4_STAPLE_B:
      case VAL_FINISHINGS_45:
      case VAL_FINISHINGS_46:
      case VAL_FINISHINGS_47:
        // On a Fennick controller without a production finisher, these staples set rfFlag3 alone;
        // otherwise rfFlag1 comes with it. The controller is asked again for each such value.
        rfFlag3 = true;
        if (foldCounts()) rfFlag1 = true;
        break;
      case VAL_FINISHINGS_93:
        rfFlag2 = true;
        break;
      case VAL_FINISHINGS_94:
      case VAL_FINISHINGS_96:
      case VAL_FINISHINGS_95:
        if (foldCounts()) rfFlag1 = true;
        break;
      case VAL_FIN_HOLEPUNCH_2HOLE:
      case VAL_FIN_HOLEPUNCH_3HOLE:
      case VAL_FIN_HOLEPUNCH_4HOLE:
      case VAL_FIN_HOLEPUNCH_ON:
        rfFlag5 = true;
        rfFlag2 = true;
        break;
      case VAL_FIN_ZFOLD_HALFSHEET_LB:
      case VAL_FIN_ZFOLD_HALFSHEET_RB:
        rfFlag4 = true;
        break;
      case VAL_FIN_BOUND_LEFT:
      case VAL_FIN_BOUND_RIGHT:
      case VAL_FIN_BIFOLD_PI:
      case VAL_FIN_BIFOLD_PO:
      case VAL_FIN_CFOLD_PO:
      case VAL_FIN_ZFOLD_PO:
        rfFlag6 = true;
        break;
      default:  // jog offset and the rest set nothing
        break;
    }
  }
}

ProductData::PrintVtkqAttributesEnum ProductData::GetPrintVtkqAttributesType(const CXString& krcsKeyword) {
  static const struct {
    LPCWSTR pszKeyword;
    PrintVtkqAttributesEnum eType;
  } kaKinds[] = {
      {u"inserts-exceptions", VTKQ_ATTRIBUTES_INSERTS_EXCEPTIONS},
      {u"covers-inserts-exceptions", VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS},
      {u"covers-inserts-exceptions-jobordercount", VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS_JOBORDERCOUNT},
      {u"inserts-exceptions-jobordercount", VTKQ_ATTRIBUTES_INSERTS_EXCEPTIONS_JOBORDERCOUNT},
      {u"covers-inserts-exceptions-cac", VTKQ_ATTRIBUTES_COVERS_INSERTS_EXCEPTIONS_CAC},
      {u"full-support", VTKQ_ATTRIBUTES_FULL_SUPPORT},
  };
  for (const auto& krKind : kaKinds) {
    if (krcsKeyword.CompareNoCase(krKind.pszKeyword) == 0) return krKind.eType;
  }
  return VTKQ_ATTRIBUTES_NONE;
}

// A model without the value fails even for a level of 0. With the value "2.5", levels up to and
// including 2.5 pass.
bool ProductData::IsAcceptableMinimumVTKQLevel(double dLevel) {
  const CXString csValue = GetInfoCopy(PD_VTKQ_SUPPORT);
  if (csValue.IsEmpty()) return false;
  Number oNumber;
  oNumber.SetStringValue(csValue, false);
  return oNumber.GetDoubleValue() >= dLevel;
}

bool ProductData::UsesSamsungAPI() { return IsInfoYes(PD_USES_SAMSUNG_API); }
bool ProductData::DoesPCLSupport4MMMargins() { return IsInfoYes(PD_PCL_4MM_MARGINS); }

// The default is the reverse of IsInfoYes: a model that says nothing about device fonts has them.
bool ProductData::SupportsDeviceFonts() {
  if (GetInfoCopy(PD_DEVICE_FONTS).IsEmpty()) return true;
  return IsInfoYes(PD_DEVICE_FONTS);
}

// Decided by the first letter in lower case, so "True" and "t" are the same. Missing and
// unrecognised texts share the default type; the test for empty text comes first because the first
// character is read after it.
ProductData::_SMART_USB_TYPE ProductData::SupportsSmartUsbPrinting() {
  CXString csValue = GetInfoCopy(PD_SMART_USB);
  if (csValue.IsEmpty()) return SMART_USB_TYPE_DEFAULT;
  csValue.MakeLower();
  switch (csValue[0]) {
    case u'n':
      return SMART_USB_TYPE_NO;
    case u't':
      return SMART_USB_TYPE_TRUE;
    case u'0':
      return SMART_USB_TYPE_ZERO;
    default:
      return SMART_USB_TYPE_DEFAULT;
  }
}

bool ProductData::IsFaxCapable() { return IsInfoYes(PD_LAN_FAX); }
bool ProductData::IsPcl5VtkqCmdReorderRequired() { return IsInfoYes(PD_PCL5_VTKQ_CMD_REORDER); }
bool ProductData::IsHideAccountType() { return IsInfoYes(PD_HIDE_ACCOUNT_TYPE); }
bool ProductData::IsMediaLefOnly() { return IsInfoYes(PD_LEF_ONLY_TWO_STAPLE); }
bool ProductData::IsShowEnvelopeWarning() { return IsInfoYes(PD_SHOW_WARNING_DIALOG); }
bool ProductData::IsHideGroupAccount() { return IsInfoYes(PD_HIDE_GROUP_ACCOUNT); }
bool ProductData::SupportsCloudPrinting() { return IsInfoYes(PD_CLOUD_PRINTING); }
bool ProductData::SupportsDeviceAddressBook() { return IsInfoYes(PD_DEVICE_ADDRESS_BOOK); }

bool ProductData::IsColorCapable() {
  CXString csValue = GetInfoCopy(PD_COLOR_CAPABLE);
  csValue.MakeLower();
  return csValue.Compare(u"color") == 0;
}

// An empty setting or one starting with n allows no prompt. Otherwise the word is looked for
// inside the setting without regard to case: with "fax,color", the word "FAX" is allowed and "JDV"
// is not.
bool ProductData::GetTypeOfAccountingPromptsAllowed(CXString csWord) {
  CXString csPrompts = GetInfoCopy(PD_ACCOUNTING_PROMPTS);
  if (csPrompts.IsEmpty()) return false;
  csPrompts.MakeLower();
  if (csPrompts[0] == u'n') return false;
  csWord.MakeLower();
  return csPrompts.Find(csWord.GetLpcwstr()) >= 0;
}

bool ProductData::IsFaxAccountingPromptAllowed() {
  return IsFaxCapable() && GetTypeOfAccountingPromptsAllowed(CXString(u"fax"));
}
bool ProductData::IsColorAccountingPromptAllowed() {
  return IsColorCapable() && GetTypeOfAccountingPromptsAllowed(CXString(u"color"));
}
bool ProductData::IsJDVCode9Allowed() { return GetTypeOfAccountingPromptsAllowed(CXString(u"JDV")); }
bool ProductData::IsJFWCode9Allowed() { return GetTypeOfAccountingPromptsAllowed(CXString(u"JFW")); }
bool ProductData::IsCode9Allowed() { return GetTypeOfAccountingPromptsAllowed(CXString(u"CODE9")); }
bool ProductData::IsQlnkPromptingAllowed() { return GetTypeOfAccountingPromptsAllowed(CXString(u"Qlnk")); }
bool ProductData::IsAnyCode9Allowed() { return IsJDVCode9Allowed() || IsJFWCode9Allowed() || IsCode9Allowed(); }

// ---------------------------------------------------------------------------
// Look-ups over every model of the package

tagValueEnum ProductData::GetControllerFromMappingData(const MappingData& kroData) {
  // Same order as GetControllerFamily, but read from a given entry and not from this object's. A
  // missing code also leads to the alternative key, and ends as Sorvane and not as
  // VAL_UNSPECIFIED.
  tagValueEnum eController = GetControllerFamilyValue(kroData.GetData(u"CONTROLLERFAMILY", false));
  if (eController == DataModelIds::VAL_UNSPECIFIED) {
    eController = GetControllerFamilyValue(kroData.GetData(u"CONTROLLERFAMILY_ALT", false));
  }
  return eController == DataModelIds::VAL_UNSPECIFIED ? DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE : eController;
}

tagValueEnum ProductData::GetColorModeFromMappingData(const MappingData& kroData) {
  CXString csColor = kroData.GetData(u"COLORCAPABLE", false);
  csColor.MakeLower();
  return csColor.Compare(u"color") == 0 ? DataModelIds::VAL_MS_COLOR_MODE_COLOR : DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE;
}

// Searches the printer's list without changing this object's own model. The entry is copied out
// under the lock, so the caller can still use it after the list has been reloaded. Without a match
// roFound is left alone.
bool ProductData::FindMappingForModel(const CXString& krcsModel, MappingData& roFound) {
  if (IsBlankText(krcsModel)) return false;
  const CXString csName = UpdatedCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  for (const MappingData& kroEntry : m_oProductMappings[csName]) {
    if (kroEntry.MatchesModel(krcsModel)) {
      roFound = kroEntry;
      return true;
    }
  }
  return false;
}

bool ProductData::GetSysObjectIdsFromModel(const CXString& krcsModel, std::vector<CXString>& rvecIds) {
  rvecIds.clear();
  MappingData oFound;
  if (!FindMappingForModel(krcsModel, oFound)) return false;
  oFound.GetSysObjectIds(rvecIds);
  return true;
}

CXString ProductData::GetModelFromSysObjectId(const CXString& krcsSysObjectId) {
  if (IsBlankText(krcsSysObjectId) || krcsSysObjectId.Find(u'.') < 0) return CXString();
  const CXString csName = UpdatedCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  for (const MappingData& kroEntry : m_oProductMappings[csName]) {
    if (kroEntry.MatchesSysObjectId(krcsSysObjectId)) return kroEntry.GetModel();
  }
  return CXString();
}

tagValueEnum ProductData::GetPrinterControllerFromModel(const CXString& krcsModel) {
  MappingData oFound;
  return FindMappingForModel(krcsModel, oFound) ? GetControllerFromMappingData(oFound) : DataModelIds::VAL_UNSPECIFIED;
}

// Goes by way of the model: an unknown id gives an empty name, which FindMappingForModel refuses,
// so the result is VAL_UNSPECIFIED. The color and language look-ups by object id use the same two
// steps.
tagValueEnum ProductData::GetPrinterControllerFromSysObjectId(const CXString& krcsSysObjectId) {
  return GetPrinterControllerFromModel(GetModelFromSysObjectId(krcsSysObjectId));
}

tagValueEnum ProductData::GetPrinterColorModeSupportedFromModel(const CXString& krcsModel) {
  MappingData oFound;
  return FindMappingForModel(krcsModel, oFound) ? GetColorModeFromMappingData(oFound) : DataModelIds::VAL_UNSPECIFIED;
}

tagValueEnum ProductData::GetPrinterColorModeSupportedFromSysObjectId(const CXString& krcsSysObjectId) {
  return GetPrinterColorModeSupportedFromModel(GetModelFromSysObjectId(krcsSysObjectId));
}

ULONGLONG ProductData::GetPrinterPDLsSupportedFromModel(const CXString& krcsModel) {
  MappingData oFound;
  if (!FindMappingForModel(krcsModel, oFound)) return 0;
  CXString csLanguages = oFound.GetData(u"PRINTERLANG", false);
  csLanguages.MakeLower();
  return GetSupportedPDLS(csLanguages);
}

ULONGLONG ProductData::GetPrinterPDLsSupportedFromSysObjectId(const CXString& krcsSysObjectId) {
  return GetPrinterPDLsSupportedFromModel(GetModelFromSysObjectId(krcsSysObjectId));
}

// Goes through the whole list, since several models can share a controller. Models with a missing
// or unknown code appear under Sorvane, because GetControllerFromMappingData gives them that
// family.
bool ProductData::GetSupportedModelsFromController(tagValueEnum eController, std::vector<CXString>& rvecModels) {
  rvecModels.clear();
  if (eController == DataModelIds::VAL_UNSPECIFIED) return false;
  const CXString csName = UpdatedCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  for (const MappingData& kroEntry : m_oProductMappings[csName]) {
    if (GetControllerFromMappingData(kroEntry) == eController) rvecModels.push_back(kroEntry.GetModel());
  }
  return !rvecModels.empty();
}

// ---------------------------------------------------------------------------
// Public DCP folders and their content on a print server

namespace {

// The architecture folders of the spooler's driver store, and the order in
// which each is swapped for the others.
struct ArchitectureSwap {
  LPCWSTR pszFound;
  LPCWSTR pszFirst;
  LPCWSTR pszSecond;
};
const ArchitectureSwap kaArchitectureSwaps[] = {
    {u"W32X86", u"x64", u"IA64"},
    {u"x64", u"W32X86", u"IA64"},
    {u"IA64", u"W32X86", u"x64"},
};

bool PathExists(const CXString& krcsPath) { return ::PathFileExistsW(krcsPath) != FALSE; }

// A name that is one path component: no separator, drive, "." or "..".
bool IsSingleComponent(const CXString& krcsName) {
  if (krcsName.IsEmpty() || krcsName.Find(u'\\') >= 0 || krcsName.Find(u'/') >= 0 || krcsName.Find(u':') >= 0) {
    return false;
  }
  // Trailing blanks and dots are cut before the test, so ". " and "..." are refused along with "."
  // and "..", while "A.B" passes.
  CXString csTrimmed = krcsName;
  csTrimmed.TrimRight();
  csTrimmed.TrimRight(u'.');
  return !csTrimmed.IsEmpty();
}

// Swaps the architecture folder of a server path until one exists; the
// path unchanged when it names none; empty when no variant exists.
CXString FindServerArchitectureVariant(CXString csPath) {
  // The path is first tried as it is. Then the row whose folder is in the path decides: an x64
  // path is tried as W32X86 and after that as IA64. The second replacement looks for pszFirst,
  // because the first one has already changed the path. Both outcomes return from within that row,
  // so a later row cannot match the swapped name.
  if (PathExists(csPath)) return csPath;
  for (const ArchitectureSwap& krSwap : kaArchitectureSwaps) {
    if (csPath.Find(krSwap.pszFound) < 0) continue;
    csPath.Replace(krSwap.pszFound, krSwap.pszFirst);
    if (PathExists(csPath)) return csPath;
    csPath.Replace(krSwap.pszFirst, krSwap.pszSecond);
    return PathExists(csPath) ? csPath : CXString();
  }
  return csPath;
}

// The local folder rewritten onto the server's "print$" share.
CXString ToServerShare(const CXString& krcsServer, CXString csLocal) {
  const int iDrivers = csLocal.Find(u"DRIVERS");
  // The seven letters of DRIVERS are part of what is replaced, but the separator after them is
  // kept: "C:\s\DRIVERS\x64\3" on the server "\\S" becomes "\\S\print$\x64\3". A path without
  // DRIVERS is appended unchanged.
  if (iDrivers >= 0) csLocal.Replace(csLocal.Left(iDrivers + 7), u"print$");
  return krcsServer + u"\\" + csLocal;
}

}  // namespace

// Turns "D\Product Data\jqxA06Z" into "D\Product Data\Public\DCPs\jqxA06Z", followed by "\V5.0" if
// the version is wanted. It replaces the product folder's name in the path and adds that name
// again at the end. A transient object's preset folder gets the version and nothing else.
CXString ProductData::GetPublicDCPFolderPath(bool fWithVersion) {
  CXString csPath = GetProductDataFolderWithoutVersion(true);
  if (!m_bTransient && csPath.Find(m_sProductFolderName.GetLpcwstr()) != 0) {
    csPath.Replace(m_sProductFolderName, u"Public\\DCPs");
    csPath += u"\\";
    csPath += m_sProductFolderName;
    if (fWithVersion) csPath += u"\\V5.0";
  } else if (fWithVersion) {
    csPath += u"\\V5.0";
  }
  return csPath;
}

CXString ProductData::GetPrinterModelProductDataFolder() {
  X_ASSERT(m_ProductFamily.GetLength(),
           u"m_ProductFamily is Empty in call to GetPrinterModelProductDataFolder, MUST be specified!");
  return GetPublicDCPFolderPath(true) + u"\\" + m_ProductFamily;
}

CXString ProductData::GetRecommendedPDL() { return GetInfoCopy(PD_RECOMMENDED); }

CXString ProductData::GetDCPServerRootPath(const CXString& krcsServer) {
  CXString csPath;
  try {
    csPath = ToServerShare(krcsServer, GetPublicDCPFolderPath(true));
    csPath = FindServerArchitectureVariant(csPath);
  } catch (const std::exception&) {
    X_ASSERT(false, u"GetDCPServerRootPath() unable to find DCP path on print server");
  }
  return csPath;
}

bool ProductData::CopyDCPContentFromServerPath(const CXString& krcsSource, const CXString& krcsDestination) {
  if (krcsSource.IsEmpty() || krcsDestination.IsEmpty()) return false;
  try {
    // The source is tested before a folder is created, so a refused copy leaves nothing behind at
    // the destination.
    if (!IsValidProductDataSourcePath(krcsSource, krcsDestination)) return false;
    if (!PathExists(krcsDestination)) OperatingSystem::CreateDirectoryW(krcsDestination);
    CXString csPattern = krcsSource + u"\\*.*";
    // The shell reads the source as a list that ends in an empty string. The string's own
    // terminator is one NUL; the one added here makes the second.
    csPattern += CXString(u"\0", 1);
    return OperatingSystem::CopyFileOrDirectoryUsingShell(csPattern, krcsDestination);
  } catch (const std::exception&) {
    X_ASSERT(false, u"CopyDCPContentFromServerPath() failed to copy DCP content from the print server.");
  }
  return false;
}

bool ProductData::CopyDCPContentFromPrintServer(const CXString& krcsServer) {
  try {
    if (!IsSingleComponent(m_ProductFamily)) {
      // The family comes from map data; as a folder name it must stay one.
      X_ASSERT(m_ProductFamily.IsEmpty(), u"The product family \"%s\" is not a folder name; nothing is copied.",
               m_ProductFamily);
      return false;
    }
    const CXString csLocal = GetPublicDCPFolderPath(true);
    const CXString csSource = FindServerArchitectureVariant(ToServerShare(krcsServer, csLocal) + u"\\" + m_ProductFamily);
    if (csSource.IsEmpty()) return false;
    return CopyDCPContentFromServerPath(csSource, csLocal + u"\\" + m_ProductFamily);
  } catch (const std::exception&) {
    X_ASSERT(false, u"CopyDCPContentFromPrintServer() failed to copy DCP content from the print server.");
  }
  return false;
}

CXString ProductData::GetDCPContentVersion(const CXString& krcsDcpName) {
  // The name becomes part of a path, so one with separators or made of dots gives an empty version
  // instead of reading a file elsewhere.
  if (!IsSingleComponent(krcsDcpName)) return CXString();
  return GetDCPContentVersionFromPath(GetPublicDCPFolderPath(true) + u"\\" + krcsDcpName);
}

// ---------------------------------------------------------------------------
// The printer and its installed models

bool ProductData::IsPrinterLocalPrinter() {
  const HANDLE hPrinter = m_oPrinter.GetPrinterHandle(false);
  if (IsInvalidPrinterHandle(hPrinter)) return true;  // no printer: the transient data is local
  return !m_oPrinter.IsRemotePrinterConnection(hPrinter);
}

void ProductData::EnumerateInstalledDriverModels(std::set<CXString, CXStringCodeUnitLess>& rsetModels,
                                                 ULONGLONG ullPdl) {
  const CXString csName = UpdatedCacheName();
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  // One language at a time: a combination of bits names none.
  if (GetSupportedPDLS(CXString(u"pcl6 pcl5 xraster pscript xps pdf")) & ullPdl && (ullPdl & (ullPdl - 1)) == 0) {
    // The test above lets single languages through: ullPdl & (ullPdl - 1) clears the lowest set
    // bit, so 4 gives 0 and 6 gives 4. Otherwise no models are added, but the filter below still
    // runs.
    for (const MappingData& kroEntry : m_oProductMappings[csName]) {
      CXString csLanguages = kroEntry.GetData(u"PRINTERLANG", false);
      csLanguages.MakeLower();
      if ((GetSupportedPDLS(csLanguages) & ullPdl) != 0) rsetModels.insert(kroEntry.GetModel());
    }
  }
  static const WCHAR* const kaHidden[] = {u"Ordan Global", u"Ordan Hallmere", u"kvnd-walkup",
                                          u"kvnd-hyl-fallback-vtkq", u"Roamline"};
  // Applies to the whole set, including names the caller had put in before. The step is not in the
  // loop head because erasing ends the life of the iterator and returns the next one.
  for (auto it = rsetModels.begin(); it != rsetModels.end();) {
    bool fHidden = false;
    for (const WCHAR* pszWord : kaHidden) fHidden = fHidden || it->Find(pszWord) >= 0;
    it = fHidden ? rsetModels.erase(it) : std::next(it);
  }
}

bool ProductData::PushDCPContentToPrintServer(const CXString& krcsServer, const CXString& krcsDcpName) {
  try {
    // The local folder below the driver store's architecture folder.
    CXString csRemaining = GetPublicDCPFolderPath(true);
    // Cuts the path down to what follows the architecture folder: "C:\s\DRIVERS\x64\3\P" becomes
    // "x64\3\P" and then "\3\P". The leading separator stays, so the rest can be put behind the
    // server's architecture folders.
    const int iDrivers = csRemaining.Find(u"DRIVERS\\");
    if (iDrivers >= 0) csRemaining = csRemaining.Mid(iDrivers + 8);
    const int iArchitectureEnd = csRemaining.Find(u'\\');
    csRemaining = iArchitectureEnd >= 0 ? csRemaining.Mid(iArchitectureEnd) : CXString();

    std::vector<CXString> vecTargets;
    // An architecture takes part if its folder is already on the server's share, so the DCP is
    // copied once for each one found. A server with none of the three gives false.
    for (const WCHAR* pszArchitecture : {u"w32x86", u"x64", u"ia64"}) {
      const CXString csShare = CXString::FormatString(u"%s\\print$\\%s", krcsServer.GetLpcwstr(), pszArchitecture);
      if (PathExists(csShare)) vecTargets.push_back(csShare + csRemaining + u"\\" + krcsDcpName);
    }
    if (vecTargets.empty()) return false;
    const CXString csSource = GetPublicDCPFolderPath(true) + u"\\" + krcsDcpName;
    // The DCP name becomes a folder on the server: it must stay one.
    if (!IsSingleComponent(krcsDcpName) || !IsValidProductDataSourcePath(csSource, vecTargets.front())) return false;
    CXString csPattern = csSource + u"\\*.*";
    csPattern += CXString(u"\0", 1);
    const bool fCreateFirst = OperatingSystem::GetCurrentOS() < OperatingSystem::OS_VISTA32;
    bool fAllCopied = true;
    for (const CXString& krcsTarget : vecTargets) {
      if (fCreateFirst) OperatingSystem::CreateDirectoryW(krcsTarget);
      // The copy stands on the left of &&, so it runs for the later targets even after one has
      // failed. The result is true when the copies to all targets succeeded.
      fAllCopied = OperatingSystem::CopyFileOrDirectoryUsingShell(csPattern, krcsTarget) && fAllCopied;
    }
    return fAllCopied;
  } catch (const std::exception&) {
    X_ASSERT(false, u"PushDCPContentToPrintServer() failed to push DCP content to the print server.");
  }
  return false;
}
