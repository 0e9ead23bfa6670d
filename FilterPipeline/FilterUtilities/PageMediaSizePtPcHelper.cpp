#include "PageMediaSizePtPcHelper.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_set>

#include "Automation.h"
#include "Dimension.h"
#include "MediaDataEntries.h"
#include "OrdanAssert.h"
#include "OrdanComException.h"
#include "OrdanDebugMsg.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "PrintSchemaText.h"
#include "PrintTicketXmlDocument.h"
#include "SetThreadTokenWrapper.h"
#include "Spooler.h"
#include "ValueId.h"

namespace DM = DataModelIds;
using PrintSchema::MSPT_NS_KEYWORDS;
using PrintSchema::MSPT_NS_USER_KEYWORDS;

namespace {

constexpr WORD ODQ_DC_PAPER_DATABASE = 0xFFF5;
constexpr int kiMaxPaperDatabaseReads = 3;
// A count no 16-bit paper id could number is a failed answer, not a size to
// allocate.
constexpr DWORD kdwMaxPaperDatabaseEntries = 0x10000;
constexpr DWORD kdwExtraRecords = 10;

const WCHAR kszPageMediaSize[] = u"PageMediaSize";

bool IsCountUsable(DWORD dwCount) {
  return dwCount > 0 && dwCount != DWORD(-1) && dwCount <= kdwMaxPaperDatabaseEntries;
}

// Asks the driver for the count, or reads into the list; the list's room
// goes with the read so that the driver writes no more than it holds.
DWORD AskPaperDatabase(const CXString& kcsPrinterName, std::vector<_tag_FormsInfoRec>* pvOutput) {
  LPWSTR pOutput = pvOutput == nullptr ? nullptr : reinterpret_cast<LPWSTR>(pvOutput->data());
  const DWORD cbOutput = pvOutput == nullptr ? 0 : DWORD(pvOutput->size() * sizeof(_tag_FormsInfoRec));
  return DWORD(plat::DeviceCapabilitiesWithRoom(kcsPrinterName, nullptr, ODQ_DC_PAPER_DATABASE, pOutput,
                                                cbOutput, nullptr));
}

DWORD CountPaperDatabase(const CXString& kcsPrinterName) {
  DWORD dwNumEntries = AskPaperDatabase(kcsPrinterName, nullptr);
  X_ASSERT((dwNumEntries > 0) && (dwNumEntries != (DWORD)(-1)),
           u"::DeviceCapabilities() failed for ODQ_DC_PAPER_DATABASE size!");
  if (!IsCountUsable(dwNumEntries)) dwNumEntries = 0;
  return dwNumEntries;
}

// Width and length as one key.
uint64_t SizeKey(const _tag_FormsInfoRec& kroForm) {
  return (uint64_t(uint32_t(kroForm.Size.cx)) << 32) | uint32_t(kroForm.Size.cy);
}

// Appends the records of the type whose size no record of the result has;
// `rsListed` holds the sizes of the result (a device lists hundreds).
void AppendUnlistedSizes(const std::vector<_tag_FormsInfoRec>& kvForms, DM::PageSizeTypeEnum eType,
                         std::vector<_tag_FormsInfoRec>& rvResult, std::unordered_set<uint64_t>& rsListed) {
  for (const _tag_FormsInfoRec& kroForm : kvForms) {
    if (kroForm.eType != eType) continue;
    if (rsListed.insert(SizeKey(kroForm)).second) rvResult.push_back(kroForm);
  }
}

int TenthsOfMmFromMicrons(int iMicrons) {
  const Dimension oDimension(double(iMicrons), Dimension::UNITS_THOUSANDTHS_OF_MMS);
  return oDimension.GetValue(Dimension::UNITS_TENTHS_OF_MMS).GetIntValue(0.499999);
}

// stem + "<id>_<width>x<length>", made for every listed size: put together
// without the formatter.
CXString MadeUpOptionName(LPCWSTR pszStem, const _tag_FormsInfoRec& kroForm) {
  std::u16string strName(pszStem);
  strName.append(PrintSchemaText::Integer(unsigned(kroForm.MsId)).view());
  strName.push_back(u'_');
  strName.append(PrintSchemaText::Integer(unsigned(kroForm.Size.cx)).view());
  strName.push_back(u'x');
  strName.append(PrintSchemaText::Integer(unsigned(kroForm.Size.cy)).view());
  return CXString(strName.c_str(), int(strName.size()));
}

CXString TextOf(BSTR bstr) { return bstr == nullptr ? CXString() : CXString(bstr, int(SysStringLen(bstr))); }

// A scored property of PageMediaSize read as a number; true only for S_OK.
bool ReadSize(PrintTicketXmlDocument& roTicket, LPCWSTR pszProperty, int* piValue) {
  CComBSTR bstrFeature(kszPageMediaSize);
  CComBSTR bstrProperty(pszProperty);
  return roTicket.GetScoredPropertyValue(bstrFeature, bstrProperty, piValue) == S_OK;
}

}  // namespace

PageMediaSizePtPcHelper::~PageMediaSizePtPcHelper() = default;

std::vector<_tag_FormsInfoRec> PageMediaSizePtPcHelper::GetPaperInfoForAnXpsFilter(CXString csPrinterName) {
  std::vector<_tag_FormsInfoRec> vInfoRects;
  if (!SetThreadTokenWrapper::IsThisThreadImpersonating()) {
    X_ASSERT(
        0,
        u"Likely coding error: The user's token must be attached to the calling thread before this may be "
        u"called because access to HKCU is required!");
    return vInfoRects;
  }
  DWORD dwNumEntries = CountPaperDatabase(csPrinterName);
  for (int iRead = 1;; ++iRead) {
    // A fresh list each round, so that its capacity is the room the driver is given.
    std::vector<_tag_FormsInfoRec> vRound(dwNumEntries + kdwExtraRecords);
    vInfoRects.swap(vRound);
    DWORD dwNumEntries2 = AskPaperDatabase(csPrinterName, &vInfoRects);
    X_ASSERT((dwNumEntries2 > 0) && (dwNumEntries2 != (DWORD)(-1)),
             u"::DeviceCapabilities() failed for ODQ_DC_PAPER_DATABASE !");
    if (dwNumEntries2 == DWORD(-1)) dwNumEntries2 = 0;
    if (dwNumEntries2 <= vInfoRects.size()) {
      vInfoRects.resize(dwNumEntries2);
      return vInfoRects;
    }
    // More forms than room: the driver wrote what fitted and answered how
    // many it has; count again and read into a list of the new size.
    X_ASSERT(dwNumEntries2 <= vInfoRects.capacity(),
             u"Number of forms increased by more than 10 between calls to DeviceCapabities - Buffer overrun "
             u"occurred. Memory has been corrupted!");
    if (iRead == kiMaxPaperDatabaseReads) break;
    dwNumEntries = CountPaperDatabase(csPrinterName);
    if (dwNumEntries < dwNumEntries2 && dwNumEntries2 <= kdwMaxPaperDatabaseEntries)
      dwNumEntries = dwNumEntries2;
  }
  // Still growing after the last read: keep the records that fitted.
  return vInfoRects;
}

std::vector<_tag_FormsInfoRec> PageMediaSizePtPcHelper::GetFilteredPaperInfoForAnXpsFilter(
    CXString csPrinterName, HANDLE hUserToken) {
  SetThreadTokenWrapper oToken(hUserToken);
  return FilterPaperSizeListForPrintTicket(GetPaperInfoForAnXpsFilter(csPrinterName));
}

std::vector<_tag_FormsInfoRec> PageMediaSizePtPcHelper::FilterPaperSizeListForPrintTicket(
    std::vector<_tag_FormsInfoRec> vForms) {
  std::vector<_tag_FormsInfoRec> vResult;
  vResult.reserve(vForms.size());
  for (const _tag_FormsInfoRec& kroForm : vForms)
    if (kroForm.eType == DM::PAGE_SIZE_TYPE_ODQ_STANDARD ||
        kroForm.eType == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE ||
        kroForm.eType == DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES)
      vResult.push_back(kroForm);
  std::unordered_set<uint64_t> sListed;
  sListed.reserve(vForms.size());
  for (const _tag_FormsInfoRec& kroKept : vResult) sListed.insert(SizeKey(kroKept));
  AppendUnlistedSizes(vForms, DM::PAGE_SIZE_TYPE_MS_STANDARD, vResult, sListed);
  AppendUnlistedSizes(vForms, DM::PAGE_SIZE_TYPE_MS_CUSTOM, vResult, sListed);
  AppendUnlistedSizes(vForms, DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, vResult, sListed);
  return vResult;
}

HRESULT PageMediaSizePtPcHelper::FindFormInfoRect(std::vector<_tag_FormsInfoRec> vForms, int iWidthMicrons,
                                                  int iLengthMicrons, DM::tagValueEnum eValue,
                                                  _tag_FormsInfoRec* pFormOut) {
  if (pFormOut == nullptr) X_THROW_COM(E_POINTER, u"OrdanComException: ");
  const LONG lWidth = TenthsOfMmFromMicrons(iWidthMicrons);
  const LONG lLength = TenthsOfMmFromMicrons(iLengthMicrons);
  const _tag_FormsInfoRec* kpFirstOfSize = nullptr;
  for (const _tag_FormsInfoRec& kroForm : vForms) {
    if (kroForm.Size.cx != lWidth || kroForm.Size.cy != lLength ||
        kroForm.eType == DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES)
      continue;
    if (kroForm.ePaperSize == eValue || eValue == DM::VAL_UNSPECIFIED) {
      *pFormOut = kroForm;
      return S_OK;
    }
    if (kpFirstOfSize == nullptr) kpFirstOfSize = &kroForm;
  }
  if (kpFirstOfSize != nullptr) {
    *pFormOut = *kpFirstOfSize;
    return S_OK;
  }
  for (const _tag_FormsInfoRec& kroForm : vForms)
    if (kroForm.eType == DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES) {
      *pFormOut = kroForm;
      pFormOut->Size.cx = lWidth;
      pFormOut->Size.cy = lLength;
      break;
    }
  return S_FALSE;
}

void PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName(
    bool fIsCustomSize, bool fPSCustomSize, const PageSizeDictionary& kroDictionary,
    const _tag_FormsInfoRec& kroFormsInfoRecIn, CXString* pcsMsPageMediaSizeOptionNameOut,
    PrintSchema::MsPrintTicketNamespacesEnum* peNamespaceOut) {
  if (pcsMsPageMediaSizeOptionNameOut == nullptr || peNamespaceOut == nullptr)
    X_THROW_COM(E_POINTER, u"OrdanComException: ");
  *peNamespaceOut = MSPT_NS_KEYWORDS;
  if (fIsCustomSize) {
    *pcsMsPageMediaSizeOptionNameOut = fPSCustomSize ? u"PSCustomMediaSize" : u"CustomMediaSize";
    return;
  }
  switch (kroFormsInfoRecIn.eType) {
    case DM::PAGE_SIZE_TYPE_ODQ_STANDARD:
    case DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE:
    case DM::PAGE_SIZE_TYPE_MS_STANDARD: {
      const Dimension oWidth(double(kroFormsInfoRecIn.Size.cx), Dimension::UNITS_TENTHS_OF_MMS);
      const Dimension oLength(double(kroFormsInfoRecIn.Size.cy), Dimension::UNITS_TENTHS_OF_MMS);
      bool fRecognizedMediaSizeOptionKeyword = false;
      for (const PageSizeDictionaryEntry* kpEntry : kroDictionary.GetPageSizeEntryRefs(oWidth, oLength)) {
        if (kpEntry->GetValueId().GetValueEnum() != kroFormsInfoRecIn.ePaperSize) continue;
        *pcsMsPageMediaSizeOptionNameOut = kpEntry->GetMsPageMediaSizeOptionName();
        *peNamespaceOut = kpEntry->IsPredefinedMsOptionName() ? MSPT_NS_KEYWORDS : MSPT_NS_USER_KEYWORDS;
        X_ASSERT(pcsMsPageMediaSizeOptionNameOut->GetLength() > 0,
                 u"Error in PageSizeDictionary: Blank MsPageMediaSizeOptionName for %s",
                 kpEntry->GetDefaultDisplayString().GetLpcwstr());
        fRecognizedMediaSizeOptionKeyword = true;
        break;
      }
      X_ASSERT(
          fRecognizedMediaSizeOptionKeyword,
          u"PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName(): Failed to match dmPaperSize, %u, in "
          u"PageSizeDictonary. This should never occur.",
          unsigned(kroFormsInfoRecIn.MsId));
      return;
    }
    case DM::PAGE_SIZE_TYPE_MS_CUSTOM:
      *pcsMsPageMediaSizeOptionNameOut = MadeUpOptionName(u"UserForm_", kroFormsInfoRecIn);
      *peNamespaceOut = MSPT_NS_USER_KEYWORDS;
      X_ASSERT(
          kroFormsInfoRecIn.MsId < DRIVER_CUSTOM_SIZE_ID_BASE,
          u"The paper size with ID %u is tagged as PAGE_SIZE_TYPE_MS_CUSTOM. The ID is expected to be < %u. "
          u"This should be investigated.",
          unsigned(kroFormsInfoRecIn.MsId), unsigned(DRIVER_CUSTOM_SIZE_ID_BASE));
      return;
    case DM::PAGE_SIZE_TYPE_ODQ_CUSTOM:
      *pcsMsPageMediaSizeOptionNameOut = MadeUpOptionName(u"DriverCustomSize_", kroFormsInfoRecIn);
      *peNamespaceOut = MSPT_NS_USER_KEYWORDS;
      X_ASSERT(
          kroFormsInfoRecIn.MsId >= DRIVER_CUSTOM_SIZE_ID_BASE,
          u"The paper size with ID %u is tagged as PAGE_SIZE_TYPE_ODQ_CUSTOM. The ID is expected to be >= %u "
          u"at this point. This should be investigated.",
          unsigned(kroFormsInfoRecIn.MsId), unsigned(DRIVER_CUSTOM_SIZE_ID_BASE));
      return;
    default:
      X_THROW_COM(
          E_FAIL,
          u"PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName(): Failed to match dmPaperSize, %u, in "
          u"PageSizeDictonary. This should never occur. (Did caller set fIsCustomSize incorrectly?)",
          unsigned(kroFormsInfoRecIn.FormId));
  }
}

void PageMediaSizePtPcHelper::GetMsPageMediaSizeOptionName(
    bool fIsCustomSize, bool fPSCustomSize, const _tag_FormsInfoRec& kroFormsInfoRecIn,
    CXString* pcsOptionNameOut, PrintSchema::MsPrintTicketNamespacesEnum* peNamespaceOut) {
  const PageSizeDictionary oDictionary(nullptr, true);
  GetMsPageMediaSizeOptionName(fIsCustomSize, fPSCustomSize, oDictionary, kroFormsInfoRecIn, pcsOptionNameOut,
                               peNamespaceOut);
}

HRESULT PageMediaSizePtPcHelper::DeletePageMediaSizeAndItsParameterInitsIfExist(
    PrintTicketXmlDocument& roTicket) {
  CComBSTR bstrPrefix = roTicket.GetKeywordsNsPrefix();
  roTicket.DeleteFeatureNodeIfExists(bstrPrefix, kszPageMediaSize);
  static const WCHAR* const kapszInits[] = {u"PageMediaSizePSWidth",        u"PageMediaSizePSHeight",
                                            u"PageMediaSizePSWidthOffset",  u"PageMediaSizePSHeightOffset",
                                            u"PageMediaSizePSOrientation",  u"PageMediaSizeMediaSizeWidth",
                                            u"PageMediaSizeMediaSizeHeight"};
  for (LPCWSTR pszInit : kapszInits) {
    CComBSTR bstrName(pszInit);
    roTicket.DeleteParameterInitNodeIfExists(bstrPrefix, bstrName);
  }
  return S_OK;
}

HRESULT PageMediaSizePtPcHelper::AddOrReplacePageMediaSize(PrintTicketXmlDocument& roTicket,
                                                           bool fPSCustomSize,
                                                           const PageSizeDictionary& kroDictionary,
                                                           const _tag_FormsInfoRec& kroFormsInfoRecIn) {
  const bool fIsCustomSize = kroFormsInfoRecIn.MsId == DMPAPER_USER;
  CXString csOptionName;
  PrintSchema::MsPrintTicketNamespacesEnum eNamespace = MSPT_NS_KEYWORDS;
  GetMsPageMediaSizeOptionName(fIsCustomSize, fPSCustomSize, kroDictionary, kroFormsInfoRecIn, &csOptionName,
                               &eNamespace);
  const INT iWidth = INT(kroFormsInfoRecIn.Size.cx) * 100;
  const INT iLength = INT(kroFormsInfoRecIn.Size.cy) * 100;
  X_DEBUG_MSG(
      DebugMessageCategories(),
      u"===>XPS: Dm->PT(): Writing PageMediaSize as %s%s [%u x %u] from dmFormName=%s, dmPaperSize=%u. "
      u"(IsCustomSize=%u)",
      TextOf(roTicket.GetNsPrefix(eNamespace)).GetLpcwstr(), csOptionName.GetLpcwstr(), unsigned(iWidth),
      unsigned(iLength), kroFormsInfoRecIn.szFormName, unsigned(kroFormsInfoRecIn.MsId),
      unsigned(fIsCustomSize));
  // The new feature is built detached before the old one goes, so that a
  // name the ticket cannot take leaves the ticket as it was.
  CComBSTR bstrFeature(kszPageMediaSize);
  CComBSTR bstrOption(csOptionName.GetLpcwstr());
  CComPtr<IXMLDOMElement> pFeature;
  CComPtr<IXMLDOMElement> pOption;
  roTicket.CreateFeatureOptionPair(true, bstrFeature, eNamespace == MSPT_NS_KEYWORDS, bstrOption, &pFeature,
                                   &pOption);
  const CComBSTR kbstrKeywords = roTicket.GetKeywordsNsPrefix();
  const LPCWSTR kpszKeywords = kbstrKeywords.m_str == nullptr ? u"" : kbstrKeywords.m_str;
  struct ParameterRow {
    LPCWSTR pszProperty;
    LPCWSTR pszParameter;
    INT iValue;
  };
  if (!fIsCustomSize) {
    roTicket.AppendChildIntegerScoredProperty(pOption, u"MediaSizeWidth", iWidth);
    roTicket.AppendChildIntegerScoredProperty(pOption, u"MediaSizeHeight", iLength);
    DeletePageMediaSizeAndItsParameterInitsIfExist(roTicket);
    roTicket.AppendChildToRootNode(pFeature);
    return S_OK;
  }
  const ParameterRow kaPostScript[] = {
      {u"PSWidth", u"PageMediaSizePSWidth", iWidth},
      {u"PSHeight", u"PageMediaSizePSHeight", iLength},
      {u"PSWidthOffset", u"PageMediaSizePSWidthOffset", 0},
      {u"PSHeightOffset", u"PageMediaSizePSHeightOffset", 0},
      {u"PSOrientation", u"PageMediaSizePSOrientation", 1},
  };
  const ParameterRow kaPlain[] = {
      {u"MediaSizeWidth", u"PageMediaSizeMediaSizeWidth", iWidth},
      {u"MediaSizeHeight", u"PageMediaSizeMediaSizeHeight", iLength},
  };
  const ParameterRow* kpRows = fPSCustomSize ? kaPostScript : kaPlain;
  const size_t cRows = fPSCustomSize ? std::size(kaPostScript) : std::size(kaPlain);
  for (size_t i = 0; i < cRows; ++i)
    roTicket.AppendChildParameterRefScoredProperty(pOption, kpszKeywords, kpRows[i].pszProperty, kpszKeywords,
                                                   kpRows[i].pszParameter);
  DeletePageMediaSizeAndItsParameterInitsIfExist(roTicket);
  roTicket.AppendChildToRootNode(pFeature);
  for (size_t i = 0; i < cRows; ++i) {
    CComBSTR bstrName(kpRows[i].pszParameter);
    roTicket.AppendIntegerParameterInit(kbstrKeywords, bstrName, kpRows[i].iValue);
  }
  return S_OK;
}

HRESULT PageMediaSizePtPcHelper::AddOrReplacePageMediaSize(PrintTicketXmlDocument& roTicket,
                                                           bool fPSCustomSize,
                                                           const _tag_FormsInfoRec& kroFormsInfoRecIn) {
  const PageSizeDictionary oDictionary(nullptr, true);
  return AddOrReplacePageMediaSize(roTicket, fPSCustomSize, oDictionary, kroFormsInfoRecIn);
}

HRESULT PageMediaSizePtPcHelper::GetPrintTicketPaperSizeInformation(
    PrintTicketXmlDocument& roTicket, const PageSizeDictionary& kroDictionary, CXString& rcsOptionName,
    CXString& rcsOptionPrefix, int& riWidthMicronsOut, int& riHeightMicronsOut) {
  rcsOptionName.Empty();
  rcsOptionPrefix.Empty();
  riWidthMicronsOut = 0;
  riHeightMicronsOut = 0;
  if (!roTicket.HasDomDocument()) return E_FAIL;
  CComBSTR bstrFeature(kszPageMediaSize);
  CComBSTR bstrOption;
  CComBSTR bstrPrefix;
  HRESULT hr = roTicket.GetFeatureOption(bstrFeature, &bstrOption, &bstrPrefix);
  if (hr == HRESULT_FROM_WIN32(ERROR_NOT_FOUND)) return E_FAIL;
  const CXString kcsOption = TextOf(bstrOption);
  const CXString kcsPrefix = TextOf(bstrPrefix);
  if (!kcsOption.IsEmpty()) {
    CComBSTR bstrPSCustom(u"PSCustomMediaSize");
    const bool fPSCustom = VarBstrCmp(bstrOption, bstrPSCustom, LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
    ReadSize(roTicket, fPSCustom ? u"PSWidth" : u"MediaSizeWidth", &riWidthMicronsOut);
    ReadSize(roTicket, fPSCustom ? u"PSHeight" : u"MediaSizeHeight", &riHeightMicronsOut);
    rcsOptionName = kcsOption;
    rcsOptionPrefix = kcsPrefix;
  } else {
    int iWidth = 0;
    int iHeight = 0;
    if (ReadSize(roTicket, u"PSWidth", &iWidth) && ReadSize(roTicket, u"PSHeight", &iHeight) && iWidth > 0 &&
        iHeight > 0) {
      rcsOptionName = u"PSCustomMediaSize";
      rcsOptionPrefix = kcsPrefix;
    } else if (ReadSize(roTicket, u"MediaSizeWidth", &iWidth) &&
               ReadSize(roTicket, u"MediaSizeHeight", &iHeight) && iWidth > 0 && iHeight > 0) {
      const Dimension oWidth(double(iWidth), Dimension::UNITS_THOUSANDTHS_OF_MMS);
      const Dimension oHeight(double(iHeight), Dimension::UNITS_THOUSANDTHS_OF_MMS);
      const PageSizeDictionary::EntryVector kvEntries = kroDictionary.GetPageSizeEntryRefs(oWidth, oHeight);
      bool fPublic = true;
      if (kvEntries.empty()) {
        rcsOptionName = u"CustomMediaSize";
      } else {
        rcsOptionName = kvEntries.front()->GetMsPageMediaSizeOptionName();
        fPublic = kvEntries.front()->IsPredefinedMsOptionName();
      }
      rcsOptionPrefix = kcsPrefix;
      if (!kcsPrefix.IsEmpty())
        rcsOptionPrefix =
            TextOf(fPublic ? roTicket.GetKeywordsNsPrefix() : roTicket.GetUserKeywordsNsPrefix());
    } else {
      iWidth = 0;
      iHeight = 0;
    }
    riWidthMicronsOut = iWidth;
    riHeightMicronsOut = iHeight;
  }
  X_ASSERT_AS(
      riHeightMicronsOut >= riWidthMicronsOut, "riHeightMicronsOut>=riWidthMicronsOut",
      u"Paper size dimensions parsed from PrintTicket are invalid: width is > length.  New assersion added "
      u"1-JUL-11");
  return hr;
}

HRESULT PageMediaSizePtPcHelper::FixInputBinMediaType(PrintTicketXmlDocument& roTicket,
                                                      const MediaTypeDataEntry& kroEntry) {
  // Both features are built detached first: an entry without an option name
  // is refused with the ticket as it was.
  CComBSTR bstrInputBin(u"PageInputBin");
  CComBSTR bstrAutoSelect(u"AutoSelect");
  CComPtr<IXMLDOMElement> pBinFeature;
  CComPtr<IXMLDOMElement> pBinOption;
  roTicket.CreateFeatureOptionPair(true, bstrInputBin, true, bstrAutoSelect, &pBinFeature, &pBinOption);

  CComBSTR bstrMediaType(u"PageMediaType");
  CComBSTR bstrOption(kroEntry.m_strMsOptionName.GetLpcwstr());
  CComPtr<IXMLDOMElement> pTypeFeature;
  CComPtr<IXMLDOMElement> pTypeOption;
  roTicket.CreateFeatureOptionPair(true, bstrMediaType, kroEntry.m_bIsMsKeyword, bstrOption, &pTypeFeature,
                                   &pTypeOption);
  const struct {
    LPCWSTR pszProperty;
    LPCWSTR pszValue;
  } kaProperties[] = {
      {u"BackCoating", kroEntry.m_pszBackCoating}, {u"FrontCoating", kroEntry.m_pszFrontCoating},
      {u"Material", kroEntry.m_pszMaterial},       {u"PrePrinted", kroEntry.m_pszPrePrinted},
      {u"PrePunched", kroEntry.m_pszPrePunched},   {u"Recycled", kroEntry.m_pszRecycled},
  };
  for (const auto& kroProperty : kaProperties)
    if (kroProperty.pszValue != nullptr && kroProperty.pszValue[0] != 0)
      roTicket.AppendChildQNameScoredProperty(pTypeOption, kroProperty.pszProperty, kroProperty.pszValue);

  const CComBSTR kbstrKeywords = roTicket.GetKeywordsNsPrefix();
  roTicket.DeleteFeatureNodeIfExists(kbstrKeywords, u"PageInputBin");
  roTicket.DeleteFeatureNodeIfExists(kbstrKeywords, u"PageMediaType");
  roTicket.AppendChildToRootNode(pBinFeature);
  roTicket.AppendChildToRootNode(pTypeFeature);
  return S_OK;
}
